// Fuzz target of whole SVG documents: the bytes are opened as an SVG file (plain, or
// gzip-compressed with SVG_FUZZ_COMPRESSED) and what opened is written back as SVG.

#include <cstddef>
#include <cstdint>

#include <QBuffer>

#include "io/svg/svg_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"
#include "support/fuzz_gui_application.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QBuffer input;
    input.setData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    input.open(QIODevice::ReadOnly);
    orvanth::model::Document document;
    orvanth::io::svg::SvgFormat format;
#ifdef SVG_FUZZ_COMPRESSED
    const QString name = QStringLiteral("fuzz.svgz");
#else
    const QString name = QStringLiteral("fuzz.svg");
#endif
    // The file name sits in an empty folder of its own: relative references find nothing.
    if ( format.open(input, QStringLiteral("no-such-folder/") + name, &document, {}) &&
         document.assets()->compositions->values.size() > 0 )
    {
        QBuffer output;
        output.open(QIODevice::WriteOnly);
        format.save(output, name, document.assets()->compositions->values[0], {});
    }
    return 0;
}
