/*
 * Counts an image's visible colours, and builds or applies palettes. color_frequency_map() is the
 * base: color_frequencies() copies it to a list, which k_modes() has sorted by count, while
 * edge_exclusion_modes() picks from the map itself and lowers counts as it goes. quantize() needs
 * no counts and turns an image into indices for a given palette.
 */
#include "utils/quantize/quantize.hpp"

#include <QHash>

#include <algorithm>
#include <limits>

namespace orvanth::utils::quantize {

namespace detail {

FrequencyMap color_frequency_map(const QImage& image, int alpha_threshold)
{
    // RGBA8888 fixes the byte order as red, green, blue, alpha whatever the machine's endianness,
    // so px can be indexed by channel.
    QImage rgba = image.format() == QImage::Format_RGBA8888 ? image : image.convertToFormat(QImage::Format_RGBA8888);
    FrequencyMap map;
    for ( int y = 0; y < rgba.height(); y++ )
    {
        const uchar* row = rgba.constScanLine(y);
        for ( int x = 0; x < rgba.width(); x++ )
        {
            const uchar* px = row + x * 4;
            // qRgb() drops the alpha, so the same red at alpha 200 and at 255 shares one entry
            // with an opaque key.
            if ( px[3] >= alpha_threshold )
                map[qRgb(px[0], px[1], px[2])]++;
        }
    }
    return map;
}

bool freq_sort_cmp(const ColorFrequency& a, const ColorFrequency& b)
{
    return a.second > b.second;
}

Palette color_frequencies_to_palette(ColorFrequencies& frequencies, int k)
{
    // Sorts the caller's list in place. Equal counts end up in no fixed order.
    std::sort(frequencies.begin(), frequencies.end(), freq_sort_cmp);
    Palette palette;
    // With 4 colours, k = 10 gives 4 and k = -3 gives 0.
    int count = std::clamp(k, 0, int(frequencies.size()));
    palette.reserve(count);
    for ( int i = 0; i < count; i++ )
        palette.push_back(frequencies[i].first);
    return palette;
}

void auto_colors::decrease(QRgb color, FrequencyMap& map)
{
    // Map keys are opaque while pixels carry their own alpha, so it is forced before the lookup. A
    // colour already chosen has been erased and is not found.
    auto it = map.find(color | 0xff000000u);
    if ( it != map.end() )
        it->second--;
}

} // namespace detail

ColorFrequencies color_frequencies(const QImage& image, int alpha_threshold)
{
    detail::FrequencyMap map = detail::color_frequency_map(image, alpha_threshold);
    return ColorFrequencies(map.begin(), map.end());
}

Palette k_modes(const QImage& image, int k)
{
    ColorFrequencies frequencies = color_frequencies(image);
    return detail::color_frequencies_to_palette(frequencies, k);
}

Palette edge_exclusion_modes(const QImage& image, int max_colors, double min_frequency)
{
    QImage rgba = image.format() == QImage::Format_RGBA8888 ? image : image.convertToFormat(QImage::Format_RGBA8888);
    detail::FrequencyMap map = detail::color_frequency_map(rgba, default_alpha_threshold);

    if ( max_colors >= int(map.size()) )
    {
        ColorFrequencies frequencies(map.begin(), map.end());
        return detail::color_frequencies_to_palette(frequencies, max_colors);
    }

    const int width = rgba.width();
    const int height = rgba.height();
    // Relative to all pixels, transparent ones included: 0.25 on a 20 by 10 image gives 50, so a
    // colour needs at least 51 to be picked.
    const qint64 min_count = qint64(min_frequency * double(width) * double(height));
    auto pixel = [&rgba](int x, int y) {
        const uchar* px = rgba.constScanLine(y) + x * 4;
        return qRgba(px[0], px[1], px[2], px[3]);
    };

    Palette palette;
    while ( int(palette.size()) < max_colors && !map.empty() )
    {
        auto best = map.begin();
        for ( auto it = map.begin(); it != map.end(); ++it )
            if ( it->second > best->second )
                best = it;

        if ( best->second <= min_count )
            break;

        // Copied before erase() invalidates best. Erasing one colour per round also guarantees
        // that the loop ends.
        QRgb color = best->first;
        palette.push_back(color);
        map.erase(best);

        // Blends along the edges of a chosen colour lose the weight they owe to it.
        for ( int y = 1; y < height - 1; y++ )
        {
            // The outermost rows and columns are skipped so that all four neighbours exist.
            for ( int x = 1; x < width - 1; x++ )
            {
                if ( pixel(x, y) != color )
                    continue;
                // A blend of 30 pixels, each touching one such pixel of the chosen colour, drops
                // to 0; one touching two of them loses 2.
                detail::auto_colors::decrease(pixel(x, y - 1), map);
                detail::auto_colors::decrease(pixel(x, y + 1), map);
                detail::auto_colors::decrease(pixel(x - 1, y), map);
                detail::auto_colors::decrease(pixel(x + 1, y), map);
            }
        }
    }
    return palette;
}

namespace {

// At most 4 * 255 * 255 = 260100, which fits an int.
int squared_distance(QRgb a, QRgb b)
{
    int da = qAlpha(a) - qAlpha(b);
    int dr = qRed(a) - qRed(b);
    int dg = qGreen(a) - qGreen(b);
    int db = qBlue(a) - qBlue(b);
    return da * da + dr * dr + dg * dg + db * db;
}

} // namespace

QImage quantize(const QImage& image, const Palette& palette)
{
    QList<QRgb> table(palette.begin(), palette.begin() + std::min<qsizetype>(palette.size(), max_indexed_colors));
    // At most 255 colours plus this entry make 256, so an index fits in uchar.
    const int transparent = int(table.size());
    table.push_back(0x00000000u);

    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage indexed(argb.size(), QImage::Format_Indexed8);
    indexed.setColorTable(table);

    // Keyed by the full colour including alpha, so the palette search runs once per distinct value
    // rather than once per pixel.
    QHash<QRgb, uchar> cache;
    for ( int y = 0; y < argb.height(); y++ )
    {
        const QRgb* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for ( int x = 0; x < argb.width(); x++ )
        {
            QRgb color = in[x];
            auto it = cache.find(color);
            if ( it == cache.end() )
            {
                int index = transparent;
                // Pixels below the threshold skip the search and take the transparent index.
                if ( qAlpha(color) >= default_alpha_threshold )
                {
                    int best = std::numeric_limits<int>::max();
                    for ( int i = 0; i < int(table.size()); i++ )
                    {
                        int distance = squared_distance(color, table[i]);
                        if ( distance < best )
                        {
                            best = distance;
                            index = i;
                        }
                    }
                }
                it = cache.insert(color, uchar(index));
            }
            out[x] = *it;
        }
    }
    return indexed;
}

} // namespace orvanth::utils::quantize
