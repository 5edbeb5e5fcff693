#include <gtest/gtest.h>

#include "model/assets/composition.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/shape_scene.hpp"
#include "model/shapes/stroke.hpp"

using namespace orvanth::model;
using orvanth::model::test::ShapeScene;

namespace {

/// A still group filled and stroked wide enough for an outline, with a twin fill and
/// stroke over the same shapes, beside a group whose rectangle moves and a group stroked
/// around a group of its own.
struct CachedScene
{
    CachedScene()
    {
        Group* still = scene.add<Group>(scene.composition->shapes);
        scene.add_fill(still->shapes, QColor(30, 120, 220));
        Stroke* stroke = scene.add<Stroke>(still->shapes);
        stroke->color.set(QColor(220, 40, 40));
        stroke->width.set(5);
        scene.add_rect(still->shapes, QRectF(10, 10, 30, 20));
        scene.add_ellipse(still->shapes, QPointF(70, 30), 24);

        Group* moving = scene.add<Group>(scene.composition->shapes);
        scene.add_fill(moving->shapes, QColor(40, 200, 90, 160));
        Rect* rect = scene.add_rect(moving->shapes, QRectF(10, 60, 20, 20));
        rect->position.set_keyframe(0, QPointF(20, 70));
        rect->position.set_keyframe(10, QPointF(80, 70));

        // Groups in a group free their caches once painted, before the strokes of the
        // outer group around them have collected their shapes.
        Group* outer = scene.add<Group>(scene.composition->shapes);
        Stroke* before = scene.add<Stroke>(outer->shapes);
        before->color.set(QColor(250, 200, 0));
        before->width.set(4);
        Group* inner = scene.add<Group>(outer->shapes);
        scene.add_fill(inner->shapes, QColor(120, 30, 160));
        scene.add_ellipse(inner->shapes, QPointF(90, 90), 12);
        Stroke* after = scene.add<Stroke>(outer->shapes);
        after->color.set(QColor(0, 160, 160, 200));
        after->width.set(2);
    }

    QImage render(FrameTime t, Composition::FrameCaches caches) const
    {
        return scene.composition->render_premultiplied(float(t), QSize(2 * ShapeScene::side, 2 * ShapeScene::side),
                                                       {}, 0, caches);
    }

    ShapeScene scene;
};

} // namespace

TEST(ReleasedFrameCaches, RendersTheSameAsKeptCaches)
{
    using Caches = Composition::FrameCaches;
    CachedScene kept;
    CachedScene mixed;
    for ( FrameTime t : {0.0, 5.0, 10.0} )
    {
        SCOPED_TRACE(t);
        const QImage expected = kept.render(t, Caches::Kept);
        // What one render released, the next builds again, whether it keeps it or not.
        for ( Caches caches : {Caches::Released, Caches::Kept, Caches::Released} )
            EXPECT_EQ(mixed.render(t, caches), expected);
    }
}
