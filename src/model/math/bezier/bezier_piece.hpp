#pragma once

#include "model/math/bezier/bezier.hpp"

namespace orvanth::math::bezier {

/**
 * The open piece of @p bezier from curve parameter @p u of segment @p ka to @p v of segment
 * @p kb (ka <= kb); on a closed path segment indices wrap past the last point.
 */
Bezier piece(const Bezier& bezier, int ka, double u, int kb, double v);

} // namespace orvanth::math::bezier
