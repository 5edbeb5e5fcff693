/*
 * Opens pictures through RasterFormat and inspects the resulting document: a composition holding
 * either one image node or, with the trace option, a group of shapes. The fixture offers
 * open_file() for a picture on disk and open_buffer() for bare bytes; both load into the same
 * member document, which comp() and image_node() then read. The remaining tests check which
 * extensions the format claims and which format the registry picks for a picture on import and on
 * export.
 */
#include "support/png.hpp"
#include "io/raster/raster_format.hpp"

#include <gtest/gtest.h>

#include <QBuffer>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/image.hpp"

using namespace orvanth;
using test::png_bytes;
using io::raster::RasterFormat;

namespace {

QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Integer division places the rectangle: in a 90 x 60 picture it covers x 22 to 66 and y 15 to
    // 44.
    painter.fillRect(QRect(width / 4, height / 4, width / 2, height / 2), QColor(200, 40, 40));
    return image;
}

class RasterFormatTest : public ::testing::Test
{
protected:
    /// Opens @p bytes written to @p name in a temporary folder, through a QFile.
    bool open_file(const QString& name, const QByteArray& bytes, const QVariantMap& options = {})
    {
        QString path = dir.filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        out.close();
        // The first QFile is closed so that the bytes are on disk. The format then gets a fresh
        // one that is not open yet, just as open_buffer() passes an unopened buffer.
        QFile file(path);
        return format.open(file, path, &document, options);
    }

    bool open_buffer(const QByteArray& bytes, const QString& name, const QVariantMap& options = {})
    {
        QBuffer buffer;
        buffer.setData(bytes);
        return format.open(buffer, name, &document, options);
    }

    // Takes the first composition without a check, so call it only when the document has one, as
    // after an open.
    model::Composition* comp() const { return document.assets()->compositions->values[0]; }
    // Null when there is no shape or the first one is of another type, such as a traced group.
    model::Image* image_node() const
    {
        return comp()->shapes.size() ? qobject_cast<model::Image*>(comp()->shapes[0]) : nullptr;
    }

    QTemporaryDir dir;
    model::Document document;
    RasterFormat format;
};

TEST_F(RasterFormatTest, FileIsLinkedAndCentred)
{
    ASSERT_TRUE(open_file("photo.final.png", png_bytes(picture(101, 51))));
    ASSERT_EQ(document.assets()->images->values.size(), 1);
    model::Bitmap* bitmap = document.assets()->images->values[0];
    EXPECT_EQ(bitmap->filename.get(), dir.filePath("photo.final.png"));
    EXPECT_TRUE(bitmap->data.get().isEmpty());

    model::Image* image = image_node();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->image.get(), bitmap);
    // The name ends at the first dot, not the last, so "photo.final" would be wrong.
    EXPECT_EQ(image->name.get(), "photo");
    // Odd sizes put the centre on halves, so halving in integers, which gives (50, 25), would be
    // caught. With anchor and position equal, the picture's corner lies at the composition's
    // origin.
    EXPECT_EQ(image->transform->anchor_point.get(), QPointF(50.5, 25.5));
    EXPECT_EQ(image->transform->position.get(), QPointF(50.5, 25.5));
    EXPECT_EQ(image->transform->position.keyframe_count(), 0);
    EXPECT_EQ(comp()->size(), QSize(101, 51));
}

TEST_F(RasterFormatTest, BufferIsEmbedded)
{
    QByteArray bytes = png_bytes(picture(20, 10));
    ASSERT_TRUE(open_buffer(bytes, QString()));
    model::Bitmap* bitmap = document.assets()->images->values[0];
    // The encoded bytes are kept as they came, not decoded and written anew.
    EXPECT_EQ(bitmap->data.get(), bytes);
    EXPECT_TRUE(bitmap->filename.get().isEmpty());
    ASSERT_TRUE(image_node());
    EXPECT_EQ(image_node()->name.get(), model::Image(&document).name.get()) << "no file name, default name";
    EXPECT_EQ(comp()->size(), QSize(20, 10));
}

struct TimeCase
{
    // gtest finds this by argument-dependent lookup and prints the case's name in its messages.
    friend void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    QVariant default_time;
    float last_frame;
};

