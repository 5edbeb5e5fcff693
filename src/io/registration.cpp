/*
 * Fills the shared IoRegistry with the program's file formats and clipboard serialisers. Formats
 * go in through register_object() and serialisers through register_serializer(), each handed over
 * as a unique_ptr, so nothing here keeps hold of them. Both functions guard themselves with a flag
 * that lasts as long as the program, which lets several callers ask for registration without
 * adding duplicates.
 */
#include "io/registration.hpp"

#include "io/aep/aep_format.hpp"
#include "io/avd/avd_format.hpp"
#include "io/io_registry.hpp"
#include "io/lottie/lottie_format.hpp"
#include "io/lottie/lottie_html_format.hpp"
#include "io/lottie/tgs_format.hpp"
#include "io/mime/json_mime.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "io/orvanth/orvanth_mime.hpp"
#include "io/raster/raster_format.hpp"
#include "io/raster/raster_mime.hpp"
#include "io/raster/spritesheet_format.hpp"
#include "io/rive/rive_format.hpp"
#include "io/svg/svg_format.hpp"
#include "io/svg/svg_mime.hpp"
#include "io/video/video_format.hpp"

namespace orvanth::io {

void register_builtin_formats()
{
    static bool done = false;
    if ( done )
        return;
    // Set before the registrations rather than after, so a nested call made while they run returns
    // at once.
    done = true;

    // Each built-in format is added here as it joins the build, in this order:
    // video, aep, aepx, avd, svg, rive, tgs, lottie, orvanth, raster, spritesheet.
    [[maybe_unused]] IoRegistry& registry = IoRegistry::instance();
    registry.register_object(std::make_unique<video::VideoFormat>());
    registry.register_object(std::make_unique<aep::AepFormat>());
    registry.register_object(std::make_unique<aep::AepxFormat>());
    registry.register_object(std::make_unique<avd::AvdFormat>());
    registry.register_object(std::make_unique<svg::SvgFormat>());
    registry.register_object(std::make_unique<rive::RiveFormat>());
    registry.register_object(std::make_unique<lottie::TgsFormat>());
    registry.register_object(std::make_unique<lottie::LottieFormat>());
    registry.register_object(std::make_unique<orvanth::OrvanthFormat>());
    registry.register_object(std::make_unique<raster::RasterFormat>());
    registry.register_object(std::make_unique<raster::SpritesheetFormat>());

    // Clipboard serialisers, in the order: raster, json, svg, orvanth.
    registry.register_serializer(std::make_unique<raster::RasterMime>());
    registry.register_serializer(std::make_unique<mime::JsonMime>());
    registry.register_serializer(std::make_unique<svg::SvgMime>());
    registry.register_serializer(std::make_unique<orvanth::OrvanthMime>());
}

void register_debug_formats()
{
    // Separate from the flag in register_builtin_formats(): either function can be called without
    // the other, and neither call uses up the other's.
    static bool done = false;
    if ( done )
        return;
    done = true;
    IoRegistry::instance().register_object(std::make_unique<lottie::LottieHtmlFormat>());
}

} // namespace orvanth::io
