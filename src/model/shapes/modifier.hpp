#pragma once

#include "model/shapes/shape_operator.hpp"

namespace orvanth::model {

/// An operator that rewrites the geometry it collects.
class Modifier : public ShapeOperator
{
    Q_OBJECT

public:
    /**
     * Most points a modifier that multiplies geometry (repeater, zig-zag) puts out
     * from one input, so that large counts on long or nested paths cannot exhaust memory.
     */
    static constexpr int max_output_points = 1'000'000;

    using ShapeOperator::ShapeOperator;

    /// Its own geometry: what it makes of the elements it collects.
    void add_shapes(FrameTime t, math::bezier::MultiBezier& out, const QTransform& transform) const override;
    QRectF local_bounding_rect(FrameTime t) const override;
    bool skip_stylers() const override { return false; }

    /// The rewritten geometry; the base hands the input back unchanged.
    virtual math::bezier::MultiBezier process(FrameTime t, const math::bezier::MultiBezier& in) const;
    /// Whether all collected elements are processed as one input rather than one by one.
    virtual bool process_collected() const { return false; }

protected:
    /// What it makes of its input moves with its own, possibly animated, settings.
    bool collection_static() const override { return false; }
    void do_collect_shapes(const std::vector<ShapeElement*>& shapes, FrameTime t,
                           math::bezier::MultiBezier& out, const QTransform& transform) const override;
    QPainterPath to_painter_path_impl(FrameTime t) const override;
};

} // namespace orvanth::model
