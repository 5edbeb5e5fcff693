/*
 * Tests gzip::compress, gzip::decompress and gzip::is_compressed, mostly by sending the same bytes
 * through both the byte array and the device form. Valid data goes round trip and is also
 * exchanged with the gzip command, so an error shared by both directions of the library would
 * still show. Other cases feed damaged input, input that inflates past a limit and a device that
 * refuses writes, and collect the reported messages to check them.
 */
#include "utils/gzip/gzip.hpp"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>

#include <zlib.h>

using namespace orvanth::utils;

namespace {

// The same size and seed give the same bytes in every run. Random bytes hardly compress, so the
// gzip output stays about as large as the input.
QByteArray random_bytes(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray data(size, Qt::Uninitialized);
    for ( char& c : data )
        c = char(random.bounded(256));
    return data;
}

QByteArray gzipped(const QByteArray& data, int level = 9)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_TRUE(gzip::compress(data, out, {}, level));
    return out.data();
}

struct Messages
{
    QStringList list;
    // The callback holds a pointer to this object, so the Messages must stay alive and in place
    // for as long as the callback is in use.
    app::log::MessageCallback func() { return [this](const QString& m) { list.push_back(m); }; }
};

// Runs a command with @p input on stdin; an absent program skips the test.
QByteArray run_tool(const QString& program, const QStringList& args, const QByteArray& input, int* exit_code)
{
    QProcess process;
    process.start(program, args);
    // Returning here leaves exit_code untouched, so the caller has to set it to -1 beforehand to
    // recognise a program that did not start.
    if ( !process.waitForStarted() )
        return {};
    process.write(input);
    // gzip reads until the end of its input. Without closing the channel it would keep waiting,
    // and the wait below has no time limit.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    *exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

struct RoundTripCase
{
    friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    QByteArray data;
};

class GzipRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(GzipRoundTrip, ArrayAndDeviceFormsRestoreTheData)
{
    const QByteArray& data = GetParam().data;
    QBuffer compressed;
    compressed.open(QIODevice::WriteOnly);
    unsigned int size = 0;
    ASSERT_TRUE(gzip::compress(data, compressed, {}, 9, &size));
    EXPECT_EQ(size, unsigned(compressed.data().size()));
    EXPECT_TRUE(gzip::is_compressed(compressed.data()));

    // The text already in the array shows that decompress appends to its output instead of
    // replacing it.
    QByteArray from_array("kept:");
    EXPECT_TRUE(gzip::decompress(compressed.data(), from_array, {}));
    EXPECT_EQ(from_array, "kept:" + data);

    // This buffer works directly on the array inside compressed, so compressed must outlive it,
    // and it reads from its own position 0.
    QBuffer input(&compressed.buffer());
    input.open(QIODevice::ReadOnly);
    QByteArray from_device;
    EXPECT_TRUE(gzip::decompress(input, from_device, {}));
    EXPECT_EQ(from_device, data);
}

TEST_P(GzipRoundTrip, AgreesWithTheGzipCommand)
{
    const QByteArray& data = GetParam().data;
    int code = -1;
    QByteArray ours_decoded = run_tool("gzip", {"-dc"}, gzipped(data), &code);
    if ( code == -1 )
        GTEST_SKIP() << "the gzip command is not available";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ours_decoded, data);

    QByteArray theirs = run_tool("gzip", {"-9c"}, data, &code);
    // Nothing after this makes sense without the command's output, so a failure ends the test
    // here.
    ASSERT_EQ(code, 0);
    QByteArray theirs_decoded;
    EXPECT_TRUE(gzip::decompress(theirs, theirs_decoded, {}));
    EXPECT_EQ(theirs_decoded, data);
}

INSTANTIATE_TEST_SUITE_P(Gzip, GzipRoundTrip, ::testing::Values(
    RoundTripCase{"Empty", QByteArray()},
    RoundTripCase{"Text", QByteArray("{\"tgs\":1,\"layers\":[]}")},
    RoundTripCase{"RepetitiveManyChunks", QByteArray(1 << 20, 'a')},
    RoundTripCase{"IncompressibleManyChunks", random_bytes(100000, 7)}
), [](const auto& info) { return std::string(info.param.name); });

