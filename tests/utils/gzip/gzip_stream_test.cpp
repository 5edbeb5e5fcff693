/*
 * Drives GzipStream as a QIODevice on top of a QBuffer that holds the compressed side. Writing
 * tests compare the buffer with the output of gzip::compress or decode it again; reading tests
 * fill the buffer first and pull the inflated data through the stream in different sizes. The rest
 * covers damaged or oversized input and the open calls that the stream refuses.
 */
#include "utils/gzip/gzip_stream.hpp"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QRandomGenerator>

using namespace orvanth::utils;

namespace {

// The fixed seed yields the same bytes on every call, so tests can compare separate results. Each
// number takes one or two digits and a space, which gives 20000 to 30000 bytes in total.
QByteArray content()
{
    QRandomGenerator random(11);
    QByteArray data;
    // Compressible enough that one input chunk inflates to more than one read asks for.
    for ( int i = 0; i < 10000; i++ )
        data += QByteArray::number(random.bounded(100)) + ' ';
    return data;
}

QByteArray gzipped(const QByteArray& data)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // A function that returns a value cannot use the ASSERT macros, so a failed compression is
    // recorded here and the test goes on.
    EXPECT_TRUE(gzip::compress(data, out, {}, 9));
    return out.data();
}

TEST(GzipStream, OneWriteMatchesCompressAtLevelNine)
{
    QByteArray data = content();
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    gzip::GzipStream stream(&target, {});
    ASSERT_TRUE(stream.open(QIODevice::WriteOnly));
    EXPECT_EQ(stream.write(data), data.size());
    EXPECT_EQ(target.data(), gzipped(data));
    // When writing, ouput_size counts compressed bytes, while write itself returns the number of
    // plain bytes it took.
    EXPECT_EQ(stream.ouput_size(), target.data().size());
}

TEST(GzipStream, SecondWriteIsRefusedInsteadOfDropped)
{
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    gzip::GzipStream stream(&target, {});
    ASSERT_TRUE(stream.open(QIODevice::WriteOnly));
    ASSERT_EQ(stream.write("first"), 5);
    EXPECT_EQ(stream.write("second"), -1);

    QByteArray decoded;
    // The stream is still open here, so a single write must already have produced a complete
    // member, trailer included.
    EXPECT_TRUE(gzip::decompress(target.data(), decoded, {}));
    EXPECT_EQ(decoded, "first");
}

TEST(GzipStream, SmallReadsHoldBackTheSurplus)
{
    QByteArray data = content();
    QBuffer target;
    target.setData(gzipped(data));
    target.open(QIODevice::ReadOnly);
    gzip::GzipStream stream(&target, {});
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));

    // The whole member fits one input chunk: after the first read the target is exhausted.
    ASSERT_LT(target.size(), 16384);
    QByteArray first = stream.read(10);
    EXPECT_EQ(first, data.left(10));
    // The target is used up after ten bytes, yet the stream is not at its end: atEnd has to
    // account for inflated data not yet handed out.
    EXPECT_TRUE(target.atEnd());
    EXPECT_FALSE(stream.atEnd());

    QByteArray rest;
    while ( !stream.atEnd() )
    {
        QByteArray chunk = stream.read(777);
        // This must be an ASSERT: an empty chunk while atEnd stays false would keep the loop
        // running forever.
        ASSERT_FALSE(chunk.isEmpty());
        rest += chunk;
    }
    EXPECT_EQ(first + rest, data);
    EXPECT_EQ(stream.ouput_size(), data.size());
}

TEST(GzipStream, ReadAllOfALargeMember)
{
    QByteArray data = content().repeated(8) + QByteArray(300000, 'q');
    QBuffer target;
    // The bytes after the member must not show up in the result nor keep the stream from reaching
    // its end.
    target.setData(gzipped(data) + "trailing");
    target.open(QIODevice::ReadOnly);
    gzip::GzipStream stream(&target, {});
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    EXPECT_EQ(stream.readAll(), data);
    EXPECT_TRUE(stream.atEnd());
}

