#include "io/svg/detail/weight_converter.hpp"

#include <algorithm>
#include <cmath>

namespace orvanth::io::svg {

const WeightConverter::Table WeightConverter::css = {100, 200, 300, 400, 500, 600, 700, 900, 950};
// Qt 6 fonts use the OpenType weight scale, which is the CSS one (QFont::Normal is 400,
// QFont::Bold 700), so weights pass through unchanged. The 0-99 scale of Qt 5 would make
// every imported weight nearly the thinnest a font has.
const WeightConverter::Table WeightConverter::qt = {100, 200, 300, 400, 500, 600, 700, 900, 950};

int WeightConverter::convert(int value, const Table& from, const Table& to)
{
    value = std::clamp(value, min_weight, max_weight);

    // The segment [k-1, k] holding the value; the first or last one outside the table.
    int k = 1;
    while ( k < steps - 1 && value > from[k] )
        k++;

    for ( int i = 0; i < steps; i++ )
        if ( from[i] == value )
            return to[i];

    double t = double(value - from[k - 1]) / (from[k] - from[k - 1]);
    return int(std::lround(to[k - 1] * (1 - t) + to[k] * t));
}

} // namespace orvanth::io::svg
