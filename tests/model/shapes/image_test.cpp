/*
 * Tests the shape that shows a bitmap from the document's image list. add_bitmap puts a plain
 * coloured bitmap into that list, and the tests point an Image at it through its reference
 * property. They then check the painted pixels, the boxes, which references are accepted, and
 * whether a bitmap's loaded signal reaches the shape that uses it.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/shape_scene.hpp"

using namespace orvanth::model;
using orvanth::model::test::ShapeScene;

namespace {

/// A bitmap of the scene's image list, @p size filled with @p color.
Bitmap* add_bitmap(ShapeScene& scene, const QSize& size, const QColor& color)
{
    QImage pixels(size, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(color);
    auto bitmap = std::make_unique<Bitmap>(&scene.document);
    bitmap->set_pixmap(pixels, "png");
    // The list takes ownership, so callers get a plain pointer that they must not delete.
    return scene.document.assets()->images->values.insert(std::move(bitmap));
}

} // namespace

TEST(ImageShape, PaintsTheBitmapFromItsOrigin)
{
    ShapeScene scene;
    Layer* layer = scene.add_layer(scene.composition->shapes);
    Image* image = scene.add<Image>(layer->shapes);
    ASSERT_TRUE(image->image.set_ref(add_bitmap(scene, QSize(10, 20), Qt::blue)));
    image->transform->position.set(QPointF(5, 5));

    // At (5, 5) a bitmap of 10 by 20 covers columns 5 to 14 and rows 5 to 24, so (14, 24) is its
    // last pixel and (15, 25) lies just outside.
    const QImage rendered = scene.render(0);
    EXPECT_EQ(rendered.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(rendered.pixelColor(14, 24), QColor(Qt::blue));
    EXPECT_EQ(rendered.pixelColor(4, 4).alpha(), 0);
    EXPECT_EQ(rendered.pixelColor(15, 25).alpha(), 0);
}

TEST(ImageShape, BoxIsTheBitmapAndTheOutlineIsInTheParentsCoordinates)
{
    ShapeScene scene;
    Image* image = scene.add<Image>();
    // Without a bitmap both the box and the outline are null, and asking for them is allowed.
    EXPECT_TRUE(image->local_bounding_rect(0).isNull());
    EXPECT_TRUE(image->to_painter_path(0).boundingRect().isNull());

    image->image.set_ref(add_bitmap(scene, QSize(10, 20), Qt::blue));
    image->transform->position.set(QPointF(5, 5));
    EXPECT_EQ(image->local_bounding_rect(0), QRectF(0, 0, 10, 20));
    EXPECT_EQ(image->to_painter_path(0).boundingRect(), QRectF(5, 5, 10, 20));
    EXPECT_EQ(image->to_clip(0).boundingRect(), QRectF(5, 5, 10, 20));
}

TEST(ImageShape, OnlyBitmapsOfTheDocumentsListAreAccepted)
{
    ShapeScene scene;
    Image* image = scene.add<Image>();
    Bitmap* listed = add_bitmap(scene, QSize(4, 4), Qt::red);
    // The stray bitmap is made for the same document but is not in its list. Refusing it must
    // leave the earlier reference in place, while null is accepted and clears it.
    Bitmap stray(&scene.document);
    EXPECT_EQ(image->valid_images(), std::vector<DocumentNode*>{listed});

    ASSERT_TRUE(image->image.set_ref(listed));
    EXPECT_FALSE(image->image.set_ref(&stray));
    EXPECT_EQ(image->image.get(), listed);
    EXPECT_TRUE(image->image.set_ref(nullptr));
    EXPECT_EQ(image->image.get(), nullptr);
}

TEST(ImageShape, OnlyTheCurrentBitmapReportsItsPixels)
{
    ShapeScene scene;
    Image* image = scene.add<Image>();
    Bitmap* a = add_bitmap(scene, QSize(4, 4), Qt::red);
    Bitmap* b = add_bitmap(scene, QSize(8, 8), Qt::green);
    image->image.set_ref(a);
    // Switching bitmaps has to drop the link to the first one, or its loaded signal would still be
    // reported as a change of this shape.
    image->image.set_ref(b);

    QSignalSpy changed(image, &Object::property_changed);
    Q_EMIT a->loaded();
    EXPECT_EQ(changed.count(), 0);
    Q_EMIT b->loaded();
    EXPECT_EQ(changed.count(), 1);

    image->image.set_ref(nullptr);
    // Clearing the spy discards what the change of reference itself may have reported, so that the
    // count covers the signal alone.
    changed.clear();
    Q_EMIT b->loaded();
    EXPECT_EQ(changed.count(), 0);
}

TEST(ImageShape, NewPixelsRefreshTheOutline)
{
    ShapeScene scene;
    Image* image = scene.add<Image>();
    Bitmap* bitmap = add_bitmap(scene, QSize(4, 4), Qt::red);
    image->image.set_ref(bitmap);
    // Asking for the outline here gives a cached one the chance to go stale before the pixels
    // change from 4 by 4 to 9 by 3.
    EXPECT_EQ(image->to_painter_path(0).boundingRect(), QRectF(0, 0, 4, 4));

    QImage bigger(QSize(9, 3), QImage::Format_ARGB32_Premultiplied);
    bigger.fill(Qt::red);
    bitmap->set_pixmap(bigger, "png");
    Q_EMIT bitmap->loaded();
    EXPECT_EQ(image->to_painter_path(0).boundingRect(), QRectF(0, 0, 9, 3));
}

TEST(ImageShape, StylersCollectNothingFromIt)
{
    ShapeScene scene;
    Layer* layer = scene.add_layer(scene.composition->shapes);
    Fill* fill = scene.add_fill(layer->shapes, Qt::red);
    Image* image = scene.add<Image>(layer->shapes);
    image->image.set_ref(add_bitmap(scene, QSize(10, 10), Qt::blue));
    // The fill shares the layer with the image, yet it finds nothing to paint, so the bitmap keeps
    // its blue instead of being covered in red.
    EXPECT_TRUE(fill->collect_shapes(0, QTransform()).empty());
    EXPECT_EQ(scene.render(0).pixelColor(5, 5), QColor(Qt::blue));
}
