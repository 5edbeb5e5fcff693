// Fuzz target of Rive writing: whatever the reader takes is written, and the written file
// must open again and be written again. (Writing it again does not yet give the same bytes
// for some real files, so the bytes are not compared.)

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QBuffer>

#include "io/rive/rive_format.hpp"
#include "model/document.hpp"
#include "support/fuzz_gui_application.hpp"

namespace {

QByteArray write(orvanth::model::Document& document, orvanth::io::rive::RiveFormat& format)
{
    QBuffer output;
    output.open(QIODevice::WriteOnly);
    if ( !orvanth::io::rive::RiveFormat::write_document(output, &document, &format) )
    {
        std::fprintf(stderr, "writing to memory failed\n");
        std::abort();
    }
    return output.data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    orvanth::io::rive::RiveFormat format;
    orvanth::model::Document document;
    if ( !format.load(&document, bytes) )
        return 0;
    const QByteArray written = write(document, format);

    orvanth::model::Document reopened;
    if ( !format.load(&reopened, written) )
    {
        std::fprintf(stderr, "a written file does not open again\n");
        std::abort();
    }
    write(reopened, format);
    return 0;
}
