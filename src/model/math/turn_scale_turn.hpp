#pragma once

class QTransform;

namespace orvanth::math {

/// The linear part of a matrix as a turn, a scale along the axes and a second turn.
struct TurnScaleTurn
{
    /// The turn applied first, in degrees.
    double first = 0;
    double scale_x = 1;
    double scale_y = 1;
    /// The turn applied last, in degrees.
    double last = 0;
};

/**
 * The singular value decomposition of @p matrix's linear part. A transform that turns and
 * scales cannot shear; two nested ones, the inner turning by `first` and the outer scaling
 * and turning by `last`, can hold any matrix.
 */
TurnScaleTurn turn_scale_turn(const QTransform& matrix);

} // namespace orvanth::math
