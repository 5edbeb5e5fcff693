/*
 * Checks write_fast_png() against Qt's own PNG writer: both write the same image, Qt decodes both
 * files, and the pixels must agree. The comparison runs on painted frames in three pixel formats,
 * on generated pictures and on frames rendered from Lottie files, with read_back() doing the work
 * for all of them. A failed write comes back as null pictures, which compare equal to each other,
 * so the tests rule out a null result before they compare. The last test covers failure: a device
 * that stops taking bytes, and a null image.
 */
#include "io/raster/fast_png.hpp"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <QFile>

#include <random>
#include <string>

#include "io/lottie/lottie_format.hpp"
#include "model/animation_container.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"
#include "support/corpus.hpp"

using orvanth::io::raster::write_fast_png;

namespace {

/// Translucent, antialiased and gradient pixels over transparency, as frames have them.
QImage frame(QImage::Format format)
{
    QImage image(61, 47, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDotsPerMeterX(5000);
    image.setDotsPerMeterY(2500);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 61, 0);
    gradient.setColorAt(0, QColor(255, 0, 0, 40));
    gradient.setColorAt(1, QColor(0, 80, 255, 230));
    painter.setBrush(gradient);
    painter.setPen(QPen(QColor(20, 200, 20, 128), 2.5));
    painter.drawEllipse(QRectF(4.3, 3.7, 50, 38));
    painter.end();
    return image.convertToFormat(format);
}

QImage decoded(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // Both files are brought to one format, since QImage's comparison needs equal formats and the
    // two may decode to different ones. Bytes that don't decode give a null image, which the
    // conversion leaves null.
    return reader.read().convertToFormat(QImage::Format_RGBA8888);
}

/// What the file of write_fast_png() and that of Qt's own writer read back as; null
/// pictures when either writer failed.
struct ReadBack
{
    QImage ours;
    QImage qts;
};

ReadBack read_back(const QImage& image)
{
    QBuffer ours;
    ours.open(QIODevice::WriteOnly);
    QBuffer qts;
    qts.open(QIODevice::WriteOnly);
    if ( !write_fast_png(ours, image) || !QImageWriter(&qts, "png").write(image) )
        return {};
    return {decoded(ours.data()), decoded(qts.data())};
}

class FastPng : public ::testing::TestWithParam<QImage::Format> {};

// Whatever the format painted in, the file reads back as Qt's own PNG writer's does.
TEST_P(FastPng, ReadsBackAsQtsWriterStoresIt)
{
    const ReadBack read = read_back(frame(GetParam()));
    // Needed before the comparison: two null images are equal, so a failed write would otherwise
    // pass the next line.
    ASSERT_FALSE(read.ours.isNull());
    EXPECT_EQ(read.ours, read.qts);
    // QImage's comparison covers the pixels but not the resolution. The two values differ, so
    // swapped axes would show.
    EXPECT_EQ(read.ours.dotsPerMeterX(), 5000);
    EXPECT_EQ(read.ours.dotsPerMeterY(), 2500);
}

INSTANTIATE_TEST_SUITE_P(Formats, FastPng, ::testing::Values(
    QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA8888, QImage::Format_ARGB32),
    [](const auto& info) {
        // The returned text becomes part of the test name, and gtest demands unique names. A
        // format added to the list above needs its own case here, or it shares the default's name.
        switch ( info.param )
        {
            case QImage::Format_ARGB32_Premultiplied: return std::string("Premultiplied");
            case QImage::Format_RGBA8888: return std::string("Rgba8888");
            default: return std::string("Argb32");
        }
    });

/// A picture of @p size with premultiplied, translucent pixels from @p pixel (x, y).
template<class Pixel>
QImage picture(QSize size, Pixel pixel)
{
    // Pixels are set as straight ARGB and premultiplied only at the end, so qRgba(10, 20, 30, 128)
    // ends up as about (5, 10, 15, 128).
    QImage image(size, QImage::Format_ARGB32);
    for ( int y = 0; y < size.height(); y++ )
        for ( int x = 0; x < size.width(); x++ )
            image.setPixel(x, y, pixel(x, y));
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage noise(QSize size, unsigned seed)
{
    std::mt19937 random(seed);
    // mt19937 yields the same sequence for a seed on every platform, and picture() asks row by
    // row, so the noise is reproducible. Each 32-bit number fills all four channels, alpha
    // included.
    return picture(size, [&random](int, int) { return QRgb(random()); });
}

struct Picture
{
    std::string name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. The picture
    // is built when its test runs.
    QImage (*make)();
};

const Picture pictures[] = {
    {"Transparent", [] { return picture(QSize(64, 64), [](int, int) { return qRgba(0, 0, 0, 0); }); }},
    {"Opaque", [] { return picture(QSize(33, 17), [](int x, int y) { return qRgb(x * 7, y * 13, 200); }); }},
    {"Gradients", [] {
         return picture(QSize(300, 200), [](int x, int y) { return qRgba(x % 256, y, (x + y) % 256, (x * y) % 256); });
     }},
    {"Noise", [] { return noise(QSize(97, 61), 1); }},
    {"OnePixel", [] { return picture(QSize(1, 1), [](int, int) { return qRgba(10, 20, 30, 128); }); }},
    {"NarrowAndTall", [] {
         return picture(QSize(3, 1000), [](int x, int y) { return y % 5 ? qRgba(x * 80, 0, 0, 255) : qRgba(0, 0, 0, 0); });
     }},
    // Compressed larger than one data chunk, over several deflate blocks.
    {"LargeNoise", [] { return noise(QSize(700, 500), 2); }},
};

class FastPngPictures : public ::testing::TestWithParam<Picture> {};

TEST_P(FastPngPictures, ReadsBackAsQtsWriterStoresIt)
{
    const QImage image = GetParam().make();
    const ReadBack read = read_back(image);
    // A null image has size 0 x 0 and no picture in the table is empty, so this also stops the
    // test after a failed write.
    ASSERT_EQ(read.ours.size(), image.size());
    EXPECT_EQ(read.ours, read.qts);
}

INSTANTIATE_TEST_SUITE_P(Pictures, FastPngPictures, ::testing::ValuesIn(pictures),
                         [](const auto& info) { return info.param.name; });

struct CorpusAnimation
{
    std::string name;
    const char* path;
};

// Flat fills, gradients, masks and text over transparency, as `--frame all` draws them:
// long runs, far repeats and several deflate blocks a frame.
const CorpusAnimation animations[] = {
    {"GradientsAndStrokes", "lottie/thorvg/examples/train.json"},
    {"Masks", "lottie/thorvg/examples/masking.json"},
    {"Text", "lottie/thorvg/examples/text_anim.json"},
    {"Shapes", "lottie/rlottie/UXSample_1920x1080/A Shapes_All_01_1920x1080.json"},
};

class FastPngCorpus : public ::testing::TestWithParam<CorpusAnimation> {};

TEST_P(FastPngCorpus, FramesReadBackAsQtsWriterStoresThem)
{
    ORVANTH_REQUIRE_CORPUS("lottie");
    QFile file(orvanth::test::corpus_dir(QString::fromUtf8(GetParam().path)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << GetParam().path;
    orvanth::model::Document document;
    ASSERT_TRUE(orvanth::io::lottie::LottieFormat().load_json(file.readAll(), &document));
    orvanth::model::Composition* comp = document.assets()->compositions->values[0];
    const int first = int(comp->animation->first_frame.get());
    const int last = int(comp->animation->last_frame.get());
    // The first frame, one from the middle and the last, at the size the frame runs are measured at.
    for ( int frame : {first, (first + last) / 2, last - 1} )
    {
        // For a range of 0 to 180 the loop draws frames 0, 90 and 179. Its variable hides the
        // helper frame() of the same name.
        const QImage image = comp->render_premultiplied(float(frame), QSize(512, 512));
        const ReadBack read = read_back(image);
        ASSERT_EQ(read.ours.size(), image.size()) << "frame " << frame;
        EXPECT_EQ(read.ours, read.qts) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Animations, FastPngCorpus, ::testing::ValuesIn(animations),
                         [](const auto& info) { return info.param.name; });

/// A device that takes the first bytes and then refuses, like a full disk.
class FullDevice : public QIODevice
{
public:
    FullDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // The limit is tested before the new bytes are counted: a first write of 1000 bytes is taken
    // whole, and the one after it is refused. The writer has to notice a failure that follows
    // successful writes.
    qint64 writeData(const char*, qint64 length) override
    {
        if ( taken > 64 )
            return -1;
        taken += length;
        return length;
    }

private:
    qint64 taken = 0;
};

TEST(FastPngFailure, RefusedWritesAndNullImagesFail)
{
    FullDevice full;
    EXPECT_FALSE(write_fast_png(full, frame(QImage::Format_ARGB32_Premultiplied)));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A null image must be turned down before anything is written, so not even the PNG signature
    // may reach the buffer.
    EXPECT_FALSE(write_fast_png(buffer, QImage()));
    EXPECT_TRUE(buffer.data().isEmpty());
}

} // namespace
