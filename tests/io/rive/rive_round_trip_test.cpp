/*
 * Sends model documents through the Rive export and back through the import, then compares what
 * returns with what went in. Most tests render the source composition and the imported main
 * composition at the same frame, size and white background, and let less than one percent of the
 * pixels differ noticeably. The others compare structure: the fill rule, the tree of nodes, or the
 * values in the written records. Frames are sampled at keys and between them, so a lost or
 * displaced key shows in the picture.
 */
#include <gtest/gtest.h>

#include <QImage>


#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/shapes/image.hpp"
#include "support/model_nodes.hpp"
#include "support/modified_shapes.hpp"
#include "support/png.hpp"

#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/stroke.hpp"
#include "rive_round_trip_scene.hpp"

using namespace orvanth;

namespace {

// Writes a node and its descendants as text, one line each with class and name, indented two
// spaces a level. Children are visited in document order, so two trees give equal text only if
// order, nesting, classes and names agree.
QString tree(model::DocumentNode* node, int depth = 0)
{
    QString out = QString(depth * 2, ' ') + node->metaObject()->className() + ' ' + node->name.get() + '\n';
    for ( int i = 0; i < node->docnode_child_count(); i++ )
        out += tree(node->docnode_child(i), depth + 1);
    return out;
}

} // namespace

TEST(RiveRoundTrip, DrawsTheSameAtSampledFrames)
{
    // The height leaves room for the whole scene: its star, centred at y 110, grows to a radius of
    // 35 and so reaches 145.
    test::ModelDocument doc(200, 150);
    test::build_round_trip_scene(doc);
    test::RiveExport saved = test::export_rive(doc.comp);
    ASSERT_TRUE(saved.ok);
    auto imported = test::import_rive(saved.bytes);
    ASSERT_TRUE(imported->ok);
    EXPECT_TRUE(imported->errors.isEmpty()) << imported->errors.join("; ").toStdString();
    ASSERT_EQ(imported->main()->size(), doc.comp->size());

    // The scene has its keys at 0 and 60. Every sample but the first falls between them and so
    // checks interpolated values too.
    for ( float frame : {0.f, 15.f, 30.f, 45.f, 59.f} )
    {
        const QImage expected = doc.comp->render_image(frame, doc.comp->size(), Qt::white);
        const QImage actual = imported->main()->render_image(frame, doc.comp->size(), Qt::white);
        const double share = test::differing_share(expected, actual);
        // Of the 200 by 150 pixels, fewer than 300 may have a channel off by more than 48, which
        // leaves room for differences along smoothed edges.
        EXPECT_LT(share, 0.01) << "frame " << frame;
        // On a failure both pictures go to the temporary directory, named by frame, so they can be
        // compared by eye.
        if ( share >= 0.01 )
        {
            expected.save(QDir::temp().filePath(QStringLiteral("rive-round-trip-%1-expected.png").arg(frame)));
            actual.save(QDir::temp().filePath(QStringLiteral("rive-round-trip-%1-actual.png").arg(frame)));
        }
    }
}

// A clip reads back by its rule: the even-odd clip of an inverted mask shows what lies around it.
TEST(RiveRoundTrip, InvertedMaskShowsWhatLiesAroundIt)
{
    test::ModelDocument doc(100, 100);
    auto layer = doc.add<model::Layer>(doc.comp->shapes);
    layer->animation->last_frame.set(doc.comp->animation->last_frame.get());
    layer->mask->mask.set(model::MaskSettings::Alpha);
    layer->mask->inverted.set(true);
    // The box added first is the mask and the red one is what it masks. Inverted, it cuts a hole
    // from 30 to 70 on both axes.
    doc.add_box(layer->shapes, QRectF(30, 30, 40, 40), Qt::white);
    doc.add_box(layer->shapes, QRectF(0, 0, 100, 100), Qt::red);
    test::RiveExport saved = test::export_rive(doc.comp);
    ASSERT_TRUE(saved.ok);
    auto imported = test::import_rive(saved.bytes);
    ASSERT_TRUE(imported->ok);
    const QImage expected = doc.comp->render_image(0, doc.comp->size(), Qt::white);
    // Checks the source picture first: the white background must show through the hole. Otherwise
    // two pictures filled with red would agree and prove nothing.
    EXPECT_EQ(expected.pixelColor(50, 50), QColor(Qt::white));
    EXPECT_LT(test::differing_share(expected, imported->main()->render_image(0, doc.comp->size(), Qt::white)), 0.01);
}

