#pragma once

#include <functional>

#include "model/animation/animated_property.hpp"
#include "model/property/sub_object_property.hpp"
#include "model/shapes/shape_element.hpp"
#include "model/transform.hpp"

namespace orvanth::model {

/// A shape element holding other shape elements under a transform and an opacity.
class Group : public ShapeElement
{
    Q_OBJECT
    ORVANTH_OBJECT(Group)

    ORVANTH_SHAPE_LIST(shapes)
    ORVANTH_SUBOBJECT(Transform, transform)
    ORVANTH_ANIMATABLE(float, opacity, 1, &Group::opacity_changed, 0, 1, false, PropertyTraits::Percent)
    ORVANTH_PROPERTY(bool, auto_orient, false, &Group::on_auto_orient_changed, {},
                     PropertyTraits::Visual | PropertyTraits::Hidden)

public:
    /// How the group's picture mixes with what is drawn under it, as CSS and SVG name them.
    enum BlendMode
    {
        Normal,
        Multiply,
        Screen,
        Overlay,
        Darken,
        Lighten,
        ColorDodge,
        ColorBurn,
        HardLight,
        SoftLight,
        Difference,
        Exclusion,
        Hue,
        Saturation,
        Color,
        Luminosity,
    };
    Q_ENUM(BlendMode)

    ORVANTH_PROPERTY(BlendMode, blend_mode, Normal, {}, {}, PropertyTraits::Visual | PropertyTraits::OmittedAtDefault)

public:
    explicit Group(Document* document);

    static QString static_type_name_human() { return tr("Group"); }
    static QIcon static_tree_icon() { return QIcon::fromTheme("object-group"); }
    QString type_name_human() const override { return static_type_name_human(); }
    QIcon tree_icon() const override { return static_tree_icon(); }

    int docnode_child_count() const override { return shapes.size(); }
    DocumentNode* docnode_child(int index) const override { return shapes[index]; }
    int docnode_child_index(DocumentNode* child) const override { return shapes.position_of(child); }

    QRectF local_bounding_rect(FrameTime t) const override;
    QTransform local_transform_matrix(FrameTime t) const override;
    void add_shapes(FrameTime t, math::bezier::MultiBezier& out, const QTransform& transform) const override;
    /// A still transform over children of static geometry.
    bool geometry_static() const override;
    QPainterPath to_clip(FrameTime t) const override;
    std::unique_ptr<ShapeElement> to_path() const override;
    void paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier* modifier = nullptr) const override;

    /// Also makes the operators among the children collect again.
    void on_graphics_changed() override;
    void release_caches() const override;

protected:
    /// Keeps what the operators among the children collected: they collect in the group's
    /// own frame, which its transform does not touch.
    void on_placement_changed() override;

Q_SIGNALS:
    void opacity_changed(float opacity);

public Q_SLOTS:
    void on_transform_matrix_changed();
    void on_auto_orient_changed();

protected:
    void on_paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier* modifier) const override;
    void on_composition_changed(Composition* old_composition, Composition* new_composition) override;
    QPainterPath to_painter_path_impl(FrameTime t) const override;

    /// Copies every property but "shapes" into @p target, then the children's paths.
    void to_path_into(Group* target) const;

    /// Whether the group is painted apart and then mixed in: it blends, or it isolates what blends inside it.
    bool paints_apart(FrameTime t) const;
    /**
     * Paints through @p paint apart and mixes the picture in with the blend mode; false
     * (nothing painted) when the device takes no raster.
     */
    bool paint_blended(QPainter* painter, const std::function<void(QPainter*)>& paint) const;
};

} // namespace orvanth::model
