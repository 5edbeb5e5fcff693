/*
 * Checks the binary readers and writers in memory, with byte sequences whose results can be worked
 * out by hand. The input tests share one contract: a read that asks for more than is left returns
 * an empty or zero value, moves nothing and sets an error flag that later successful reads do not
 * clear. LEB128 differs, since a value that is cut off or too large is still consumed. The output
 * tests compare exact bytes, and the last test feeds the writer's output back to the reader.
 */
#include "io/binary_stream.hpp"

#include <gtest/gtest.h>

#include <QBuffer>

#include <limits>
#include <ostream>

using orvanth::io::BinaryInputStream;
using orvanth::io::BinaryOutputStream;

namespace {

// Takes ints so that bytes above 0x7f need no cast where they are listed; char(v) keeps the low
// eight bits.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for ( int v : values )
        out.append(char(v));
    return out;
}

} // namespace

TEST(BinaryInputStream, ErrorIsStickyAndReadsStopAtTheEnd)
{
    // Four of the five bytes make the first integer, so one is left: too few for the next two
    // reads, enough for next().
    BinaryInputStream stream(bytes({0x01, 0x00, 0x00, 0x00, 0x02}));
    EXPECT_EQ(stream.read_uint32_le(), 1u);
    EXPECT_FALSE(stream.eof());
    EXPECT_FALSE(stream.has_error());

    // Too few bytes: nothing moves, the flag is set.
    EXPECT_EQ(stream.read_uint32_le(), 0u);
    EXPECT_EQ(stream.read_float32_le(), 0.0f);
    EXPECT_TRUE(stream.has_error());

    // Reads that can be satisfied still deliver, and the flag stays.
    EXPECT_EQ(stream.next(), 2);
    EXPECT_TRUE(stream.eof());
    EXPECT_EQ(stream.next(), 0);
    EXPECT_TRUE(stream.has_error());
}

TEST(BinaryInputStream, ReadCounts)
{
    BinaryInputStream stream(QByteArray("abcd"));
    EXPECT_EQ(stream.read(0), QByteArray());
    EXPECT_EQ(stream.read(2), QByteArray("ab"));
    EXPECT_FALSE(stream.has_error());

    // n - 1 bytes left: refused without moving.
    EXPECT_EQ(stream.read(3), QByteArray());
    EXPECT_TRUE(stream.has_error());
    // Succeeds although the flag is set, which shows that the refused read(3) left both bytes in
    // place.
    EXPECT_EQ(stream.read(2), QByteArray("cd"));
    EXPECT_TRUE(stream.eof());
    EXPECT_EQ(stream.read(0), QByteArray());
}

TEST(BinaryInputStream, CountsFromTheFileCannotOverrun)
{
    // 5 is one more than the stream holds. The negative counts and the two extremes stand for
    // lengths taken from a damaged file, where a bounds check could wrap around.
    for ( qint64 n : {qint64(-1), qint64(5), std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()} )
    {
        BinaryInputStream stream(QByteArray("abcd"));
        EXPECT_EQ(stream.read(n), QByteArray()) << n;
        EXPECT_TRUE(stream.has_error()) << n;
        EXPECT_EQ(stream.read(4), QByteArray("abcd")) << n;
    }
}

TEST(BinaryInputStream, KeepsItsOwnCopy)
{
    QByteArray data("\x05\x06", 2);
    BinaryInputStream stream(data);
    // A stream that only referred to the caller's array would now return 9.
    data[0] = 9;
    EXPECT_EQ(stream.next(), 5);
}

TEST(BinaryInputStream, ReadsTheRestOfADevice)
{
    // The length is given because the data contains zero bytes, at which the constructor would
    // otherwise stop.
    QByteArray data("xy\x01\x00\x00\x00", 6);
    QBuffer buffer(&data);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    // Moves the device past "xy"; the stream has to start at the current position, not at the
    // beginning.
    buffer.read(2);
    BinaryInputStream stream(&buffer);
    EXPECT_EQ(stream.read_uint32_le(), 1u);
    EXPECT_TRUE(stream.eof());
    EXPECT_FALSE(stream.has_error());

    // With parentheses instead of braces this line would declare a function.
    BinaryInputStream empty(QByteArray{});
    EXPECT_TRUE(empty.eof());
}

TEST(BinaryInputStream, Float)
{
    // Little endian, so the words are 0x3f800000 and 0xc1200000, the IEEE 754 patterns of 1 and
    // -10.
    BinaryInputStream stream(bytes({0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x20, 0xc1}));
    EXPECT_EQ(stream.read_float32_le(), 1.0f);
    EXPECT_EQ(stream.read_float32_le(), -10.0f);
    EXPECT_FALSE(stream.has_error());
}

