#pragma once

#include <utility>

#include <QColor>

namespace orvanth::utils {

/// Orders gradient stops by offset alone, a strict ordering as sorting needs; colours are not compared.
inline bool gradient_stop_comparator(const std::pair<double, QColor>& a, const std::pair<double, QColor>& b)
{
    return a.first < b.first;
}

} // namespace orvanth::utils
