#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/render/paint_recording.hpp"
#include "model/shapes/shape_scene.hpp"

using namespace orvanth::model;
using orvanth::model::test::ShapeScene;

namespace {

/// A blue square under a red one in a group that is hidden by its opacity until frame 5.
struct HiddenCase
{
    const char* name;
    std::function<Group*(ShapeScene&)> add_group;
};

void PrintTo(const HiddenCase& c, std::ostream* os)
{
    *os << c.name;
}

/// The blue square in a group of its own, so that no fill beside the hidden group collects it.
void add_blue_square(ShapeScene& scene)
{
    Group* group = scene.add<Group>();
    scene.add_fill(group->shapes, Qt::blue);
    scene.add_rect(group->shapes, QRectF(10, 10, 60, 60));
}

Group* build(ShapeScene& scene, const HiddenCase& c)
{
    add_blue_square(scene);
    Group* group = c.add_group(scene);
    scene.add_fill(group->shapes, Qt::red);
    scene.add_rect(group->shapes, QRectF(30, 30, 60, 60));
    group->opacity.set_keyframe(0, 0.f, nullptr, false)->set_transition(KeyframeTransition(KeyframeTransition::Hold));
    group->opacity.set_keyframe(5, 1.f, nullptr, false);
    return group;
}

/// What painting the composition at @p t hands over to the device.
int primitives_painted(const ShapeScene& scene, FrameTime t)
{
    QImage like(ShapeScene::side, ShapeScene::side, QImage::Format_ARGB32_Premultiplied);
    RecordingDevice device(like);
    QPainter painter(&device);
    scene.composition->paint(&painter, t, VisualNode::Render);
    painter.end();
    return device.recording().primitives();
}

class HiddenGroup : public ::testing::TestWithParam<HiddenCase> {};

} // namespace

// Hidden, a group paints nothing at all (so it neither costs nor cuts a frame into bands),
// and it shows again at the frame its opacity comes back, however the frames before it
// were drawn.
TEST_P(HiddenGroup, PaintsNothingUntilItShows)
{
    ShapeScene scene;
    build(scene, GetParam());
    ShapeScene alone;
    add_blue_square(alone);

    EXPECT_EQ(primitives_painted(scene, 2), primitives_painted(alone, 2));
    EXPECT_EQ(scene.render(2), alone.render(2));
    const QImage shown = scene.render(5);
    EXPECT_EQ(shown.pixelColor(80, 80), QColor(Qt::red));
    EXPECT_GT(primitives_painted(scene, 5), primitives_painted(alone, 5));

    ShapeScene fresh;
    build(fresh, GetParam());
    EXPECT_EQ(shown, fresh.render(5));
    EXPECT_EQ(scene.render(2), alone.render(2));
}

INSTANTIATE_TEST_SUITE_P(Kinds, HiddenGroup, ::testing::Values(
    HiddenCase{"Group", [](ShapeScene& s) { return s.add<Group>(); }},
    HiddenCase{"Layer", [](ShapeScene& s) -> Group* { return s.add_layer(s.composition->shapes); }}
), [](const auto& info) { return std::string(info.param.name); });