struct BrokenReadCase
{
    friend void PrintTo(const BrokenReadCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    QByteArray input;
    qint64 limit;
};

class GzipStreamBrokenRead : public ::testing::TestWithParam<BrokenReadCase> {};

TEST_P(GzipStreamBrokenRead, EndsWithAnErrorAndReportsIt)
{
    QBuffer target;
    target.setData(GetParam().input);
    target.open(QIODevice::ReadOnly);
    QStringList messages;
    gzip::GzipStream stream(&target, [&](const QString& m) { messages.push_back(m); }, GetParam().limit);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));

    QByteArray buffer(4096, Qt::Uninitialized);
    qint64 total = 0;
    qint64 got;
    // The loop stops on 0 as well as on -1, so the check after it tells a reported error from an
    // ordinary end of data. Bytes delivered before the error are allowed, up to the limit.
    while ( (got = stream.read(buffer.data(), buffer.size())) > 0 )
        total += got;
    EXPECT_EQ(got, -1);
    EXPECT_LE(total, GetParam().limit);
    EXPECT_FALSE(messages.isEmpty());
    EXPECT_FALSE(stream.errorString().isEmpty());
}

// Chopping 8 bytes removes just the gzip trailer (checksum and length), so all the deflate data is
// there but the member never completes. The bomb inflates to 4194304 bytes against a limit of
// 1048576.
INSTANTIATE_TEST_SUITE_P(GzipStream, GzipStreamBrokenRead, ::testing::Values(
    BrokenReadCase{"NotGzip", QByteArray("<svg xmlns='http://www.w3.org/2000/svg'/>"), gzip::max_decompressed_size},
    BrokenReadCase{"Truncated", gzipped(content()).chopped(8), gzip::max_decompressed_size},
    BrokenReadCase{"Bomb", gzipped(QByteArray(4 << 20, ' ')), 1 << 20}
), [](const auto& info) { return std::string(info.param.name); });

struct MisuseCase
{
    friend void PrintTo(const MisuseCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    // NotOpen means that the test makes no first call and second_open is the only one.
    QIODevice::OpenMode first_open;
    QIODevice::OpenMode second_open;
    const char* error;
};

class GzipStreamMisuse : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(GzipStreamMisuse, OpenIsRefusedWithItsMessage)
{
    QBuffer target;
    // The target allows both directions, so its own mode gives no reason for a refusal.
    target.open(QIODevice::ReadWrite);
    gzip::GzipStream stream(&target, {});
    if ( GetParam().first_open != QIODevice::NotOpen )
    {
        ASSERT_TRUE(stream.open(GetParam().first_open));
    }
    EXPECT_FALSE(stream.open(GetParam().second_open));
    EXPECT_EQ(stream.errorString(), GetParam().error);
}

// Text and Truncate are refused even when joined to a plain read or write mode that is accepted
// alone.
INSTANTIATE_TEST_SUITE_P(GzipStream, GzipStreamMisuse, ::testing::Values(
    MisuseCase{"ReadWrite", QIODevice::NotOpen, QIODevice::ReadWrite, "Unsupported open mode for Gzip stream"},
    MisuseCase{"Truncate", QIODevice::NotOpen, QIODevice::WriteOnly | QIODevice::Truncate,
               "Unsupported open mode for Gzip stream"},
    MisuseCase{"Text", QIODevice::NotOpen, QIODevice::ReadOnly | QIODevice::Text,
               "Unsupported open mode for Gzip stream"},
    MisuseCase{"AlreadyOpen", QIODevice::ReadOnly, QIODevice::ReadOnly, "Gzip stream already open"}
), [](const auto& info) { return std::string(info.param.name); });

TEST(GzipStream, ReopenAfterCloseStaysRefused)
{
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    gzip::GzipStream stream(&target, {});
    ASSERT_TRUE(stream.open(QIODevice::WriteOnly));
    // Closing does not make the stream usable again: a later open fails with the same message as
    // on an open stream, even for the other direction.
    stream.close();
    EXPECT_FALSE(stream.open(QIODevice::ReadOnly));
    EXPECT_EQ(stream.errorString(), "Gzip stream already open");
}

} // namespace
