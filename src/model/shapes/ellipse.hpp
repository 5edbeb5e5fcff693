#pragma once

#include "model/animation/animated_property.hpp"
#include "model/shapes/shape.hpp"

namespace orvanth::model {

/// An axis-aligned ellipse around a centre.
class Ellipse : public StaticOverrides<Ellipse, Shape>
{
    Q_OBJECT
    ORVANTH_OBJECT(Ellipse)

    ORVANTH_ANIMATABLE(QPointF, position, QPointF())
    /// The full width and height; the radii are half of them.
    ORVANTH_ANIMATABLE(QSizeF, size, QSizeF())

public:
    explicit Ellipse(Document* document);

    static QString static_type_name_human() { return tr("Ellipse"); }
    static QIcon static_tree_icon() { return QIcon::fromTheme("draw-ellipse"); }

    math::bezier::Bezier to_bezier(FrameTime t) const override;
    QRectF local_bounding_rect(FrameTime t) const override;
};

} // namespace orvanth::model
