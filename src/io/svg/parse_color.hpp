#pragma once

#include <QColor>
#include <QString>

namespace orvanth::io::svg {

/**
 * The colour a CSS or SVG colour text names: "#" hexadecimal forms (with alpha last),
 * "transparent" and "none", rgb(), rgba(), hsl(), hsla(), and Qt's colour names.
 * An invalid colour stands for a text that is not a colour.
 */
QColor parse_color(const QString& text);

/**
 * A colour as CSS reads it in SVG paint: what parse_color reads, and also function names in
 * any case, fractional or out-of-range channels (clamped), an alpha on rgb() and hsl(), space
 * and slash separators, surrounding white space and a trailing ICC colour. An invalid colour
 * stands for a text that is not a colour.
 */
QColor parse_css_color(const QString& text);

} // namespace orvanth::io::svg
