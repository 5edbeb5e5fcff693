#include "utils/quantize/quantize.hpp"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <functional>
#include <set>

using namespace orvanth::utils::quantize;

namespace {

/// One row of pixels: each colour repeated its count of times, in order.
QImage strip_image(const std::vector<std::pair<QRgb, int>>& runs)
{
    int width = 0;
    for ( const auto& run : runs )
        width += run.second;
    QImage image(width, 1, QImage::Format_ARGB32);
    int x = 0;
    for ( const auto& run : runs )
        for ( int i = 0; i < run.second; i++ )
            image.setPixel(x++, 0, run.first);
    return image;
}

const QRgb red = qRgb(255, 0, 0);
const QRgb green = qRgb(0, 255, 0);
const QRgb blue = qRgb(0, 0, 255);

// Three colours of different counts, so frequency order is fixed.
const QImage three_colors = strip_image({{green, 2}, {red, 5}, {blue, 3}});
// A frequent colour far from a group of three blues. Whatever the frequency list's
// order, the seeds are the frequent colour and one of the blues, so the clusters are
// {far} and {blues}. The group's most frequent blue is not the one closest to its mean.
const QRgb far_red = qRgb(200, 10, 10);
const QRgb blue_frequent = qRgb(10, 100, 240);
const QRgb blue_closest = qRgb(42, 128, 248);
const QImage red_and_blues = strip_image({
    {far_red, 12}, {blue_frequent, 5}, {qRgb(40, 130, 250), 3}, {blue_closest, 3},
});
// Mean of the blues weighted by count, rounded half away from zero: 296/11, 1274/11, 2694/11.
const QRgb blues_mean = qRgb(27, 116, 245);
const QImage all_translucent = strip_image({{qRgba(255, 0, 0, 127), 4}, {qRgba(0, 0, 255, 0), 4}});

struct PaletteCase
{
    friend void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::function<Palette()> run;
    Palette expected;
};

class QuantizePalette : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(QuantizePalette, GivesTheExpectedColours)
{
    EXPECT_EQ(GetParam().run(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Quantize, QuantizePalette, ::testing::Values(
    PaletteCase{"KModesZero", [] { return k_modes(three_colors, 0); }, {}},
    PaletteCase{"KMeansZero", [] { return k_means(three_colors, 0, 10, Centroid); }, {}},
    PaletteCase{"KMeansNegative", [] { return k_means(three_colors, -3, 10, Closest); }, {}},
    PaletteCase{"OctreeZero", [] { return octree(three_colors, 0); }, {}},
    PaletteCase{"EdgeExclusionZero", [] { return edge_exclusion_modes(three_colors, 0, 0); }, {}},

    PaletteCase{"KModesTranslucent", [] { return k_modes(all_translucent, 4); }, {}},
    PaletteCase{"KMeansTranslucent", [] { return k_means(all_translucent, 4, 10, Centroid); }, {}},
    PaletteCase{"OctreeTranslucent", [] { return octree(all_translucent, 4); }, {}},
    PaletteCase{"EdgeExclusionTranslucent", [] { return edge_exclusion_modes(all_translucent, 4, 0); }, {}},

    PaletteCase{"KModesTwo", [] { return k_modes(three_colors, 2); }, {red, blue}},
    PaletteCase{"KModesAll", [] { return k_modes(three_colors, 5); }, {red, blue, green}},
    PaletteCase{"KMeansAll", [] { return k_means(three_colors, 3, 10, Centroid); }, {red, blue, green}},
    PaletteCase{"OctreeAll", [] { return octree(three_colors, 4); }, {red, blue, green}},
    PaletteCase{"EdgeExclusionAll", [] { return edge_exclusion_modes(three_colors, 3, 0); }, {red, blue, green}},
    PaletteCase{"OctreeOneIsMostFrequentNotMean", [] { return octree(three_colors, 1); }, {red}},
    PaletteCase{"SemiTransparentCountsAsOpaque",
                [] { return k_modes(strip_image({{qRgba(10, 20, 30, 128), 3}, {red, 1}}), 1); },
                {qRgb(10, 20, 30)}},

    PaletteCase{"KMeansOneIterationCentroid", [] { return k_means(red_and_blues, 2, 1, Centroid); },
                {far_red, blues_mean}},
    PaletteCase{"KMeansConvergedCentroid", [] { return k_means(red_and_blues, 2, 100, Centroid); },
                {far_red, blues_mean}},
    PaletteCase{"KMeansMostFrequent", [] { return k_means(red_and_blues, 2, 100, MostFrequent); },
                {far_red, blue_frequent}},
    PaletteCase{"KMeansClosest", [] { return k_means(red_and_blues, 2, 100, Closest); },
                {far_red, blue_closest}},
    PaletteCase{"KMeansNoIterationMostFrequent", [] { return k_means(red_and_blues, 2, 0, MostFrequent); },
                {far_red, blue_frequent}},
    // The two light blues differ only in their low bits and fold into their mean; the
    // frequent blue sits in another top-level octant and, as the lightest leaf, goes.
    PaletteCase{"OctreeFoldsNearColours", [] { return octree(red_and_blues, 2); },
                {qRgb(41, 129, 249), far_red}},
    PaletteCase{"OctreeKeepsTheHeavierLeaves", [] { return octree(red_and_blues, 3); },
                {blue_frequent, qRgb(41, 129, 249), far_red}}
), [](const auto& info) { return std::string(info.param.name); });

TEST(Quantize, ClusterSumsHoldLargeUniformAreas)
{
    // 9 million pixels of one colour: 32-bit channel sums would overflow.
    QImage image(3000, 3000, QImage::Format_RGBA8888);
    image.fill(qRgb(250, 250, 250));
    image.setPixel(0, 0, qRgb(240, 240, 240));
    image.setPixel(1, 0, qRgb(0, 0, 0));

    EXPECT_EQ(k_means(image, 2, 10, Centroid), (Palette{qRgb(250, 250, 250), qRgb(0, 0, 0)}));
    Palette reduced = octree(image, 2);
    std::sort(reduced.begin(), reduced.end());
    EXPECT_EQ(reduced, (Palette{qRgb(0, 0, 0), qRgb(250, 250, 250)}));
}

// 30 x 30 of red holding a 12 x 12 square of a blend colour with an 8 x 8 blue core,
// and a 7 x 7 green patch apart: red 707, blend 80, blue 64, green 49 pixels.
QImage blend_image()
{
    QImage image(30, 30, QImage::Format_ARGB32);
    image.fill(red);
    QPainter painter(&image);
    painter.fillRect(4, 4, 12, 12, QColor(128, 0, 128));
    painter.fillRect(6, 6, 8, 8, QColor::fromRgb(blue));
    painter.fillRect(20, 20, 7, 7, QColor::fromRgb(green));
    return image;
}

TEST(Quantize, EdgeExclusionSkipsBlendsAlongChosenEdges)
{
    // Red's pixels take 48 from the blend and 28 from green; blue's take the blend's last 32.
    QImage image = blend_image();
    EXPECT_EQ(k_modes(image, 3), (Palette{red, qRgb(128, 0, 128), blue}));
    EXPECT_EQ(edge_exclusion_modes(image, 3, 0.0), (Palette{red, blue, green}));
}

TEST(Quantize, EdgeExclusionStopsAtTheMinimumShare)
{
    QImage image = blend_image();
    // A minimum of 64 pixels refuses blue's 64; one of 63 takes blue and refuses green's 21.
    EXPECT_EQ(edge_exclusion_modes(image, 3, 64.5 / 900.0), (Palette{red}));
    EXPECT_EQ(edge_exclusion_modes(image, 3, 63.5 / 900.0), (Palette{red, blue}));
}

TEST(Quantize, EdgeExclusionIgnoresBorderPixels)
{
    // A column of red along the left border next to blue: border pixels lower nothing.
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(green);
    for ( int y = 0; y < 10; y++ )
    {
        image.setPixel(0, y, red);
        image.setPixel(1, y, blue);
    }
    image.setPixel(9, 9, qRgb(1, 2, 3));
    // green 79, red 10, blue 10: after green, blue lost the counts of its 8 inner
    // pixels that touch green on the right; red only touches blue and the border.
    Palette palette = edge_exclusion_modes(image, 3, 0.0);
    ASSERT_EQ(palette.size(), 3u);
    EXPECT_EQ(palette[0], green);
    EXPECT_EQ(palette[1], red);
}

TEST(Quantize, MapsEachPixelToItsNearestEntry)
{
    QImage image = strip_image({
        {qRgb(250, 240, 250), 1}, {qRgb(190, 210, 10), 1}, {qRgba(250, 240, 250, 100), 1},
        {qRgb(0, 0, 40), 1}, {qRgb(255, 255, 255), 1},
    });
    Palette palette{qRgb(255, 255, 255), qRgb(200, 200, 0)};
    QImage indexed = quantize(image, palette);
    ASSERT_EQ(indexed.format(), QImage::Format_Indexed8);
    ASSERT_EQ(indexed.colorCount(), 3);
    EXPECT_EQ(indexed.color(2), 0x00000000u);
    std::vector<int> indices;
    for ( int x = 0; x < indexed.width(); x++ )
        indices.push_back(indexed.pixelIndex(x, 0));
    // The translucent pixel, and the dark one that lies nearer to transparent black
    // than to any entry, take the transparent entry.
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 2, 0}));
}

TEST(Quantize, TranslucentImageMapsToTransparentEverywhere)
{
    QImage indexed = quantize(all_translucent, {red, blue});
    for ( int x = 0; x < indexed.width(); x++ )
        EXPECT_EQ(indexed.pixelIndex(x, 0), 2);
}

TEST(Quantize, PaletteBeyondIndexedRangeIsCapped)
{
    // 256 colours plus the transparent entry do not fit 8-bit indices.
    std::vector<std::pair<QRgb, int>> runs;
    Palette palette;
    for ( int i = 0; i < 256; i++ )
    {
        QRgb color = qRgb(i, 255 - i, (i * 7) % 256);
        runs.push_back({color, 1});
        palette.push_back(color);
    }
    QImage image = strip_image(runs);
    EXPECT_EQ(edge_exclusion_modes(image, 256, 0).size(), 256u);

    QImage indexed = quantize(image, palette);
    ASSERT_EQ(indexed.colorCount(), 256);
    EXPECT_EQ(indexed.color(255), 0x00000000u);
    for ( int x = 0; x < 255; x++ )
        EXPECT_EQ(indexed.pixelIndex(x, 0), x);
    EXPECT_LT(indexed.pixelIndex(255, 0), 256);
}

} // namespace
