
/*
 * Turns document nodes into pictures and pictures back into nodes through RasterMime, as copy and
 * paste need. On the way out, to_image() crops to the bounds of the nodes while frame_to_image()
 * draws from the origin; the tests tell them apart by placing red squares at known coordinates and
 * probing single pixels. The encoded and clipboard forms are checked next, then the way back into
 * a new document.
 */
#include "io/raster/raster_mime.hpp"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QMimeData>

#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/rect.hpp"

using namespace orvanth;
using io::raster::RasterMime;

namespace {

class RasterMimeTest : public ::testing::Test
{
protected:
    void SetUp() override { comp = document.assets()->add_comp_no_undo(); }

    /// A group holding a red square of side @p side centred on @p center.
    model::Group* square(model::ShapeListProperty& list, QPointF center, double side)
    {
        // The parts are handed over by unique_ptr, so the list owns the group and the returned
        // pointer is only borrowed: use it no longer than the group stays in the list.
        auto group = std::make_unique<model::Group>(&document);
        auto fill = std::make_unique<model::Fill>(&document);
        fill->color.set(QColor(Qt::red));
        group->shapes.insert(std::move(fill));
        auto rect = std::make_unique<model::Rect>(&document);
        rect->position.set(center);
        rect->size.set(QSizeF(side, side));
        group->shapes.insert(std::move(rect));
        return static_cast<model::Group*>(list.insert(std::move(group)));
    }

    model::Document document;
    model::Composition* comp = nullptr;
    RasterMime mime;
};

TEST_F(RasterMimeTest, PictureStartsAtTheNodesCorner)
{
    // The square spans -10 to 10 on both axes. The picture starts at its corner, so the part below
    // zero is kept and both the first and the last pixel are red.
    model::Group* group = square(comp->shapes, QPointF(0, 0), 20);
    QImage image = RasterMime::to_image({group});
    ASSERT_EQ(image.size(), QSize(20, 20));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(19, 19), QColor(Qt::red));
}

TEST_F(RasterMimeTest, TransformedNodesAreNotClipped)
{
    // Untransformed, the square spans 0 to 10. Doubled and moved, it covers 100 to 120 across and
    // 50 to 70 down, hence 20 x 20: the bounds must be taken after the transform.
    model::Group* group = square(comp->shapes, QPointF(5, 5), 10);
    group->transform->position.set(QPointF(100, 50));
    group->transform->scale.set(QVector2D(2, 2));

    QImage image = RasterMime::to_image({group});
    ASSERT_EQ(image.size(), QSize(20, 20));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(18, 18), QColor(Qt::red));
}

TEST_F(RasterMimeTest, SeveralNodesShareOnePicture)
{
    model::Group* a = square(comp->shapes, QPointF(10, 10), 20);
    model::Group* b = square(comp->shapes, QPointF(50, 30), 20);
    // The squares cover (0, 0) to (20, 20) and (40, 20) to (60, 40), together 60 x 40. The assets
    // object between them is not visual and must be passed over without spoiling the picture.
    QImage image = RasterMime::to_image({a, document.assets(), b});
    ASSERT_EQ(image.size(), QSize(60, 40));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(55, 35), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(55, 5).alpha(), 0);
}

TEST_F(RasterMimeTest, NothingVisualGivesNoPicture)
{
    EXPECT_TRUE(RasterMime::to_image({}).isNull());
    EXPECT_TRUE(RasterMime::to_image({document.assets()}).isNull());
    EXPECT_TRUE(mime.serialize({document.assets()}).isEmpty());
    EXPECT_TRUE(RasterMime::frame_to_image(nullptr, 0).isNull());
}

TEST_F(RasterMimeTest, FrameOfACompositionIsTheWholeFrame)
{
    comp->width.set(64);
    comp->height.set(32);
    // Spans x -15 to 5, so within the frame pixel 2 is red and pixel 6 is clear.
    square(comp->shapes, QPointF(-5, 16), 20);
    QImage image = RasterMime::frame_to_image(comp, 0);
    ASSERT_EQ(image.size(), QSize(64, 32));
    EXPECT_EQ(image.pixelColor(2, 16), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(6, 16).alpha(), 0);
}

TEST_F(RasterMimeTest, FrameOfAnOffsetNodeIsNotShifted)
{
    model::Group* group = square(comp->shapes, QPointF(30, 30), 20);
    QImage image = RasterMime::frame_to_image(group, 0);
    ASSERT_EQ(image.size(), QSize(20, 20));
    // The square lies at 20 to 40, past the picture drawn from the origin.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(19, 19).alpha(), 0);

    // Spans -5 to 15, while the picture runs from 0 to 20: (2, 2) is inside the square and (18,
    // 18) is past its edge.
    model::Group* overlapping = square(comp->shapes, QPointF(5, 5), 20);
    QImage partial = RasterMime::frame_to_image(overlapping, 0);
    EXPECT_EQ(partial.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(partial.pixelColor(18, 18).alpha(), 0);
}

TEST_F(RasterMimeTest, CopiedPictureIsAPng)
{
    model::Group* group = square(comp->shapes, QPointF(0, 0), 20);
    QByteArray png = mime.serialize({group});
    // The hex escape ends at P, which is no hex digit, so the literal is the byte 0x89 followed by
    // the letters PNG.
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    QImage decoded = QImage::fromData(png, "PNG");
    EXPECT_EQ(decoded.size(), QSize(20, 20));

    QMimeData data;
    mime.to_mime_data(data, {group});
    EXPECT_TRUE(data.hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(data.imageData()).size(), QSize(20, 20));
}

TEST_F(RasterMimeTest, PastedPictureBecomesACentredImage)
{
    QImage picture(30, 21, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The bytes are BMP although the class lists only image/png. They have to be recognised by
    // content, both here and under the image/png label below.
    picture.save(&buffer, "BMP");

    io::mime::DeserializedData data = mime.deserialize(bytes);
    ASSERT_TRUE(data.document);
    ASSERT_FALSE(data.empty());
    ASSERT_EQ(data.composition->shapes.size(), 1);
    auto image = qobject_cast<model::Image*>(data.composition->shapes[0]);
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->image.get());
    EXPECT_EQ(image->image.get()->data.get(), bytes);
    EXPECT_EQ(image->transform->anchor_point.get(), QPointF(15, 10.5));
    EXPECT_EQ(image->transform->position.get(), QPointF(15, 10.5));
    // Pasting leaves the composition at 512 x 512, whereas opening a picture as a document sizes
    // the composition to it.
    EXPECT_EQ(data.composition->size(), QSize(512, 512));

    QMimeData clipboard;
    clipboard.setData("image/png", bytes);
    EXPECT_FALSE(mime.from_mime_data(clipboard).empty());
}

TEST_F(RasterMimeTest, Identity)
{
    EXPECT_EQ(mime.slug(), "raster");
    EXPECT_EQ(mime.mime_types(), QStringList{"image/png"});
    EXPECT_TRUE(mime.can_deserialize());
}

} // namespace

