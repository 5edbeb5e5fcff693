#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace orvanth::io::svg::detail {

/**
 * The longhand properties the CSS "font" shorthand @p value sets, every one of them: those
 * it leaves out go back to "normal". Empty when the value is not a valid shorthand (no size
 * or no family) or names a system font, so that it changes nothing.
 */
std::vector<std::pair<QString, QString>> font_longhands(const QString& value);

} // namespace orvanth::io::svg::detail
