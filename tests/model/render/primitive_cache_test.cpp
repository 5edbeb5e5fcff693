#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QPainter>

#include "model/render/paint_recording.hpp"
#include "model/render/primitive_cache.hpp"
#include "model/shapes/fresh_drawing.hpp"
#include "model/shapes/shape_scene.hpp"

using namespace orvanth::model;
using orvanth::model::test::ShapeScene;

namespace {

/// Large enough to be recorded and replayed, where the pixels of still fills are kept.
const QSize frame_size(300, 300);

/// Still fills of several kinds (plain, translucent, stroked wide, in a masked layer) beside one that moves.
struct StillScene
{
    StillScene()
    {
        Group* round = scene.add<Group>(scene.composition->shapes);
        fill = scene.add_fill(round->shapes, QColor(200, 30, 30));
        ellipse = scene.add_ellipse(round->shapes, QPointF(40.3, 45.7), 50);

        Group* outlined = scene.add<Group>(scene.composition->shapes);
        Stroke* stroke = scene.add<Stroke>(outlined->shapes);
        stroke->color.set(QColor(20, 40, 220, 150));
        stroke->width.set(4.5f);
        scene.add_ellipse(outlined->shapes, QPointF(60, 60), 30);

        Layer* masked = scene.add_layer(scene.composition->shapes);
        masked->mask->mask.set(MaskSettings::Alpha);
        Group* mask = scene.add<Group>(masked->shapes);
        scene.add_fill(mask->shapes, Qt::white);
        scene.add_ellipse(mask->shapes, QPointF(70, 30), 35);
        Group* content = scene.add<Group>(masked->shapes);
        scene.add_fill(content->shapes, QColor(0, 160, 0, 200));
        scene.add_rect(content->shapes, QRectF(45.5, 5.2, 50, 50));

        Group* moving = scene.add<Group>(scene.composition->shapes);
        scene.add_fill(moving->shapes, QColor(250, 200, 0));
        mover = scene.add_ellipse(moving->shapes, QPointF(20, 80), 15);
        mover->position.set_keyframe(0, QPointF(20, 80));
        mover->position.set_keyframe(10, QPointF(80, 80));
    }

    /// Through the recording, with the pixels kept by earlier frames.
    QImage render(FrameTime t) const { return scene.composition->render_premultiplied(float(t), frame_size); }
    /// Painted directly on this thread: nothing kept is used.
    QImage painted_directly(FrameTime t) const
    {
        return scene.composition->render_premultiplied(float(t), frame_size, {}, 1);
    }

    ShapeScene scene;
    Fill* fill = nullptr;
    Ellipse* ellipse = nullptr;
    Ellipse* mover = nullptr;
};

using EditCase = orvanth::model::test::SceneEdit<StillScene>;

class KeptPixelsEdit : public ::testing::TestWithParam<EditCase> {};

} // namespace

// After frames that kept the still fills, an edit shows on the next frame as a scene
// painted directly shows it, and an undone edit as before it.
TEST_P(KeptPixelsEdit, NextFrameMatchesADirectPaint)
{
    const EditCase& c = GetParam();
    StillScene drawn;
    const QImage before = drawn.render(0);
    EXPECT_EQ(before, drawn.painted_directly(0));
    drawn.render(1);
    drawn.render(2);

    c.edit(drawn);
    if ( c.undone )
    {
        drawn.scene.document.undo_stack().undo();
        EXPECT_EQ(drawn.render(0), before);
        return;
    }
    StillScene fresh;
    c.edit(fresh);
    const QImage after = drawn.render(5);
    EXPECT_NE(after, StillScene().painted_directly(5));
    EXPECT_EQ(after, fresh.painted_directly(5));
}

