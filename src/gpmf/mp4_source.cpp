#include "gpmf/mp4_source.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

// The metadata track is found and indexed from the file's own boxes: the movie box, the
// track's handler, media header and sample tables. Only those are read (kilobytes for a
// long recording); the media data in between are skipped by offset.

namespace {

// Box types as the big-endian words their four characters make.
constexpr std::uint32_t fourcc(const char (&text)[5])
{
    return std::uint32_t(std::uint8_t(text[0])) << 24 | std::uint32_t(std::uint8_t(text[1])) << 16 |
           std::uint32_t(std::uint8_t(text[2])) << 8 | std::uint32_t(std::uint8_t(text[3]));
}

// Seconds between 1904-01-01, the MP4 epoch, and 1970-01-01.
constexpr std::uint32_t mp4_epoch_offset = 2082844800u;
// Most payloads a track may index: cameras write one a second, so this is weeks of
// recording, while the index of a track that claims more (12 bytes a payload) is refused
// before it is allocated.
constexpr std::uint32_t max_samples = 1u << 22;
// The largest table body read: as many 64-bit chunk offsets as there may be payloads.
constexpr std::uint64_t max_table_bytes = std::uint64_t(max_samples) * 8;

std::uint32_t be32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

std::uint64_t be64(const std::uint8_t* p)
{
    return std::uint64_t(be32(p)) << 32 | be32(p + 4);
}

// Keys arrive as the word whose memory bytes are the characters in order.
std::uint32_t key_fourcc(std::uint32_t key)
{
    std::uint8_t c[4];
    std::memcpy(c, &key, sizeof(c));
    return be32(c);
}

struct Box
{
    std::uint32_t type = 0;
    // Where the body starts and where the box ends, in the file.
    std::uint64_t body = 0;
    std::uint64_t end = 0;

    std::uint64_t body_size() const { return end - body; }
};

class File
{
public:
    explicit File(const char* name) : fd(::open(name, O_RDONLY | O_CLOEXEC))
    {
        struct stat info;
        if ( fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) )
            file_size = std::uint64_t(info.st_size);
        else
            close();
    }
    ~File() { close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool is_open() const { return fd >= 0; }
    std::uint64_t size() const { return file_size; }

    // Reads exactly `count` bytes at `offset`, all inside the file.
    bool read(std::uint64_t offset, void* out, std::size_t count) const
    {
        if ( fd < 0 || offset > file_size || count > file_size - offset )
            return false;
        auto bytes = static_cast<char*>(out);
        while ( count > 0 )
        {
            ssize_t got = ::pread(fd, bytes, count, off_t(offset));
            if ( got <= 0 )
                return false;
            bytes += got;
            offset += std::uint64_t(got);
            count -= std::size_t(got);
        }
        return true;
    }

    // The box starting at `at`, which must end by `limit`.
    std::optional<Box> box_at(std::uint64_t at, std::uint64_t limit) const
    {
        std::uint8_t header[16];
        if ( limit > file_size || at > limit || limit - at < 8 || !read(at, header, 8) )
            return {};
        Box box;
        box.type = be32(header + 4);
        std::uint64_t size = be32(header);
        box.body = at + 8;
        if ( size == 1 )
        {
            if ( limit - at < 16 || !read(at + 8, header + 8, 8) )
                return {};
            size = be64(header + 8);
            box.body = at + 16;
        }
        else if ( size == 0 )
        {
            // Up to the end of what holds it.
            size = limit - at;
        }
        if ( size < box.body - at || size > limit - at )
            return {};
        box.end = at + size;
        return box;
    }

    // The first child of `parent` of type `type`, `skip` bytes into its body.
    std::optional<Box> child(const Box& parent, std::uint32_t type, std::uint64_t skip = 0) const
    {
        for ( std::uint64_t at = parent.body + skip; at < parent.end; )
        {
            std::optional<Box> box = box_at(at, parent.end);
            if ( !box )
                return {};
            if ( box->type == type )
                return box;
            at = box->end;
        }
        return {};
    }

    // The whole body of `box`, when it is small enough to be a table.
    std::optional<std::vector<std::uint8_t>> body(const Box& box) const
    {
        if ( box.body_size() > max_table_bytes )
            return {};
        std::vector<std::uint8_t> data(box.body_size());
        if ( !read(box.body, data.data(), data.size()) )
            return {};
        return data;
    }

private:
    void close()
    {
        if ( fd >= 0 )
            ::close(fd);
        fd = -1;
    }

    int fd;
    std::uint64_t file_size = 0;
};

// A full box's body past its version and flags, with the entry count that starts it;
// the count is refused unless `entry_size`-byte entries that many fit in the body.
struct Table
{
    std::vector<std::uint8_t> data;
    std::uint32_t count = 0;
    // Where the entries start in `data`.
    std::size_t entries = 0;

