#include "model/render/straight_pixels.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include <QImage>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvanth::model {

namespace {

/**
 * What Qt makes of each channel value (second index) at each alpha (first), taken from its
 * own conversion so that the rounding is its own. Qt unpremultiplies each channel by itself.
 */
struct StraightChannels
{
    std::array<std::array<uchar, 256>, 256> value{};
    /// Whether opaque pixels keep their channels and transparent black stays so: runs of only those skip the table.
    bool plain_ends = true;

    StraightChannels()
    {
        // One row for each alpha, with every channel value along it.
        QImage row(256, 1, QImage::Format_ARGB32_Premultiplied);
        auto pixels = reinterpret_cast<QRgb*>(row.bits());
        for ( int alpha = 0; alpha < 256; alpha++ )
        {
            for ( int channel = 0; channel < 256; channel++ )
                pixels[channel] = qRgba(channel, channel, channel, alpha);
            const QImage converted = row.convertToFormat(QImage::Format_RGBA8888);
            const uchar* straight = converted.constScanLine(0);
            for ( int channel = 0; channel < 256; channel++ )
                value[alpha][channel] = straight[channel * 4];
        }
        for ( int channel = 0; channel < 256; channel++ )
            plain_ends = plain_ends && value[255][channel] == channel;
        plain_ends = plain_ends && value[0][0] == 0;
    }

    static const StraightChannels& instance()
    {
        static const StraightChannels channels;
        return channels;
    }
};

void straighten(QRgb* pixel, const StraightChannels& channels)
{
    const QRgb premultiplied = *pixel;
    if ( !premultiplied && channels.plain_ends )
        return;
    const auto& value = channels.value[qAlpha(premultiplied)];
    const uchar straight[4] = {value[qRed(premultiplied)], value[qGreen(premultiplied)], value[qBlue(premultiplied)],
                               uchar(qAlpha(premultiplied))};
    std::memcpy(pixel, straight, sizeof straight);
}

#if defined(__SSE2__)
/**
 * Straightens the pixels from @p x on by fours while each four is opaque or transparent
 * black, which only trade red for blue, as most of a frame is; returns where it stopped.
 */
int straighten_plain(QRgb* line, int x, int width)
{
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
    const __m128i alpha_green = _mm_set1_epi32(int(0xff00ff00u));
    const __m128i low = _mm_set1_epi32(0xff);
    const __m128i zero = _mm_setzero_si128();
    for ( ; x + 4 <= width; x += 4 )
    {
        auto four = reinterpret_cast<__m128i*>(line + x);
        const __m128i pixels = _mm_loadu_si128(four);
        const __m128i transparent = _mm_cmpeq_epi32(pixels, zero);
        // Transparent black stays so: not writing it back spares much of a frame's memory traffic.
        if ( _mm_movemask_epi8(transparent) == 0xffff )
            continue;
        const __m128i opaque = _mm_cmpeq_epi32(_mm_and_si128(pixels, alpha), alpha);
        if ( _mm_movemask_epi8(_mm_or_si128(opaque, transparent)) != 0xffff )
            return x;
        const __m128i red = _mm_and_si128(_mm_srli_epi32(pixels, 16), low);
        const __m128i blue = _mm_slli_epi32(_mm_and_si128(pixels, low), 16);
        _mm_storeu_si128(four, _mm_or_si128(_mm_and_si128(pixels, alpha_green), _mm_or_si128(red, blue)));
    }
    return x;
}
#endif

} // namespace

void straighten_rows(uchar* first, int width, int height, qsizetype stride)
{
    const StraightChannels& channels = StraightChannels::instance();
    for ( int y = 0; y < height; y++ )
    {
        auto line = reinterpret_cast<QRgb*>(first + y * stride);
        int x = 0;
        while ( x < width )
        {
#if defined(__SSE2__)
            if ( channels.plain_ends )
                x = straighten_plain(line, x, width);
#endif
            // One four with a pixel of another alpha, or what is left of the row.
            for ( const int end = std::min(x + 4, width); x < end; x++ )
                straighten(line + x, channels);
        }
    }
}

} // namespace orvanth::model
