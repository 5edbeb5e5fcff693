#pragma once

#include <QBrush>

#include "model/animation/animated_property.hpp"
#include "model/assets/brush_style.hpp"
#include "model/property/reference_property.hpp"
#include "model/shapes/shape_operator.hpp"

namespace orvanth::model {

/// What fills and strokes share: a colour, an opacity and an optional brush-style asset.
class Styler : public ShapeOperator
{
    Q_OBJECT

    ORVANTH_ANIMATABLE(QColor, color, QColor())
    ORVANTH_ANIMATABLE(float, opacity, 1, {}, 0, 1, false, PropertyTraits::Percent)
    /// A named colour or gradient of the document that replaces "color".
    ORVANTH_PROPERTY_REFERENCE(BrushStyle, use, &Styler::valid_uses, &Styler::is_valid_use, &Styler::on_use_changed)

public:
    using ShapeOperator::ShapeOperator;

    /// Stylers add no geometry to anything that collects shapes.
    void add_shapes(FrameTime, math::bezier::MultiBezier&, const QTransform&) const override {}
    bool geometry_static() const override { return true; }

    QBrush brush(FrameTime t) const;

    /**
     * Paints as VisualNode::paint() does, without saving and restoring the painter: a styler
     * has no transform or children, and its painting changes only the painter's brush, pen
     * and opacity, which it puts back. Saving and restoring the whole state cost about half as
     * much as recording the fill itself, and a drawing has one for every fill and stroke.
     */
    void paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier* modifier = nullptr) const final;

    /// The painter path of the collected shapes at @p t, kept while they do not change.
    QPainterPath shapes_painter_path(FrameTime t) const;
    void on_graphics_changed() override;
    void release_caches() const override;

    std::vector<DocumentNode*> valid_uses() const;
    bool is_valid_use(DocumentNode* node) const;

Q_SIGNALS:
    void use_changed(orvanth::model::BrushStyle* new_use);
    void use_changed_from(orvanth::model::BrushStyle* old_use, orvanth::model::BrushStyle* new_use);

protected:
    /// One painter path of every sub-path, in order.
    static QPainterPath painter_path(const math::bezier::MultiBezier& shapes);
    /// Another styler of the same list, as visible as this one, acting on the same shapes.
    const ShapeOperator* collection_twin() const override;
    void affected_changed() override;

private:
    /// The style in use changed: its users are told through their link to it, which a
    /// drawing has thousands of, rather than a connection each.
    friend class BrushStyle;
    void on_update_style();
    void on_use_changed(BrushStyle* new_use, BrushStyle* old_use);

    mutable PathCache<QPainterPath> shapes_path_cache_;
    /// The brush of the colour last asked for: making one allocates, at every frame otherwise.
    /// Filled while painting, unguarded like the path cache: a document is painted by one
    /// thread at a time (band threads replay a recording made on that thread).
    mutable QBrush solid_brush_;
};

} // namespace orvanth::model
