/*
 * Checks the MP4 reader against files produced by write_mp4, some of them damaged afterwards, and
 * against camera files. A test describes a file in an Mp4Spec, writes it to a temporary directory,
 * opens it with OpenMP4Source and asks the returned source for counts, sizes, times and payload
 * bytes. GetPayload takes the buffer of the previous call and returns the one to use next, so a
 * loop ends with one FreePayload, followed by CloseSource. Damage is done by finding a box's
 * four-character tag in the bytes and overwriting fields at fixed distances from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include <QTemporaryDir>

#include "gpmf/gpmf_key.hpp"
#include "gpmf/mp4_source.hpp"
#include "gpmf/mp4_writer.hpp"
#include "support/corpus.hpp"

using namespace orvanth::test::gpmf;

namespace {

constexpr std::uint64_t unix_2020 = 1577836800;

// Both values have to match one track: the handler "meta" and the sample format "gpmd". The caller
// owns the source and closes it with CloseSource.
Mp4Source* open_gpmd(const std::string& path)
{
    return OpenMP4Source(path.c_str(), gpmf_key("meta"), gpmf_key("gpmd"));
}

// The payloads are 20, 20 and 40 bytes long. Equal sizes with different contents expose a mixed-up
// index, and the longer third one needs more room than the buffer that served the first two.
Mp4Spec three_payloads()
{
    Mp4Spec spec;
    spec.payloads = {devc({klv_ints("GPSF", 'L', 1, {3})}), devc({klv_ints("GPSP", 'S', 1, {154, 155})}),
                     devc({klv_text("DVNM", 'c', "A longer third payload")})};
    // The file counts seconds from the MP4 epoch while the tests expect Unix time back, so the
    // offset is added here for the reader to take off again.
    spec.creation_time = unix_2020 + mp4_epoch_offset;
    return spec;
}

Bytes read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Gives the offset of the first occurrence of the tag, which is four bytes into its box: subtract
// 4 to reach the size field, add 4 or more for the contents. The tag must be present, as callers
// add to the result directly and npos is no offset. Payload bytes are searched too, so callers
// that damage a file write the movie box first.
std::size_t find_tag(const Bytes& bytes, const char* tag)
{
    std::string text(bytes.begin(), bytes.end());
    return text.find(tag);
}

} // namespace

// The function edits the common three-payload spec before it is written. It is a plain function
// pointer, so the lambdas in the table cannot capture anything.
struct LayoutCase
{
    const char* name;
    void (*apply)(Mp4Spec&);
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class Mp4Layouts : public ::testing::TestWithParam<LayoutCase> {};

// Whatever the box layout, the payloads come back byte for byte, with the track's
// timing spread evenly from its creation time.
TEST_P(Mp4Layouts, PayloadsAndTimesComeBackAsWritten)
{
    QTemporaryDir dir;
    std::string path = dir.filePath("GH010001.MP4").toStdString();
    Mp4Spec spec = three_payloads();
    GetParam().apply(spec);
    ASSERT_TRUE(write_mp4(path, spec));

    Mp4Source* source = open_gpmd(path);
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(GetNumberPayloads(source), spec.payloads.size());
    // Three payloads of 1.001 seconds each. Variants that change the timing must keep this total
    // and the even spacing, or the shared expectations fail.
    EXPECT_NEAR(GetDuration(source), 3.003, 1e-6);

    std::uint32_t* buffer = nullptr;
    for ( std::uint32_t i = 0; i < spec.payloads.size(); i++ )
    {
        ASSERT_EQ(GetPayloadSize(source, i), spec.payloads[i].size());
        // The first round passes null and later ones pass the buffer back, so the loop also covers
        // reuse, including the step from 20 to 40 bytes.
        buffer = GetPayload(source, buffer, i);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(Bytes(reinterpret_cast<std::uint8_t*>(buffer),
                        reinterpret_cast<std::uint8_t*>(buffer) + spec.payloads[i].size()),
                  spec.payloads[i])
            << "payload " << i;
        double in = 0, out = 0;
        ASSERT_EQ(GetPayloadTime(source, i, &in, &out), 0u);
        // Payload i covers the time from i to i + 1 steps, so payload 1 runs from 1.001 to 2.002
        // seconds after creation and each end is the start of the next.
        EXPECT_NEAR(in, unix_2020 + 1.001 * i, 1e-6);
        EXPECT_NEAR(out, unix_2020 + 1.001 * (i + 1), 1e-6);
    }
    // Three is the first index past the end, and it yields size 0.
    EXPECT_EQ(GetPayloadSize(source, 3), 0u);
    FreePayload(buffer);
    CloseSource(source);
}

// Each timing pair is a run: a number of payloads and the ticks each one lasts. The runs {1, 1001}
// and {2, 1001} add up to the same three payloads as a single run would, so only the way the table
// is stored differs.
INSTANTIATE_TEST_SUITE_P(
    Variants, Mp4Layouts,
    ::testing::Values(LayoutCase{"MoovAfterMdat", [](Mp4Spec&) {}},
                      LayoutCase{"MoovFirst", [](Mp4Spec& s) { s.moov_first = true; }},
                      LayoutCase{"ChunkOffsets64", [](Mp4Spec& s) { s.co64 = true; }},
                      LayoutCase{"LargeMdatSize", [](Mp4Spec& s) { s.large_mdat = true; }},
                      LayoutCase{"MediaHeaderVersion1", [](Mp4Spec& s) { s.version1_mdhd = true; }},
                      LayoutCase{"TwoPayloadsPerChunk", [](Mp4Spec& s) { s.payloads_per_chunk = 2; }},
                      LayoutCase{"TimingInTwoRuns", [](Mp4Spec& s) { s.timing = {{1, 1001}, {2, 1001}}; }},
                      LayoutCase{"OtherTimeScale",
                                 [](Mp4Spec& s) {
                                     // 90090 ticks at 90000 per second are again 1.001 seconds,
                                     // which keeps the shared expectations valid.
                                     s.timescale = 90000;
                                     s.timing = {{3, 90090}};
                                 }},
                      LayoutCase{"WithVideoTrack",
                                 [](Mp4Spec& s) {
                                     // A second track with its own samples lies in the same file;
                                     // the payload count, sizes and contents must still be those
                                     // of the metadata track.
                                     s.video_samples = 5;
                                     s.video_sample_size = 1000;
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// The first two files each break one half of the match, the format or the handler, so neither
// alone is enough to select a track. The rest cover a file without boxes, an empty file, a path
// that does not exist and a null path.
TEST(Mp4Source, FilesWithoutAMetadataTrackGiveNoSource)
{
    QTemporaryDir dir;
    std::string other_format = dir.filePath("a.MP4").toStdString();
    Mp4Spec spec = three_payloads();
    spec.format = "text";
    ASSERT_TRUE(write_mp4(other_format, spec));
    std::string video_handler = dir.filePath("b.MP4").toStdString();
    spec = three_payloads();
    spec.handler = "vide";
    ASSERT_TRUE(write_mp4(video_handler, spec));
    std::string text = dir.filePath("c.MP4").toStdString();
    write_file(text, Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
    std::string empty = dir.filePath("d.MP4").toStdString();
    write_file(empty, {});

    for ( const std::string& path : {other_format, video_handler, text, empty, dir.filePath("none").toStdString()} )
        EXPECT_EQ(open_gpmd(path), nullptr) << path;
    EXPECT_EQ(OpenMP4Source(nullptr, gpmf_key("meta"), gpmf_key("gpmd")), nullptr);
}

struct HostileCase
{
    const char* name;
    void (*damage)(Bytes&);
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class Mp4Hostile : public ::testing::TestWithParam<HostileCase> {};

// MP4 fields are big-endian, so the highest byte goes first. All four bytes from at onwards must
// already exist, since nothing is appended.
void set_be32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for ( int i = 0; i < 4; i++ )
        bytes[at + i] = std::uint8_t(value >> (24 - 8 * i));
}

// Writes the three payloads with the movie box first in @p dir, applies @p damage to the
// file and opens it; @p bytes receives what was written.
Mp4Source* open_damaged(const QTemporaryDir& dir, void (*damage)(Bytes&), Bytes& bytes)
{
    const std::string path = dir.filePath("GH010001.MP4").toStdString();
    Mp4Spec spec = three_payloads();
    // With the movie box in front, a tag search reaches the real box before any payload bytes, and
    // cutting the file at stsz also takes away the media data behind it.
    spec.moov_first = true;
    if ( !write_mp4(path, spec) )
    {
        // ASSERT macros return without a value and cannot be used here. The recorded failure keeps
        // a test from passing when it takes the null result for a refusal.
        ADD_FAILURE() << "could not write " << path;
        return nullptr;
    }
    bytes = read_file(path);
    damage(bytes);
    write_file(path, bytes);
    return open_gpmd(path);
}

// Damaged files give no source, or payloads that are refused; never a read
// outside the file or the buffer.
TEST_P(Mp4Hostile, DamagedFilesAreRefusedOrReadWithinBounds)
{
    QTemporaryDir dir;
    Bytes bytes;
    Mp4Source* source = open_damaged(dir, GetParam().damage, bytes);
    if ( !source )
        return;
    std::uint32_t* buffer = nullptr;
    // A damaged table may announce billions of payloads, so the cap keeps the loop short.
    for ( std::uint32_t i = 0; i < GetNumberPayloads(source) && i < 16; i++ )
    {
        std::uint32_t size = GetPayloadSize(source, i);
        buffer = GetPayload(source, buffer, i);
        if ( buffer )
        {
            // A refused payload leaves the buffer null and is fine whatever its size says. One
            // that was delivered cannot be larger than the damaged file it came from.
            EXPECT_LE(size, bytes.size());
        }
    }
    FreePayload(buffer);
    CloseSource(source);
}

// Offsets count from the tag. In stsz, +12 is the number of payloads and +16 the first size; in
// stco, +12 is the first chunk offset; in stts, +8 is the number of runs. Box sizes have two
// special values: 0 means up to the end of the file, and 1 means a 64-bit size follows the tag, so
// there the first child's header is read as a size.
INSTANTIATE_TEST_SUITE_P(
    Damage, Mp4Hostile,
    ::testing::Values(
        HostileCase{"TruncatedInsideMdat", [](Bytes& b) { b.resize(b.size() - 20); }},
        HostileCase{"TruncatedInsideMoov", [](Bytes& b) { b.resize(find_tag(b, "stsz") + 6); }},
        HostileCase{"MoovSizeZero", [](Bytes& b) { set_be32(b, find_tag(b, "moov") - 4, 0); }},
        HostileCase{"MoovSizeOne", [](Bytes& b) { set_be32(b, find_tag(b, "moov") - 4, 1); }},
        HostileCase{"MoovSizeHuge", [](Bytes& b) { set_be32(b, find_tag(b, "moov") - 4, 0xFFFFFFF0u); }},
        HostileCase{"SampleCountBeyondItsBox", [](Bytes& b) { set_be32(b, find_tag(b, "stsz") + 12, 0x7FFFFFFFu); }},
        HostileCase{"SampleSizeHuge", [](Bytes& b) { set_be32(b, find_tag(b, "stsz") + 16, 0x3FFFFFFFu); }},
        HostileCase{"ChunkOffsetPastTheEnd", [](Bytes& b) { set_be32(b, find_tag(b, "stco") + 12, 0xFFFFFF00u); }},
        HostileCase{"TimingEntriesBeyondItsBox", [](Bytes& b) { set_be32(b, find_tag(b, "stts") + 8, 0x10000000u); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the cases above, which accept either outcome, each of these fixes exactly one.
struct RefusedCase
{
    const char* name;
    void (*damage)(Bytes&);
    // Whether the track still opens, untimed, rather than not at all.
    bool opens_untimed;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class Mp4Refused : public ::testing::TestWithParam<RefusedCase> {};

// Tables whose counts or sizes cannot be true end with no source (or, for the timing
// alone, a source without timing), before anything of the size they claim is allocated.
TEST_P(Mp4Refused, LyingTablesGiveNoIndex)
{
    QTemporaryDir dir;
    Bytes bytes;
    Mp4Source* source = open_damaged(dir, GetParam().damage, bytes);
    if ( !GetParam().opens_untimed )
    {
        // EXPECT rather than ASSERT, so that CloseSource still runs and releases a source that
        // should not have opened.
        EXPECT_EQ(source, nullptr);
        CloseSource(source);
        return;
    }
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(GetNumberPayloads(source), 3u);
    // Without usable timing the payloads stay countable, but the duration is zero and asking for a
    // time reports an error through a nonzero result.
    EXPECT_EQ(GetDuration(source), 0.f);
    double in = 0, out = 0;
    EXPECT_NE(GetPayloadTime(source, 0, &in, &out), 0u);
    CloseSource(source);
}

// In stsc, +8 is the number of runs, +12 the first chunk of the first run and +16 its payloads per
// chunk. Chunks are numbered from 1, which makes 0 invalid. In mdhd, +16 is the time scale when
// the header is version 0, as it is here. A movie size of 4 is less than the eight bytes of its
// own header.
INSTANTIATE_TEST_SUITE_P(
    Damage, Mp4Refused,
    ::testing::Values(
        RefusedCase{"MoovPastTheEnd", [](Bytes& b) { set_be32(b, find_tag(b, "moov") - 4, 0xFFFFFFF0u); }, false},
        RefusedCase{"MoovSizeBelowItsHeader", [](Bytes& b) { set_be32(b, find_tag(b, "moov") - 4, 4); }, false},
        RefusedCase{"TrackPastTheMovie", [](Bytes& b) { set_be32(b, find_tag(b, "trak") - 4, 0x00FFFFFFu); }, false},
        RefusedCase{"SampleCountBeyondItsBox", [](Bytes& b) { set_be32(b, find_tag(b, "stsz") + 12, 0x7FFFFFFFu); }, false},
        // One size for all: four billion one-byte payloads would not fit in the file.
        RefusedCase{"CommonSizeCountBeyondTheFile",
                    [](Bytes& b) {
                        // A nonzero value at +8 gives all payloads that size and no list follows,
                        // so the length of the box cannot limit the count. Only the file's size
                        // can.
                        set_be32(b, find_tag(b, "stsz") + 8, 1);
                        set_be32(b, find_tag(b, "stsz") + 12, 0xFFFFFFFFu);
                    }, false},
        RefusedCase{"ChunkCountBeyondItsBox", [](Bytes& b) { set_be32(b, find_tag(b, "stco") + 8, 0x40000000u); }, false},
        RefusedCase{"ChunkRunsBeyondTheirBox", [](Bytes& b) { set_be32(b, find_tag(b, "stsc") + 8, 0x10000000u); }, false},
        RefusedCase{"ChunkRunFromChunkZero", [](Bytes& b) { set_be32(b, find_tag(b, "stsc") + 12, 0); }, false},
        // Chunks of no payload leave the listed payloads nowhere in the file.
        RefusedCase{"PayloadsInNoChunk", [](Bytes& b) { set_be32(b, find_tag(b, "stsc") + 16, 0); }, false},
        RefusedCase{"TimingEntriesBeyondItsBox", [](Bytes& b) { set_be32(b, find_tag(b, "stts") + 8, 0x10000000u); }, true},
        RefusedCase{"TimeScaleZero", [](Bytes& b) { set_be32(b, find_tag(b, "mdhd") + 16, 0); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mp4Source, PayloadsOutsideTheFileAreRefused)
{
    QTemporaryDir dir;
    std::string path = dir.filePath("GH010001.MP4").toStdString();
    Mp4Spec spec = three_payloads();
    spec.moov_first = true;
    ASSERT_TRUE(write_mp4(path, spec));
    Bytes bytes = read_file(path);
    // The field at +16 is the offset of the second chunk. Payload 1 needs 20 bytes but only 4 are
    // left there, so it would run 16 bytes past the end.
    set_be32(bytes, find_tag(bytes, "stco") + 16, std::uint32_t(bytes.size() - 4));
    write_file(path, bytes);

    Mp4Source* source = open_gpmd(path);
    ASSERT_NE(source, nullptr);
    std::uint32_t* buffer = GetPayload(source, nullptr, 1);
    EXPECT_EQ(buffer, nullptr);
    // Payload 0 has an untouched offset and must still be readable: one bad entry does not spoil
    // the source.
    buffer = GetPayload(source, nullptr, 0);
    EXPECT_NE(buffer, nullptr);
    FreePayload(buffer);
    CloseSource(source);
}

// The creation time is in Unix seconds. The first three characters of the file name become the
// test name ("max", "kar"), so they must be letters or digits and differ between rows.
struct CorpusFile
{
    const char* file;
    std::uint32_t payloads;
    double creation;
};

void PrintTo(const CorpusFile& c, std::ostream* os) { *os << c.file; }

class Mp4Corpus : public ::testing::TestWithParam<CorpusFile> {};

TEST_P(Mp4Corpus, CameraFilesOpenOnTheirMetadataTrack)
{
    ORVANTH_REQUIRE_CORPUS("gopro");
    std::string path = orvanth::test::corpus_dir("gopro").toStdString() + "/" + GetParam().file;
    Mp4Source* source = open_gpmd(path);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(GetNumberPayloads(source), GetParam().payloads);
    EXPECT_GT(GetDuration(source), 0);
    double in = 0, out = 0;
    ASSERT_EQ(GetPayloadTime(source, 0, &in, &out), 0u);
    // The first payload starts at the creation time itself with nothing added, so an exact
    // comparison works here where the generated files need a tolerance.
    EXPECT_DOUBLE_EQ(in, GetParam().creation);
    std::uint32_t* buffer = nullptr;
    for ( std::uint32_t i = 0; i < GetNumberPayloads(source); i++ )
    {
        buffer = GetPayload(source, buffer, i);
        // Must stop the test, because the comparison below reads through the pointer.
        ASSERT_NE(buffer, nullptr) << i;
        // Every payload is a device container.
        EXPECT_EQ(std::memcmp(buffer, "DEVC", 4), 0) << i;
    }
    FreePayload(buffer);
    CloseSource(source);
}

// Payload counts as ffprobe lists them; creation times from the media headers.
INSTANTIATE_TEST_SUITE_P(Samples, Mp4Corpus,
                         ::testing::Values(CorpusFile{"max-heromode.mp4", 11, 1574091932.0},
                                           CorpusFile{"karma.mp4", 13, 1492457277.0}),
                         [](const auto& info) { return std::string(info.param.file).substr(0, 3); });
