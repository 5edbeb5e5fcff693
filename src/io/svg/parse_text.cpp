#include <QFontDatabase>
#include <QTextBoundaryFinder>

#include <cmath>
#include <limits>
#include <utility>

#include "io/svg/detail/font_face_match.hpp"
#include "io/svg/detail/weight_converter.hpp"
#include "io/svg/svg_parser_p.hpp"
#include "model/shapes/font.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/text_shape.hpp"
#include "model/transform.hpp"

namespace orvanth::io::svg {

namespace {

/// The properties that decide how a run of text is painted.
const QString paint_properties[] = {
    QStringLiteral("fill"),           QStringLiteral("fill-opacity"),      QStringLiteral("fill-rule"),
    QStringLiteral("stroke"),         QStringLiteral("stroke-opacity"),    QStringLiteral("stroke-width"),
    QStringLiteral("stroke-linecap"), QStringLiteral("stroke-linejoin"),   QStringLiteral("stroke-miterlimit"),
    QStringLiteral("stroke-dasharray"), QStringLiteral("paint-order"),
};

bool same_paint(const detail::Style& a, const detail::Style& b)
{
    if ( a.color != b.color )
        return false;
    for ( const QString& name : paint_properties )
        if ( a.get(name) != b.get(name) )
            return false;
    return true;
}

bool same_font(const SvgParser::Private::TextStyle& a, const SvgParser::Private::TextStyle& b)
{
    return a.font_family == b.font_family && a.font_weight == b.font_weight && a.font_style == b.font_style &&
           a.font_size == b.font_size && a.keep_space == b.keep_space && a.letter_spacing == b.letter_spacing;
}

/// The attributes that place characters one by one, in the order of their lists.
const QString character_position_attributes[] = {
    QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("dx"), QStringLiteral("dy"), QStringLiteral("rotate"),
};
constexpr std::size_t rotate_list = 4;

/// The characters of @p text as the reader counts them: a letter with its marks is one.
std::vector<QString> graphemes(const QString& text)
{
    std::vector<QString> out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for ( int start = 0, end = finder.toNextBoundary(); end != -1; start = end, end = finder.toNextBoundary() )
        out.push_back(text.mid(start, end - start));
    return out;
}

bool is_character_data(const QDomNode& node)
{
    return node.isText() || node.isCDATASection();
}

/// Children of text content that hold no text of their own.
bool is_text_content(const QDomElement& element)
{
    static const QSet<QString> skipped = {
        QStringLiteral("animate"), QStringLiteral("animateMotion"), QStringLiteral("animateTransform"),
        QStringLiteral("animateColor"), QStringLiteral("set"), QStringLiteral("title"), QStringLiteral("desc"),
        QStringLiteral("metadata"),
        // A text cannot hold another one: the inner one is invalid and not drawn.
        QStringLiteral("text"),
    };
    return !skipped.contains(element.tagName());
}

QString text_of_run(const QString& gathered, bool keep_space)
{
    if ( keep_space )
        return gathered;
    QString text = gathered.simplified();
    if ( !gathered.isEmpty() && gathered.back().isSpace() )
        text += ' ';
    return text;
}

/// A line of a multi-line text as editors write it: a "tspan" marked as a line, holding only
/// text (and perhaps its animation).
bool is_plain_line(const SvgParser::Private& reader, const QDomElement& element)
{
    if ( element.tagName() != QLatin1String("tspan") ||
         reader.attr(element, QStringLiteral("sodipodi"), QStringLiteral("role")) != QLatin1String("line") )
        return false;
    for ( QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling() )
        if ( child.isElement() && is_text_content(child.toElement()) )
            return false;
    return true;
}

/**
 * Whether a line moves with the text it would join: a line of a moving text is written with
 * the text's motion shifted to the line, and a line that moves otherwise keeps its own shape.
 */
bool same_motion(const model::TextShape& text, const QPointF& text_start,
                 const detail::AnimateParser::AnimatedProperties& line_animations, const QPointF& line_start)
{
    for ( const auto& entry : line_animations.properties )
        if ( entry.first != QLatin1String("x") && entry.first != QLatin1String("y") )
            return false;

    const auto moves = line_animations.joined({QStringLiteral("x"), QStringLiteral("y")});
    if ( int(moves.size()) != text.position.keyframe_count() )
        return false;
    for ( std::size_t i = 0; i < moves.size(); i++ )
    {
        const auto* keyframe = text.position.keyframe(int(i));
        const QPointF line_delta = QPointF(moves[i].values[0].number(), moves[i].values[1].number()) - line_start;
        const QPointF text_delta = keyframe->get() - text_start;
        if ( std::abs(moves[i].time - keyframe->time()) > 1e-3 || (line_delta - text_delta).manhattanLength() > 1e-3 )
            return false;
    }
    return true;
}

std::size_t shape_count(const std::list<SvgParser::Private::TextRun>& runs)
{
    std::size_t count = 0;
    for ( const auto& run : runs )
        count += run.shapes.size();
    return count;
}

QString gathered_text(const QDomElement& element)
{
    QString text;
    for ( QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling() )
        if ( is_character_data(child) )
            text += child.toCharacterData().data();
    return text;
}

bool is_text_part(const QDomElement& element)
{
    static const QSet<QString> parts = {QStringLiteral("tspan"), QStringLiteral("tref"), QStringLiteral("textPath")};
    return parts.contains(element.tagName());
}

/**
 * A "tref" drawn as the "tspan" it stands for: its own attributes around the character data
 * of the element it links to.
 */
QDomElement tref_span(QDomDocument& dom, const QDomElement& tref, const QDomElement& target)
{
    QDomElement span = dom.createElement(QStringLiteral("tspan"));
    const QDomNamedNodeMap attributes = tref.attributes();
    for ( int i = 0, n = attributes.count(); i < n; i++ )
    {
        const QDomAttr attribute = attributes.item(i).toAttr();
        if ( attribute.localName() != QLatin1String("href") && attribute.name() != QLatin1String("href") )
            span.setAttributeNode(attribute.cloneNode().toAttr());
    }
    span.appendChild(dom.createTextNode(target.text()));
    return span;
}

void apply_font_css(SvgParser::Private::TextStyle& style, const detail::Style& css, const SvgParser::Private& reader)
{
    if ( css.contains(QStringLiteral("font-family")) )
        style.font_family = css.get(QStringLiteral("font-family"));

    if ( css.contains(QStringLiteral("font-style")) )
    {
        const QString slant = css.get(QStringLiteral("font-style"));
        if ( slant == QLatin1String("normal") )
            style.font_style = QFont::StyleNormal;
        else if ( slant == QLatin1String("italic") )
            style.font_style = QFont::StyleItalic;
        else if ( slant == QLatin1String("oblique") )
            style.font_style = QFont::StyleOblique;
    }

    if ( css.contains(QStringLiteral("font-size")) )
    {
        const QString size = css.get(QStringLiteral("font-size"));
        if ( size == QLatin1String("smaller") )
            style.font_size /= 2;
        else if ( size == QLatin1String("larger") )
            style.font_size *= 2;
        else
            // Named sizes are CSS's, as everywhere else in the drawing; relative sizes count
            // from the inherited one; an invalid size leaves it.
            style.font_size = reader.computed_font_size(size, style.font_size);
    }

    // After the size, which "em" and percentages count from.
    if ( css.contains(QStringLiteral("letter-spacing")) )
    {
        const QString spacing = css.get(QStringLiteral("letter-spacing")).trimmed();
        if ( spacing == QLatin1String("normal") )
            style.letter_spacing = 0;
        else if ( spacing.endsWith('%') )
            style.letter_spacing = spacing.chopped(1).toDouble() / 100 * style.font_size;
        else if ( spacing.endsWith(QLatin1String("em")) && !spacing.endsWith(QLatin1String("rem")) )
            style.letter_spacing = spacing.chopped(2).toDouble() * style.font_size;
        else
            style.letter_spacing = reader.parse_unit(spacing);
    }

    if ( css.contains(QStringLiteral("font-weight")) )
    {
        const QString weight = css.get(QStringLiteral("font-weight"));
        if ( weight == QLatin1String("bold") )
            style.font_weight = 700;
        else if ( weight == QLatin1String("normal") )
            style.font_weight = 400;
        else if ( weight == QLatin1String("bolder") )
            style.font_weight = style.font_weight >= 900 ? 1000 : style.font_weight + 100;
        else if ( weight == QLatin1String("lighter") )
            style.font_weight = style.font_weight <= 101 ? 1 : style.font_weight - 100;
        else
            style.font_weight = weight.toInt();
    }
}

} // namespace

void SvgParser::Private::parseshape_text(const ParseFuncArgs& args)
{
    Style style = parse_style(args.element, args.parent_style);
    auto group = std::make_unique<model::Group>(document);
    apply_common_style(group.get(), args.element, style);
    set_name(group.get(), args.element);

    // The mode of the text element holds for all of it; its parts cannot change it.
    static const QSet<QString> vertical_modes = {
        QStringLiteral("tb"), QStringLiteral("tb-rl"), QStringLiteral("vertical-rl"), QStringLiteral("vertical-lr"),
    };
    const bool vertical = vertical_modes.contains(style.get(QStringLiteral("writing-mode")));

    std::list<TextRun> runs;
    // Characters are counted from the start of each text.
    auto outer_positions = std::exchange(character_positions, {});
    const int outer_characters = std::exchange(text_characters, 0);
    const bool outer_vertical = std::exchange(vertical_text, vertical);
    text_chunks = {TextChunk{style.get(QStringLiteral("text-anchor")), 0, 0, false, {}}};
    parse_text_element(args, TextStyle(), runs);
    character_positions = std::move(outer_positions);
    text_characters = outer_characters;
    vertical_text = outer_vertical;
    if ( runs.empty() )
    {
        rotated_characters.clear();
        text_chunks.clear();
        return;
    }
    anchor_text();
    text_chunks.clear();

    model::ShapeListProperty* shapes = &group->shapes;
    if ( vertical )
    {
        // Sideways glyphs centre on the line: half way between their ascent and descent.
        for ( TextRun& run : runs )
            for ( auto& shape : run.shapes )
            {
                const QFontMetricsF& metrics = shape->font->metrics();
                move_text_shape(shape.get(), QPointF(0, (metrics.ascent() - metrics.descent()) / 2));
            }
        auto turned = std::make_unique<model::Group>(document);
        turned->transform->rotation.set(90);
        shapes = &turned->shapes;
        group->shapes.insert(std::move(turned));
    }
    add_text_runs(args, shapes, runs);
    rotated_characters.clear();
    parse_transform(args.element, group.get(), group->transform.get());
    args.shape_parent->insert(std::move(group));
}

void SvgParser::Private::charge_text(QString& text, double size)
{
    // Charged at the size drawn; the message names the size the drawing states.
    const QString cut = text_budget.fit(text, size * unit_multiplier(QStringLiteral("px")), size);
    // A text is written in many pieces (each run, and the spaces between its parts): once the
    // budget is spent every later piece is cut, and one message tells of it.
    if ( !cut.isEmpty() && !text_cut_warned )
        warning(cut);
    text_cut_warned = text_cut_warned || !cut.isEmpty();
}

void SvgParser::Private::anchor_text()
{
    for ( const TextChunk& chunk : text_chunks )
    {
        // The anchor says which point of the chunk's advance sits at its position.
        double share = 0;
        if ( chunk.anchor == QLatin1String("middle") )
            share = 0.5;
        else if ( chunk.anchor == QLatin1String("end") )
            share = 1;
        const double advance = chunk.end - chunk.start;
        if ( chunk.on_path || share == 0 || !std::isfinite(advance) )
            continue;

        const QPointF shift(-advance * share, 0);
        for ( model::TextShape* shape : chunk.shapes )
            move_text_shape(shape, shift);
    }
}

void SvgParser::Private::move_text_shape(model::TextShape* shape, const QPointF& delta)
{
    shape->position.set(shape->position.get() + delta);
    for ( int i = 0, n = shape->position.keyframe_count(); i < n; i++ )
        shape->position.set_keyframe(shape->position.keyframe(i)->time(), shape->position.keyframe(i)->get() + delta);
}

void SvgParser::Private::add_text_runs(const ParseFuncArgs& args, model::ShapeListProperty* shapes,
                                       std::list<TextRun>& runs)
{
    // One paint for the whole text: its stylers sit beside the shapes, like any other shape's.
    // Runs painted otherwise get a group each, so no styler paints another run's glyphs.
    for ( TextRun& run : runs )
    {
        model::ShapeListProperty* target = shapes;
        if ( runs.size() > 1 )
        {
            auto owned = std::make_unique<model::Group>(document);
            target = &owned->shapes;
            shapes->insert(std::move(owned));
        }

        // Only gradients in bounding box units need the glyph outlines, costly for long texts.
        QRectF bounds;
        if ( run.style.get(QStringLiteral("fill")).contains(QLatin1String("url(")) ||
             run.style.get(QStringLiteral("stroke")).contains(QLatin1String("url(")) )
            for ( const auto& shape : run.shapes )
                bounds |= shape->local_bounding_rect(0);

        // Fill and stroke take their animations from the element that set the run's paint.
        add_style_shapes({run.element, target, run.style, args.in_group}, target, run.style, bounds);
        for ( auto& shape : run.shapes )
        {
            // A turned character turns about its start on the baseline, in a group of its own.
            auto rotated = rotated_characters.find(shape.get());
            if ( rotated == rotated_characters.end() )
            {
                target->insert(std::move(shape));
                continue;
            }
            auto turned = std::make_unique<model::Group>(document);
            turned->transform->anchor_point.set(shape->position.get());
            turned->transform->position.set(shape->position.get());
            turned->transform->rotation.set(float(rotated->second));
            rotated_characters.erase(rotated);
            turned->shapes.insert(std::move(shape));
            target->insert(std::move(turned));
        }
        for ( auto& placed : run.placed )
            target->insert(std::move(placed));
    }
}

SvgParser::Private::TextStyle SvgParser::Private::parse_text_style(const ParseFuncArgs& args,
                                                                   const TextStyle& parent_style) const
{
    TextStyle style = parent_style;

    // A text starts from what the elements around it declare; inside it, each element adds
    // only its own declarations, so relative sizes and weights apply once per element.
    if ( args.element.tagName() == QLatin1String("text") )
    {
        apply_font_css(style, args.parent_style, *this);
        // The surrounding elements' sizes are already computed, relative ones included.
        if ( args.parent_style.contains(QStringLiteral("font-size")) )
            style.font_size = args.parent_style.font_size;
    }
    const Style own_css = parse_style(args.element, Style());
    apply_font_css(style, own_css, *this);
    // A text's own size counts from the size around it in the drawing, the size of CSS's
    // "medium" when nothing sets one, as for any other element; only a text that states no
    // size anywhere takes the text default.
    if ( args.element.tagName() == QLatin1String("text") && own_css.contains(QStringLiteral("font-size")) )
    {
        const QString size = own_css.get(QStringLiteral("font-size"));
        if ( size != QLatin1String("smaller") && size != QLatin1String("larger") )
            style.font_size = parse_style(args.element, args.parent_style).font_size;
    }

    // The reader resolves namespaces: "xml:space" arrives in the XML namespace.
    static const QString xml_ns = QStringLiteral("http://www.w3.org/XML/1998/namespace");
    if ( args.element.hasAttributeNS(xml_ns, QStringLiteral("space")) )
        style.keep_space = args.element.attributeNS(xml_ns, QStringLiteral("space")) == QLatin1String("preserve");

    // The first value of a list places the element's first character, the others the
    // characters after it (`character_shift`).
    auto first = [&](const QString& name) {
        const QStringList values = split_attr(args.element, name);
        return values.empty() ? len_attr(args.element, name, 0) : parse_length(values[0], length_axis(name));
    };
    // A vertical text is laid out turned a quarter clockwise: the page's y runs along its
    // lines and the page's x against its line height.
    const double flip = vertical_text ? -1 : 1;
    double& page_x = vertical_text ? style.pos.ry() : style.pos.rx();
    double& page_y = vertical_text ? style.pos.rx() : style.pos.ry();
    if ( args.element.hasAttribute(QStringLiteral("x")) )
        page_x = flip * first(QStringLiteral("x"));
    if ( args.element.hasAttribute(QStringLiteral("y")) )
        page_y = first(QStringLiteral("y"));
    if ( args.element.hasAttribute(QStringLiteral("dx")) )
        page_x += flip * first(QStringLiteral("dx"));
    if ( args.element.hasAttribute(QStringLiteral("dy")) )
        page_y += first(QStringLiteral("dy"));

    return style;
}

void SvgParser::Private::apply_text_style(model::Font* font, const TextStyle& style) const
{
    font->family.set(style.font_family);

    // The model keeps sizes in points.
    double pt = unit_multiplier(QStringLiteral("pt"));
    if ( !(pt > 0) )
        pt = 96.0 / 72;
    font->size.set(float(style.font_size * unit_multiplier(QStringLiteral("px")) / pt));

    QFont query(style.font_family);
    query.setWeight(QFont::Weight(WeightConverter::convert(style.font_weight, WeightConverter::css, WeightConverter::qt)));
    query.setStyle(QFont::Style(style.font_style));
    QString style_name = QFontDatabase::styleString(query);
    // A weight the family has no face for would fall back to the family's first face, often
    // the regular one: take the face font matching would draw instead (a 900 of a family
    // that stops at bold is bold).
    const QString family = detail::installed_family(style.font_family);
    if ( !family.isEmpty() && !QFontDatabase::styles(family).contains(style_name) )
    {
        const QString matched = detail::matched_style(family, style.font_weight, style.font_style);
        if ( !matched.isEmpty() )
            style_name = matched;
    }
    font->style.set(style_name);
}

SvgParser::Private::CharacterShift SvgParser::Private::character_shift(int index) const
{
    CharacterShift result;
    // The last rotation of a list goes on for the rest of its element.
    for ( auto it = character_positions.rbegin(); it != character_positions.rend(); ++it )
    {
        const auto& list = it->lists[rotate_list];
        if ( !list.empty() && index >= it->start )
        {
            result.rotation = list[std::min(std::size_t(index - it->start), list.size() - 1)];
            break;
        }
    }

    for ( std::size_t attribute = 0; attribute < rotate_list; attribute++ )
    {
        for ( auto it = character_positions.rbegin(); it != character_positions.rend(); ++it )
        {
            const auto& list = it->lists[attribute];
            const int at = index - it->start;
            if ( at < 0 || at >= int(list.size()) )
                continue;
            // The element's own position already holds its first value.
            if ( at > 0 )
            {
                // Read in the turned frame of a vertical text, as the element's own position is.
                const double value = list[at];
                switch ( attribute )
                {
                    case 0: (vertical_text ? result.y : result.x) = (vertical_text ? -value : value); break;
                    case 1: (vertical_text ? result.x : result.y) = value; break;
                    case 2: (vertical_text ? result.shift.ry() : result.shift.rx()) += vertical_text ? -value : value; break;
                    default: (vertical_text ? result.shift.rx() : result.shift.ry()) += value; break;
                }
            }
            break;
        }
    }
    return result;
}

QPointF SvgParser::Private::parse_text_element(const ParseFuncArgs& args, const TextStyle& parent_style,
                                               std::list<TextRun>& runs)
{
    TextStyle style = parse_text_style(args, parent_style);
    const Style css = parse_style(args.element, args.parent_style);
    const auto animations = animate_parser.parse_animated_properties(args.element);
    const auto moves = animations->joined({QStringLiteral("x"), QStringLiteral("y")});

    // Text along a path is laid out on a line from the path's start, then bent onto it.
    const bool follows_path = args.element.tagName() == QLatin1String("textPath") && !vertical_text;
    QPainterPath outline;
    std::size_t shapes_before_path = 0;
    if ( follows_path )
    {
        outline = text_path_outline(args.element);
        // Without a path to follow the text is not drawn.
        if ( outline.isEmpty() || !(outline.length() > 0) )
            return {};
        style.pos = QPointF();
        shapes_before_path = shape_count(runs);
    }
    const bool outer_on_path = std::exchange(on_text_path, on_text_path || follows_path);

    // A part of the text may sit above or below its parent's baseline; shifts of nested
    // parts add up, and the text after the part returns to the parent's baseline.
    double baseline_shift = 0;
    if ( args.element.tagName() != QLatin1String("text") )
    {
        const QString shift = parse_style(args.element, Style()).get(QStringLiteral("baseline-shift")).trimmed();
        if ( shift.endsWith('%') )
            baseline_shift = shift.chopped(1).toDouble() / 100 * style.font_size;
        else if ( !shift.isEmpty() && (shift[0].isDigit() || shift[0] == '-' || shift[0] == '+' || shift[0] == '.') )
            baseline_shift = parse_length(shift, LengthAxis::Vertical);
        if ( !std::isfinite(baseline_shift) )
            baseline_shift = 0;
        style.pos.ry() -= baseline_shift;
    }

    CharacterPositions positions;
    positions.start = text_characters;
    bool has_positions = false;
    for ( std::size_t i = 0; i < std::size(character_position_attributes); i++ )
    {
        const QString& name = character_position_attributes[i];
        for ( const QString& value : split_attr(args.element, name) )
            positions.lists[i].push_back(i == rotate_list ? value.toDouble() : parse_length(value, length_axis(name)));
        has_positions |= !positions.lists[i].empty();
    }
    if ( has_positions )
        character_positions.push_back(std::move(positions));

    const QPointF base = style.pos;
    QPointF offset;

    // A position of its own along the line starts a chunk of text with the element's anchor.
    if ( follows_path || args.element.hasAttribute(vertical_text ? QStringLiteral("y") : QStringLiteral("x")) )
        text_chunks.push_back({css.get(QStringLiteral("text-anchor")), base.x(), base.x(), follows_path, {}});
    auto note_end = [&] {
        text_chunks.back().end = (base + offset).x();
    };

    model::TextShape* shape = nullptr;
    QPointF shape_start;
    QString gathered;

    // The last line of a multi-line text, which the next line joins.
    model::TextShape* line = nullptr;
    QPointF line_start;
    TextStyle line_style;
    Style line_css;

    auto add_shape = [&](const QPointF& start, const TextStyle& text_style, const QDomElement& element,
                         const Style& paint, const std::vector<io::detail::JoinedPropertyKeyframe>& keyframes) {
        auto owned = std::make_unique<model::TextShape>(document);
        model::TextShape* created = owned.get();
        created->position.set(start);
        apply_text_style(created->font.get(), text_style);
        const QPointF keyframe_offset = start - text_style.pos;
        for ( const auto& kf : keyframes )
        {
            const QPointF value(keyframe_offset.x() + kf.values[0].number(), keyframe_offset.y() + kf.values[1].number());
            if ( auto keyframe = created->position.set_keyframe(kf.time, value) )
                keyframe->set_transition(kf.transition);
        }

        if ( runs.empty() || !same_paint(runs.back().style, paint) )
            runs.push_back({element, paint, {}, {}});
        runs.back().shapes.push_back(std::move(owned));
        text_chunks.back().shapes.push_back(created);
        return created;
    };

    // The text model has no spacing or per-character positions of its own: spaced text
    // becomes a shape per character, placed after the previous one's advance and the
    // spacing, and a character with a position of its own starts a shape there. Text that
    // moves keeps its one shape, whose keyframes a split would have to repeat.
    const bool spaced = style.letter_spacing != 0 && moves.empty();
    auto lay_out_run = [&] {
        if ( !shape )
            return;
        const std::vector<QString> characters = graphemes(shape->text.get());
        const int first = text_characters;
        text_characters += int(characters.size());
        if ( !moves.empty() )
            return;

        std::vector<CharacterShift> shifts;
        bool positioned = false;
        for ( std::size_t i = 0; i < characters.size(); i++ )
        {
            shifts.push_back(character_shift(first + int(i)));
            positioned |= shifts.back().any();
        }
        if ( !spaced && !positioned && !on_text_path )
            return;

        // The shape being split is the last one added.
        if ( !text_chunks.back().shapes.empty() && text_chunks.back().shapes.back() == shape )
            text_chunks.back().shapes.pop_back();
        runs.back().shapes.pop_back();
        if ( runs.back().shapes.empty() )
            runs.pop_back();
        shape = nullptr;

        QPointF pos = shape_start;
        model::TextShape* piece = nullptr;
        QPointF piece_start;
        auto piece_end = [&] {
            return piece_start + QPointF(piece->offset_to_next_character().x() + style.letter_spacing, 0);
        };
        for ( std::size_t i = 0; i < characters.size(); i++ )
        {
            const CharacterShift& shift = shifts[i];
            if ( piece && !spaced && !on_text_path && !shift.any() )
            {
                piece->text.set(piece->text.get() + characters[i]);
                continue;
            }
            if ( piece )
                pos = piece_end();
            if ( shift.x )
            {
                // The chunk so far ends where the jump leaves it.
                text_chunks.back().end = pos.x();
                pos.setX(*shift.x);
                text_chunks.push_back({css.get(QStringLiteral("text-anchor")), pos.x(), pos.x(), on_text_path, {}});
            }
            if ( shift.y )
                pos.setY(*shift.y);
            pos += shift.shift;
            piece = add_shape(pos, style, args.element, css, {});
            piece->text.set(characters[i]);
            piece_start = pos;
            if ( shift.rotation != 0 && std::isfinite(shift.rotation) )
                rotated_characters[piece] = shift.rotation;
        }
        // Characters placed one by one are not kerned: what follows starts after them.
        if ( piece )
            offset = piece_end() - base;
        note_end();
    };

    for ( QDomNode child = args.element.firstChild(); !child.isNull(); child = child.nextSibling() )
    {
        if ( child.isElement() )
        {
            QDomElement element = child.toElement();
            if ( !is_text_content(element) )
                continue;
            // Content left out of the layout takes no room either.
            if ( parse_style(element, css).get(QStringLiteral("display")) == QLatin1String("none") )
                continue;
            if ( element.tagName() == QLatin1String("tref") )
            {
                // Only elements of the drawing lend their text.
                const QString href = use_reference(element);
                const QDomElement target = href.isEmpty() ? QDomElement() : element_by_id(href.mid(1));
                if ( target.isNull() || !(shape_parsers.count(target.tagName()) || is_text_part(target)) )
                    continue;
                element = tref_span(dom, element, target);
            }

            lay_out_run();
            shape = nullptr;
            gathered.clear();

            // A line's own style, as the recursion below would read it, decides whether it joins.
            const bool plain_line = is_plain_line(*this, element);
            TextStyle child_style = style;
            child_style.pos = base + offset;
            TextStyle own_style;
            Style own_css;
            if ( plain_line )
            {
                own_style = parse_text_style({element, args.shape_parent, css, true}, child_style);
                own_css = parse_style(element, css);
                // A spaced line is split into characters, which a joined line would not be.
                if ( line && own_style.letter_spacing == 0 && same_font(own_style, line_style) &&
                     same_paint(own_css, line_css) &&
                     same_motion(*line, line_start, *animate_parser.parse_animated_properties(element), own_style.pos) )
                {
                    // Lines keep the spacing of the font rather than each line's own position.
                    QString line_text = text_of_run(gathered_text(element), own_style.keep_space);
                    charge_text(line_text, own_style.font_size);
                    line->text.set(line->text.get() + '\n' + line_text);
                    text_characters += int(graphemes(line_text).size());
                    offset = line_start - base + line->offset_to_next_character();
                    note_end();
                    continue;
                }
            }

            if ( depth >= max_depth )
            {
                if ( !depth_warned )
                    warning(QStringLiteral("Elements nested too deeply, the innermost are skipped"));
                depth_warned = true;
                continue;
            }

            const std::size_t shapes_before = shape_count(runs);
            depth++;
            offset += parse_text_element({element, args.shape_parent, css, true}, child_style, runs);
            depth--;

            line = nullptr;
            if ( plain_line && shape_count(runs) == shapes_before + 1 )
            {
                line = runs.back().shapes.back().get();
                line_start = line->position.get();
                line_style = std::move(own_style);
                line_css = std::move(own_css);
            }
        }
        else if ( is_character_data(child) )
        {
            line = nullptr;
            QString data = child.toCharacterData().data();
            charge_text(data, style.font_size);
            gathered += data;
            if ( !shape )
            {
                shape_start = base + offset;
                shape = add_shape(shape_start, style, args.element, css, moves);
            }
            shape->text.set(text_of_run(gathered, style.keep_space));
            offset = shape_start - base + shape->offset_to_next_character();
            if ( spaced )
                offset.rx() += style.letter_spacing * double(graphemes(shape->text.get()).size());
            note_end();
        }
    }
    lay_out_run();
    if ( has_positions )
        character_positions.pop_back();
    on_text_path = outer_on_path;

    if ( follows_path )
    {
        const QString offset_text = args.element.attribute(QStringLiteral("startOffset")).trimmed();
        double start_offset = offset_text.endsWith('%') ? offset_text.chopped(1).toDouble() / 100 * outline.length()
                                                        : offset_text.isEmpty() ? 0 : parse_length(offset_text, LengthAxis::Horizontal);
        // The anchor puts that point of the text's advance at the start offset.
        const QString anchor = css.get(QStringLiteral("text-anchor"));
        if ( anchor == QLatin1String("middle") )
            start_offset -= offset.x() / 2;
        else if ( anchor == QLatin1String("end") )
            start_offset -= offset.x();
        const QPointF path_end = place_on_path(runs, shapes_before_path, outline, start_offset);
        // What follows continues from the end of the path, anchored on its own.
        text_chunks.push_back({anchor, path_end.x(), path_end.x(), false, {}});
        return path_end - parent_style.pos;
    }

    // Measured from where the caller placed this element, so its own "x" and "y" carry over.
    return style.pos - parent_style.pos + offset + QPointF(0, baseline_shift);
}

} // namespace orvanth::io::svg
