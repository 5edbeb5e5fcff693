/*
 * Reads a RIFF or RIFX container into a tree of chunks. RiffReader::parse takes the byte order
 * from the magic, then read_chunks and read_chunk recurse through the on_chunk hook, which decides
 * whether a payload holds further chunks. Each BinaryReader is a window, an offset and a remaining
 * length, on one shared device, so the device has to outlive the tree. Reads start at the device's
 * current position, which must therefore match the window's offset; prepare restores it when a
 * window is used later.
 */
#include "io/aep/riff.hpp"

#include <QObject>

namespace orvanth::io::aep {

void throw_not_enough_data()
{
    throw RiffError(QObject::tr("Not enough data"));
}

ChunkId::ChunkId(const QByteArray& bytes)
{
    for ( int i = 0; i < 4 && i < bytes.size(); i++ )
        name[i] = bytes[i];
}

ChunkId::ChunkId(const char* text)
{
    // Stops at the terminator, so a text shorter than four characters is not read past its end.
    for ( int i = 0; i < 4 && text[i]; i++ )
        name[i] = text[i];
}

bool ChunkId::operator==(const char* text) const
{
    return *this == ChunkId(text);
}

QString ChunkId::to_string() const
{
    return QString::fromLatin1(name.data(), 4);
}

QByteArray BinaryReader::read(qint64 n)
{
    // Checked before the device is asked: a declared size is never an allocation.
    if ( n < 0 || n > length || !file )
        throw_not_enough_data();
    QByteArray bytes = file->read(n);
    offset += n;
    length -= n;
    if ( bytes.size() != n )
        throw_not_enough_data();
    return bytes;
}

void BinaryReader::read_into(char* out, qint64 n)
{
    if ( n < 0 || n > length || !file )
        throw_not_enough_data();
    const qint64 got = file->read(out, n);
    offset += n;
    length -= n;
    if ( got != n )
        throw_not_enough_data();
}

void BinaryReader::skip(qint64 n)
{
    if ( n < 0 || n > length || !file )
        throw_not_enough_data();
    offset += n;
    length -= n;
    // Some devices, files among them, accept a seek beyond their end, so the size is compared as
    // well.
    if ( !file->seek(offset) || file->size() < offset )
        throw_not_enough_data();
}

// Moves this window past the part handed out but leaves the device where it is. The sub-reader's
// bytes have to be consumed or sought past before this reader reads again.
BinaryReader BinaryReader::sub_reader(qint64 size)
{
    if ( size < 0 || size > length )
        throw_not_enough_data();
    BinaryReader sub(endian, file, offset, size);
    offset += size;
    length -= size;
    return sub;
}

// Leaves this reader unchanged; the start is counted from its current offset. Call prepare on the
// result before reading, as the device is not moved.
BinaryReader BinaryReader::sub_reader(qint64 size, qint64 from) const
{
    if ( size < 0 || from < 0 || length < size + from )
        throw_not_enough_data();
    return BinaryReader(endian, file, offset + from, size);
}

QString BinaryReader::read_utf8_nul(qint64 n)
{
    const QByteArray bytes = read(n);
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul == -1 ? bytes : bytes.left(nul));
}

void BinaryReader::prepare() const
{
    if ( file )
        file->seek(offset);
}

quint64 BinaryReader::read_uint(int n)
{
    char bytes[8];
    if ( n < 1 || n > 8 )
        throw_not_enough_data();
    read_into(bytes, n);
    quint64 value = 0;
    for ( int i = 0; i < n; i++ )
    {
        // Takes the most significant byte first in either order: little-endian bytes 34 12 are
        // visited as 12, 34 and give 0x1234.
        const int index = endian == Endianness::Big ? i : n - 1 - i;
        value = (value << 8) | quint8(bytes[index]);
    }
    return value;
}

qint64 BinaryReader::read_sint(int n)
{
    const quint64 value = read_uint(n);
    // Eight bytes already fill the type, and the subtraction below could overflow at that width.
    if ( n == 8 )
        return qint64(value);
    const quint64 sign = quint64(1) << (n * 8 - 1);
    // Flipping the sign bit and subtracting its weight extends the sign. For one byte 0xFF, 0xFF ^
    // 0x80 is 127, and 127 - 128 is -1.
    return qint64(value ^ sign) - qint64(sign);
}