class RasterDefaultTime : public RasterFormatTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(RasterDefaultTime, SetsTheLastFrame)
{
    QVariantMap options;
    // An invalid QVariant, as in the Missing case, leaves the option out altogether, while 0 is
    // passed on and still has to give 180.
    if ( GetParam().default_time.isValid() )
        options["default_time"] = GetParam().default_time;
    ASSERT_TRUE(open_buffer(png_bytes(picture(8, 8)), "a.png", options));
    EXPECT_EQ(comp()->animation->last_frame.get(), GetParam().last_frame);
}

INSTANTIATE_TEST_SUITE_P(RasterFormat, RasterDefaultTime, ::testing::Values(
    TimeCase{"Missing", {}, 180},
    TimeCase{"Zero", 0, 180},
    TimeCase{"Given", 90, 90},
    TimeCase{"NegativeKeepsOneSecond", -5, 60}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(RasterFormatTest, UndecodableBytesFail)
{
    EXPECT_FALSE(open_buffer("not a picture", "broken.png"));
    // The caller discards the document; what was added is all there.
    EXPECT_EQ(comp()->size(), QSize(512, 512));
    // The bitmap and its node stay in the document although the open failed. They are counted
    // before the second open below, which loads into the same document.
    EXPECT_EQ(document.assets()->images->values.size(), 1);
    EXPECT_EQ(comp()->shapes.size(), 1);
    EXPECT_FALSE(open_file("broken.png", "still not a picture"));
}

TEST_F(RasterFormatTest, TracingMakesShapesInsteadOfAnImage)
{
    ASSERT_TRUE(open_file("logo.png", png_bytes(picture(90, 60)), {{"trace", true}}));
    EXPECT_EQ(document.assets()->images->values.size(), 0);
    ASSERT_EQ(comp()->shapes.size(), 1);
    auto group = qobject_cast<model::Group*>(comp()->shapes[0]);
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->name.get().startsWith("Traced "));
    // Unlike the name of an image node, that of a traced group keeps the file's suffix.
    EXPECT_TRUE(group->name.get().endsWith("logo.png"));
    EXPECT_GT(group->shapes.size(), 0);
    // Sized like the picture, so the shapes are not clipped.
    EXPECT_EQ(comp()->size(), QSize(90, 60));

    QImage rendered = comp()->render_image(0, QSize(), QColor());
    // (45, 30) is the middle of the coloured rectangle and (2, 2) lies in the transparent border,
    // which must not turn into a filled shape.
    EXPECT_EQ(rendered.pixelColor(45, 30), QColor(200, 40, 40));
    EXPECT_EQ(rendered.pixelColor(2, 2).alpha(), 0);
}

TEST_F(RasterFormatTest, TracingAnUndecodableFileFails)
{
    EXPECT_FALSE(open_file("broken.png", "not a picture", {{"trace", true}}));
}

TEST(RasterFormat, ExtensionsAreTheReadersWithoutGifSvgWebp)
{
    RasterFormat format;
    QStringList expected;
    for ( const QByteArray& name : QImageReader::supportedImageFormats() )
        if ( name != "gif" && name != "svg" && name != "webp" )
            expected.push_back(QString::fromUtf8(name));
    // Lists compare in order, so extensions() has to keep the order in which Qt reports its
    // formats.
    EXPECT_EQ(format.extensions(), expected);
    EXPECT_TRUE(format.extensions().contains("png"));
    EXPECT_FALSE(format.extensions().contains("gif"));
    EXPECT_TRUE(format.can_open());
    EXPECT_FALSE(format.can_save());
    EXPECT_EQ(format.priority(), -1);
}

} // namespace

#include "io/io_registry.hpp"
#include "io/registration.hpp"

TEST(RasterFormat, PicturesOpenAsRasterAndSaveAsSpriteSheets)
{
    // Fills the shared registry, so it has to come before the lookups.
    orvanth::io::register_builtin_formats();
    auto& registry = orvanth::io::IoRegistry::instance();
    EXPECT_EQ(registry.from_filename("a.png", orvanth::io::ImportExport::Import), registry.from_slug("raster"));
    EXPECT_EQ(registry.from_filename("a.png", orvanth::io::ImportExport::Export), registry.from_slug("spritesheet"));
    // Listed after the formats of priority 0, the sprite sheet after the raster importer.
    const auto& formats = registry.formats();
    auto index = [&](const char* slug) {
        return std::find(formats.begin(), formats.end(), registry.from_slug(slug)) - formats.begin();
    };
    EXPECT_LT(index("video"), index("raster"));
    EXPECT_LT(index("raster"), index("spritesheet"));
}
