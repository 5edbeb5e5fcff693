/*
 * Builds the one-line text of a parse error; an unset line or column prints as -1.
 */
#include "io/svg/svg_parse_error.hpp"

namespace orvanth::io::svg {

QString SvgParseError::formatted(const QString& filename) const
{
    return QStringLiteral("%1:%2:%3: XML Parse Error: %4").arg(filename).arg(line).arg(column).arg(message);
}

} // namespace orvanth::io::svg
