/*
 * Tests how curves are written to and read from a QDataStream. The layout is a 32-bit count, an
 * 8-bit closed flag and then the points. Complete data must come back equal, while a count that
 * the data does not back must end in a failed status and an empty curve. A sequential device
 * covers the case where the reader cannot ask how many bytes remain.
 */
#include "model/math/bezier/bezier.hpp"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QVariant>

#include "model/math/bezier/meta.hpp"

using namespace orvanth::math::bezier;

namespace {

Bezier two_points()
{
    // The coordinates are all exact as floats, so the single-precision test can compare for
    // equality without any loss.
    Bezier b;
    b.points().emplace_back(QPointF(1, 2), QPointF(0.5, 2), QPointF(3, 2.5), Smooth);
    // The negative type shows whether the sign survives the stream.
    b.points().emplace_back(QPointF(10, -4), QPointF(9, -5), QPointF(10, -4), PointType(-3));
    b.close();
    return b;
}

QByteArray header(qint32 count, qint8 closed)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The operand types decide the bytes written, 4 for the count and 1 for the flag, so they must
    // stay in step with what the reader expects.
    out << count << closed;
    return bytes;
}

// A device that cannot tell how much is left, like a socket or a pipe.
class SequentialBuffer : public QIODevice
{
public:
    // Opened at once, because a QIODevice that is not open refuses a read before it gets to
    // readData.
    explicit SequentialBuffer(QByteArray data) : data_(std::move(data)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytes_read() const { return offset_; }

protected:
    qint64 readData(char* out, qint64 max) override
    {
        // Capped by what is left, so at the end of the data n is 0 and the stream sees a short
        // read.
        qint64 n = std::min<qint64>(max, data_.size() - offset_);
        std::memcpy(out, data_.constData() + offset_, n);
        offset_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 offset_ = 0;
};

} // namespace

TEST(BezierStream, TwoPointsRoundTrip)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << two_points();
    }
    // 5 header bytes plus two points of 50: six doubles take 48 and the type takes 2.
    EXPECT_EQ(bytes.size(), 105);

    QDataStream in(bytes);
    Bezier read;
    in >> read;
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_EQ(read, two_points());
    EXPECT_EQ(read[1].type, PointType(-3));
}

TEST(BezierStream, SinglePrecisionWritesFloats)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << two_points();
    // Six floats take 24 bytes and the type still takes 2, so the precision changes the
    // coordinates alone.
    EXPECT_EQ(bytes.size(), 5 + 2 * 26);

    QDataStream in(bytes);
    // The precision is not stored in the data, so the reader has to set the same one before it
    // reads.
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    Bezier read;
    in >> read;
    EXPECT_EQ(read, two_points());
}

TEST(BezierStream, ThroughVariant)
{
    // QVariant writes a custom type by name and looks that name up when reading, so the type must
    // be registered first.
    register_meta();
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << QVariant::fromValue(two_points());
    }
    QDataStream in(bytes);
    QVariant read;
    in >> read;
    ASSERT_EQ(read.metaType(), QMetaType::fromType<Bezier>());
    EXPECT_EQ(read.value<Bezier>(), two_points());
    EXPECT_EQ(QMetaType::fromName("orvanth::math::bezier::Bezier"), QMetaType::fromType<Bezier>());
}

// Pairs the count claimed in the header with the number of points that really follow it.
struct HostileCase
{
    const char* name;
    qint32 count;
    int points_present;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class BezierStreamHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(BezierStreamHostile, RefusedWithoutAllocating)
{
    QByteArray bytes = header(GetParam().count, 1);
    for ( int i = 0; i < GetParam().points_present; i++ )
    {
        QDataStream out(&bytes, QIODevice::Append);
        out << Point(QPointF(i, i));
    }

    // Starts out filled and closed, so an empty, open result proves that the reader reset it and
    // did not just leave it alone.
    Bezier read = two_points();
    QDataStream in(bytes);
    in >> read;
    EXPECT_NE(in.status(), QDataStream::Ok);
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(read.closed());
}

// The huge count is the largest a qint32 can hold, with two points behind it. The last case is
// short by a single point.
INSTANTIATE_TEST_SUITE_P(Counts, BezierStreamHostile, ::testing::Values(
    HostileCase{"NegativeCount", -1, 0},
    HostileCase{"HugeCount", 0x7fffffff, 2},
    HostileCase{"CountPastEnd", 3, 2}
), [](const auto& info) { return std::string(info.param.name); });

TEST(BezierStream, TruncatedHeaderIsRefused)
{
    // The count alone needs four bytes, so with three not even that can be read in full.
    QByteArray bytes = header(1, 0).left(3);
    QDataStream in(bytes);
    Bezier read = two_points();
    in >> read;
    EXPECT_NE(in.status(), QDataStream::Ok);
    EXPECT_TRUE(read.empty());
}

TEST(BezierStream, SequentialDeviceStopsAtFirstFailedRead)
{
    QByteArray bytes = header(0x7fffffff, 0);
    {
        QDataStream out(&bytes, QIODevice::Append);
        out << Point(QPointF(1, 1));
    }
    SequentialBuffer device(bytes);
    QDataStream in(&device);
    Bezier read;
    in >> read;
    EXPECT_NE(in.status(), QDataStream::Ok);
    EXPECT_TRUE(read.empty());
    // The count cannot be checked up front here, so the reader takes the one real point and fails
    // on the next. Equal totals show that the data was read to its end.
    EXPECT_EQ(device.bytes_read(), bytes.size());
}
