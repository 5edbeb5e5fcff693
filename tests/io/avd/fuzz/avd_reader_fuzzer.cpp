// Fuzz target of the vector drawable reader, followed by the writer on what it read.
//
// LLVMFuzzerTestOneInput is the libFuzzer entry; without libFuzzer the shared random
// driver runs it: avd_reader_fuzzer <seconds> <seed file>...

#include <cstddef>
#include <cstdint>

#include <QBuffer>
#include <QByteArray>

#include "io/avd/avd_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"

#ifdef ORVANTH_LIBFUZZER
// Embedded pictures need a GUI application, as in the random driver's main.
#include "support/fuzz_gui_application.hpp"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QBuffer input;
    input.setData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    orvanth::model::Document document;
    orvanth::io::avd::AvdFormat format;
    // No file name: references to resource files are refused, never read from the disk.
    if ( format.open(input, QString(), &document, {}) && document.assets()->compositions->values.size() > 0 )
    {
        QBuffer output;
        output.open(QIODevice::WriteOnly);
        format.save(output, QStringLiteral("fuzz.xml"), document.assets()->compositions->values[0], {});
    }
    return 0;
}

#ifndef ORVANTH_LIBFUZZER

#include "../../../support/random_fuzz_driver.hpp"

int main(int argc, char** argv)
{
    // Bytes that change the shape of XML, numbers and path data the most.
    return orvanth::test::run_random_fuzz_driver(argc, argv, "<>/=\"'&;:#@?%-.0123456789eEMCLZz ");
}

#endif
