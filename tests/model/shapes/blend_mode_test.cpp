#include <gtest/gtest.h>

#include <string>

#include "model/shapes/shape_scene.hpp"

using namespace orvanth::model;
using orvanth::model::test::ShapeScene;

namespace {

/// Channels may differ by rounding of premultiplied values.
constexpr int channel_tolerance = 2;

struct BlendCase
{
    const char* name;
    Group::BlendMode mode;
    QColor backdrop;
    QColor source;
    /// Where the source covers the backdrop.
    QColor mixed;
    bool as_layer = false;
};

void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

::testing::AssertionResult near_color(QRgb actual, const QColor& expected)
{
    const QColor got = QColor::fromRgba(actual);
    if ( std::abs(got.red() - expected.red()) <= channel_tolerance &&
         std::abs(got.green() - expected.green()) <= channel_tolerance &&
         std::abs(got.blue() - expected.blue()) <= channel_tolerance &&
         std::abs(got.alpha() - expected.alpha()) <= channel_tolerance )
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got.name(QColor::HexArgb).toStdString() << " is not "
                                         << expected.name(QColor::HexArgb).toStdString();
}

/// A group in @p list painting @p color over @p box with @p mode.
Group* painted_group(ShapeScene& scene, ShapeListProperty& list, Group::BlendMode mode, const QColor& color,
                     const QRectF& box = QRectF(0, 0, 100, 100))
{
    Group* group = scene.add<Group>(list);
    group->blend_mode.set(mode);
    scene.add_fill(group->shapes, color);
    scene.add_rect(group->shapes, box);
    return group;
}

class Blending : public ::testing::TestWithParam<BlendCase> {};

// The backdrop fills the top half, the blended group the left half: top left mixes, bottom
// left shows the source over nothing, top right the backdrop alone.
TEST_P(Blending, MixesWithWhatIsDrawnUnderneath)
{
    const BlendCase& c = GetParam();
    ShapeScene scene;
    painted_group(scene, scene.composition->shapes, Group::Normal, c.backdrop, QRectF(0, 0, 100, 50));
    if ( c.as_layer )
    {
        Layer* blended = scene.add_layer(scene.composition->shapes);
        blended->blend_mode.set(c.mode);
        scene.add_fill(blended->shapes, c.source);
        scene.add_rect(blended->shapes, QRectF(0, 0, 50, 100));
    }
    else
    {
        painted_group(scene, scene.composition->shapes, c.mode, c.source, QRectF(0, 0, 50, 100));
    }

    const QImage image = scene.render(5);
    EXPECT_TRUE(near_color(image.pixel(25, 25), c.mixed)) << "mixed";
    EXPECT_TRUE(near_color(image.pixel(25, 75), c.source)) << "over nothing";
    EXPECT_TRUE(near_color(image.pixel(75, 25), c.backdrop)) << "backdrop";
}

INSTANTIATE_TEST_SUITE_P(Modes, Blending, ::testing::Values(
    BlendCase{"Normal", Group::Normal, QColor(200, 100, 50), QColor(128, 255, 0), QColor(128, 255, 0)},
    BlendCase{"Multiply", Group::Multiply, QColor(200, 100, 50), QColor(128, 255, 0), QColor(100, 100, 0)},
    BlendCase{"Screen", Group::Screen, QColor(200, 100, 50), QColor(128, 0, 0), QColor(228, 100, 50)},
    BlendCase{"Difference", Group::Difference, QColor(200, 100, 50), QColor(128, 255, 0), QColor(72, 155, 50)},
    BlendCase{"MultiplyOnALayer", Group::Multiply, QColor(200, 100, 50), QColor(128, 255, 0), QColor(100, 100, 0), true},
    // Grey's lightness with red's hue and saturation, and the reverse.
    BlendCase{"Color", Group::Color, QColor(128, 128, 128), QColor(255, 0, 0), QColor(255, 74, 74)},
    BlendCase{"Luminosity", Group::Luminosity, QColor(255, 0, 0), QColor(128, 128, 128), QColor(255, 74, 74)},
    // A grey backdrop has no saturation to give the red source.
    BlendCase{"Hue", Group::Hue, QColor(128, 128, 128), QColor(255, 0, 0), QColor(128, 128, 128)},
    BlendCase{"Saturation", Group::Saturation, QColor(255, 0, 0), QColor(128, 128, 128), QColor(77, 77, 77)}
), [](const auto& info) { return std::string(info.param.name); });

// The group's opacity goes into its picture before it mixes, as it does for a normal group.
TEST(Blending, OpacityScalesThePictureBeforeItMixes)
{
    ShapeScene scene;
    painted_group(scene, scene.composition->shapes, Group::Normal, QColor(255, 0, 0));
    painted_group(scene, scene.composition->shapes, Group::Luminosity, QColor(128, 128, 128))->opacity.set(0.5);

    // Half of the luminosity result (255, 74, 74) over the red backdrop.
    EXPECT_TRUE(near_color(scene.render(5).pixel(50, 50), QColor(255, 37, 37)));
}

// A translucent group is drawn whole before its opacity applies: what blends inside it mixes
// with the group's own content, not with what lies under the group.
TEST(Blending, TranslucentGroupIsolatesWhatBlendsInside)
{
    ShapeScene scene;
    painted_group(scene, scene.composition->shapes, Group::Normal, QColor(255, 0, 0));
    Group* translucent = scene.add<Group>(scene.composition->shapes);
    translucent->opacity.set(0.5);
    painted_group(scene, translucent->shapes, Group::Multiply, QColor(0, 255, 0));

    // Multiplied with the red under the group it would be black at half opacity: (128, 0, 0).
    EXPECT_TRUE(near_color(scene.render(5).pixel(50, 50), QColor(128, 128, 0)));
}

} // namespace