// A mask that moves and turns reads back moving as it did, through the clip that holds it.
TEST(RiveRoundTrip, MovingMaskReadsBackMoving)
{
    test::ModelDocument doc(100, 100);
    auto layer = doc.add<model::Layer>(doc.comp->shapes);
    // The layer ends with the composition, so both cover the same frames when the later samples
    // are drawn.
    layer->animation->last_frame.set(doc.comp->animation->last_frame.get());
    layer->mask->mask.set(model::MaskSettings::Alpha);
    auto mask = doc.add_box(layer->shapes, QRectF(-15, -15, 30, 30), Qt::white);
    mask->transform->position.set_keyframe(0, QPointF(25, 40));
    mask->transform->position.set_keyframe(60, QPointF(70, 60));
    mask->transform->rotation.set_keyframe(0, 0.f);
    mask->transform->rotation.set_keyframe(60, 45.f);
    doc.add_box(layer->shapes, QRectF(0, 0, 100, 100), Qt::red);
    auto imported = test::import_rive(test::export_rive(doc.comp).bytes);
    ASSERT_TRUE(imported->ok);
    // Frame 30 lies halfway between the mask's keys, so both its position and its rotation have to
    // be animated in the imported clip for the pictures to match.
    for ( double frame : {0.0, 30.0, 59.0} )
    {
        const QImage expected = doc.comp->render_image(frame, doc.comp->size(), Qt::white);
        EXPECT_LT(test::differing_share(expected, imported->main()->render_image(frame, doc.comp->size(), Qt::white)), 0.01)
            << frame;
    }
}

// A fill keeps its rule both ways.
TEST(RiveRoundTrip, FillKeepsItsRule)
{
    // Both rules are tried because one of them could come back merely as the default of a new
    // fill.
    for ( model::Fill::Rule rule : {model::Fill::NonZero, model::Fill::EvenOdd} )
    {
        test::ModelDocument doc;
        // The cast is unchecked: it relies on add_box putting the fill first in the group it
        // returns.
        auto fill = static_cast<model::Fill*>(doc.add_box(doc.comp->shapes, QRectF(0, 0, 50, 50), Qt::red)->shapes[0]);
        fill->fill_rule.set(rule);
        auto imported = test::import_rive(test::export_rive(doc.comp).bytes);
        ASSERT_TRUE(imported->ok);
        std::vector<model::Fill*> fills;
        // An import makes more than one composition, so fills are gathered from all of them.
        // Exactly one must turn up, which also catches a fill read twice.
        for ( int i = 0; i < imported->composition_count(); i++ )
            for ( model::Fill* found : test::nodes_of<model::Fill>(imported->composition(i)) )
                fills.push_back(found);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0]->fill_rule.get(), rule);
    }
}

// The first trip puts each shape in a group of its own; after that the tree holds.
TEST(RiveRoundTrip, TreeHoldsOnceRead)
{
    test::ModelDocument doc(200, 150);
    test::build_round_trip_scene(doc);
    auto first = test::import_rive(test::export_rive(doc.comp).bytes);
    // Starts from the artboard that the first trip produced, not from the source, since the first
    // trip may regroup shapes and only the second has to leave the tree alone.
    auto second = test::import_rive(test::export_rive(first->artboard()).bytes);
    // Asserted before the comparison because index 2 exists only if there are three compositions.
    ASSERT_EQ(second->composition_count(), 3);
    EXPECT_EQ(tree(second->composition(2)).toStdString(), tree(first->artboard()).toStdString());
    EXPECT_TRUE(second->errors.isEmpty());
}

