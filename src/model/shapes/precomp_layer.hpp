#pragma once

#include <limits>

#include "model/animation/animated_property.hpp"
#include "model/assets/composition.hpp"
#include "model/property/reference_property.hpp"
#include "model/property/sub_object_property.hpp"
#include "model/shapes/shape_element.hpp"
#include "model/stretchable_time.hpp"
#include "model/transform.hpp"

namespace orvanth::model {

/// A layer that shows another composition of the document, with its own placement, timing, opacity and size.
class PreCompLayer : public ShapeElement
{
    Q_OBJECT
    ORVANTH_OBJECT(PreCompLayer)

    ORVANTH_SUBOBJECT(StretchableTime, timing)
    ORVANTH_PROPERTY_REFERENCE(Composition, composition, &PreCompLayer::valid_precomps,
                               &PreCompLayer::is_valid_precomp, &PreCompLayer::on_shown_changed)
    /// The shown composition is clipped to this size; the default shows nothing until one is set.
    ORVANTH_PROPERTY(QSizeF, size, QSizeF(-1, -1))
    ORVANTH_SUBOBJECT(Transform, transform)
    ORVANTH_ANIMATABLE(float, opacity, 1, &PreCompLayer::opacity_changed, 0, 1, false, PropertyTraits::Percent)
    /**
     * Whether the shown composition's time is @ref time_remap rather than the timing's. A
     * remapped layer reads its own properties, the remap among them, at the holder's time.
     */
    ORVANTH_PROPERTY(bool, remaps_time, false, &PreCompLayer::on_remap_changed, {}, PropertyTraits::Visual)
    /// The frame of the shown composition at each frame of the holder, when @ref remaps_time.
    ORVANTH_ANIMATABLE(float, time_remap, 0, {}, std::numeric_limits<float>::lowest(),
                       std::numeric_limits<float>::max())

public:
    /// Nested precompositions drawn at most this deep, also outside any composition.
    static constexpr int max_paint_depth = 64;

    explicit PreCompLayer(Document* document);

    static QString static_type_name_human() { return tr("Composition Layer"); }
    static QIcon static_tree_icon() { return QIcon::fromTheme("component"); }
    QString type_name_human() const override { return static_type_name_human(); }
    QIcon tree_icon() const override { return static_tree_icon(); }

    void set_time(FrameTime t) override;

    QRectF local_bounding_rect(FrameTime t) const override;
    QTransform local_transform_matrix(FrameTime t) const override;
    /// The shown composition's geometry is not collected by operators outside it.
    void add_shapes(FrameTime, math::bezier::MultiBezier&, const QTransform&) const override {}
    QPainterPath to_clip(FrameTime t) const override;

    std::vector<DocumentNode*> valid_precomps() const;
    bool is_valid_precomp(DocumentNode* node) const;
    /// The time of the shown composition at the parent's time @p time; always finite for a finite time.
    FrameTime relative_time(FrameTime time) const;
    /// The time at which the layer's own properties are read at the parent's time @p time.
    FrameTime own_time(FrameTime time) const;

Q_SIGNALS:
    void opacity_changed(float opacity);
    void composition_changed();
    /// The layer took or dropped its time remap.
    void time_mapping_changed();

public Q_SLOTS:
    void on_transform_matrix_changed();

protected:
    void on_composition_changed(Composition* old_composition, Composition* new_composition) override;
    void on_paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier* modifier) const override;
    QPainterPath to_painter_path_impl(FrameTime t) const override;

private:
    /**
     * Whether the shown composition contains the one holding this layer: only a file
     * or an undo that restored a layer into a changed graph can bring such a cycle in,
     * and it is drawn as nothing rather than nested again and again.
     */
    bool shows_own_ancestor() const;
    /// Whether an outline showing @p shown holds at most NestedDraws::max_draws nested compositions.
    bool outline_fits(Composition* shown) const;
    void on_shown_changed() { Q_EMIT composition_changed(); }
    void on_remap_changed();
};

} // namespace orvanth::model
