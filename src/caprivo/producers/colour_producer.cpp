/*
 * Serves frames of one flat colour with silent audio. The constructor stores the colour word as
 * the "resource" property and fetch reads it again for a video request, so a later change shows up
 * at the next picture. The converted picture is kept with the word it was made from and cloned
 * until the word, size or pixel format differs. One mutex covers the cached picture, its word and
 * the scaler.
 */
#include "caprivo/producers/colour_producer.hpp"

#include <cstdlib>
#include <cstring>

extern "C" {
#include <libswscale/swscale.h>
}

namespace caprivo {

namespace {

struct NamedColour
{
    const char* name;
    std::uint32_t rgba;
};

constexpr NamedColour named_colours[] = {
    {"black", 0x000000ff}, {"white", 0xffffffff}, {"red", 0xff0000ff}, {"green", 0x00ff00ff},
    {"blue", 0x0000ffff}, {"yellow", 0xffff00ff}, {"cyan", 0x00ffffff}, {"magenta", 0xff00ffff},
    {"grey", 0x808080ff}, {"gray", 0x808080ff}, {"orange", 0xffa500ff}, {"transparent", 0x00000000},
};

} // namespace

ColourProducer::ColourProducer(caprivo_profile profile, const std::string& colour) : Producer(profile)
{
    // The word isn't parsed here: a bad one shows up later, as fetch returning false.
    set_text("resource", colour.empty() ? "black" : colour);
    set_text("caprivo_service", "colour");
    set_text("length", std::to_string(default_length));
}

ColourProducer::~ColourProducer()
{
    av_frame_free(&cached);
    sws_freeContext(scaler);
}

bool ColourProducer::parse_colour(const std::string& word, std::uint32_t& rgba)
{
    // Names match exactly, in lower case; `rgba` is left untouched when nothing matches.
    for ( const auto& named : named_colours )
        if ( word == named.name )
        {
            rgba = named.rgba;
            return true;
        }
    auto hex = [](const std::string& digits, std::uint32_t& value) {
        if ( digits.empty() || digits.size() > 8 )
            return false;
        char* end = nullptr;
        value = std::uint32_t(std::strtoul(digits.c_str(), &end, 16));
        return *end == 0;
    };
    std::uint32_t value = 0;
    if ( word.size() == 7 && word[0] == '#' && hex(word.substr(1), value) )
    {
        // Six digits carry no alpha, so the value moves up a byte and gets full opacity: "#ff8000"
        // becomes 0xff8000ff.
        rgba = (value << 8) | 0xff;
        return true;
    }
    if ( word.size() == 9 && word[0] == '#' && hex(word.substr(1), value) )
    {
        // Alpha comes first in this form and last in the result, so the value rotates by one byte:
        // "#80ff0000" becomes 0xff000080.
        rgba = (value << 8) | (value >> 24);
        return true;
    }
    if ( word.size() == 10 && word.compare(0, 2, "0x") == 0 && hex(word.substr(2), value) )
    {
        rgba = value;
        return true;
    }
    return false;
}

bool ColourProducer::fetch(int frame, const FrameRequest& request, Frame& out)
{
    if ( request.video )
    {
        std::lock_guard lock(mutex);
        const std::string colour = text_copy("resource", "black");
        if ( !cached || cached->format != request.format || cached->width != request.width
             || cached->height != request.height || cached_colour != colour )
        {
            std::uint32_t rgba = 0;
            if ( !parse_colour(colour, rgba) )
                return false;
            AVFrame* plain = av_frame_alloc();
            plain->format = AV_PIX_FMT_RGBA;
            plain->width = request.width;
            plain->height = request.height;
            if ( av_frame_get_buffer(plain, 0) < 0 )
            {
                av_frame_free(&plain);
                return false;
            }
            // Shifts put the bytes in R, G, B, A memory order whatever the byte order of the
            // machine, as AV_PIX_FMT_RGBA expects.
            const std::uint8_t pixel[4] = {std::uint8_t(rgba >> 24), std::uint8_t(rgba >> 16),
                                           std::uint8_t(rgba >> 8), std::uint8_t(rgba)};
            for ( int y = 0; y < plain->height; ++y )
            {
                // Rows may be padded, so the step is the line size and not four times the width.
                std::uint8_t* row = plain->data[0] + std::ptrdiff_t(y) * plain->linesize[0];
                for ( int x = 0; x < plain->width; ++x )
                    std::memcpy(row + 4 * x, pixel, 4);
            }
            // A failed conversion leaves `cached` null, which makes the next fetch build the
            // picture again.
            const bool ok = convert_image(plain, request, cached, scaler);
            av_frame_free(&plain);
            if ( !ok )
                return false;
            cached_colour = colour;
        }
        // The clone holds its own reference to the pixels, so the frame outlives a later
        // replacement of the cache.
        out.image = av_frame_clone(cached);
    }
    if ( request.audio )
        append_silence(out.audio, audio_window(frame, profile.frame_rate_num, profile.frame_rate_den).count);
    return true;
}

} // namespace caprivo
