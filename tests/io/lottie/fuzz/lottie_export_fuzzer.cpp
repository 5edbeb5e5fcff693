// Fuzz target of the exports: whatever the Lottie importer takes is written to memory as
// Rive, Android vector drawable, SVG, Lottie and our own format. The writers meet
// shapes, modifiers and animations here that no reader of their own format makes.

#include <cstddef>
#include <cstdint>

#include "io/avd/avd_format.hpp"
#include "io/first_composition.hpp"
#include "io/lottie/lottie_format.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "io/rive/rive_format.hpp"
#include "io/svg/svg_format.hpp"
#include "model/document.hpp"
#include "support/fuzz_gui_application.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    orvanth::io::lottie::LottieFormat lottie;
    orvanth::model::Document document;
    if ( !lottie.load(&document, bytes) )
        return 0;
    orvanth::model::Composition* composition = orvanth::io::first_composition(&document);
    if ( !composition )
        return 0;

    orvanth::io::rive::RiveFormat rive;
    orvanth::io::avd::AvdFormat avd;
    orvanth::io::svg::SvgFormat svg;
    orvanth::io::orvanth::OrvanthFormat native;
    orvanth::io::ImportExport* const writers[] = {&rive, &avd, &svg, &lottie, &native};
    for ( orvanth::io::ImportExport* writer : writers )
        writer->save(composition);
    return 0;
}