    const std::uint8_t* entry(std::uint32_t index, std::size_t entry_size) const
    {
        return data.data() + entries + std::size_t(index) * entry_size;
    }
};

std::optional<Table> read_table(const File& file, const Box& box, std::size_t header, std::size_t entry_size)
{
    auto data = file.body(box);
    if ( !data || data->size() < header )
        return {};
    Table table;
    table.count = be32(data->data() + header - 4);
    table.entries = header;
    if ( entry_size && std::uint64_t(table.count) * entry_size > data->size() - header )
        return {};
    table.data = std::move(*data);
    return table;
}

struct Timing
{
    // Sum of the sample deltas, in the media's time scale, and the samples they cover.
    std::uint64_t ticks = 0;
    std::uint64_t samples = 0;
};

std::optional<Timing> read_timing(const File& file, const Box& stts)
{
    auto table = read_table(file, stts, 8, 8);
    if ( !table )
        return {};
    Timing timing;
    for ( std::uint32_t i = 0; i < table->count; i++ )
    {
        const std::uint8_t* entry = table->entry(i, 8);
        timing.samples += be32(entry);
        timing.ticks += std::uint64_t(be32(entry)) * be32(entry + 4);
    }
    return timing;
}

} // namespace

struct Mp4Source
{
    File file;
    // Where each payload lies in the file, by sample index.
    std::vector<std::uint64_t> offsets;
    std::vector<std::uint32_t> sizes;
    double duration = 0;
    std::uint64_t timed_samples = 0;
    double creation_time = 0;

    explicit Mp4Source(const char* name) : file(name) {}

    std::uint32_t sample_count() const { return std::uint32_t(sizes.size()); }

    // The sample tables of the track `stbl` describes: false when they lie.
    bool index_samples(const Box& stbl);
};

bool Mp4Source::index_samples(const Box& stbl)
{
    std::optional<Box> stsz = file.child(stbl, fourcc("stsz"));
    std::optional<Box> stsc = file.child(stbl, fourcc("stsc"));
    std::optional<Box> chunk_box = file.child(stbl, fourcc("stco"));
    const bool wide = !chunk_box;
    if ( wide )
        chunk_box = file.child(stbl, fourcc("co64"));
    if ( !stsz || !stsc || !chunk_box )
        return false;

    // Version and flags, the common size, then the count.
    auto size_table = read_table(file, *stsz, 12, 0);
    if ( !size_table )
        return false;
    const std::uint32_t common_size = be32(size_table->data.data() + 4);
    const std::uint32_t count = size_table->count;
    if ( count > max_samples )
        return false;
    if ( common_size == 0 )
    {
        if ( std::uint64_t(count) * 4 > size_table->data.size() - 12 )
            return false;
    }
    else if ( std::uint64_t(count) * common_size > file.size() )
    {
        // Samples of one size that together would not fit in the file.
        return false;
    }

    auto chunks = read_table(file, *chunk_box, 8, wide ? 8 : 4);
    auto runs = read_table(file, *stsc, 8, 12);
    if ( !chunks || !runs )
        return false;

    sizes.reserve(count);
    offsets.reserve(count);
    for ( std::uint32_t run = 0; run < runs->count && sizes.size() < count; run++ )
    {
        const std::uint8_t* entry = runs->entry(run, 12);
        // Chunks are numbered from 1; a run lasts until the next one starts.
        const std::uint32_t first = be32(entry);
        const std::uint32_t per_chunk = be32(entry + 4);
        const std::uint64_t last = run + 1 < runs->count ? be32(runs->entry(run + 1, 12)) : std::uint64_t(chunks->count) + 1;
        if ( first == 0 || last < first )
            return false;
        for ( std::uint64_t chunk = first; chunk < last && chunk <= chunks->count && sizes.size() < count; chunk++ )
        {
            const std::uint8_t* at = chunks->entry(std::uint32_t(chunk - 1), wide ? 8 : 4);
            std::uint64_t offset = wide ? be64(at) : be32(at);
            for ( std::uint32_t i = 0; i < per_chunk && sizes.size() < count; i++ )
            {
                const std::uint32_t size =
                    common_size ? common_size : be32(size_table->entry(std::uint32_t(sizes.size()), 4));
                offsets.push_back(offset);
                sizes.push_back(size);
                offset += size;
            }
        }
    }
    // Every sample the size table lists must lie in some chunk.
    return sizes.size() == count;
}