INSTANTIATE_TEST_SUITE_P(Edits, KeptPixelsEdit, ::testing::Values(
    EditCase{"Recoloured", [](StillScene& s) { s.fill->color.set_undoable(QColor(10, 200, 200)); }},
    EditCase{"RecolourUndone", [](StillScene& s) { s.fill->color.set_undoable(QColor(10, 200, 200)); }, true},
    EditCase{"Moved", [](StillScene& s) { s.ellipse->position.set_undoable(QPointF(50, 50)); }},
    EditCase{"MoveUndone", [](StillScene& s) { s.ellipse->position.set_undoable(QPointF(50, 50)); }, true},
    EditCase{"MadeTranslucent", [](StillScene& s) { s.fill->opacity.set_undoable(0.4f); }},
    EditCase{"Animated", [](StillScene& s) {
                 s.ellipse->position.set_keyframe(0, QPointF(40.3, 45.7));
                 s.ellipse->position.set_keyframe(10, QPointF(60, 20));
             }}
), [](const auto& info) { return std::string(info.param.name); });

// A keyframe edited at a frame already drawn: the same time shows the new value.
TEST(KeptPixelsAnimated, EditedKeyframeShowsAtAFrameDrawnBefore)
{
    StillScene drawn;
    for ( int i = 0; i < 3; i++ )
        drawn.render(5);
    drawn.mover->position.set_keyframe(10, QPointF(20, 30));
    StillScene fresh;
    fresh.mover->position.set_keyframe(10, QPointF(20, 30));
    EXPECT_EQ(drawn.render(5), fresh.painted_directly(5));
}

// Going back and forth in time, each frame shows its own time, the still fills kept throughout.
TEST(KeptPixelsAnimated, EveryTimeShowsItsOwnFrame)
{
    StillScene drawn;
    for ( const FrameTime t : {0., 3., 3., 7.5, 2., 10., 0.} )
    {
        SCOPED_TRACE(t);
        EXPECT_EQ(drawn.render(t), drawn.painted_directly(t));
    }
}

/// Recordings of one ellipse fill on an image like `like`, and the count of pictures kept.
struct EllipseFrames
{
    const QImage like{frame_size, QImage::Format_ARGB32_Premultiplied};

    std::unique_ptr<RecordingDevice> record(const QPointF& center) const
    {
        auto device = std::make_unique<RecordingDevice>(like);
        QPainter painter(device.get());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(30, 60, 90));
        QPainterPath path;
        path.addEllipse(center, 40.5, 30.25);
        painter.drawPath(path);
        painter.end();
        return device;
    }

    static long kept(const PrimitivePictures& pictures)
    {
        return long(std::count_if(pictures.begin(), pictures.end(), [](const PrimitivePicture* p) { return p; }));
    }
};

// A fill is kept once drawn on three frames in a row, and let go once frames stop drawing it.
TEST(PrimitiveCache, KeepsWhatStaysAndLetsGoOfWhatIsGone)
{
    const EllipseFrames frames;
    const QImage& like = frames.like;
    auto record = [&frames](const QPointF& center) { return frames.record(center); };
    auto kept = &EllipseFrames::kept;

    PrimitiveCache cache;
    const auto still = record({100, 100});
    EXPECT_EQ(kept(cache.pictures_for(still->recording(), like)), 0);
    EXPECT_EQ(kept(cache.pictures_for(still->recording(), like)), 0);
    EXPECT_EQ(kept(cache.pictures_for(still->recording(), like)), 1);
    EXPECT_EQ(kept(cache.pictures_for(record({100, 100})->recording(), like)), 1);
    EXPECT_GT(cache.kept_bytes(), 0);

    // Held for two frames at a time, as animations made at half the frame rate hold shapes.
    for ( int frame = 0; frame < 6; frame++ )
        EXPECT_EQ(kept(cache.pictures_for(record({150.5 + (frame / 2), 100})->recording(), like)), 0);

    // Moving on every frame, the fill is never kept, and the still one has gone.
    for ( int frame = 0; frame < 4; frame++ )
        EXPECT_EQ(kept(cache.pictures_for(record({100.5 + frame, 100})->recording(), like)), 0);
    EXPECT_EQ(cache.kept_bytes(), 0);
}

