/*
 * Lays out text with its font and keeps the joined glyph outlines as one painter path, straight or
 * bent along another shape. Bounds and collected shapes both go through shape_data() to
 * untranslated_path(), which rebuilds only when the kept outline is marked stale or, on a path,
 * was made for another time. Changes to text, font or followed path end in on_text_changed(),
 * which marks it stale and passes the news on. Single glyph outlines have their own cache, which
 * outlives text edits and is emptied when the font changes. to_path() uses neither cache and
 * builds separate shapes per line, glyph and contour.
 */
#include "model/shapes/text_shape.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <QScopedValueRollback>

#include "model/factory.hpp"
#include "model/math/bezier/length_data.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/shape_operator.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(TextShape)

namespace {

/// Puts @p elements into @p list last first, as inserting each at the front would: at the
/// end, each insertion renumbers only itself, not every element before it.
void insert_reversed(ShapeListProperty& list, std::vector<std::unique_ptr<ShapeElement>>& elements)
{
    for ( auto it = elements.rbegin(); it != elements.rend(); ++it )
        list.insert(std::move(*it));
    // Only moved-from pointers are left by now; emptying the vector lets to_path() fill it again
    // for the next glyph or line.
    elements.clear();
}

/// Arc lengths along the followed path are measured with this many chords per segment.
constexpr int path_length_steps = 5;

/// The point at arc length @p length along @p shapes; past the end, the end point.
QPointF point_at_length(const math::bezier::MultiBezier& shapes, const math::bezier::LengthData& table,
                        double length)
{
    // The length is resolved level by level: the outer table finds the bezier and the length left
    // inside it, that bezier's table finds the segment, and the segment's own table turns the rest
    // into the ratio at which to split.
    const math::bezier::LengthData::SplitInfo outer = table.at_length(length);
    if ( !outer.child )
        return {};
    const math::bezier::Bezier& bezier = shapes.beziers()[outer.index];
    const math::bezier::LengthData::SplitInfo segment = outer.child->at_length(outer.length);
    // Without a segment to measure along, the bezier's first point stands in for the result.
    if ( !segment.child )
        return bezier.empty() ? QPointF() : bezier.front().pos;
    const double t = segment.child->at_length(segment.length).ratio;
    return bezier.split_segment_point(segment.index, t).pos;
}

} // namespace

TextShape::TextShape(Document* document)
    : ShapeElement(document)
{
    connect(font.get(), &Font::font_changed, this, &TextShape::on_font_changed);
}

void TextShape::on_text_changed()
{
    // Cleared before the test for re-entry, so a nested call still drops the outline even though
    // it notifies nobody.
    outline_valid = false;
    if ( notifying )
        return;
    QScopedValueRollback<bool> guard(notifying, true);
    propagate_bounding_rect_changed();
    // The outline may change without a property of this text changing (a new font, the
    // followed path), and the fills beside it keep what they collected until told.
    refresh_sibling_operators();
}

void TextShape::on_font_changed()
{
    // Glyph numbers belong to one font, so outlines cached under them would show the wrong shapes
    // in another.
    glyph_cache.clear();
    on_text_changed();
}

void TextShape::path_changed(ShapeElement* new_path, ShapeElement* old_path)
{
    // Whether the geometry is static depends on the path.
    AnimatableBase::raise_static_epoch();
    if ( old_path )
    {
        // Both connections must go, or the text would still be rebuilt for changes of a shape it
        // no longer follows.
        disconnect(old_path, &Object::visual_property_changed, this, &TextShape::on_text_changed);
        disconnect(old_path, &VisualNode::bounding_rect_changed, this, &TextShape::on_text_changed);
    }
    if ( new_path )
    {
        connect(new_path, &Object::visual_property_changed, this, &TextShape::on_text_changed);
        connect(new_path, &VisualNode::bounding_rect_changed, this, &TextShape::on_text_changed);
    }
    on_text_changed();
}

std::vector<DocumentNode*> TextShape::valid_paths() const
{
    std::vector<DocumentNode*> nodes{nullptr};
    ShapeListProperty* list = owner();
    if ( !list )
        return nodes;
    for ( const auto& sibling : *list )
        if ( sibling.get() != this && is_valid_path(sibling.get()) )
            nodes.push_back(sibling.get());
    return nodes;
}

bool TextShape::is_valid_path(DocumentNode* node) const
{
    if ( !node )
        return true;
    if ( node == this )
        return false;
    auto shape = qobject_cast<ShapeElement*>(node);
    if ( !shape || shape->owner_composition() != owner_composition() )
        return false;
    return !follows_this(shape);
}

