// Fuzz target of the Rive reader: the bytes are opened as a document and dumped as
// JSON, and what opened is written back.

#include <cstddef>
#include <cstdint>

#include <QBuffer>
#include <QGuiApplication>

#include "io/rive/rive_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition_list.hpp"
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
    orvanth::io::rive::RiveFormat format;
    format.to_json(bytes);
    orvanth::model::Document document;
    if ( format.load(&document, bytes) && document.assets()->compositions->values.size() > 0 )
    {
        QBuffer output;
        output.open(QIODevice::WriteOnly);
        format.save(output, QStringLiteral("fuzz.riv"), document.assets()->compositions->values[0], {});
    }
    return 0;
}
