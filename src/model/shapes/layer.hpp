#pragma once

#include "model/animation_container.hpp"
#include "model/property/reference_property.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/mask_settings.hpp"

namespace orvanth::model {

/// A group drawn as a layer: a frame range, a parent layer, a render switch and a mask.
class Layer : public Group
{
    Q_OBJECT
    ORVANTH_OBJECT(Layer)

    ORVANTH_SUBOBJECT(AnimationContainer, animation)
    /// The layer whose transform this one follows; only top-level layers have one.
    ORVANTH_PROPERTY_REFERENCE(Layer, parent, &Layer::valid_parents, &Layer::is_valid_parent,
                               &Layer::on_parent_layer_changed)
    /// Off: shown on the canvas but left out of rendered images.
    ORVANTH_PROPERTY(bool, render, true)
    ORVANTH_SUBOBJECT(MaskSettings, mask)

public:
    explicit Layer(Document* document);

    static QString static_type_name_human() { return tr("Layer"); }
    static QIcon static_tree_icon() { return QIcon::fromTheme("folder"); }
    QString type_name_human() const override { return static_type_name_human(); }
    QIcon tree_icon() const override;

    VisualNode* docnode_group_parent() const override;
    int docnode_group_child_count() const override;
    VisualNode* docnode_group_child(int index) const override;

    void paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier* modifier = nullptr) const override;
    QPainterPath to_clip(FrameTime t) const override;
    /// A layer's placement follows its parent layer, and what it shows its time range.
    bool geometry_static() const override { return false; }
    std::unique_ptr<ShapeElement> to_path() const override;

    bool is_top_level() const;
    std::vector<DocumentNode*> valid_parents() const;
    bool is_valid_parent(DocumentNode* node) const;
    /// Whether this layer is @p other or one of the layers it follows.
    bool is_ancestor_of(const Layer* other) const;

protected:
    QPainterPath to_painter_path_impl(FrameTime t) const override;

private:
    bool shown_at(FrameTime t) const;
    void paint_content(QPainter* painter, FrameTime t, PaintMode mode) const;
    void paint_masked(QPainter* painter, FrameTime t, PaintMode mode) const;
    /// Whether the mask must be composited from what it paints rather than clip by its outline.
    bool needs_matte(FrameTime t) const;
    /// Paints content and mask apart and combines them; false when the device takes no raster.
    bool paint_matted(QPainter* painter, FrameTime t, PaintMode mode, const QPainterPath* area) const;
    void on_parent_layer_changed(Layer* new_parent);
};

} // namespace orvanth::model
