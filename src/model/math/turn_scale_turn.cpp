/*
 * Splits a matrix's linear part into two turns and two scales in closed form, without iterating.
 */
#include "model/math/turn_scale_turn.hpp"

#include <cmath>

#include <QTransform>

namespace orvanth::math {

TurnScaleTurn turn_scale_turn(const QTransform& matrix)
{
    const double e = (matrix.m11() + matrix.m22()) / 2, f = (matrix.m11() - matrix.m22()) / 2;
    const double g = (matrix.m12() + matrix.m21()) / 2, h = (matrix.m12() - matrix.m21()) / 2;
    const double q = std::hypot(e, h), r = std::hypot(f, g);
    const double a1 = std::atan2(g, f), a2 = std::atan2(h, e);
    // q² - r² is the determinant, so scale_y is negative for a mirroring matrix: diag(1, -1) gives
    // q = 0, r = 1 and scales 1 and -1.
    return {(a2 - a1) / 2 * 180 / M_PI, q + r, q - r, (a2 + a1) / 2 * 180 / M_PI};
}

} // namespace orvanth::math