Mp4Source* OpenMP4Source(const char* name, std::uint32_t type, std::uint32_t subtype)
{
    if ( !name )
        return nullptr;
    auto source = std::make_unique<Mp4Source>(name);
    const File& file = source->file;
    if ( !file.is_open() )
        return nullptr;

    const Box whole{0, 0, file.size()};
    std::optional<Box> moov = file.child(whole, fourcc("moov"));
    if ( !moov )
        return nullptr;

    for ( std::uint64_t at = moov->body; at < moov->end; )
    {
        std::optional<Box> trak = file.box_at(at, moov->end);
        if ( !trak )
            return nullptr;
        at = trak->end;
        if ( trak->type != fourcc("trak") )
            continue;

        std::optional<Box> mdia = file.child(*trak, fourcc("mdia"));
        std::optional<Box> hdlr = mdia ? file.child(*mdia, fourcc("hdlr")) : std::nullopt;
        // Version and flags, a predefined word, then the handler type.
        std::uint8_t handler[4];
        if ( !hdlr || hdlr->body_size() < 12 || !file.read(hdlr->body + 8, handler, 4) ||
             be32(handler) != key_fourcc(type) )
            continue;

        std::optional<Box> minf = file.child(*mdia, fourcc("minf"));
        std::optional<Box> stbl = minf ? file.child(*minf, fourcc("stbl")) : std::nullopt;
        std::optional<Box> stsd = stbl ? file.child(*stbl, fourcc("stsd")) : std::nullopt;
        // Version and flags and the entry count come before the first description.
        std::optional<Box> description = stsd ? file.box_at(stsd->body + 8, stsd->end) : std::nullopt;
        if ( !description || description->type != key_fourcc(subtype) )
            continue;

        if ( !source->index_samples(*stbl) )
            return nullptr;

        // The creation time and the time scale, from the media header of either version.
        std::optional<Box> mdhd = file.child(*mdia, fourcc("mdhd"));
        std::uint8_t header[24];
        std::uint32_t created = 0;
        std::uint32_t timescale = 0;
        if ( mdhd && mdhd->body_size() >= 4 && file.read(mdhd->body, header, 4) )
        {
            const bool wide = header[0] == 1;
            if ( mdhd->body_size() >= (wide ? 24u : 16u) && file.read(mdhd->body, header, wide ? 24 : 16) )
            {
                // The low word of a 64-bit time, as 32-bit readers see it.
                created = wide ? std::uint32_t(be64(header + 4)) : be32(header + 4);
                timescale = be32(header + (wide ? 20 : 12));
            }
        }
        // Unsigned 32-bit arithmetic: a time before 1970 wraps as it does for other readers.
        source->creation_time = double(std::uint32_t(created - mp4_epoch_offset));

        std::optional<Box> stts = file.child(*stbl, fourcc("stts"));
        std::optional<Timing> timing = stts ? read_timing(file, *stts) : std::nullopt;
        if ( timing && timescale > 0 )
        {
            source->duration = double(timing->ticks) / timescale;
            source->timed_samples = timing->samples;
        }
        return source.release();
    }
    return nullptr;
}

void CloseSource(Mp4Source* source)
{
    delete source;
}

float GetDuration(const Mp4Source* source)
{
    return source ? float(source->duration) : 0.f;
}

std::uint32_t GetNumberPayloads(const Mp4Source* source)
{
    return source ? source->sample_count() : 0;
}

std::uint32_t GetPayloadSize(const Mp4Source* source, std::uint32_t index)
{
    if ( !source || index >= source->sample_count() )
        return 0;
    return source->sizes[index];
}

std::uint32_t* GetPayload(Mp4Source* source, std::uint32_t* buffer, std::uint32_t index)
{
    if ( !source || index >= source->sample_count() )
    {
        std::free(buffer);
        return nullptr;
    }
    const std::uint64_t offset = source->offsets[index];
    const std::uint32_t size = source->sizes[index];
    // The sample table comes from the file: the payload must lie inside it.
    const std::uint64_t file_size = source->file.size();
    if ( size == 0 || offset > file_size || size > file_size - offset )
    {
        std::free(buffer);
        return nullptr;
    }
    // Whole words, so that the buffer can be read as 32-bit entries.
    std::size_t words = (std::size_t(size) + sizeof(std::uint32_t) - 1) / sizeof(std::uint32_t);
    auto resized = static_cast<std::uint32_t*>(std::realloc(buffer, words * sizeof(std::uint32_t)));
    if ( !resized )
    {
        std::free(buffer);
        return nullptr;
    }
    resized[words - 1] = 0;
    if ( !source->file.read(offset, resized, size) )
    {
        std::free(resized);
        return nullptr;
    }
    return resized;
}

void FreePayload(std::uint32_t* buffer)
{
    std::free(buffer);
}

std::uint32_t GetPayloadTime(const Mp4Source* source, std::uint32_t index, double* in, double* out)
{
    if ( !source || !in || !out || source->timed_samples == 0 || source->duration <= 0 )
        return 1;
    double step = source->duration / double(source->timed_samples);
    *in = source->creation_time + double(index) * step;
    *out = source->creation_time + double(index + 1) * step;
    return 0;
}