bool TextShape::follows_this(const ShapeElement* shape) const
{
    // The text and its ancestors: each would take the text's geometry to build the text.
    std::vector<const DocumentNode*> lineage;
    for ( const DocumentNode* node = this; node; node = node->docnode_parent() )
    {
        if ( node == shape )
            return true;
        lineage.push_back(node);
    }

    // An operator's geometry is made from what it collects, so collecting the text, or a group
    // somewhere above it, is enough to close a circle.
    if ( auto op = qobject_cast<const ShapeOperator*>(shape) )
        for ( const ShapeElement* collected : op->affected() )
            if ( std::find(lineage.begin(), lineage.end(), collected) != lineage.end() )
                return true;

    // A chain of texts that comes back here; bounded by the number of texts it can visit.
    std::vector<const TextShape*> seen;
    for ( auto text = qobject_cast<const TextShape*>(shape); text; text = qobject_cast<const TextShape*>(text->path.get()) )
    {
        if ( text == this )
            return true;
        // The chain may loop among other texts without reaching this one; meeting a text a second
        // time ends the walk, which would otherwise never stop.
        if ( std::find(seen.begin(), seen.end(), text) != seen.end() )
            break;
        seen.push_back(text);
        if ( text->path.get() == this )
            return true;
    }
    return false;
}

void TextShape::add_glyph_paths(const std::vector<Font::LineData>& lines) const
{
    std::vector<quint32> glyphs;
    for ( const Font::LineData& line : lines )
        for ( const Font::CharData& glyph : line.glyphs )
            if ( !glyph_cache.contains(glyph.glyph) )
                glyphs.push_back(glyph.glyph);
    if ( !glyphs.empty() )
        font->add_glyph_outlines(glyphs, true, glyph_cache);
}

// The reference points into the hash, where a later insertion may move it, so use it before asking
// for another glyph.
const QPainterPath& TextShape::glyph_path(quint32 glyph) const
{
    auto it = glyph_cache.find(glyph);
    if ( it == glyph_cache.end() )
        it = glyph_cache.insert(glyph, font->glyph_outline(glyph, true));
    return *it;
}

void TextShape::build_straight_outline() const
{
    const std::vector<Font::LineData> lines = font->layout(text.get());
    add_glyph_paths(lines);
    // Reserved at once: a painter path grows by exactly what is added, which over
    // thousands of glyphs would copy the whole outline again for each one.
    int elements = 0;
    for ( const Font::LineData& line : lines )
        for ( const Font::CharData& glyph : line.glyphs )
            elements += glyph_path(glyph.glyph).elementCount();

    outline_cache = QPainterPath();
    outline_cache.reserve(elements);
    for ( const Font::LineData& line : lines )
        for ( const Font::CharData& glyph : line.glyphs )
            outline_cache.addPath(glyph_path(glyph.glyph).translated(glyph.position));
}

void TextShape::build_path_outline(FrameTime t) const
{
    outline_cache = QPainterPath();

    QString one_line = text.get();
    // Only a glyph's x counts along the path, so line breaks become spaces and the text runs on
    // instead of starting over for each line.
    one_line.replace(QChar('\n'), QChar(' '));

    const math::bezier::MultiBezier shapes = path.get()->shapes(t);
    const math::bezier::LengthData table(shapes, path_length_steps);
    const double total = table.length();
    const double offset = path_offset.get_at(t);
    const std::vector<Font::LineData> lines = font->layout(one_line);
    add_glyph_paths(lines);

    int elements = 0;
    for ( const Font::LineData& line : lines )
        for ( const Font::CharData& glyph : line.glyphs )
            elements += glyph_path(glyph.glyph).elementCount();
    outline_cache.reserve(elements);

    for ( const Font::LineData& line : lines )
    {
        for ( const Font::CharData& glyph : line.glyphs )
        {
            const double start = glyph.position.x() + offset;
            // Glyphs that start off the path are left out rather than piled up at its ends. On a
            // path of length 100 with offset 90, a glyph at x 5 starts at 95 and is drawn, while
            // one at x 15 starts at 105 and is skipped. A start of exactly 100 still counts.
            if ( start < 0 || start > total )
                continue;
            const QPainterPath& outline = glyph_path(glyph.glyph);
            const double width = outline.boundingRect().width();
            const QPointF p1 = point_at_length(shapes, table, start);
            // The glyph is turned along the chord between the points where it starts and ends on
            // the path. Near the end of the path this second point stops at the end point, so the
            // chord gets shorter. For a glyph without width, such as a space, both points coincide
            // and the angle is 0.
            const QPointF p2 = point_at_length(shapes, table, start + width);
            QTransform transform;
            transform.translate(p1.x(), p1.y());
            // QTransform applies the latest call first, so the glyph turns about its own origin
            // before it is moved to p1. From (0, 0) to (10, 10) the angle is 45 degrees.
            transform.rotate(std::atan2(p2.y() - p1.y(), p2.x() - p1.x()) * 180 / M_PI);
            outline_cache.addPath(transform.map(outline));
        }
    }
}

