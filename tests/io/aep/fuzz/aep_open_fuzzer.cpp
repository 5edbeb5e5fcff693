// Fuzz target of the After Effects import: every input is opened as a binary project
// and as its XML form, so both readers and everything behind them see it.
//
// LLVMFuzzerTestOneInput is the libFuzzer entry; without libFuzzer the shared random
// driver runs it: aep_open_fuzzer <seconds> <seed file>...

#include <cstddef>
#include <cstdint>

#include <QBuffer>
#include <QByteArray>

#include "io/aep/aep_format.hpp"
#include "model/document.hpp"

#ifdef ORVANTH_LIBFUZZER
#include <QGuiApplication>

// Footage and colours need a GUI application, as in the random driver's main.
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
        QBuffer input;
        input.setData(bytes);
        orvanth::model::Document document;
        orvanth::io::aep::AepFormat format;
        // No file name: footage is never looked up beside a project folder.
        format.open(input, QString(), &document, {});
    }
    {
        QBuffer input;
        input.setData(bytes);
        orvanth::model::Document document;
        orvanth::io::aep::AepxFormat format;
        format.open(input, QString(), &document, {});
    }
    return 0;
}

#ifndef ORVANTH_LIBFUZZER

#include "../../../support/random_fuzz_driver.hpp"

int main(int argc, char** argv)
{
    // Bytes that change chunk sizes, chunk names and XML the most.
    return orvanth::test::run_random_fuzz_driver(argc, argv, QByteArray("\0\x01\x7f\x80\xffLISTRIFXtdgp<>/=\"bdata", 25));
}

#endif
