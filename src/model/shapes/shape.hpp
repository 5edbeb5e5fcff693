#pragma once

#include "model/math/bezier/bezier.hpp"
#include "model/shapes/shape_element.hpp"

namespace orvanth::model {

/// A shape element with geometry of its own: one Bezier at each time.
class Shape : public ShapeElement
{
    Q_OBJECT

    /// Runs the geometry the other way round, keeping the first point.
    ORVANTH_PROPERTY(bool, reversed, false, {}, {}, PropertyTraits::Visual | PropertyTraits::Hidden)

public:
    using ShapeElement::ShapeElement;

    virtual math::bezier::Bezier to_bezier(FrameTime t) const = 0;

    void add_shapes(FrameTime t, math::bezier::MultiBezier& out, const QTransform& transform) const override;
    /// True while none of its animatable properties has keyframes.
    bool geometry_static() const override;
    /// A path keyed at every time the animated geometry properties have keyframes.
    std::unique_ptr<ShapeElement> to_path() const override;

    /// Draws nothing: the fills and strokes that collect a shape draw it. A drawing holds
    /// many shapes, each otherwise saving and restoring the painter for nothing.
    void paint(QPainter*, FrameTime, PaintMode, Modifier*) const final {}

protected:
    QPainterPath to_painter_path_impl(FrameTime t) const override;
    void on_paint(QPainter*, FrameTime, PaintMode, Modifier*) const final {}
};

} // namespace orvanth::model
