/*
 * Walks the XML elements recursively and builds a chunk for each. Elements with a payload, given
 * as text, a number, attributes or hex digits, become leaves that read from a buffer; the others
 * become containers of their converted children. The buffers belong to the converter and the
 * chunks only point to them, so the converter must outlive the tree it returns.
 */
#include "io/aep/aepx_converter.hpp"

#include <cstring>

#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>

namespace orvanth::io::aep {

namespace {

constexpr quint64 max_uint32 = 0xFFFFFFFFu;

// Fills from the last byte backwards, so the lowest bits end up last: 258 in four bytes is 00 00
// 01 02. Bits beyond the size are dropped.
QByteArray big_endian_bytes(quint64 value, int size)
{
    QByteArray bytes(size, '\0');
    for ( int i = size - 1; i >= 0; i-- )
    {
        bytes[i] = char(value & 0xFF);
        value >>= 8;
    }
    return bytes;
}

} // namespace

ChunkId AepxConverter::tag_id(const QString& tag)
{
    // Chunk ids are padded with spaces ("Pin "); XML names cannot end in one, so the
    // XML form drops them and they come back here.
    QByteArray id = tag.left(4).toLatin1();
    while ( id.size() < 4 )
        id.push_back(' ');
    return ChunkId(id);
}

RiffChunk AepxConverter::aepx_to_chunk(const QByteArray& xml_bytes)
{
    QXmlStreamReader xml(xml_bytes);
    RiffChunk root;
    bool have_root = false;
    while ( !xml.atEnd() && !have_root )
    {
        if ( xml.readNext() == QXmlStreamReader::StartElement )
        {
            // This consumes the whole root element, so the loop after it sees only what follows.
            root = convert_element(xml, 0);
            have_root = true;
        }
    }
    // Trailing content must still be well-formed XML.
    while ( !xml.atEnd() )
        xml.readNext();
    if ( xml.hasError() || !have_root )
    {
        // Malformed XML: a root without the project form type, which the parser refuses.
        RiffChunk empty;
        empty.header = ChunkId("LIST");
        return empty;
    }
    return root;
}

// Each branch must read up to the end tag of its own element; the caller's loop over siblings
// relies on that position. The root has depth 0, and nesting beyond the limit throws.
RiffChunk AepxConverter::convert_element(QXmlStreamReader& xml, int depth)
{
    if ( depth > max_chunk_depth )
        throw RiffError(QObject::tr("Chunks are nested too deeply"));

    const QString tag = xml.name().toString();
    if ( tag == QLatin1String("ProjectXMPMetadata") || tag == QLatin1String("string") )
    {
        const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        return chunk(ChunkId(tag == QLatin1String("string") ? "Utf8" : "XMPM"), buffer(text.toUtf8()));
    }
    if ( tag == QLatin1String("numS") )
    {
        bool ok = false;
        const quint64 value = first_child_text(xml).toULongLong(&ok);
        // Text that is no number, or does not fit 32 bits, is stored as 0: 4294967296 becomes four
        // zero bytes.
        return chunk(ChunkId("numS"), buffer(big_endian_bytes(ok && value <= max_uint32 ? value : 0, 4)));
    }
    if ( tag == QLatin1String("ppSn") )
    {
        bool ok = false;
        double value = first_child_text(xml).toDouble(&ok);
        if ( !ok )
            value = 0;
        quint64 bits;
        // The bit pattern of the double is wanted, not its rounded value: 1.0 becomes 3F F0
        // followed by six zero bytes.
        std::memcpy(&bits, &value, 8);
        return chunk(ChunkId("ppSn"), buffer(big_endian_bytes(bits, 8)));
    }
    const auto attributes = xml.attributes();
    if ( tag == QLatin1String("fileReference") )
    {
        // The XML form spells the binary form's JSON file reference as attributes.
        QJsonObject reference;
        for ( const auto& attribute : attributes )
            reference.insert(attribute.name().toString(), attribute.value().toString());
        xml.skipCurrentElement();
        return chunk(ChunkId("alas"), buffer(QJsonDocument(reference).toJson(QJsonDocument::Compact)));
    }
    if ( attributes.hasAttribute(QLatin1String("bdata")) )
    {
        BinaryData* data = hex(attributes.value(QLatin1String("bdata")).toString());
        xml.skipCurrentElement();
        return chunk(tag_id(tag), data);
    }

    RiffChunk container;
    // A container has no bytes of its own, so its reader is empty and its content is in the
    // children.
    container.reader = BinaryReader(Endianness::Big, nullptr, 0, 0);
    const ChunkId id = tag_id(tag);
    if ( tag == QLatin1String("AfterEffectsProject") )
    {
        container.header = ChunkId("RIFX");
        container.subheader = ChunkId("Egg!");
    }
    else if ( AepRiff::is_fake_list(id) )
    {
        container.header = id;
    }
    else
    {
        container.header = ChunkId("LIST");
        container.subheader = id;
    }
    while ( xml.readNextStartElement() )
        container.children.push_back(std::make_unique<RiffChunk>(convert_element(xml, depth + 1)));
    return container;
}

QString AepxConverter::first_child_text(QXmlStreamReader& xml)
{
    QString text;
    bool first = true;
    // The loop runs on after the first child so that the element is consumed to its end. Without a
    // child the text stays empty, and the callers turn that into 0.
    while ( xml.readNextStartElement() )
    {
        if ( first )
            text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else
            xml.skipCurrentElement();
        first = false;
    }
    return text;
}

AepxConverter::BinaryData* AepxConverter::hex(const QString& text)
{
    return buffer(QByteArray::fromHex(text.toLatin1()));
}

AepxConverter::BinaryData* AepxConverter::buffer(QByteArray bytes)
{
    auto data = std::make_unique<BinaryData>();
    data->data = std::move(bytes);
    data->length = quint32(data->data.size());
    // The QBuffer keeps a pointer to the byte array beside it. Each pair is therefore allocated on
    // the heap, where its address stays the same while the vector of buffers grows.
    data->file.setBuffer(&data->data);
    data->file.open(QIODevice::ReadOnly);
    buffers.push_back(std::move(data));
    return buffers.back().get();
}

RiffChunk AepxConverter::chunk(const ChunkId& id, BinaryData* data)
{
    RiffChunk result;
    result.header = id;
    result.length = data->length;
    result.reader = BinaryReader(Endianness::Big, &data->file, 0, data->length);
    return result;
}

} // namespace orvanth::io::aep
