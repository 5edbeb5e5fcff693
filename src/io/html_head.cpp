/*
 * Fills a fixed page template with the composition's size, the two escaped names and the caller's
 * markup, and returns it as UTF-8. The body is left for the caller to add.
 */
#include "io/html_head.hpp"

#include "io/base.hpp"
#include "model/assets/composition.hpp"

namespace orvanth::io {

// Both pointers are dereferenced unchecked, so neither may be null.
QByteArray html_head(ImportExport* format, model::Composition* composition, const QString& extra)
{
    // Built once and never altered, since arg() returns a new string. The arguments go by number,
    // not by position in the page: the title's %4 and %5 are the last two. The percent signs in
    // the style are not followed by a digit, so arg() leaves them alone.
    static const QString head = QStringLiteral(
        "<!DOCTYPE html>\n"
        "<html>\n"
        "<head>\n"
        "    <meta charset=\"utf-8\" />\n"
        "    <title>%4: %5</title>\n"
        "    <style>\n"
        "        html, body { width: 100%; height: 100%; margin: 0; }\n"
        "        body { display: flex; }\n"
        "        #animation { width: %1px; height: %2px; margin: auto;\n"
        "            background-color: white;\n"
        "            background-size: 64px 64px;\n"
        "            background-image:\n"
        "                linear-gradient(to right, rgba(0, 0, 0, .3) 50%, transparent 50%),\n"
        "                linear-gradient(to bottom, rgba(0, 0, 0, .3) 50%, transparent 50%),\n"
        "                linear-gradient(to bottom, white 50%, transparent 50%),\n"
        "                linear-gradient(to right, transparent 50%, rgba(0, 0, 0, .5) 50%);\n"
        "        }\n"
        "    </style>\n"
        "    %3\n"
        "</head>\n"
    );

    // One multi-argument fill: a "%1" inside the name or the extra text stays as written.
    return head.arg(
        QString::number(composition->width.get()),
        QString::number(composition->height.get()),
        extra,
        composition->object_name().toHtmlEscaped(),
        format->name().toHtmlEscaped()
    ).toUtf8();
}

} // namespace orvanth::io
