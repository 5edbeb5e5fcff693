// Fuzz target of the native reader and of the native clipboard form.
//
// LLVMFuzzerTestOneInput is the libFuzzer entry; without libFuzzer the shared random
// driver runs it: native_reader_fuzzer <seconds> <seed file>...

#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "io/orvanth/orvanth_format.hpp"
#include "io/orvanth/orvanth_mime.hpp"
#include "model/document.hpp"

#ifdef ORVANTH_LIBFUZZER
#include <QGuiApplication>

// Images in documents need a GUI application, as in the random driver's main.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        orvanth::model::Document document;
        orvanth::io::orvanth::OrvanthFormat format;
        format.load(&document, bytes);
    }
    orvanth::io::orvanth::OrvanthMime().deserialize(bytes);
    return 0;
}

#ifndef ORVANTH_LIBFUZZER

#include "../../../support/random_fuzz_driver.hpp"

int main(int argc, char** argv)
{
    // Bytes that change the shape of JSON text the most.
    return orvanth::test::run_random_fuzz_driver(argc, argv, "{}[]\":,-.0123456789eE \\tnfu");
}

#endif
