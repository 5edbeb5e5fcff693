#pragma once

#include <QImage>
#include <QRgb>

#include <unordered_map>
#include <utility>
#include <vector>

namespace orvanth::utils::quantize {

using ColorFrequency = std::pair<QRgb, int>;
using ColorFrequencies = std::vector<ColorFrequency>;
using Palette = std::vector<QRgb>;

/// Alpha from which a pixel counts as a visible colour.
constexpr int default_alpha_threshold = 128;
/// Palette entries an 8-bit indexed image can hold beside its transparent entry.
constexpr int max_indexed_colors = 255;

/// What colour each k-means cluster finally reports.
enum KMeansMatch
{
    Centroid = 0,     ///< the mean of its members
    MostFrequent = 1, ///< its most frequent member colour
    Closest = 2,      ///< the member colour closest to its mean
};

/// Opaque colours of the pixels with alpha of at least @p alpha_threshold, with their counts.
ColorFrequencies color_frequencies(const QImage& image, int alpha_threshold = default_alpha_threshold);

/// The @p k most frequent colours.
Palette k_modes(const QImage& image, int k);

/// k-means clustering of the colours; no colours for k below 1.
Palette k_means(const QImage& image, int k, int iterations, KMeansMatch match);

/// Octree reduction of the colours to at most @p k.
Palette octree(const QImage& image, int k);

/// The most frequent colours, each lowering the weight of the colours along its edges,
/// while a colour covers more than @p min_frequency of the image.
Palette edge_exclusion_modes(const QImage& image, int max_colors, double min_frequency);

/// Maps @p image onto @p palette plus a transparent last entry.
/// Only the first max_indexed_colors palette colours are used.
QImage quantize(const QImage& image, const Palette& palette);

namespace detail {

using FrequencyMap = std::unordered_map<QRgb, int>;

FrequencyMap color_frequency_map(const QImage& image, int alpha_threshold);
/// Sorts @p frequencies by count, highest first, and keeps the colours of the first @p k.
Palette color_frequencies_to_palette(ColorFrequencies& frequencies, int k);
bool freq_sort_cmp(const ColorFrequency& a, const ColorFrequency& b);

namespace auto_colors {
/// Lowers the count of @p color (made opaque) by one when it is in @p map.
void decrease(QRgb color, FrequencyMap& map);
} // namespace auto_colors

} // namespace detail

} // namespace orvanth::utils::quantize
