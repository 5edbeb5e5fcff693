/*
 * Makes the point and path types known to Qt's meta-type system during static initialization,
 * through a function that can also be called directly.
 */
#include "model/math/bezier/meta.hpp"

#include <QMetaType>

#include "model/math/bezier/bezier.hpp"
#include "model/math/bezier/point.hpp"

namespace orvanth::math::bezier {

void register_meta()
{
    // A static local is initialized once, so repeated calls do not register the converters twice.
    static const bool done = [] {
        qRegisterMetaType<Bezier>("orvanth::math::bezier::Bezier");
        qRegisterMetaType<Point>("orvanth::math::bezier::Point");
        QMetaType::registerConverter<Point, QPointF>(&Point::position);
        QMetaType::registerConverter<QPointF, Point>([](const QPointF& p) { return Point(p); });
        return true;
    }();
    (void)done;
}

namespace {
const bool registered_at_start = (register_meta(), true);
} // namespace

} // namespace orvanth::math::bezier