// Drawn on an image of another size, the same fill is not the same picture.
TEST(PrimitiveCache, OtherImageSizeIsAnotherPicture)
{
    const EllipseFrames frames;
    const auto still = frames.record({100, 100});
    const QImage other(QSize(400, 300), QImage::Format_ARGB32_Premultiplied);
    PrimitiveCache cache;
    for ( int frame = 0; frame < 2; frame++ )
        cache.pictures_for(still->recording(), frames.like);
    EXPECT_EQ(EllipseFrames::kept(cache.pictures_for(still->recording(), frames.like)), 1);
    EXPECT_EQ(EllipseFrames::kept(cache.pictures_for(still->recording(), other)), 0);
}

namespace {

struct MovingCase
{
    const char* name;
    /// Frames drawn before the fill stops moving.
    int moving;
    /// Frames the fill moves by one pixel between changes (2: an animation at half the frame rate).
    int held;
};

class PrimitiveCacheRest : public ::testing::TestWithParam<MovingCase> {};

} // namespace

// A cache whose fills all move stops comparing (a fill that then stops is not kept on its
// third still frame), and tries again, so that the still fill is soon kept after all.
TEST_P(PrimitiveCacheRest, StopsWhileAllMovesAndKeepsWhatBecomesStill)
{
    const MovingCase& c = GetParam();
    const EllipseFrames frames;
    PrimitiveCache cache;
    for ( int frame = 0; frame < c.moving; frame++ )
        ASSERT_EQ(EllipseFrames::kept(cache.pictures_for(
                      frames.record({100.5 + frame / c.held, 100})->recording(), frames.like)), 0);
    EXPECT_EQ(cache.kept_bytes(), 0);

    const auto still = frames.record({50.5, 60});
    int first_kept = -1;
    for ( int frame = 0; frame < 200 && first_kept < 0; frame++ )
        if ( EllipseFrames::kept(cache.pictures_for(still->recording(), frames.like)) )
            first_kept = frame;
    // Counted from 0: the third still frame is 2.
    EXPECT_GT(first_kept, 2);
    // Within the longest rest and the frames it takes to keep a fill again.
    EXPECT_LE(first_kept, 80);
    // Once kept, it stays kept.
    for ( int frame = 0; frame < 40; frame++ )
        ASSERT_EQ(EllipseFrames::kept(cache.pictures_for(still->recording(), frames.like)), 1) << frame;
}

INSTANTIATE_TEST_SUITE_P(Moves, PrimitiveCacheRest, ::testing::Values(
    MovingCase{"EveryFrameBriefly", 8, 1},
    MovingCase{"EveryFrameLong", 300, 1},
    MovingCase{"EveryOtherFrame", 40, 2}
), [](const auto& info) { return std::string(info.param.name); });

// A drawing of which only a few fills stay still goes on keeping them, frame after frame.
TEST(PrimitiveCache, KeepsTheFewStillFillsOfAMovingDrawing)
{
    const QImage like(frame_size, QImage::Format_ARGB32_Premultiplied);
    QPainterPath still;
    still.addEllipse(QPointF(60.5, 60), 20, 15);
    PrimitiveCache cache;
    for ( int frame = 0; frame < 60; frame++ )
    {
        RecordingDevice device(like);
        {
            QPainter painter(&device);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(200, 100, 0));
            painter.drawPath(still);
            for ( int i = 0; i < 5; i++ )
            {
                QPainterPath moving;
                moving.addRect(QRectF(10.5 + i * 40 + frame * 0.5, 150, 30, 30));
                painter.drawPath(moving);
            }
        }
        const long kept = EllipseFrames::kept(cache.pictures_for(device.recording(), like));
        if ( frame >= 2 )
        {
            ASSERT_EQ(kept, 1) << frame;
        }
    }
}

// Still shapes whose paths are built again on every frame are found by their elements alone.
TEST(PrimitiveCache, KeepsAStillFillWhosePathIsBuiltEveryFrame)
{
    const EllipseFrames frames;
    PrimitiveCache cache;
    std::vector<long> kept;
    for ( int frame = 0; frame < 5; frame++ )
        kept.push_back(EllipseFrames::kept(cache.pictures_for(frames.record({70.5, 80})->recording(), frames.like)));
    EXPECT_EQ(kept, (std::vector<long>{0, 0, 1, 1, 1}));
}
