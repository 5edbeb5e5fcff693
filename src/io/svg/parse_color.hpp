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

} // namespace orvanth::io::svg
