#pragma once

#include <array>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include "io/aep/aep_error.hpp"

namespace orvanth::io::aep {

/// Deepest nesting of container chunks accepted: each level costs a few bytes of file
/// but a stack frame to read, so a crafted file could otherwise exhaust the stack.
constexpr int max_chunk_depth = 256;

/// Four-character chunk name.
struct ChunkId
{
    std::array<char, 4> name{{0, 0, 0, 0}};

    ChunkId() = default;
    explicit ChunkId(const QByteArray& bytes);
    explicit ChunkId(const char* text);

    bool operator==(const ChunkId& other) const { return name == other.name; }
    bool operator!=(const ChunkId& other) const { return name != other.name; }
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }

    /// Latin-1, zero bytes included; for messages.
    QString to_string() const;
};

enum class Endianness
{
    Big,
    Little,
};

/// A byte range of a device read in one byte order. Every read is checked against
/// the range and against what the device returns, so a record never borrows the bytes
/// of its neighbours and a declared size never allocates past the file.
class BinaryReader
{
public:
    BinaryReader() = default;
    BinaryReader(Endianness endian, QIODevice* file, qint64 offset, qint64 length)
        : endian(endian), file(file), offset(offset), length(length)
    {}

    QByteArray read(qint64 n);
    /// Reads exactly @p n bytes into @p out, for fixed-size fields read often.
    void read_into(char* out, qint64 n);
    void skip(qint64 n);
    /// The next @p size bytes as a reader of their own; this one moves past them.
    BinaryReader sub_reader(qint64 size);
    /// @p size bytes starting @p from bytes into this range; this one is unchanged.
    BinaryReader sub_reader(qint64 size, qint64 from) const;
    /// A fixed field of @p n bytes holding UTF-8 up to the first NUL.
    QString read_utf8_nul(qint64 n);
    /// Moves the device to this range: needed before the first read of a reader taken
    /// from the finished tree, as other reads move the shared device.
    void prepare() const;

    quint64 read_uint(int n);
    qint64 read_sint(int n);
    float read_float32();
    double read_float64();

    Endianness endian = Endianness::Big;
    QIODevice* file = nullptr;
    qint64 offset = 0;
    qint64 length = 0;
};

/// One node of a project's chunk tree.
class RiffChunk
{
public:
    using Children = std::vector<std::unique_ptr<RiffChunk>>;

    /// The children that match one name, in file order.
    class FindRange
    {
    public:
        class iterator
        {
        public:
            iterator(const Children* children, std::size_t index, const char* name);
            const RiffChunk* operator*() const { return (*children)[index].get(); }
            iterator& operator++();
            bool operator!=(const iterator& other) const { return index != other.index; }

        private:
            void skip();
            const Children* children;
            std::size_t index;
            const char* name;
        };

        FindRange(const RiffChunk* chunk, const char* name) : chunk(chunk), name(name) {}
        iterator begin() const { return iterator(&chunk->children, 0, name); }
        iterator end() const { return iterator(&chunk->children, chunk->children.size(), name); }

    private:
        const RiffChunk* chunk;
        const char* name;
    };

    RiffChunk() = default;
    RiffChunk(RiffChunk&&) = default;
    RiffChunk& operator=(RiffChunk&&) = default;
    RiffChunk(const RiffChunk&) = delete;
    RiffChunk& operator=(const RiffChunk&) = delete;

    /// The header is @p name, or the chunk is a LIST of that sub-type.
    bool operator==(const char* name) const;
    bool operator!=(const char* name) const { return !(*this == name); }
    const RiffChunk* child(const char* name) const;
    /// One pass filling each still empty slot with the first child of its name.
    void find_multiple(std::initializer_list<const RiffChunk**> slots, std::initializer_list<const char*> names) const;
    FindRange find_all(const char* name) const { return FindRange(this, name); }
    /// The whole payload that the reader still covers.
    QByteArray data() const;
    /// The name used in messages: the sub-type of a LIST, else the header.
    ChunkId display_id() const;

    ChunkId header;
    quint32 length = 0;
    ChunkId subheader;
    BinaryReader reader;
    Children children;
};

/// Builds a chunk tree from a device, reading headers and skipping payloads.
class RiffReader
{
public:
    virtual ~RiffReader() = default;
    RiffChunk parse(QIODevice* file);

protected:
    virtual void on_root(RiffChunk& root);
    virtual void on_chunk(RiffChunk& chunk, int depth) = 0;
    RiffChunk::Children read_chunks(BinaryReader& reader, int depth);
    std::unique_ptr<RiffChunk> read_chunk(BinaryReader& reader, int depth);
};

/// The reader of After Effects projects: which chunks hold children.
class AepRiff : public RiffReader
{
public:
    /// Name holders whose payload is a chunk list without a sub-type.
    static bool is_fake_list(const ChunkId& id);

protected:
    void on_chunk(RiffChunk& chunk, int depth) override;
};

/// "Not enough data", translated.
[[noreturn]] void throw_not_enough_data();

} // namespace orvanth::io::aep
