#pragma once

#include <utility>

#include <QColor>

namespace orvanth::utils {

/// Orders gradient stops by offset alone, a strict ordering as sorting needs; colours are not compared.
/// It lives with the stop lists of the model that sort with it; the formats and the canvas reuse it.
inline bool gradient_stop_comparator(const std::pair<double, QColor>& a, const std::pair<double, QColor>& b)
{
    return a.first < b.first;
}

} // namespace orvanth::utils
