#pragma once

#include "model/assets/composition.hpp"
#include "model/property/reference_property.hpp"
#include "model/property/sub_object_property.hpp"
#include "model/shapes/shape_element.hpp"
#include "model/stretchable_time.hpp"
#include "model/transform.hpp"

namespace orvanth::model {

/**
 * A layer that shows another composition, with its own placement and timing.
 *
 * Kept small until the shape subsystem brings its full version: what the composition
 * graph and cycle prevention rely on.
 */
class PreCompLayer : public ShapeElement
{
    Q_OBJECT
    ORVANTH_OBJECT(PreCompLayer)

    ORVANTH_SUBOBJECT(StretchableTime, timing)
    ORVANTH_PROPERTY_REFERENCE(Composition, composition, &PreCompLayer::valid_precomps,
                               &PreCompLayer::is_valid_precomp, &PreCompLayer::on_shown_changed)
    ORVANTH_SUBOBJECT(Transform, transform)

public:
    /// Nested precompositions drawn at most this deep, so a cycle that came in from a file still ends.
    static constexpr int max_paint_depth = 64;

    explicit PreCompLayer(Document* document);

    static QString static_type_name_human() { return tr("Composition Layer"); }
    static QIcon static_tree_icon() { return QIcon::fromTheme("component"); }
    QString type_name_human() const override { return static_type_name_human(); }
    QIcon tree_icon() const override { return static_tree_icon(); }

    QRectF local_bounding_rect(FrameTime t) const override;
    QTransform local_transform_matrix(FrameTime t) const override;

    std::vector<DocumentNode*> valid_precomps() const;
    bool is_valid_precomp(DocumentNode* node) const;
    /// The time of the shown composition at the parent's time @p time.
    FrameTime relative_time(FrameTime time) const;

Q_SIGNALS:
    void composition_changed();

protected:
    void on_composition_changed(Composition* old_composition, Composition* new_composition) override;
    void on_paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier* modifier) const override;

private:
    void on_shown_changed() { Q_EMIT composition_changed(); }
};

} // namespace orvanth::model
