/*
 * Projects are put together as a tree of C nodes whose payloads are Rec records, and riff() turns
 * the tree into file bytes. Values stay numbers until rendering, so one tree can be written in
 * either byte order, and chunk sizes are worked out from the innermost chunk outwards.
 * import_aep() feeds the bytes to the reader and keeps the document together with its messages.
 * For the XML form, to_aepx() parses the binary bytes again and writes the resulting tree, so both
 * readers can be given the same project. native_bytes() then makes the two documents comparable.
 */
#pragma once

// Builders of small projects in the chunk container, a writer of the XML form of any
// chunk tree, and the import of both forms with what the format reported.

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <QBuffer>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamWriter>

#include "io/aep/aep_format.hpp"
#include "io/aep/riff.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"

namespace orvanth::test::aep {

/// A document read from a project, with what the format reported.
struct ImportedAep
{
    // Created with the struct, so the reader has a document to fill and the accessors below have
    // one to read even when the import fails.
    std::unique_ptr<model::Document> document = std::make_unique<model::Document>();
    std::vector<std::pair<QString, app::log::Severity>> messages;
    bool ok = false;

    int comp_count() const { return document->assets()->compositions->values.size(); }
    // The index is not checked, so a test should know the number of compositions before it asks
    // for one.
    model::Composition* comp(int index = 0) const { return document->assets()->compositions->values[index]; }
    model::Layer* layer(int index, int comp_index = 0) const
    {
        // Null when the object at that index is not a layer.
        return qobject_cast<model::Layer*>(comp(comp_index)->shapes[index]);
    }
    /// Messages containing @p text.
    int count(const QString& text, int severity = -1) const
    {
        // The text may stand anywhere in a message and its case matters. A severity of -1 counts
        // matches of any severity.
        int n = 0;
        for ( const auto& message : messages )
            if ( message.first.contains(text) && (severity == -1 || message.second == severity) )
                n++;
        return n;
    }
    QString all_messages() const
    {
        QStringList lines;
        for ( const auto& message : messages )
            lines.push_back(QString::number(int(message.second)) + QStringLiteral(": ") + message.first);
        return lines.join(QLatin1Char('\n'));
    }
};

inline std::unique_ptr<ImportedAep> import_aep(const QByteArray& data, bool xml = false,
                                               const QString& filename = QStringLiteral("project.aep"))
{
    auto result = std::make_unique<ImportedAep>();
    // Held through the base class, so the rest of the function is the same for both forms.
    std::unique_ptr<io::aep::AepFormat> format;
    if ( xml )
        format = std::make_unique<io::aep::AepxFormat>();
    else
        format = std::make_unique<io::aep::AepFormat>();
    // Connected before open(), since messages sent during the import would otherwise be lost. The
    // lambda refers to the local result, which outlives the format because it is declared first.
    QObject::connect(format.get(), &io::ImportExport::message, [&result](const QString& text, app::log::Severity severity) {
        result->messages.emplace_back(text, severity);
    });
    QBuffer buffer;
    buffer.setData(data);
    result->ok = format->open(buffer, filename, result->document.get(), {});
    return result;
}

inline QByteArray read_file(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file, so callers have to
    // check for emptiness themselves.
    if ( !file.open(QIODevice::ReadOnly) )
        return {};
    return file.readAll();
}

/// The native form of the whole document, with its random ids numbered in order of
/// appearance, so that two imports of one project compare equal.
inline QByteArray native_bytes(model::Document* document)
{
    QString text = QString::fromUtf8(io::orvanth::OrvanthFormat::to_json(document).toJson());
    // Matches lowercase ids anywhere in the text, both where an object is defined and where
    // another one refers to it.
    static const QRegularExpression uuid(QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
    QHash<QString, int> numbers;
    QString out;
    int last = 0;
    for ( auto it = uuid.globalMatch(text); it.hasNext(); )
    {
        const auto match = it.next();
        out += text.mid(last, match.capturedStart() - last);
        // An id seen before keeps its number, so references still lead to the same object: ids a,
        // b, a become id-1, id-2, id-1. A new id gets the count of known ids plus one, which
        // starts the numbering at 1.
        auto found = numbers.find(match.captured());
        if ( found == numbers.end() )
            found = numbers.insert(match.captured(), numbers.size() + 1);
        out += QStringLiteral("id-%1").arg(*found);
        last = match.capturedEnd();
    }
    // Copies what follows the last id, or the whole text if there was none.
    out += text.mid(last);
    return out.toUtf8();
}

/// A fixed-layout record: fields at byte offsets, rendered in either byte order.
class Rec
{
public:
    explicit Rec(int size = 0) : size(size) {}

    // Notes the field without writing bytes, because the byte order is known only in render(). The
    // record grows to hold the field, so Rec().u32(0, v) is 4 bytes long, while a size given to
    // the constructor acts as a minimum.
    Rec& uint(int offset, int bytes, quint64 value)
    {
        fields.push_back({offset, bytes, value, {}});
        size = std::max(size, offset + bytes);
        return *this;
    }
    Rec& u8(int offset, quint64 value) { return uint(offset, 1, value); }
    Rec& u16(int offset, quint64 value) { return uint(offset, 2, value); }
    Rec& u32(int offset, quint64 value) { return uint(offset, 4, value); }
    Rec& f32(int offset, float value)
    {
        // The bit pattern is copied into an integer, so floats get their byte order from the same
        // code as whole numbers.
        quint32 bits;
        std::memcpy(&bits, &value, 4);
        return uint(offset, 4, bits);
    }
    Rec& f64(int offset, double value)
    {
        quint64 bits;
        std::memcpy(&bits, &value, 8);
        return uint(offset, 8, bits);
    }
    /// Bytes as they are, in any byte order.
    Rec& bytes(int offset, const QByteArray& data)
    {
        fields.push_back({offset, int(data.size()), 0, data});
        size = std::max(size, offset + int(data.size()));
        return *this;
    }

    QByteArray render(bool big_endian) const
    {
        // Bytes that no field covers stay zero. Fields are written in the order they were added,
        // so a later one wins where two overlap.
        QByteArray out(size, '\0');
        for ( const Field& field : fields )
        {
            if ( !field.raw.isEmpty() )
            {
                std::memcpy(out.data() + field.offset, field.raw.data(), field.raw.size());
                continue;
            }
            for ( int i = 0; i < field.size; i++ )
            {
                // The value 0x0102 in two bytes gives 01 02 in big-endian order, with shifts 8 and
                // 0, and 02 01 in little-endian order. Bits above the field's width are dropped.
                const int shift = big_endian ? (field.size - 1 - i) * 8 : i * 8;
                out[field.offset + i] = char((field.value >> shift) & 0xFF);
            }
        }
        return out;
    }

    // Open to the builders, which set the exact length of some records. It must reach at least to
    // the end of the furthest field, since render() writes every field into a buffer of this
    // length.
    int size;

private:
    struct Field
    {
        int offset;
        int size;
        quint64 value;
        QByteArray raw;
    };
    std::vector<Field> fields;
};

/// A chunk to write: data, a LIST of a sub-type, or a name holder without one.
struct C
{
    enum Kind
    {
        Data,
        List,
        Holder,
    };

    Kind kind = Data;
    // For a List this is the sub-type, written after the LIST header and size; for the other kinds
    // it is the chunk's own header. It is written as it stands, so it must be exactly four
    // characters, as in "Pin ".
    QByteArray id;
    Rec rec;
    std::vector<C> children;

    QByteArray render(bool big) const
    {
        QByteArray payload;
        // The sub-type is part of a list's payload and so counts in its size. A holder has no
        // sub-type and starts directly with its children.
        if ( kind == List )
            payload = id;
        if ( kind == Data )
            payload = rec.render(big);
        for ( const C& child : children )
            payload += child.render(big);
        QByteArray out = kind == List ? QByteArray("LIST") : id;
        out += Rec().u32(0, quint32(payload.size())).render(big);
        out += payload;
        // An odd payload is followed by one zero byte that its own size leaves out: 5 bytes are
        // stored with size 5 and take 14 bytes with the header. The parent does count that byte,
        // because it measures the rendered child.
        if ( payload.size() % 2 )
            out.push_back('\0');
        return out;
    }
};

inline C data(const char* id, Rec rec)
{
    return {C::Data, id, std::move(rec), {}};
}
inline C raw(const char* id, const QByteArray& bytes)
{
    // Stored as plain bytes, so the content is the same in both byte orders; only the size field
    // around it changes.
    return {C::Data, id, Rec().bytes(0, bytes), {}};
}
inline C list(const char* sub, std::vector<C> children)
{
    return {C::List, sub, Rec(), std::move(children)};
}
inline C holder(const char* id, std::vector<C> children)
{
    return {C::Holder, id, Rec(), std::move(children)};
}
inline C utf8(const QString& text)
{
    return raw("Utf8", text.toUtf8());
}

/// A whole project file around @p children.
inline QByteArray riff(const std::vector<C>& children, bool big = true, const QByteArray& form = "Egg!")
{
    // The form name counts in the size of the file chunk, just as the sub-type does in a list.
    QByteArray payload = form;
    for ( const C& child : children )
        payload += child.render(big);
    return QByteArray(big ? "RIFX" : "RIFF") + Rec().u32(0, quint32(payload.size())).render(big) + payload;
}

/// Times are stored in 1/256 of a file time unit.
constexpr double fraction = 256;

/// Composition settings: time scale, range and duration in file units, size and rate.
inline Rec cdta(double scale, double in, double out, double duration, int width, int height, double fps)
{
    Rec rec(204);
    rec.u32(4, quint32(scale * fraction)).u32(28, quint32(in * fraction)).u32(44, quint32(duration * fraction));
    // A negative out is not converted but stored as all ones. Other times are multiplied by 256,
    // so a duration of 50 becomes 12800.
    rec.u32(36, out < 0 ? 0xFFFFFFFFu : quint32(out * fraction));
    // The rate is fixed-point with 16 fractional bits: 25 fps is stored as 1638400.
    rec.u16(140, width).u16(142, height).u32(156, quint32(fps * 65536));
    return rec;
}

struct LayerSpec
{
    quint32 id = 1;
    double start = 0;
    double in = 0;
    double out = 60;
    quint32 attributes = 0x1;
    quint32 source = 0;
    int type = 4;
    quint32 parent = 0;
    int label = 0;
    // The least length of the record. The last field ends at byte 136, so a smaller size still
    // gives 136 bytes.
    int size = 160;
};

inline Rec ldta(const LayerSpec& spec)
{
    Rec rec(spec.size);
    // The start may be negative, so it passes through a signed integer first; converting a
    // negative double straight to an unsigned type is undefined.
    rec.u32(0, spec.id).u16(10, 1).u32(12, quint32(qint32(spec.start * fraction)));
    rec.u32(20, quint32(spec.in * fraction)).u32(28, quint32(spec.out * fraction));
    // The attributes fill the three bytes 37 to 39, right up to the source at byte 40.
    rec.uint(37, 3, spec.attributes).u32(40, spec.source).u8(61, spec.label).u16(110, 1);
    rec.u8(131, spec.type).u32(132, spec.parent);
    return rec;
}

inline C tdmn(const char* name)
{
    // Names are padded with zeros to 40 bytes. A longer one gets its length plus one, so there is
    // always a closing zero.
    Rec rec(std::max<int>(40, int(std::strlen(name)) + 1));
    rec.bytes(0, QByteArray(name));
    return data("tdmn", rec);
}

inline Rec idta(int type, quint32 id, int label = 0)
{
    return Rec(84).u16(0, type).u32(16, id).u8(58, label);
}

inline C comp_item(quint32 id, const QString& name, Rec settings, std::vector<C> layers = {})
{
    // The item's record, name and settings come first, then the layers in the order given.
    std::vector<C> children{data("idta", idta(4, id)), utf8(name), data("cdta", std::move(settings))};
    for ( C& layer : layers )
        children.push_back(std::move(layer));
    return list("Item", std::move(children));
}

inline C layer_chunk(const LayerSpec& spec, const QString& name, std::vector<C> properties = {})
{
    std::vector<C> children{data("ldta", ldta(spec)), utf8(name)};
    // The properties are a flat list, as pairs() returns it, because the tdgp list is added here.
    // Passing a whole group would nest it one level too deep. With no properties the list is left
    // out.
    if ( !properties.empty() )
        children.push_back(list("tdgp", std::move(properties)));
    return list("Layr", std::move(children));
}

inline C solid_item(quint32 id, const QString& name, int width, int height, QColor color)
{
    Rec sspc(40);
    sspc.u16(32, width).u16(36, height);
    Rec opti(282);
    // The colour is stored as floats with alpha before red, green and blue. The name starts at
    // byte 26, and one longer than 256 bytes makes the record grow.
    opti.bytes(0, "Soli").f32(10, float(color.alphaF())).f32(14, float(color.redF()));
    opti.f32(18, float(color.greenF())).f32(22, float(color.blueF())).bytes(26, name.toUtf8());
    return list("Item", {data("idta", idta(7, id)), list("Pin ", {data("sspc", sspc), data("opti", opti)})});
}

/// A property's header: components, kind and flags.
struct Header
{
    // static_property() and keyframed_property() replace this with the real number of components,
    // so it matters only where tdb4() is called directly.
    int components = 1;
    bool spatial = false;
    quint32 flags = 0;
    bool animated = false;
    bool in_use = true;
};

inline C tdb4(const Header& h)
{
    return data("tdb4", Rec(124).u16(2, h.components).u16(4, h.spatial ? 0x08 : 0).u32(56, h.flags)
                            .u8(68, h.animated ? 1 : 0).u8(75, h.in_use ? 1 : 0));
}

inline C static_property(std::vector<double> values, Header h = {}, quint32 tdsb = 0)
{
    // Taken from the values, so header and data cannot disagree whatever the caller put in the
    // header.
    h.components = int(values.size());
    Rec cdat;
    for ( std::size_t i = 0; i < values.size(); i++ )
        cdat.f64(int(i * 8), values[i]);
    std::vector<C> children{tdb4(h), data("cdat", cdat)};
    // A tdsb of 0 means that no such chunk is written, not a chunk holding zero.
    if ( tdsb )
        children.insert(children.begin(), data("tdsb", Rec().u32(0, tdsb)));
    return list("tdbs", std::move(children));
}

/// One keyframe of a plain property of n components.
struct PlainKey
{
    double time;
    std::vector<double> value;
    int type = 1;
    // Each list may be shorter than the value; the missing components are written as zeros.
    std::vector<double> in_speed = {}, in_influence = {}, out_speed = {}, out_influence = {};
};

inline C keyframed_property(const std::vector<PlainKey>& keys, double scale = 1)
{
    // The first key sets the number of components for all of them, so there must be at least one
    // key.
    const int n = int(keys.front().value.size());
    // Each record has 8 bytes for time and type, then five arrays of n doubles: value, incoming
    // speed and influence, outgoing speed and influence. One component gives 48 bytes and two give
    // 88, so with one component the second key starts at byte 48 and its value at 56.
    const int size = 8 + 40 * n;
    Rec records;
    for ( std::size_t k = 0; k < keys.size(); k++ )
    {
        const int base = int(k) * size;
        const PlainKey& key = keys[k];
        records.u32(base, quint32(key.time * scale * fraction)).u8(base + 5, key.type);
        int offset = base + 8;
        // Moves on by n doubles even when the list is shorter, which keeps the following arrays in
        // their places.
        auto put = [&](const std::vector<double>& values) {
            for ( int i = 0; i < n; i++, offset += 8 )
                records.f64(offset, i < int(values.size()) ? values[i] : 0);
        };
        put(key.value);
        put(key.in_speed);
        put(key.in_influence);
        put(key.out_speed);
        put(key.out_influence);
    }
    records.size = size * int(keys.size());
    Header h;
    h.components = n;
    h.animated = true;
    // The key count and record size in lhd3 must match how ldat was filled above.
    return list("tdbs", {tdb4(h), list("list", {data("lhd3", Rec(20).u16(10, keys.size()).u16(18, size)),
                                              data("ldat", records)})});
}

/// A group of (match name, property) pairs.
inline C group(std::vector<std::pair<const char*, C>> pairs, const char* id = "tdgp")
{
    // A property is tied to its name only by following it directly, so nothing may be put between
    // the two.
    std::vector<C> children;
    for ( auto& pair : pairs )
    {
        children.push_back(tdmn(pair.first));
        children.push_back(std::move(pair.second));
    }
    return list(id, std::move(children));
}

inline std::vector<C> pairs(std::vector<std::pair<const char*, C>> items)
{
    // Gives the alternating names and properties without the list around them, for callers that
    // add their own.
    return group(std::move(items)).children;
}

/// Writes a chunk tree as the XML form of a project: containers as elements, text as
/// "string", every other payload as hexadecimal "bdata".
class AepxWriter
{
public:
    static QByteArray write(const io::aep::RiffChunk& root)
    {
        QByteArray out;
        QXmlStreamWriter xml(&out);
        xml.writeStartDocument();
        xml.writeStartElement(QStringLiteral("AfterEffectsProject"));
        // The root chunk itself has no element; its children go directly under the document
        // element.
        for ( const auto& child : root.children )
            write_chunk(xml, *child);
        xml.writeEndElement();
        xml.writeEndDocument();
        return out;
    }

private:
    static QString tag(const io::aep::ChunkId& id)
    {
        QString name = id.to_string();
        // Chunk ids are padded to four characters, but an element name cannot hold spaces or
        // zeros, so "Pin " becomes "Pin".
        while ( name.endsWith(QLatin1Char(' ')) || name.endsWith(QChar(0)) )
            name.chop(1);
        return name;
    }

    static bool xml_safe(const QString& text)
    {
        // Most control characters are not allowed in XML. A carriage return is refused too, since
        // XML parsers turn it into a line feed and the text would come back changed.
        for ( QChar c : text )
            if ( c.unicode() < 0x20 && c != u'\n' && c != u'\t' )
                return false;
        // Fails for text that UTF-8 cannot carry, such as half of a surrogate pair.
        return QString::fromUtf8(text.toUtf8()) == text;
    }

    static void write_chunk(QXmlStreamWriter& xml, const io::aep::RiffChunk& chunk)
    {
        const bool list = chunk.header == "LIST";
        // A btdk list is the exception among lists: its content is written as hexadecimal data,
        // not as child elements. Chunks that hold children without being a LIST are written as
        // containers too.
        if ( (list && chunk.subheader != "btdk") || io::aep::AepRiff::is_fake_list(chunk.header) )
        {
            xml.writeStartElement(tag(list ? chunk.subheader : chunk.header));
            for ( const auto& child : chunk.children )
                write_chunk(xml, *child);
            xml.writeEndElement();
            return;
        }
        const QByteArray payload = chunk.data();
        const QString text = QString::fromUtf8(payload);
        // Text is used only if it turns back into exactly the same bytes. Invalid UTF-8 fails this
        // test and is written as hexadecimal below, so no byte is lost.
        if ( chunk.header == "Utf8" && text.toUtf8() == payload && xml_safe(text) )
        {
            xml.writeTextElement(QStringLiteral("string"), text);
            return;
        }
        xml.writeStartElement(tag(list ? chunk.subheader : chunk.header));
        xml.writeAttribute(QStringLiteral("bdata"), QString::fromLatin1(payload.toHex()));
        xml.writeEndElement();
    }
};

/// The chunk tree of a binary project.
struct ParsedTree
{
    // Declared before the root and so destroyed after it: the bytes stay available for as long as
    // the tree parsed from them.
    QBuffer buffer;
    io::aep::RiffChunk root;

    explicit ParsedTree(const QByteArray& bytes)
    {
        // The order matters, since setData() does nothing on a buffer that is already open.
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        root = io::aep::AepRiff().parse(&buffer);
    }
};

inline QByteArray to_aepx(const QByteArray& binary)
{
    // The tree is a local that lasts until the XML has been written, as the writer asks the chunks
    // for their data on the way.
    ParsedTree tree(binary);
    return AepxWriter::write(tree.root);
}

} // namespace orvanth::test::aep