// Rive draws an image centred on its node, the model from its corner.
TEST(RiveRoundTrip, ImageKeepsItsPlace)
{
    test::ModelDocument doc(100, 100);
    // The document's list takes ownership of the bitmap. The pointer kept here serves to load the
    // pixels and to link the image to it.
    auto bitmap = doc.document->assets()->images->values.insert(std::make_unique<model::Bitmap>(doc.document.get()));
    // The sides differ, so a centre offset with width and height swapped would give other
    // coordinates.
    QImage pixels(20, 10, QImage::Format_ARGB32);
    pixels.fill(QColor(0, 0, 255));
    ASSERT_TRUE(bitmap->from_raw_data(test::png_bytes(pixels)));
    auto image = doc.add<model::Image>(doc.comp->shapes);
    image->image.set_value(QVariant::fromValue(bitmap));
    image->transform->position.set(QPointF(30, 40));
    image->transform->rotation.set(90);

    test::RiveExport saved = test::export_rive(doc.comp);
    const QJsonArray brief = test::rive_brief(saved.bytes);
    const int record = test::find_record(brief, "Image");
    // A negative index means that no such record was found, and it must not be used to index the
    // array below.
    ASSERT_GE(record, 0);
    // The centre (10, 5), turned a quarter, lies at (-5, 10) from the corner.
    EXPECT_NEAR(test::brief_values(brief[record])["x"].toDouble(), 25, 1e-4);
    // Added to the corner's position (30, 40), the turned centre gives (25, 50).
    EXPECT_NEAR(test::brief_values(brief[record])["y"].toDouble(), 50, 1e-4);
    EXPECT_EQ(test::brief_values(brief[record])["assetId"], 0);

    // The file holds the centre, so the pictures agree only if the reader turns the offset back
    // into a corner position, rotation included.
    auto imported = test::import_rive(saved.bytes);
    const QImage expected = doc.comp->render_image(0, doc.comp->size(), Qt::white);
    const QImage actual = imported->main()->render_image(0, doc.comp->size(), Qt::white);
    EXPECT_LT(test::differing_share(expected, actual), 0.01);
}

// Vertices are keyed one value at a time: the path comes back with a key at each time.
TEST(RiveRoundTrip, AnimatedPathKeepsItsKeys)
{
    test::ModelDocument doc(100, 100);
    auto group = doc.add<model::Group>(doc.comp->shapes);
    doc.add<model::Fill>(group->shapes)->color.set(Qt::black);
    auto path = doc.add<model::Path>(group->shapes);
    path->closed.set(true);
    // Both keys use three points in the same order, so each vertex has its counterpart. The first
    // stays at (10, 10) while the others move from 30 to 90 along their axis, still inside the
    // composition.
    auto triangle = [](double size) {
        math::bezier::Bezier bezier;
        bezier.add_point(QPointF(10, 10));
        bezier.add_point(QPointF(10 + size, 10));
        bezier.add_point(QPointF(10, 10 + size));
        bezier.set_closed(true);
        return bezier;
    };
    path->shape.set_keyframe(0, triangle(20));
    path->shape.set_keyframe(60, triangle(80));

    auto imported = test::import_rive(test::export_rive(doc.comp).bytes);
    ASSERT_TRUE(imported->ok);
    // At 30 and 59 the outline lies between its two keys, so the separately keyed vertex values
    // have to move together to give the same triangle.
    for ( float frame : {0.f, 30.f, 59.f} )
    {
        const QImage expected = doc.comp->render_image(frame, doc.comp->size(), Qt::white);
        const QImage actual = imported->main()->render_image(frame, doc.comp->size(), Qt::white);
        EXPECT_LT(test::differing_share(expected, actual), 0.01) << "frame " << frame;
    }
}

// Rive has no modifiers but trims: the shapes others rewrite are written as the outlines they
// make, where the modifier stands before the shape, before its group, or before the paint,
// still or moving, and under paints that paint different shapes.
TEST(RiveRoundTrip, ModifiedShapesDrawAsTheModelDrawsThem)
{
    for ( const test::ModifiedShapes& c : test::modified_shapes() )
    {
        // Each case gets a document of its own, so shapes of an earlier one cannot show in its
        // picture.
        test::ModelDocument doc(100, 100);
        c.build(doc.document.get(), doc.add<model::Group>(doc.comp->shapes), QPointF(50, 50));
        test::RiveExport saved = test::export_rive(doc.comp);
        // A failed assertion ends the whole test, leaving later cases unrun, while a picture that
        // differs is reported and the loop goes on. The case name in each message tells them
        // apart.
        ASSERT_TRUE(saved.ok) << c.name;
        auto imported = test::import_rive(saved.bytes);
        ASSERT_TRUE(imported->ok) << c.name;
        for ( float frame : {0.f, 30.f, 59.f} )
        {
            const QImage expected = doc.comp->render_image(frame, doc.comp->size(), Qt::white);
            const QImage actual = imported->main()->render_image(frame, doc.comp->size(), Qt::white);
            EXPECT_LT(test::differing_share(expected, actual), 0.01) << c.name << " at frame " << frame;
        }
    }
}