// compress2 writes a zlib header and trailer around the deflate data rather than the gzip ones,
// giving valid compressed data in the wrong wrapper.
QByteArray zlib_wrapped(const QByteArray& data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(int(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
              uLong(data.size()), 9);
    // size went in as the capacity from compressBound and came back as the bytes really written,
    // so the unused tail is cut off.
    out.resize(int(size));
    return out;
}

// from_end counts from 1 for the last byte, and must lie between 1 and the size. The XOR with a
// nonzero value always changes the byte, and the by-value parameter leaves the caller's data as it
// was.
QByteArray with_byte_flipped(QByteArray data, int from_end)
{
    data[data.size() - from_end] = char(data[data.size() - from_end] ^ 0x55);
    return data;
}

struct BadInputCase
{
    friend void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    QByteArray input;
    const char* message;
};

class GzipBadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(GzipBadInput, IsReportedAsFailure)
{
    Messages messages;
    QByteArray output;
    EXPECT_FALSE(gzip::decompress(GetParam().input, output, messages.func()));
    // front() needs a non-empty list, so this check has to stop the test before the next line.
    ASSERT_FALSE(messages.list.isEmpty());
    EXPECT_TRUE(messages.list.front().contains(GetParam().message)) << messages.list.front().toStdString();

    QBuffer device;
    device.setData(GetParam().input);
    device.open(QIODevice::ReadOnly);
    QByteArray device_output;
    EXPECT_FALSE(gzip::decompress(device, device_output, {}));
}

// The random half keeps the compressed form near 50000 bytes, so cutting 100 bytes off still
// leaves most of the member.
const QByteArray sample = random_bytes(50000, 3) + QByteArray(50000, 'z');

// A gzip member ends in a 4-byte checksum followed by a 4-byte length. The sixth byte from the end
// is therefore in the checksum and the second in the length. Ten bytes are just the fixed header,
// and -3 is zlib's Z_DATA_ERROR.
INSTANTIATE_TEST_SUITE_P(Gzip, GzipBadInput, ::testing::Values(
    BadInputCase{"NotGzip", QByteArray("plain JSON, not compressed"), "ZLib inflate returned -3"},
    BadInputCase{"ZlibWrapped", zlib_wrapped(sample), "ZLib inflate returned -3"},
    BadInputCase{"Empty", QByteArray(), "ends before"},
    BadInputCase{"HeaderOnly", gzipped(sample).left(10), "ends before"},
    BadInputCase{"Truncated", gzipped(sample).chopped(100), "ends before"},
    BadInputCase{"WrongChecksum", with_byte_flipped(gzipped(sample), 6), "ZLib inflate returned -3"},
    BadInputCase{"WrongLength", with_byte_flipped(gzipped(sample), 2), "ZLib inflate returned -3"}
), [](const auto& info) { return std::string(info.param.name); });

TEST(Gzip, DataAfterTheFirstMemberIsIgnored)
{
    QByteArray input = gzipped("first") + "trailing garbage" + gzipped("second");
    QByteArray output;
    EXPECT_TRUE(gzip::decompress(input, output, {}));
    EXPECT_EQ(output, "first");

    QBuffer device;
    device.setData(input);
    device.open(QIODevice::ReadOnly);
    // Since decompress appends, the earlier result has to go before the second form is checked.
    output.clear();
    EXPECT_TRUE(gzip::decompress(device, output, {}));
    EXPECT_EQ(output, "first");
}

TEST(Gzip, OutputBeyondTheLimitIsRefused)
{
    QByteArray bomb = gzipped(QByteArray(1 << 20, '\0'));
    ASSERT_LT(bomb.size(), 2000);

    Messages messages;
    QByteArray output;
    EXPECT_FALSE(gzip::decompress(bomb, output, messages.func(), 100000));
    // Output may hold a partial result after a refusal, but never more than the limit.
    EXPECT_LE(output.size(), 100000);
    ASSERT_EQ(messages.list.size(), 1);
    EXPECT_TRUE(messages.list.front().contains("100000"));

    QBuffer device;
    device.setData(bomb);
    device.open(QIODevice::ReadOnly);
    output.clear();
    EXPECT_FALSE(gzip::decompress(device, output, {}, 100000));
    EXPECT_LE(output.size(), 100000);

    output.clear();
    // The limit is inclusive: 1048576 bytes pass a limit of exactly 1048576.
    EXPECT_TRUE(gzip::decompress(bomb, output, {}, 1 << 20));
    EXPECT_EQ(output.size(), 1 << 20);
}

// A few hundred kilobytes that inflate past the default limit, made without holding them.
QByteArray default_limit_bomb()
{
    z_stream zs{};
    // Window bits of 31 are 15 for the largest window plus 16, which makes zlib write a gzip
    // wrapper.
    deflateInit2(&zs, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    QByteArray zeros(1 << 20, '\0');
    QByteArray out;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    // One block more than the limit, so the inflated size is certain to exceed it.
    qint64 remaining = gzip::max_decompressed_size + zeros.size();
    while ( true )
    {
        int size = int(std::min<qint64>(remaining, zeros.size()));
        remaining -= size;
        // deflate moves next_in forward, so each round points it back at the same block of zeros.
        zs.next_in = reinterpret_cast<Bytef*>(zeros.data());
        zs.avail_in = uInt(size);
        // Z_FINISH may only come with the last piece; it makes deflate write the trailer and
        // return Z_STREAM_END, which ends the outer loop.
        int flush = remaining > 0 ? Z_NO_FLUSH : Z_FINISH;
        int code;
        do
        {
            zs.next_out = reinterpret_cast<Bytef*>(buffer.data());
            zs.avail_out = uInt(buffer.size());
            code = deflate(&zs, flush);
            out.append(buffer.constData(), buffer.size() - int(zs.avail_out));
        }
        while ( zs.avail_out == 0 );
        // A completely filled buffer means that deflate may have more to give, so the inner loop
        // runs until some space is left over.
        if ( code == Z_STREAM_END )
            break;
    }
    deflateEnd(&zs);
    return out;
}

TEST(Gzip, DefaultLimitStopsABomb)
{
    QByteArray bomb = default_limit_bomb();
    QByteArray output;
    Messages messages;
    EXPECT_FALSE(gzip::decompress(bomb, output, messages.func()));
    EXPECT_LE(output.size(), gzip::max_decompressed_size);
    EXPECT_EQ(messages.list.size(), 1);
}

class RefusingDevice : public QIODevice
{
public:
    // The device has to be open, or QIODevice::write would fail before it ever reached writeData.
    RefusingDevice() { open(WriteOnly); }
protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override { return -1; }
};

TEST(Gzip, CompressReportsAFailedWrite)
{
    RefusingDevice device;
    Messages messages;
    EXPECT_FALSE(gzip::compress("some content", device, messages.func()));
    EXPECT_EQ(messages.list.size(), 1);
}

struct MagicCase
{
    friend void PrintTo(const MagicCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    QByteArray data;
    bool compressed;
};

class GzipMagic : public ::testing::TestWithParam<MagicCase> {};

TEST_P(GzipMagic, IsDetectedWithoutConsuming)
{
    EXPECT_EQ(gzip::is_compressed(GetParam().data), GetParam().compressed);

    QBuffer device;
    device.setData(GetParam().data);
    device.open(QIODevice::ReadOnly);
    EXPECT_EQ(gzip::is_compressed(device), GetParam().compressed);
    // Detection may only peek: the position stays at 0 and a following read still gets the magic
    // bytes.
    EXPECT_EQ(device.pos(), 0);
    EXPECT_EQ(device.readAll(), GetParam().data);
}

// Two bytes, 1f 8b, are enough for a positive answer even with no member behind them; the first
// one alone is not.
INSTANTIATE_TEST_SUITE_P(Gzip, GzipMagic, ::testing::Values(
    MagicCase{"Empty", QByteArray(), false},
    MagicCase{"SingleMagicByte", QByteArray("\x1f"), false},
    MagicCase{"MagicOnly", QByteArray("\x1f\x8b"), true},
    MagicCase{"GzipMember", gzipped("x"), true},
    MagicCase{"Json", QByteArray("{}"), false}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace
