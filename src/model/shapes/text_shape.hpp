#pragma once

#include <limits>

#include <QHash>
#include <QPainterPath>

#include "model/animation/animated_property.hpp"
#include "model/property/reference_property.hpp"
#include "model/property/sub_object_property.hpp"
#include "model/shapes/font.hpp"
#include "model/shapes/shape_element.hpp"

namespace orvanth::model {

class Group;

/// Lines of text in a font, at a position or set along the outline of another shape.
class TextShape : public ShapeElement
{
    Q_OBJECT
    ORVANTH_OBJECT(TextShape)

    ORVANTH_PROPERTY(QString, text, QString(), &TextShape::on_text_changed, {}, PropertyTraits::Visual)
    /// The origin of the first line's baseline; not used on a path.
    ORVANTH_ANIMATABLE(QPointF, position, QPointF())
    ORVANTH_SUBOBJECT(Font, font)
    /// The shape whose outline the text follows; null for straight lines.
    ORVANTH_PROPERTY_REFERENCE(ShapeElement, path, &TextShape::valid_paths, &TextShape::is_valid_path,
                               &TextShape::path_changed)
    /// Arc length along the path at which the text starts.
    ORVANTH_ANIMATABLE(float, path_offset, 0, &TextShape::on_text_changed, std::numeric_limits<float>::lowest(),
                       std::numeric_limits<float>::max())

public:
    explicit TextShape(Document* document);

    static QString static_type_name_human() { return tr("Text"); }
    static QIcon static_tree_icon() { return QIcon::fromTheme("font"); }
    QString type_name_human() const override { return static_type_name_human(); }
    QIcon tree_icon() const override { return static_tree_icon(); }

    /// No path, then the other elements of the text's list that it may follow.
    std::vector<DocumentNode*> valid_paths() const;
    /**
     * Null, or a shape element of the same composition whose geometry does not
     * come from this text: not the text, its ancestors, an operator collecting it,
     * nor a text that follows this one.
     */
    bool is_valid_path(DocumentNode* node) const;

    /// The outline of the whole text before "position" is applied.
    const QPainterPath& untranslated_path(FrameTime t) const;
    /// The outline as drawn: translated by "position" unless the text follows a path.
    QPainterPath shape_data(FrameTime t) const;

    QRectF local_bounding_rect(FrameTime t) const override;
    void add_shapes(FrameTime t, math::bezier::MultiBezier& out, const QTransform& transform) const override;
    /// A text on a path follows that path's geometry; a straight one only moves with its position.
    bool geometry_static() const override { return !path.get() && !position.animated(); }
    /// A group of line groups of plain paths, placed where the text is.
    std::unique_ptr<ShapeElement> to_path() const override;

    /// Just after the last character of the last line, on the first line's baseline.
    QPointF offset_to_next_character() const;

protected:
    /// Empty: the glyphs reach the stylers through add_shapes().
    QPainterPath to_painter_path_impl(FrameTime) const override { return {}; }

private:
    void on_text_changed();
    void on_font_changed();
    void path_changed(ShapeElement* new_path, ShapeElement* old_path);

    /// Whether the geometry of @p shape may be made from this text.
    bool follows_this(const ShapeElement* shape) const;
    const QPainterPath& glyph_path(quint32 glyph) const;
    /// The glyph paths of @p lines not known yet, made together.
    void add_glyph_paths(const std::vector<Font::LineData>& lines) const;
    void build_straight_outline() const;
    void build_path_outline(FrameTime t) const;

    mutable QHash<quint32, QPainterPath> glyph_cache;
    mutable QPainterPath outline_cache;
    mutable bool outline_valid = false;
    /// A text on a path is drawn differently at each time the path or the offset animates.
    mutable FrameTime outline_time = 0;
    /// Set while the outline is being built, so a path leading back to the text ends.
    mutable bool building_outline = false;
    /// Set while telling the ancestors, so texts that follow each other do not notify forever.
    bool notifying = false;
};

} // namespace orvanth::model
