/*
 * Puts text into the SVG in two independent parts: the fonts a document carries, and the text
 * shapes that use fonts. The font part walks the document's font assets once and either adds a
 * stylesheet link at the root or collects @font-face rules into a single style element. The text
 * part resolves the requested font to an installed one, writes its properties as CSS, then emits a
 * tspan for each laid-out line. Text positions go through the shared property writer, which takes
 * callbacks turning a position into x and y.
 */
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>

#include "io/svg/detail/weight_converter.hpp"
#include "io/svg/svg_renderer_p.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/embedded_font.hpp"
#include "model/assets/font_list.hpp"
#include "model/document.hpp"
#include "model/shapes/font.hpp"
#include "model/shapes/text_shape.hpp"
#include "model/text/custom_font_database.hpp"

namespace orvanth::io::svg {

namespace {

/// The media type of a font file in a data URL.
QString font_mime(const QByteArray& data)
{
    // The type is taken from the font's bytes; data in a format not listed here is labelled as
    // TrueType.
    switch ( model::CustomFontDatabase::font_data_format(data) )
    {
        case model::CustomFontDatabase::OpenType: return QStringLiteral("font/otf");
        case model::CustomFontDatabase::Woff: return QStringLiteral("font/woff");
        case model::CustomFontDatabase::Woff2: return QStringLiteral("font/woff2");
        default: return QStringLiteral("font/ttf");
    }
}

QString font_face_rule(const model::CustomFont& font, const QString& source)
{
    const QRawFont& raw = font.raw_font();
    const int weight = WeightConverter::convert(raw.weight(), WeightConverter::qt, WeightConverter::css);
    QString rule = QStringLiteral("\n@font-face {\n");
    rule += QStringLiteral("    font-family: '%1';\n").arg(font.family());
    // CSS gets only two styles here, so an oblique face is written as italic too.
    rule += QStringLiteral("    font-style: %1;\n").arg(raw.style() != QFont::StyleNormal ? QStringLiteral("italic") : QStringLiteral("normal"));
    rule += QStringLiteral("    font-weight: %1;\n").arg(weight);
    rule += QStringLiteral("    src: url(%1);\n").arg(source);
    rule += QStringLiteral("}\n");
    return rule;
}

} // namespace

void SvgRenderer::Private::add_fonts(model::Document* document)
{
    if ( font_type == CssFontType::None )
        return;

    QString rules;
    for ( const auto& font : document->assets()->fonts->values )
    {
        // The rules below read family, weight and style from the loaded font, so an entry without
        // one has nothing to describe.
        if ( !font->custom_font.is_valid() )
            continue;

        // The enumerators run from None (0) through Embedded and FontFace to Link (3), so the
        // smaller value wins: a font suggesting FontFace stays FontFace when Link is chosen, and
        // becomes Embedded when Embedded is chosen. Reordering the enum would break this.
        const CssFontType type = std::min(suggested_type(font.get()), font_type);
        switch ( type )
        {
            case CssFontType::Embedded:
            {
                // Standard base64: browsers refuse data URLs in the URL-safe alphabet.
                const QByteArray& data = font->data.get();
                rules += font_face_rule(font->custom_font, QStringLiteral("data:%1;base64,%2").arg(
                    font_mime(data), QString::fromLatin1(data.toBase64())));
                break;
            }
            case CssFontType::FontFace:
                rules += font_face_rule(font->custom_font, font->source_url.get());
                break;
            case CssFontType::Link:
            {
                // A link is an XHTML element, not an SVG one, so it needs its own namespace to be
                // honoured inside the drawing. This case adds nothing to the rules.
                QDomElement link = element(svg, "link");
                link.setAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.w3.org/1999/xhtml"));
                link.setAttribute(QStringLiteral("rel"), QStringLiteral("stylesheet"));
                link.setAttribute(QStringLiteral("href"), font->css_url.get());
                link.setAttribute(QStringLiteral("type"), QStringLiteral("text/css"));
                break;
            }
            case CssFontType::None:
                break;
        }
    }

    // With only linked or skipped fonts there are no rules, and no empty style element is left
    // behind.
    if ( !rules.isEmpty() )
        element(svg, "style").appendChild(dom.createTextNode(rules));
}

// The style is taken by value, so the font entries added here stay out of the caller's copy.
void SvgRenderer::Private::write_shape_text(QDomElement& parent, model::TextShape* text, Style style)
{
    const model::Font* font = text->font.get();
    // QFontInfo describes the font actually matched, which can differ from the one requested;
    // family, size, weight and slant below all follow the match.
    const QFontInfo info(font->query());
    // Qt 6 weights are on the CSS scale already; the converter maps them through unchanged.
    const int weight = WeightConverter::convert(
        QFontDatabase::weight(info.family(), info.styleName()), WeightConverter::qt, WeightConverter::css);
    const bool italic = QFontDatabase::italic(info.family(), info.styleName());

    style[QStringLiteral("font-family")] = info.family();
    style[QStringLiteral("font-size")] = QStringLiteral("%1pt").arg(info.pointSizeF());
    style[QStringLiteral("line-height")] = QStringLiteral("%1px").arg(font->line_spacing());
    style[QStringLiteral("font-weight")] = QString::number(weight);
    style[QStringLiteral("font-style")] = italic ? QStringLiteral("italic") : QStringLiteral("normal");

    QDomElement text_element = element(parent, "text");
    write_style(text_element, style);
    write_properties(text_element, {&text->position}, {QStringLiteral("x"), QStringLiteral("y")}, &Private::callback_point);

    for ( const model::Font::LineData& line : font->layout(text->text.get()) )
    {
        QDomElement span = element(text_element, "tspan");
        span.appendChild(dom.createTextNode(line.text));
        span.setAttribute(QStringLiteral("sodipodi:role"), QStringLiteral("line"));
        // Each line carries absolute coordinates: position (10, 20) with baseline (0, 15) gives x
        // 10, y 35. The callback holds its own copy of the offset, and adding it to every position
        // value keeps the lines together when the position is animated.
        const QPointF baseline = line.baseline;
        write_properties(span, {&text->position}, {QStringLiteral("x"), QStringLiteral("y")},
                         [baseline](const std::vector<QVariant>& values) {
                             return callback_point_result(values[0].toPointF() + baseline);
                         });
        // Without this, runs of spaces and those at the ends of a line would be collapsed.
        span.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    }
}

} // namespace orvanth::io::svg
