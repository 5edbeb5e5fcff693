#pragma once

#include <QString>

namespace orvanth::io::svg::detail {

/// The first family of a CSS family list that is installed, without its quotes; empty when none is.
QString installed_family(const QString& families);

/**
 * The style name of the face of the installed @p family that CSS font matching picks for a
 * CSS @p weight and a QFont::Style @p slant: the nearest slant first, then the nearest weight
 * on the side CSS prefers (heavier for bold requests, lighter for light ones). Empty when the
 * family has no faces.
 */
QString matched_style(const QString& family, int weight, int slant);

} // namespace orvanth::io::svg::detail
