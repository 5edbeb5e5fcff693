// Fuzz target of bitmap pictures opened as documents: the bytes are opened as an image
// node and, when they decode, traced into shapes as well.

#include <cstddef>
#include <cstdint>

#include <QBuffer>
#include <QVariantMap>

#include "io/raster/raster_format.hpp"
#include "model/document.hpp"
#include "support/fuzz_gui_application.hpp"

namespace {

bool open(const QByteArray& bytes, const QVariantMap& options)
{
    QBuffer input;
    input.setData(bytes);
    input.open(QIODevice::ReadOnly);
    orvanth::model::Document document;
    orvanth::io::raster::RasterFormat format;
    return format.open(input, QStringLiteral("fuzz.png"), &document, options);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if ( open(bytes, {}) )
        open(bytes, {{QStringLiteral("trace"), true}});
    return 0;
}
