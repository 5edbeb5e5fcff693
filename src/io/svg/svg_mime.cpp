/*
 * Converts between model nodes and SVG text for the clipboard. Copying renders the nodes into one
 * DOM without animation and returns its text; pasting runs SvgParser over the bytes and hands back
 * the objects it read.
 */
#include "io/svg/svg_mime.hpp"

#include <QBuffer>
#include <QCoreApplication>

#include "io/dom_text.hpp"
#include "io/svg/svg_parse_error.hpp"
#include "io/svg/svg_renderer.hpp"

namespace orvanth::io::svg {

SvgMime::SvgMime() : group_mode(SvgParser::Inkscape) {}

QString SvgMime::name() const
{
    return QCoreApplication::translate("SvgMime", "SVG");
}

QByteArray SvgMime::serialize(const std::vector<model::DocumentNode*>& nodes) const
{
    SvgRenderer renderer(AnimationType::NotAnimated, CssFontType::FontFace);
    for ( model::DocumentNode* node : nodes )
        renderer.write_node(node);
    return dom_text(renderer.dom(), 0);
}

mime::DeserializedData SvgMime::deserialize(const QByteArray& data) const
{
    QBuffer buffer;
    buffer.setData(data);
    // QBuffer ignores setData() while open, so the data goes in first.
    buffer.open(QIODevice::ReadOnly);
    try
    {
        // No document is passed because parse_to_objects() creates its own, and the invalid QSize
        // forces no size.
        SvgParser parser(&buffer, group_mode, nullptr, [this](const QString& text) { message(text, app::log::Warning); },
                         nullptr, QSize(-1, -1), 180, QDir(QString()));
        return parser.parse_to_objects();
    }
    catch ( const SvgParseError& err )
    {
        // Unreadable text ends as a logged warning and an empty result, not an exception.
        message(err.formatted(QStringLiteral("Clipboard")), app::log::Warning);
        return {};
    }
}

} // namespace orvanth::io::svg
