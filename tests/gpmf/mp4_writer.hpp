/*
 * Builds an MP4 as nested byte vectors: a box is put together once its body is complete, so its
 * size field needs no patching later. write_mp4 turns the spec into one metadata track and, on
 * request, a video track, and hands both to trak for their sample tables. Those tables hold
 * absolute file offsets, and a moov ahead of the data shifts them by its own size, so the moov is
 * built twice: first to be measured, then with the real offsets. The video comes first in the
 * data, then the payloads in spec order.
 */
#pragma once

// Writes small MP4 files with a GPMF metadata track for the tests and the
// benchmark, box by box, in the variants cameras and tools produce (moov before
// or after mdat, 32- or 64-bit chunk offsets, 64-bit box sizes), and with an
// optional video track whose data are only ever skipped.

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "gpmf/klv_builder.hpp"

namespace orvanth::test::gpmf {

struct Mp4Spec
{
    std::vector<Bytes> payloads;
    // (sample count, delta) runs of the metadata track; empty: every payload 1001.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> timing;
    // Units per second of the deltas in timing: at 1000, a delta of 1001 lasts 1.001 s.
    std::uint32_t timescale = 1000;
    // Seconds since 1904-01-01 in the track's media header.
    std::uint64_t creation_time = 0;
    bool moov_first = false;
    bool co64 = false;
    bool large_mdat = false;
    bool version1_mdhd = false;
    // Stores the first payload's size once instead of a table, so the payloads must share that
    // size and it must not be 0, which announces a table.
    bool constant_size = false;
    // Must not be 0, since the payload index is taken modulo this number.
    std::uint32_t payloads_per_chunk = 1;
    // put_tag copies the first four characters of handler and format, so neither may be shorter.
    std::string handler = "meta";
    std::string format = "gpmd";
    // Video samples written ahead of the payloads, in one chunk.
    std::uint32_t video_samples = 0;
    std::uint32_t video_sample_size = 0;
};

// Seconds between 1904-01-01 and 1970-01-01.
constexpr std::uint64_t mp4_epoch_offset = 2082844800;

namespace detail {

inline void put32(Bytes& b, std::uint64_t v) { put_be(b, v, 4); }
inline void put_tag(Bytes& b, const std::string& tag) { b.insert(b.end(), tag.begin(), tag.begin() + 4); }

// The size field counts itself and the tag as well as the body: an empty body gives a box of size
// 8.
inline Bytes box(const std::string& type, const Bytes& body)
{
    Bytes out;
    put32(out, body.size() + 8);
    put_tag(out, type);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The version sits in the top byte and the flags in the lower three, so 0x01000000 is version 1
// with no flags.
inline Bytes full_box(const std::string& type, std::uint32_t version_flags, const Bytes& body)
{
    Bytes data;
    put32(data, version_flags);
    data.insert(data.end(), body.begin(), body.end());
    return box(type, data);
}

inline Bytes join(std::initializer_list<Bytes> parts) { return concat(parts); }

inline Bytes matrix()
{
    Bytes m;
    for ( std::uint32_t v : {0x10000u, 0u, 0u, 0u, 0x10000u, 0u, 0u, 0u, 0x40000000u} )
        put32(m, v);
    return m;
}

struct Track
{
    std::string handler;
    Bytes sample_entry;
    std::vector<std::uint32_t> sizes;
    std::vector<std::uint64_t> chunk_offsets;
    std::uint32_t per_chunk;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> timing;
    std::uint32_t timescale;
    std::uint64_t creation;
    bool version1_mdhd;
    bool constant_size;
    std::uint32_t id;
};

inline Bytes trak(const Track& t, bool co64)
{
    // Summed in 64 bits, in track units: runs {3, 1001} and {1, 500} give 3503.
    std::uint64_t duration = 0;
    for ( auto [count, delta] : t.timing )
        duration += std::uint64_t(count) * delta;

    Bytes tkhd;
    put32(tkhd, t.creation); put32(tkhd, t.creation); put32(tkhd, t.id); put32(tkhd, 0);
    put32(tkhd, duration); put32(tkhd, 0); put32(tkhd, 0);
    put_be(tkhd, 0, 2); put_be(tkhd, 0, 2); put_be(tkhd, 0, 2); put_be(tkhd, 0, 2);
    Bytes m = matrix();
    tkhd.insert(tkhd.end(), m.begin(), m.end());
    put32(tkhd, 0); put32(tkhd, 0);

    Bytes mdhd;
    // Version 1 widens the two times and the duration to 8 bytes. The version given to full_box
    // for mdhd below follows the same flag; if they disagreed, a reader would take the later
    // fields from the wrong offsets.
    if ( t.version1_mdhd )
    {
        put_be(mdhd, t.creation, 8); put_be(mdhd, t.creation, 8);
        put32(mdhd, t.timescale); put_be(mdhd, duration, 8);
    }
    else
    {
        put32(mdhd, t.creation); put32(mdhd, t.creation); put32(mdhd, t.timescale); put32(mdhd, duration);
    }
    put_be(mdhd, 0x55c4, 2); put_be(mdhd, 0, 2);

    Bytes hdlr;
    put32(hdlr, 0); put_tag(hdlr, t.handler); put32(hdlr, 0); put32(hdlr, 0); put32(hdlr, 0);
    for ( char c : std::string("Test track") )
        hdlr.push_back(std::uint8_t(c));
    hdlr.push_back(0);

    // Flag 1 says the media data are in this same file, so the box has no address in it.
    Bytes url = full_box("url ", 1, {});
    Bytes dref;
    put32(dref, 1);
    dref.insert(dref.end(), url.begin(), url.end());

    Bytes stsd;
    put32(stsd, 1);
    stsd.insert(stsd.end(), t.sample_entry.begin(), t.sample_entry.end());

    Bytes stts;
    put32(stts, t.timing.size());
    for ( auto [count, delta] : t.timing )
    {
        put32(stts, count);
        put32(stts, delta);
    }

    // A run holds until another begins, so this single one from chunk 1 serves the later chunks
    // too.
    Bytes stsc;
    put32(stsc, 1); put32(stsc, 1); put32(stsc, t.per_chunk); put32(stsc, 1);

    Bytes stsz;
    if ( t.constant_size && !t.sizes.empty() )
    {
        put32(stsz, t.sizes[0]);
        put32(stsz, t.sizes.size());
    }
    else
    {
        // A common size of 0 tells the reader that one size per sample follows the count.
        put32(stsz, 0);
        put32(stsz, t.sizes.size());
        for ( std::uint32_t s : t.sizes )
            put32(stsz, s);
    }

    // The entry width here and the tag chosen in stbl both depend on co64 and must change
    // together.
    Bytes stco;
    put32(stco, t.chunk_offsets.size());
    for ( std::uint64_t o : t.chunk_offsets )
        put_be(stco, o, co64 ? 8 : 4);

    Bytes stbl = box("stbl", join({full_box("stsd", 0, stsd), full_box("stts", 0, stts),
                                   full_box("stsc", 0, stsc), full_box("stsz", 0, stsz),
                                   full_box(co64 ? "co64" : "stco", 0, stco)}));
    Bytes media_header = t.handler == "vide" ? full_box("vmhd", 1, Bytes(8, 0)) : full_box("nmhd", 0, {});
    Bytes minf = box("minf", join({media_header, box("dinf", full_box("dref", 0, dref)), stbl}));
    Bytes mdia = box("mdia", join({full_box("mdhd", t.version1_mdhd ? 0x01000000u : 0u, mdhd),
                                   full_box("hdlr", 0, hdlr), minf}));
    return box("trak", join({full_box("tkhd", 3, tkhd), mdia}));
}

inline Bytes metadata_entry(const std::string& format)
{
    Bytes body(6, 0);
    // Data reference 1 is the one url entry that trak puts in dref.
    put_be(body, 1, 2);
    put32(body, 0);
    return box(format, body);
}

inline Bytes video_entry()
{
    Bytes body(6, 0);
    put_be(body, 1, 2);
    // These indexes start after the first 8 bytes of the entry, so the width at 16 is byte 24 of
    // the body.
    Bytes fields(70, 0);
    fields[16] = 0x01; fields[17] = 0x40; // width 320
    fields[18] = 0x00; fields[19] = 0xF0; // height 240
    fields[66] = 0x00; fields[67] = 0x18; // depth 24
    fields[68] = 0xFF; fields[69] = 0xFF; // no colour table
    body.insert(body.end(), fields.begin(), fields.end());
    return box("mp4v", body);
}

} // namespace detail

// Writes the file; returns false when it cannot be written.
inline bool write_mp4(const std::string& path, const Mp4Spec& spec)
{
    using namespace detail;
    Bytes ftyp;
    put_tag(ftyp, "mp41"); put32(ftyp, 0); put_tag(ftyp, "mp41"); put_tag(ftyp, "isom");
    ftyp = box("ftyp", ftyp);

    // Widened before the product, so that more than 4 GiB of video does not wrap.
    std::uint64_t video_bytes = std::uint64_t(spec.video_samples) * spec.video_sample_size;
    std::uint64_t payload_bytes = 0;
    for ( const Bytes& p : spec.payloads )
        payload_bytes += p.size();
    const std::uint64_t mdat_header = spec.large_mdat ? 16 : 8;

    // Takes the file offset of the first byte after the mdat header. That value changes the
    // offsets stored but not their width, so a moov built for 0 is as long as the final one.
    auto build_moov = [&](std::uint64_t data_start) {
        Track meta{spec.handler, metadata_entry(spec.format), {}, {}, spec.payloads_per_chunk,
                   spec.timing, spec.timescale, spec.creation_time, spec.version1_mdhd,
                   spec.constant_size, 1};
        if ( meta.timing.empty() && !spec.payloads.empty() )
            meta.timing = {{std::uint32_t(spec.payloads.size()), 1001}};
        std::uint64_t offset = data_start + video_bytes;
        for ( std::size_t i = 0; i < spec.payloads.size(); i++ )
        {
            // A chunk's offset is that of its first payload: 5 payloads at 2 a chunk start chunks
            // at payloads 0, 2 and 4.
            if ( i % spec.payloads_per_chunk == 0 )
                meta.chunk_offsets.push_back(offset);
            meta.sizes.push_back(std::uint32_t(spec.payloads[i].size()));
            offset += spec.payloads[i].size();
        }
        Bytes tracks = trak(meta, spec.co64);
        if ( spec.video_samples )
        {
            // The whole video is one chunk at the start of the data, with one common size, so its
            // tables stay the same length however many samples there are.
            Track video{"vide", video_entry(), std::vector<std::uint32_t>(spec.video_samples, spec.video_sample_size),
                        {data_start}, spec.video_samples, {{spec.video_samples, 1001}}, 30000,
                        spec.creation_time, false, true, 2};
            Bytes v = trak(video, spec.co64);
            tracks.insert(tracks.end(), v.begin(), v.end());
        }
        Bytes mvhd;
        put32(mvhd, spec.creation_time); put32(mvhd, spec.creation_time); put32(mvhd, 1000); put32(mvhd, 0);
        put32(mvhd, 0x10000); put_be(mvhd, 0x100, 2);
        mvhd.insert(mvhd.end(), 10, 0);
        Bytes m = matrix();
        mvhd.insert(mvhd.end(), m.begin(), m.end());
        mvhd.insert(mvhd.end(), 24, 0);
        put32(mvhd, 3);
        return box("moov", join({full_box("mvhd", 0, mvhd), tracks}));
    };

    std::uint64_t moov_size = build_moov(0).size();
    // With the moov last, the 24-byte ftyp and an 8-byte mdat header put the data at offset 32; a
    // moov in front adds its size.
    std::uint64_t data_start = ftyp.size() + (spec.moov_first ? moov_size : 0) + mdat_header;
    Bytes moov = build_moov(data_start);

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    auto write = [&out](const Bytes& b) { out.write(reinterpret_cast<const char*>(b.data()), b.size()); };
    write(ftyp);
    if ( spec.moov_first )
        write(moov);
    Bytes header;
    std::uint64_t mdat_size = mdat_header + video_bytes + payload_bytes;
    if ( spec.large_mdat )
    {
        // A size of 1 sends the reader to the 8-byte size after the tag, hence the 16-byte header.
        // That size includes the header.
        put32(header, 1);
        put_tag(header, "mdat");
        put_be(header, mdat_size, 8);
    }
    else
    {
        put32(header, mdat_size);
        put_tag(header, "mdat");
    }
    write(header);
    if ( video_bytes )
    {
        // The same 1 MiB block is written repeatedly and cut short at the end, so a large video
        // costs little memory.
        std::vector<char> block(1 << 20);
        for ( std::size_t i = 0; i < block.size(); i++ )
            block[i] = char(i * 2654435761u >> 13);
        for ( std::uint64_t left = video_bytes; left > 0; )
        {
            std::uint64_t n = left < block.size() ? left : block.size();
            out.write(block.data(), std::streamsize(n));
            left -= n;
        }
    }
    for ( const Bytes& p : spec.payloads )
        write(p);
    if ( !spec.moov_first )
        write(moov);
    return bool(out);
}

} // namespace orvanth::test::gpmf
