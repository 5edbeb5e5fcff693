#pragma once

#include <array>

namespace orvanth::io::svg {

/**
 * Converts font weights between the CSS scale and the scale of Qt's fonts, in either
 * direction, by interpolating between two tables of matching weights.
 */
class WeightConverter
{
public:
    static constexpr int steps = 9;
    using Table = std::array<int, steps>;

    /// CSS weights.
    static const Table css;
    /// The same weights as QFont, QFontDatabase and QRawFont give them.
    static const Table qt;

    /// Lowest and highest weight a font can have (CSS and QFont accept 1 to 1000).
    static constexpr int min_weight = 1;
    static constexpr int max_weight = 1000;

    /**
     * @p value (clamped to the weight range) mapped from table @p from to table @p to:
     * exact entries map to each other, values between entries are interpolated, values
     * outside the tables are extrapolated along the nearest segment.
     */
    static int convert(int value, const Table& from, const Table& to);
};

} // namespace orvanth::io::svg
