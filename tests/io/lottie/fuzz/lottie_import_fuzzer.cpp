// Fuzz target for the Lottie importer (JSON text) and the sticker reader (gzip of it).
// Built once per target: LOTTIE_FUZZ_STICKER picks the sticker format.

#include <cstddef>
#include <cstdint>

#include <QGuiApplication>

#include "io/lottie/lottie_format.hpp"
#include "io/lottie/tgs_format.hpp"
#include "model/document.hpp"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    orvanth::model::Document document;
#ifdef LOTTIE_FUZZ_STICKER
    orvanth::io::lottie::TgsFormat format;
#else
    orvanth::io::lottie::LottieFormat format;
#endif
    format.load(&document, bytes);
    return 0;
}
