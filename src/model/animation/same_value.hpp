#pragma once

#include <QColor>
#include <QBrush>
#include <QPointF>
#include <QSizeF>
#include <QVector2D>

#include "model/math/bezier/bezier.hpp"

namespace orvanth::model::detail {

/**
 * Whether two values of an animated property are the same to the last bit that is stored.
 * Qt compares points and sizes within a tolerance: a value that moved by less would then
 * keep its old, stored form. Types without a case here are never taken for the same.
 */
template<class T>
struct SameValue
{
    static constexpr bool known = false;
};

/// Types whose own comparison is exact.
template<class T>
struct SameByEquality
{
    static constexpr bool known = true;
    static bool same(const T& a, const T& b) { return a == b; }
};

template<> struct SameValue<float> : SameByEquality<float> {};
template<> struct SameValue<QVector2D> : SameByEquality<QVector2D> {};
template<> struct SameValue<QColor> : SameByEquality<QColor> {};
// Stops compare their offsets as numbers and their colours exactly.
template<> struct SameValue<QGradientStops> : SameByEquality<QGradientStops> {};

template<>
struct SameValue<QPointF>
{
    static constexpr bool known = true;
    static bool same(const QPointF& a, const QPointF& b) { return a.x() == b.x() && a.y() == b.y(); }
};

template<>
struct SameValue<QSizeF>
{
    static constexpr bool known = true;
    static bool same(const QSizeF& a, const QSizeF& b) { return a.width() == b.width() && a.height() == b.height(); }
};

template<>
struct SameValue<math::bezier::Bezier>
{
    static constexpr bool known = true;
    static bool same(const math::bezier::Bezier& a, const math::bezier::Bezier& b)
    {
        if ( a.closed() != b.closed() || a.size() != b.size() )
            return false;
        for ( int i = 0; i < a.size(); i++ )
        {
            const math::bezier::Point& p = a[i];
            const math::bezier::Point& q = b[i];
            if ( p.type != q.type || !SameValue<QPointF>::same(p.pos, q.pos) ||
                 !SameValue<QPointF>::same(p.tan_in, q.tan_in) || !SameValue<QPointF>::same(p.tan_out, q.tan_out) )
                return false;
        }
        return true;
    }
};

} // namespace orvanth::model::detail
