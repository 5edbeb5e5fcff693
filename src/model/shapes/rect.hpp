/*
 * Holds the animatable geometry of a rectangle and derives its outline and bounds from it on
 * request.
 */
#pragma once

#include "model/animation/animated_property.hpp"
#include "model/shapes/shape.hpp"

namespace orvanth::model {

/// A rectangle around a centre, with an optional corner radius.
class Rect : public StaticOverrides<Rect, Shape>
{
    Q_OBJECT
    ORVANTH_OBJECT(Rect)

    ORVANTH_ANIMATABLE(QPointF, position, QPointF())
    ORVANTH_ANIMATABLE(QSizeF, size, QSizeF())
    ORVANTH_ANIMATABLE(float, rounded, 0, {}, 0, std::numeric_limits<float>::max())

public:
    explicit Rect(Document* document);

    static QString static_type_name_human() { return tr("Rectangle"); }
    static QIcon static_tree_icon() { return QIcon::fromTheme("draw-rectangle"); }

    // Gives eight points when the radius is nonzero or has keyframes, otherwise four.
    math::bezier::Bezier to_bezier(FrameTime t) const override;
    // The corner radius plays no part in the box.
    QRectF local_bounding_rect(FrameTime t) const override;
};

} // namespace orvanth::model
