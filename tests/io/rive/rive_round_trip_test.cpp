#include <gtest/gtest.h>

#include <QImage>

#include "model/shapes/ellipse.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/stroke.hpp"
#include "rive_round_trip_scene.hpp"

using namespace orvanth;

namespace {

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
    test::ModelDocument doc(200, 150);
    test::build_round_trip_scene(doc);
    test::RiveExport saved = test::export_rive(doc.comp);
    ASSERT_TRUE(saved.ok);
    auto imported = test::import_rive(saved.bytes);
    ASSERT_TRUE(imported->ok);
    EXPECT_TRUE(imported->errors.isEmpty()) << imported->errors.join("; ").toStdString();
    ASSERT_EQ(imported->main()->size(), doc.comp->size());

    for ( float frame : {0.f, 15.f, 30.f, 45.f, 59.f} )
    {
        const QImage expected = doc.comp->render_image(frame, doc.comp->size(), Qt::white);
        const QImage actual = imported->main()->render_image(frame, doc.comp->size(), Qt::white);
        const double share = test::differing_share(expected, actual);
        EXPECT_LT(share, 0.01) << "frame " << frame;
        if ( share >= 0.01 )
        {
            expected.save(QDir::temp().filePath(QStringLiteral("rive-round-trip-%1-expected.png").arg(frame)));
            actual.save(QDir::temp().filePath(QStringLiteral("rive-round-trip-%1-actual.png").arg(frame)));
        }
    }
}

// The first trip puts each shape in a group of its own; after that the tree holds.
TEST(RiveRoundTrip, TreeHoldsOnceRead)
{
    test::ModelDocument doc(200, 150);
    test::build_round_trip_scene(doc);
    auto first = test::import_rive(test::export_rive(doc.comp).bytes);
    auto second = test::import_rive(test::export_rive(first->artboard()).bytes);
    ASSERT_EQ(second->composition_count(), 3);
    EXPECT_EQ(tree(second->composition(2)).toStdString(), tree(first->artboard()).toStdString());
    EXPECT_TRUE(second->errors.isEmpty());
}