// The result refers to the cache itself, whose content is replaced at the next rebuild;
// shape_data() hands out a copy instead.
const QPainterPath& TextShape::untranslated_path(FrameTime t) const
{
    static const QPainterPath nothing;
    // A path whose geometry leads back to this text while it is being built.
    if ( building_outline )
        return nothing;

    const bool on_path = path.get();
    // A straight outline serves every time, as its position is added later in shape_data(). On a
    // path, it is reused only for the very time it was built for, so asking for bounds and shapes
    // in one frame builds it once.
    if ( outline_valid && (!on_path || outline_time == t) )
        return outline_cache;

    // Restored on every way out, also by an exception; left set, it would make the text come out
    // empty from then on.
    QScopedValueRollback<bool> guard(building_outline, true);
    if ( on_path )
        build_path_outline(t);
    else
        build_straight_outline();
    outline_valid = true;
    outline_time = t;
    return outline_cache;
}

QPainterPath TextShape::shape_data(FrameTime t) const
{
    if ( path.get() )
        return untranslated_path(t);
    return untranslated_path(t).translated(position.get_at(t));
}

QRectF TextShape::local_bounding_rect(FrameTime t) const
{
    return shape_data(t).boundingRect();
}

void TextShape::add_shapes(FrameTime t, math::bezier::MultiBezier& out, const QTransform& transform) const
{
    const QPainterPath outline = shape_data(t);
    if ( transform.isIdentity() )
    {
        out.append(outline);
        return;
    }
    // Mapped in a container of its own, because transforming out would also move the shapes that
    // others have already put there.
    math::bezier::MultiBezier mapped = math::bezier::MultiBezier::from_painter_path(outline);
    mapped.transform(transform);
    out.beziers().insert(out.beziers().end(), mapped.beziers().begin(), mapped.beziers().end());
}

QPointF TextShape::offset_to_next_character() const
{
    const std::vector<Font::LineData> lines = font->layout(text.get());
    if ( lines.empty() )
        return {};
    return lines.back().advance;
}

std::unique_ptr<ShapeElement> TextShape::to_path() const
{
    auto result = std::make_unique<Group>(document());
    result->name.set(name.get());
    result->group_color.set(group_color.get());
    result->visible.set(visible.get());

    // These outlines are requested separately from the ones used for drawing, so they are kept in
    // a cache that lives for this call only.
    QHash<quint32, QPainterPath> cache;
    std::vector<std::unique_ptr<ShapeElement>> lines;
    std::vector<std::unique_ptr<ShapeElement>> glyphs;
    std::vector<std::unique_ptr<ShapeElement>> contours;
    for ( const Font::LineData& line : font->layout(text.get()) )
    {
        auto line_group = std::make_unique<Group>(document());
        line_group->name.set(line.text);
        for ( const Font::CharData& glyph : line.glyphs )
        {
            const QPainterPath outline = font->path_for_glyph(glyph.glyph, cache, false).translated(glyph.position);
            math::bezier::MultiBezier beziers;
            beziers.append(outline);
            // A glyph without contours, such as a space, yields no shape at all.
            if ( beziers.empty() )
                continue;

            auto make_path = [this](const math::bezier::Bezier& bezier) {
                auto path_shape = std::make_unique<Path>(document());
                path_shape->shape.set(bezier);
                path_shape->closed.set(bezier.closed());
                return path_shape;
            };

            // A glyph with a single contour becomes a plain path; one with several, such as an "o"
            // with its inner and outer edge, gets a group that keeps them together.
            if ( beziers.size() == 1 )
            {
                glyphs.push_back(make_path(beziers.beziers().front()));
                continue;
            }
            auto glyph_group = std::make_unique<Group>(document());
            for ( const math::bezier::Bezier& bezier : beziers.beziers() )
                contours.push_back(make_path(bezier));
            insert_reversed(glyph_group->shapes, contours);
            glyphs.push_back(std::move(glyph_group));
        }
        // Emptying glyphs here keeps this line's shapes out of the next one. A line without
        // visible glyphs still leaves a group bearing its text as name.
        insert_reversed(line_group->shapes, glyphs);
        lines.push_back(std::move(line_group));
    }
    insert_reversed(result->shapes, lines);

    result->set_time(time());
    // Keyframes, easing and motion path handles together, so the converted text moves as the text did.
    result->transform->position.assign_from(&position);
    return result;
}

} // namespace orvanth::model

#include "moc_text_shape.cpp"
