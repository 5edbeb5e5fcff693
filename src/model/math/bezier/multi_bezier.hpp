#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <vector>

#include "model/math/bezier/bezier.hpp"

namespace orvanth::math::bezier {

/// A list of sub-paths, built like a painter path (move, line, cubic, close).
class MultiBezier
{
public:
    MultiBezier() = default;

    const std::vector<Bezier>& beziers() const { return beziers_; }
    std::vector<Bezier>& beziers() { return beziers_; }
    int size() const { return int(beziers_.size()); }
    bool empty() const { return beziers_.empty(); }

    void move_to(const QPointF& p);
    /// Opens a new sub-path when the last one was closed (or there is none yet).
    void handle_end();
    void line_to(const QPointF& p);
    void cubic_to(const QPointF& h1, const QPointF& h2, const QPointF& p);
    void close();

    void append(const QPainterPath& path);
    static MultiBezier from_painter_path(const QPainterPath& path);

    void transform(const QTransform& t);
    QRectF bounding_box() const;

private:
    std::vector<Bezier> beziers_;
    bool at_end_ = true;
};

} // namespace orvanth::math::bezier