float BinaryReader::read_float32()
{
    const quint32 bits = quint32(read_uint(4));
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

double BinaryReader::read_float64()
{
    const quint64 bits = read_uint(8);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

RiffChunk::FindRange::iterator::iterator(const Children* children, std::size_t index, const char* name)
    : children(children), index(index), name(name)
{
    // Moves a fresh iterator to the first match; one that starts at the end stays there.
    skip();
}

RiffChunk::FindRange::iterator& RiffChunk::FindRange::iterator::operator++()
{
    ++index;
    skip();
    return *this;
}

void RiffChunk::FindRange::iterator::skip()
{
    while ( index < children->size() && *(*children)[index] != name )
        ++index;
}

// A list answers to its subheader as well as to LIST, so callers can name both kinds of chunk
// alike.
bool RiffChunk::operator==(const char* name) const
{
    return header == name || (header == "LIST" && subheader == name);
}

const RiffChunk* RiffChunk::child(const char* name) const
{
    for ( const auto& chunk : children )
        if ( *chunk == name )
            return chunk.get();
    return nullptr;
}

// Slots and names pair up by position and must be equally many. The slots have to be null on
// entry, since one already set is never filled; a name without a match leaves its slot null. The
// first matching child wins, and the scan ends once each slot is filled.
void RiffChunk::find_multiple(std::initializer_list<const RiffChunk**> slots, std::initializer_list<const char*> names) const
{
    std::size_t missing = slots.size();
    for ( const auto& chunk : children )
    {
        auto slot = slots.begin();
        for ( const char* name : names )
        {
            if ( !**slot && *chunk == name )
            {
                **slot = chunk.get();
                missing--;
            }
            ++slot;
        }
        if ( missing == 0 )
            return;
    }
}

QByteArray RiffChunk::data() const
{
    // Reading from a copy keeps the chunk's own window intact, so the payload can be fetched
    // repeatedly.
    BinaryReader copy = reader;
    copy.prepare();
    return copy.read(copy.length);
}

ChunkId RiffChunk::display_id() const
{
    return header == "LIST" ? subheader : header;
}

RiffChunk RiffReader::parse(QIODevice* file)
{
    char head[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const qint64 got = file->read(head, 8);
    // A failed read returns -1, which counts as zero bytes, so an empty or unreadable file ends in
    // the unknown format error.
    const QByteArray magic(head, int(std::min<qint64>(std::max<qint64>(got, 0), 4)));
    Endianness endian;
    if ( magic == "RIFF" )
        endian = Endianness::Little;
    else if ( magic == "RIFX" )
        endian = Endianness::Big;
    else
        throw RiffError(QObject::tr("Unknown format %1").arg(QString::fromUtf8(magic)));
    if ( got < 8 )
        throw_not_enough_data();

    quint32 declared = 0;
    for ( int i = 0; i < 4; i++ )
    {
        const int index = endian == Endianness::Big ? 4 + i : 7 - i;
        declared = (declared << 8) | quint8(head[index]);
    }

    // A declared length beyond the file only tells how far to read; the file's own
    // size is the bound, so a lying header costs nothing.
    const qint64 available = std::max<qint64>(0, file->size() - file->pos());
    BinaryReader reader(endian, file, file->pos(), std::min<qint64>(declared, available));

    RiffChunk root;
    root.header = ChunkId(magic);
    // Keeps the length as declared, which can exceed the capped length of the reader.
    root.length = declared;
    // Read before the reader is copied into the root, so that the root's window begins at the
    // first child chunk.
    root.subheader = ChunkId(reader.read(4));
    root.reader = reader;
    on_root(root);
    return root;
}

void RiffReader::on_root(RiffChunk& root)
{
    root.children = read_chunks(root.reader, 1);
}

RiffChunk::Children RiffReader::read_chunks(BinaryReader& reader, int depth)
{
    // Bounds the recursion through read_chunk and on_chunk, so nested input cannot exhaust the
    // stack.
    if ( depth > max_chunk_depth )
        throw RiffError(QObject::tr("Chunks are nested too deeply"));
    RiffChunk::Children chunks;
    while ( reader.length != 0 )
        chunks.push_back(read_chunk(reader, depth));
    return chunks;
}

std::unique_ptr<RiffChunk> RiffReader::read_chunk(BinaryReader& reader, int depth)
{
    auto chunk = std::make_unique<RiffChunk>();
    // One read per header: trees have tens of thousands of them.
    char head[8];
    reader.read_into(head, 8);
    std::memcpy(chunk->header.name.data(), head, 4);
    for ( int i = 0; i < 4; i++ )
    {
        const int index = reader.endian == Endianness::Big ? 4 + i : 7 - i;
        chunk->length = (chunk->length << 8) | quint8(head[index]);
    }
    // Throws when the chunk claims more than its parent has left, so children stay within their
    // parent.
    chunk->reader = reader.sub_reader(chunk->length);
    on_chunk(*chunk, depth);
    // Chunks are padded to an even size and the pad byte is not part of the length: a payload of 5
    // bytes occupies 6.
    if ( chunk->length % 2 )
        reader.skip(1);
    return chunk;
}

// These chunks hold child chunks directly, without the LIST header and the four-byte subheader.
bool AepRiff::is_fake_list(const ChunkId& id)
{
    return id == "tdsn" || id == "fnam" || id == "pdnm";
}

void AepRiff::on_chunk(RiffChunk& chunk, int depth)
{
    if ( chunk.header == "LIST" )
    {
        chunk.subheader = ChunkId(chunk.reader.read(4));
        // A btdk list is kept as a plain payload: it falls through to the seek below, and its
        // window starts after the subheader.
        if ( chunk.subheader != "btdk" )
        {
            // Consumes the window to its end, which leaves the device at the end of the chunk, so
            // no seek is needed before returning.
            chunk.children = read_chunks(chunk.reader, depth + 1);
            return;
        }
    }
    else if ( is_fake_list(chunk.header) )
    {
        chunk.children = read_chunks(chunk.reader, depth + 1);
        return;
    }
    // Payloads stay on the device; the tree keeps only where they are.
    chunk.reader.file->seek(chunk.reader.offset + chunk.reader.length);
}

} // namespace orvanth::io::aep
