#pragma once

#include "model/animation/animated_property.hpp"
#include "model/shapes/shape.hpp"

namespace orvanth::model {

/// A regular star or polygon around a centre.
class PolyStar : public Shape
{
    Q_OBJECT
    ORVANTH_OBJECT(PolyStar)

public:
    enum StarType
    {
        Star = 1,
        Polygon = 2,
    };
    Q_ENUM(StarType)

    /// Vertex counts beyond this are drawn with this many, so a typed-in count cannot exhaust memory.
    static constexpr int max_points = 100000;

    ORVANTH_PROPERTY(StarType, type, Star, {}, {}, PropertyTraits::Visual)
    ORVANTH_ANIMATABLE(QPointF, position, QPointF())
    ORVANTH_ANIMATABLE(float, outer_radius, 0, {}, 0, std::numeric_limits<float>::max())
    /// Used by stars only.
    ORVANTH_ANIMATABLE(float, inner_radius, 0, {}, 0, std::numeric_limits<float>::max())
    /// Degrees.
    ORVANTH_ANIMATABLE(float, angle, 0, {}, 0, 360, true)
    ORVANTH_ANIMATABLE(int, points, 5)
    ORVANTH_ANIMATABLE(float, outer_roundness, 0, {}, 0, 100, false, PropertyTraits::Percent)
    /// Used by stars only.
    ORVANTH_ANIMATABLE(float, inner_roundness, 0, {}, 0, 100, false, PropertyTraits::Percent)

public:
    explicit PolyStar(Document* document);

    static QString static_type_name_human() { return tr("PolyStar"); }
    static QIcon static_tree_icon() { return QIcon::fromTheme("draw-star"); }
    QString type_name_human() const override { return static_type_name_human(); }
    QIcon tree_icon() const override;

    /// The outline for the given values; @p angle is in radians, the roundnesses are 1 for full.
    static math::bezier::Bezier draw(StarType type, const QPointF& center, float inner_radius,
                                     float outer_radius, float angle, int points,
                                     float inner_roundness, float outer_roundness, bool reversed);

    math::bezier::Bezier to_bezier(FrameTime t) const override;
    QRectF local_bounding_rect(FrameTime t) const override;
};

} // namespace orvanth::model
