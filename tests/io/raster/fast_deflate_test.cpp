#include "io/raster/fast_deflate.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <zlib.h>

using orvanth::io::raster::DeflateStream;
using orvanth::io::raster::fast_deflate;

namespace {

struct Input
{
    std::string name;
    std::vector<unsigned char> (*make)();
};

std::vector<unsigned char> noise(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<unsigned char> bytes(size);
    for ( unsigned char& byte : bytes )
        byte = static_cast<unsigned char>(random());
    return bytes;
}

const Input inputs[] = {
    {"Empty", [] { return std::vector<unsigned char>(); }},
    {"OneByte", [] { return std::vector<unsigned char>{42}; }},
    {"ShorterThanAMatch", [] { return std::vector<unsigned char>{7, 7, 7}; }},
    // Runs far longer than the longest match.
    {"Zeros", [] { return std::vector<unsigned char>(1 << 20, 0); }},
    // The largest byte values, an odd count of them: the checksum's sums at their largest.
    {"HighBytes", [] { return std::vector<unsigned char>(100003, 0xff); }},
    // Every byte a literal, over several blocks.
    {"Noise", [] { return noise(300000, 1); }},
    // A pattern that only repeats from further back than the window reaches.
    {"RepeatBeyondWindow", [] {
         std::vector<unsigned char> block = noise(40000, 2);
         std::vector<unsigned char> bytes = block;
         bytes.insert(bytes.end(), block.begin(), block.end());
         return bytes;
     }},
    // Short repeats at every distance class, mixed with literals, ending in a partial match.
    {"MixedRepeats", [] {
         std::mt19937 random(3);
         std::vector<unsigned char> bytes = noise(64, 4);
         while ( bytes.size() < 200000 )
         {
             const std::size_t distance = 1 + random() % std::min<std::size_t>(bytes.size(), 32768);
             const std::size_t length = 1 + random() % 300;
             for ( std::size_t i = 0; i < length; i++ )
                 bytes.push_back(bytes[bytes.size() - distance]);
             bytes.push_back(static_cast<unsigned char>(random()));
         }
         return bytes;
     }},
};

class FastDeflate : public ::testing::TestWithParam<Input> {};

// zlib's own reader takes the stream, checksum included, and gives back every byte.
TEST_P(FastDeflate, InflatesToTheInput)
{
    const std::vector<unsigned char> input = GetParam().make();
    const QByteArray stream = fast_deflate(input.data(), input.size());
    std::vector<unsigned char> output(input.size() + 1);
    uLongf size = uLongf(output.size());
    ASSERT_EQ(uncompress(output.data(), &size, reinterpret_cast<const Bytef*>(stream.constData()),
                         uLong(stream.size())), Z_OK);
    ASSERT_EQ(size, input.size());
    output.resize(size);
    EXPECT_EQ(output, input);
}

/// The next compressed bytes, at most @p size of them, read in place and dropped.
QByteArray read_and_drop(DeflateStream& stream, std::size_t size)
{
    const std::size_t count = std::min(size, stream.available());
    QByteArray read(reinterpret_cast<const char*>(stream.data()), qsizetype(count));
    stream.drop(count);
    return read;
}

// Fed in pieces, taken out a bit at a time (copied or read in place, into room kept
// smaller or larger than the stream), the stream is the one of the whole input:
// matches across the pieces' edges, runs longer than a piece, blocks ending anywhere.
TEST_P(FastDeflate, PiecesGiveTheStreamOfTheWhole)
{
    const std::vector<unsigned char> input = GetParam().make();
    const QByteArray whole = fast_deflate(input.data(), input.size());
    for ( bool in_place : {false, true} )
    {
        for ( std::size_t piece : {std::size_t(1), std::size_t(259), std::size_t(40000)} )
        {
            DeflateStream stream;
            if ( in_place )
                stream.reserve(piece * 2);
            QByteArray taken;
            for ( std::size_t at = 0; at < input.size(); at += piece )
            {
                stream.write(input.data() + at, std::min(piece, input.size() - at));
                taken += in_place ? read_and_drop(stream, 1000) : stream.take(1000);
            }
            stream.finish();
            taken += in_place ? read_and_drop(stream, stream.available() + 1) : stream.take(stream.available());
            EXPECT_EQ(stream.available(), 0u);
            EXPECT_EQ(taken, whole) << "pieces of " << piece << (in_place ? ", read in place" : ", taken");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, FastDeflate, ::testing::ValuesIn(inputs),
                         [](const auto& info) { return info.param.name; });

// The point of it: the transparent expanse of a frame costs next to nothing.
TEST(FastDeflateSize, RunsCompressToAFewBytesPerMatch)
{
    const std::vector<unsigned char> zeros(1 << 20, 0);
    EXPECT_LT(fast_deflate(zeros.data(), zeros.size()).size(), 2048);
}

} // namespace