struct Leb128Case
{
    const char* name;
    QByteArray data;
    quint64 value;
    bool error;
    /// Bytes left after the read.
    int left;
};

void PrintTo(const Leb128Case& c, std::ostream* os) { *os << c.name; }

class Leb128Read : public ::testing::TestWithParam<Leb128Case> {};

TEST_P(Leb128Read, Value)
{
    BinaryInputStream stream(GetParam().data);
    EXPECT_EQ(stream.read_uint_leb128(), GetParam().value);
    EXPECT_EQ(stream.has_error(), GetParam().error);
    // Together with the eof check this pins how many bytes the LEB128 read consumed: fewer would
    // leave data behind, more would make this read come up short.
    EXPECT_EQ(stream.read(GetParam().left).size(), GetParam().left);
    EXPECT_TRUE(stream.eof());
}

// Each byte carries seven bits, lowest group first: 0xac 0x02 is 44 + (2 << 7) = 300, and 0x55
// stays unread. Nine bytes fill 63 bits, so the tenth may add only bit 63: 0x01 completes the
// maximum, 0x02 would be bit 64.
INSTANTIATE_TEST_SUITE_P(Values, Leb128Read, ::testing::Values(
    Leb128Case{"Zero", bytes({0x00}), 0, false, 0},
    Leb128Case{"OneByte", bytes({0x7f}), 127, false, 0},
    Leb128Case{"TwoBytes", bytes({0x80, 0x01}), 128, false, 0},
    Leb128Case{"ThreeHundred", bytes({0xac, 0x02, 0x55}), 300, false, 1},
    Leb128Case{"Empty", QByteArray(), 0, true, 0},
    Leb128Case{"CutOffKeepsNoPartialBits", bytes({0x80, 0x80}), 0, true, 0},
    Leb128Case{"Max64", bytes({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}),
               std::numeric_limits<quint64>::max(), false, 0},
    Leb128Case{"ZeroPaddingPast64Bits", bytes({0x81, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}),
               1, false, 0},
    // Bits beyond 64 cannot be held: refused, and the whole value is consumed.
    Leb128Case{"TenthByteOverflows", bytes({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x02, 0x07}),
               0, true, 1},
    Leb128Case{"ElevenBytesOverflow", bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}),
               0, true, 0},
    Leb128Case{"LongRunOfContinuations", QByteArray(40, char(0xff)) + bytes({0x7f}), 0, true, 0}
), [](const auto& info) { return std::string(info.param.name); });

TEST(BinaryInputStream, Leb128AfterAnErrorConsumesOneByte)
{
    BinaryInputStream stream(bytes({0x01, 0xac, 0x02}));
    stream.read(5);
    ASSERT_TRUE(stream.has_error());
    // With the flag already set the value is 0 and only 0x01 is consumed, even though it is a
    // complete number by itself.
    EXPECT_EQ(stream.read_uint_leb128(), 0u);
    EXPECT_EQ(stream.read(2), bytes({0xac, 0x02}));
}

TEST(BinaryOutputStream, WritesLittleEndianAndLeb128)
{
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    BinaryOutputStream out(&buffer);
    out.write(QByteArray("ab"));
    out.write_byte(0xfe);
    out.write_uint32_le(0x01020304);
    out.write_float32_le(1.0f);
    out.write_uint_leb128(0);
    out.write_uint_leb128(127);
    out.write_uint_leb128(128);
    out.write_uint_leb128(300);
    EXPECT_EQ(buffer.data(), QByteArray("ab") + bytes({
        0xfe, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3f, 0x00, 0x7f, 0x80, 0x01, 0xac, 0x02
    }));
}

TEST(BinaryStreams, Leb128RoundTrip)
{
    // 127/128 and 16383/16384 lie on either side of the points where the encoding grows by a byte.
    const quint64 values[] = {0, 1, 127, 128, 16383, 16384, 0xffffffffull, 0x123456789abcdefull,
                              std::numeric_limits<quint64>::max()};
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    BinaryOutputStream out(&buffer);
    for ( quint64 v : values )
        out.write_uint_leb128(v);

    // The values are read back to back, so one wrong length would shift those after it.
    BinaryInputStream in(buffer.data());
    for ( quint64 v : values )
        EXPECT_EQ(in.read_uint_leb128(), v);
    EXPECT_FALSE(in.has_error());
    EXPECT_TRUE(in.eof());
}
