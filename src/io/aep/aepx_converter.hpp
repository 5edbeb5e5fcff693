#pragma once

#include <memory>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QXmlStreamReader>

#include "io/aep/riff.hpp"

namespace orvanth::io::aep {

/**
 * Turns the XML form of a project into the chunk tree of the binary form, with each
 * payload in a buffer of its own, so that one parser reads both forms.
 *
 * The XML is read as a stream: no document tree is kept, only the payloads, and the
 * nesting depth is bounded like the binary reader's.
 */
class AepxConverter
{
public:
    struct BinaryData
    {
        QByteArray data;
        QBuffer file;
        quint32 length = 0;
    };

    AepxConverter() = default;
    AepxConverter(const AepxConverter&) = delete;
    AepxConverter& operator=(const AepxConverter&) = delete;

    /// The tree of a whole file; a root the parser refuses when the XML is malformed.
    RiffChunk aepx_to_chunk(const QByteArray& xml);

    /// Chunk names are the tag's first four Latin-1 bytes, space-padded.
    static ChunkId tag_id(const QString& tag);

private:
    RiffChunk convert_element(QXmlStreamReader& xml, int depth);
    BinaryData* hex(const QString& text);
    BinaryData* buffer(QByteArray bytes);
    RiffChunk chunk(const ChunkId& id, BinaryData* data);
    /// The text of the first child element; the rest of the element is consumed.
    static QString first_child_text(QXmlStreamReader& xml);

    std::vector<std::unique_ptr<BinaryData>> buffers;
};

} // namespace orvanth::io::aep
