// Reading vector drawables: sizes, structure, transforms, styles, colours and gradients.

#include <cmath>

#include <gtest/gtest.h>

#include "avd_support.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/named_color.hpp"
#include "model/assets/named_color_list.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/stroke.hpp"
#include "model/transform.hpp"

using namespace orvanth;
using test::ImportedAvd;

namespace {

// One set of root attributes and import options, with the composition size and layer scale they
// must lead to.
struct SizeCase
{
    const char* name;
    QByteArray attributes;
    QVariantMap options;
    QSize size;
    // Factor from viewport units to composition units, for each axis.
    QVector2D scale;
};

class AvdSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(AvdSizeTest, CompositionSizeAndLayerScale)
{
    const SizeCase& c = GetParam();
    // The case's attributes replace the helper's default size and viewport altogether, so a case
    // that leaves one out tests its absence.
    auto avd = test::import_avd(test::avd_vector("", c.attributes), QStringLiteral("a.xml"), c.options);
    ASSERT_TRUE(avd->ok);
    EXPECT_EQ(avd->composition()->size(), c.size);
    // The helper's layer() casts without a check, so the real type is confirmed here before its
    // transform is read.
    auto layer = qobject_cast<model::Layer*>(avd->layer());
    ASSERT_TRUE(layer);
    // A factor such as 50 / 12 has no exact binary form, hence the tolerance.
    EXPECT_NEAR(layer->transform->scale.get().x(), c.scale.x(), 1e-4);
    EXPECT_NEAR(layer->transform->scale.get().y(), c.scale.y(), 1e-4);
    // The drawing stays at the origin even when its proportions differ from the composition's: at
    // a forced 100 by 50 the square drawing covers 50 by 50 in the top left corner and is not
    // centred.
    EXPECT_EQ(layer->transform->position.get(), QPointF(0, 0));
}

// A 12 unit viewport shown at 24 gives a scale of 2. Forced to 100 by 50, the same viewport could
// grow by 100 / 12 across but by 50 / 12 down, and the smaller factor serves both axes. With no
// width or height the viewport is the size. A zero viewport width turns scaling off for both axes:
// the height alone would have given 20 / 10 = 2, yet 1 is expected.
INSTANTIATE_TEST_SUITE_P(Sizes, AvdSizeTest, ::testing::Values(
    SizeCase{"ViewportScaledToSize", "android:width=\"24dp\" android:height=\"24dp\" android:viewportWidth=\"12\" android:viewportHeight=\"12\"", {}, {24, 24}, {2, 2}},
    SizeCase{"ForcedSizeKeepsProportions", "android:width=\"24dp\" android:height=\"24dp\" android:viewportWidth=\"12\" android:viewportHeight=\"12\"",
             {{QStringLiteral("forced_size"), QSize(100, 50)}}, {100, 50}, {50.f / 12, 50.f / 12}},
    SizeCase{"ViewportAlone", "android:viewportWidth=\"100\" android:viewportHeight=\"80\"", {}, {100, 80}, {1, 1}},
    SizeCase{"ZeroViewportUnscaled", "android:width=\"20\" android:height=\"20\" android:viewportWidth=\"0\" android:viewportHeight=\"10\"", {}, {20, 20}, {1, 1}}
), [](const auto& info) { return std::string(info.param.name); });

TEST(AvdReaderTest, TheDrawingsAlphaIsItsLayersOpacity)
{
    // Android draws the whole picture at the vector's alpha; one out of range is clamped.
    for ( auto [alpha, opacity] : {std::pair{"0.5", 0.5f}, std::pair{"2", 1.f}, std::pair{"-1", 0.f}} )
    {
        // These attributes stand in place of the default ones, so this drawing has a size but no
        // viewport.
        auto avd = test::import_avd(test::avd_vector("", QByteArray("android:width=\"10\" android:height=\"10\" android:alpha=\"") + alpha + "\""));
        ASSERT_TRUE(avd->ok);
        auto layer = qobject_cast<model::Layer*>(avd->layer());
        ASSERT_TRUE(layer);
        EXPECT_FLOAT_EQ(layer->opacity.get(), opacity) << alpha;
    }
    // With no alpha attribute the layer must be fully opaque.
    auto plain = test::import_avd(test::avd_vector(""));
    EXPECT_FLOAT_EQ(qobject_cast<model::Layer*>(plain->layer())->opacity.get(), 1.f);
}

TEST(AvdReaderTest, AnimatedVectorTakesTheInnerDrawingSize)
{
    // The outer element carries no size of its own; the 100 by 100 comes from the default
    // attributes that the helper gives the inner vector.
    auto avd = test::import_avd(test::avd_animated("", ""));
    ASSERT_TRUE(avd->ok);
    // A file written by our own exporter must come back at its own size, not the default one.
    EXPECT_EQ(avd->composition()->size(), QSize(100, 100));
}

TEST(AvdReaderTest, DefaultsAndNames)
{
    // The first path has two subpaths, one closed by Z and one left open; the second path has no
    // data at all.
    auto avd = test::import_avd(test::avd_vector("<path android:pathData=\"M0 0 L10 0 L10 10 Z M20 20 L30 30\"/><path/>"));
    ASSERT_TRUE(avd->ok);
    EXPECT_EQ(avd->layer()->name.get(), QStringLiteral("Layer"));
    EXPECT_EQ(avd->composition()->name.get(), QString());
    // Nothing here is animated, so this is the length a still drawing gets.
    EXPECT_EQ(avd->composition()->animation->last_frame.get(), 180);
    auto group = ImportedAvd::child(avd->layer(), 0);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->name.get(), QStringLiteral("Group"));
    // A path element becomes a group holding its fill, its stroke and then one path for each
    // subpath, so 2 + 2 = 4. Other tests rely on this order when they ask for a child by index.
    ASSERT_EQ(group->shapes.size(), 4);
    auto fill = ImportedAvd::child<model::Fill>(group, 0);
    auto stroke = ImportedAvd::child<model::Stroke>(group, 1);
    ASSERT_TRUE(fill && stroke);
    // Like Android, no "fillColor" is no fill, and no "strokeColor" no stroke.
    EXPECT_FALSE(fill->visible.get());
    EXPECT_FALSE(stroke->visible.get());
    EXPECT_EQ(stroke->cap.get(), model::Stroke::ButtCap);
    EXPECT_EQ(stroke->join.get(), model::Stroke::MiterJoin);
    // Closing is decided for each subpath: the Z of the first does not reach the second.
    EXPECT_TRUE(ImportedAvd::child<model::Path>(group, 2)->closed.get());
    EXPECT_FALSE(ImportedAvd::child<model::Path>(group, 3)->closed.get());
    // Without path data the group still gets its fill and stroke, but no path shape.
    EXPECT_EQ(ImportedAvd::child(avd->layer(), 1)->shapes.size(), 2);
}

TEST(AvdReaderTest, GroupTransform)
{
    // translateY and scaleY are left out on purpose, to show their defaults of 0 and 1 beside the
    // given values.
    auto avd = test::import_avd(test::avd_vector(
        "<group android:pivotX=\"10\" android:pivotY=\"10\" android:translateX=\"5\" android:scaleX=\"50%\" android:rotation=\"45\"/>"));
    auto group = ImportedAvd::child(avd->layer(), 0);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->transform->anchor_point.get(), QPointF(10, 10));
    // The pivot becomes the anchor point, and since the anchor is placed at the position, the
    // pivot has to be added to the translation: 5 + 10 = 15 across and 0 + 10 = 10 down. Without
    // that, the group would shift by its pivot.
    EXPECT_EQ(group->transform->position.get(), QPointF(15, 10));
    // Percentages are read as fractions, so 50% is 0.5.
    EXPECT_FLOAT_EQ(group->transform->scale.get().x(), 0.5f);
    EXPECT_FLOAT_EQ(group->transform->scale.get().y(), 1);
    EXPECT_FLOAT_EQ(group->transform->rotation.get(), 45);
}

TEST(AvdReaderTest, ClipPathsOfTheGroupItselfOnly)
{
    // Clips appear at two levels here: one directly under the vector and two in the inner group,
    // which also holds a path. The outer group has no clip of its own, and its text element is not
    // a drawable kind.
    auto avd = test::import_avd(test::avd_vector(
        "<clip-path android:pathData=\"M0 0 L5 5\"/>"
        "<group android:name=\"outer\"><group android:name=\"inner\">"
        "<clip-path android:name=\"c1\" android:pathData=\"M0 0 L50 0 L50 50 Z\"/>"
        "<clip-path android:name=\"c2\" android:pathData=\"M10 10 L60 10 L60 60 Z\"/>"
        "<path android:pathData=\"M0 0 L1 1\"/></group><text/></group>"));
    ASSERT_TRUE(avd->ok);
    // The clip directly under the vector adds no shape to the layer, so the outer group is its one
    // child.
    ASSERT_EQ(avd->layer()->shapes.size(), 1);
    auto outer = ImportedAvd::child(avd->layer(), 0);
    // A clip inside a nested group does not clip the outer one.
    ASSERT_FALSE(qobject_cast<model::Layer*>(outer));
    // The text element leaves nothing behind; the inner group is the one child.
    ASSERT_EQ(outer->shapes.size(), 1);
    // A group with a clip comes in as a layer, because the layer carries the mask settings. Its
    // first child is the masking shape and what follows is the masked content, so the order of
    // children matters.
    auto inner = ImportedAvd::child<model::Layer>(outer, 0);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->name.get(), QStringLiteral("inner"));
    EXPECT_EQ(inner->mask->mask.get(), model::MaskSettings::Alpha);
    auto clip = ImportedAvd::child(inner, 0);
    EXPECT_EQ(clip->name.get(), QStringLiteral("c1"));
    // The mask works by alpha, so what counts is that the clip shape is filled with an opaque
    // colour.
    EXPECT_EQ(ImportedAvd::child<model::Fill>(clip, 0)->color.get(), QColor(255, 255, 255));
    // The second clip clips inside the first, so both apply.
    auto second = ImportedAvd::child<model::Layer>(inner, 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->mask->mask.get(), model::MaskSettings::Alpha);
    EXPECT_EQ(ImportedAvd::child(second, 0)->name.get(), QStringLiteral("c2"));
    // The innermost layer holds the second clip and the group's path. The content thus sits under
    // both masks and shows where the two clips overlap.
    EXPECT_EQ(second->shapes.size(), 2);
}

TEST(AvdReaderTest, ClippedGroupIsDrawnInsideItsClip)
{
    // The clip covers 0 to 50 on both axes, while the red square reaches 100, so the clip alone
    // decides what is seen beyond 50.
    auto avd = test::import_avd(test::avd_vector(
        "<group android:name=\"clipped\"><clip-path android:pathData=\"M0 0h50v50h-50z\"/>"
        "<path android:fillColor=\"#f00\" android:pathData=\"M0 0h100v100h-100z\"/></group>"));
    ASSERT_TRUE(avd->ok);
    // Rendering at the drawing's own size makes pixel and viewport coordinates agree, and the
    // transparent background lets an alpha of 0 prove that nothing was painted.
    const QImage image = avd->composition()->render_image(0, QSize(100, 100), Qt::transparent);
    // One point inside the clip is red; the two below lie in the red square but outside the clip.
    EXPECT_EQ(image.pixelColor(25, 25), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(75, 75).alpha(), 0);
    EXPECT_EQ(image.pixelColor(75, 25).alpha(), 0);
}

// A colour as written in the attribute and the colour it must be read as.
struct ColorCase
{
    const char* name;
    QByteArray text;
    QColor expected;
};

class AvdColorTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(AvdColorTest, FillColor)
{
    auto avd = test::import_avd(test::avd_vector("<path android:fillColor=\"" + GetParam().text + "\" android:pathData=\"M0 0h1\"/>"));
    auto fill = ImportedAvd::child<model::Fill>(ImportedAvd::child(avd->layer(), 0), 0);
    ASSERT_TRUE(fill);
    // Comparing the packed values checks the four channels at 8 bits each; QColor's own equality
    // would also compare the colour model and the finer 16 bit components.
    EXPECT_EQ(fill->color.get().rgba(), GetParam().expected.rgba());
}

// Alpha comes first in the eight and four digit forms: in #80ff0000 it is 0x80, or 128. Each digit
// of a short form is doubled, so #8f00 has alpha 0x88 and red 0xff. The forms without alpha are
// opaque.
INSTANTIATE_TEST_SUITE_P(Colors, AvdColorTest, ::testing::Values(
    ColorCase{"AlphaFirst", "#80ff0000", QColor(255, 0, 0, 128)},
    ColorCase{"ShortAlphaFirst", "#8f00", QColor(255, 0, 0, 0x88)},
    ColorCase{"SixDigits", "#ff0000", QColor(255, 0, 0)},
    ColorCase{"ThreeDigits", "#f00", QColor(255, 0, 0)},
    ColorCase{"Name", "red", QColor(255, 0, 0)},
    // Android's own colours, as the framework defines them.
    ColorCase{"AndroidWhite", "@android:color/white", QColor(255, 255, 255)},
    ColorCase{"AndroidTransparent", "@android:color/transparent", QColor(0, 0, 0, 0)},
    ColorCase{"AndroidDarkerGray", "@android:color/darker_gray", QColor(0xaa, 0xaa, 0xaa)},
    ColorCase{"AndroidHoloBlueLight", "@android:color/holo_blue_light", QColor(0x33, 0xb5, 0xe5)},
    ColorCase{"AndroidHoloOrangeDark", "@android:color/holo_orange_dark", QColor(0xff, 0x88, 0x00)}
), [](const auto& info) { return std::string(info.param.name); });

TEST(AvdReaderTest, UnknownAndroidColourIsBlackWithAWarning)
{
    auto avd = test::import_avd(test::avd_vector("<path android:fillColor=\"@android:color/no_such\" android:pathData=\"M0 0h1\"/>"));
    auto fill = ImportedAvd::child<model::Fill>(ImportedAvd::child(avd->layer(), 0), 0);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->color.get(), QColor(0, 0, 0));
    // The whole list is compared, so one use of the unknown name must give this one message and
    // nothing else.
    EXPECT_EQ(avd->warnings, QStringList({"Unknown Android colour @android:color/no_such, drawn black"}));
}

// A file with no drawing in it, and the root element name that the warning has to quote.
struct NoDrawingCase
{
    const char* name;
    QByteArray xml;
    const char* root;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter. Without
// it, the report would show the raw bytes of the struct.
void PrintTo(const NoDrawingCase& param, std::ostream* out) { *out << param.name; }

class AvdNoDrawingTest : public ::testing::TestWithParam<NoDrawingCase>
{};

// Resource files of other kinds sit beside drawables: opening one draws nothing, and says why.
TEST_P(AvdNoDrawingTest, OpensEmptyWithAWarning)
{
    auto avd = test::import_avd(GetParam().xml);
    // Such a file is opened with success and still gets a composition, which the next check needs,
    // as the helper takes the first composition without looking.
    ASSERT_TRUE(avd->ok);
    EXPECT_TRUE(avd->composition()->shapes.empty());
    EXPECT_TRUE(avd->warnings.contains(
        QStringLiteral("No vector drawable was found in the file (its root element is <%1>): nothing is drawn")
            .arg(QLatin1String(GetParam().root))))
        << avd->warnings.join('\n').toStdString();
}

// The last case starts from a good animated vector and renames the attribute that holds the inner
// drawing. The vector element is still in the file, but no longer where a drawing is looked for.
INSTANTIATE_TEST_SUITE_P(Files, AvdNoDrawingTest, ::testing::Values(
    NoDrawingCase{"Animator", "<objectAnimator xmlns:android=\"http://schemas.android.com/apk/res/android\" "
                              "android:propertyName=\"rotation\" android:valueTo=\"90\"/>", "objectAnimator"},
    NoDrawingCase{"Selector", "<animated-selector xmlns:android=\"http://schemas.android.com/apk/res/android\">"
                              "<item android:drawable=\"@drawable/on\"/></animated-selector>", "animated-selector"},
    NoDrawingCase{"AnimatedVectorWithoutItsDrawing",
                  test::avd_animated("", "").replace("<aapt:attr name=\"android:drawable\"><vector", "<aapt:attr name=\"x\"><vector"),
                  "animated-vector"}
), [](const auto& info) { return std::string(info.param.name); });

TEST(AvdReaderTest, StyleAttributes)
{
    // The first path gives readable values in several notations; the second gives a bad unit, an
    // alpha above 1 and a lone trim offset.
    auto avd = test::import_avd(test::avd_vector(
        "<path android:fillColor=\"\" android:fillAlpha=\"50%\" android:fillType=\"evenOdd\" android:strokeColor=\"#00f\""
        " android:strokeWidth=\"2dp\" android:strokeLineCap=\"square\" android:strokeLineJoin=\"bevel\" android:trimPathEnd=\"0.5\"/>"
        "<path android:strokeWidth=\"2qq\" android:fillAlpha=\"2\" android:trimPathOffset=\"0.3\"/>"));
    auto first = ImportedAvd::child(avd->layer(), 0);
    auto fill = ImportedAvd::child<model::Fill>(first, 0);
    auto stroke = ImportedAvd::child<model::Stroke>(first, 1);
    // Neither path has path data, so the trim follows directly after the fill and the stroke.
    auto trim = ImportedAvd::child<model::Trim>(first, 2);
    ASSERT_TRUE(fill && stroke && trim);
    // An empty colour counts as no fill, though the opacity and the fill rule are still read.
    EXPECT_FALSE(fill->visible.get());
    EXPECT_FLOAT_EQ(fill->opacity.get(), 0.5f);
    EXPECT_EQ(fill->fill_rule.get(), model::Fill::EvenOdd);
    EXPECT_EQ(stroke->color.get(), QColor(0, 0, 255));
    EXPECT_FLOAT_EQ(stroke->width.get(), 2);
    EXPECT_EQ(stroke->cap.get(), model::Stroke::SquareCap);
    EXPECT_EQ(stroke->join.get(), model::Stroke::BevelJoin);
    // One trim attribute is enough to make a trim; the start that was not given is 0.
    EXPECT_FLOAT_EQ(trim->start.get(), 0);
    EXPECT_FLOAT_EQ(trim->end.get(), 0.5f);

    auto second = ImportedAvd::child(avd->layer(), 1);
    // A length with an unknown unit falls back to 0 and is reported below; its leading 2 is not
    // used.
    EXPECT_FLOAT_EQ(ImportedAvd::child<model::Stroke>(second, 1)->width.get(), 0);
    // An alpha of 2 is clamped to 1.
    EXPECT_FLOAT_EQ(ImportedAvd::child<model::Fill>(second, 0)->opacity.get(), 1);
    EXPECT_EQ(second->shapes.size(), 2) << "trimPathOffset alone makes no trim";
    EXPECT_TRUE(avd->warnings.contains(QStringLiteral("Unknown length value 2qq")));
}

TEST(AvdReaderTest, ThemeColoursAreSharedNamedColours)
{
    // The same theme colour is written with and without its android:attr/ prefix, followed by a
    // name that no theme colour has.
    auto avd = test::import_avd(test::avd_vector(
        "<path android:fillColor=\"?android:attr/colorAccent\"/><path android:fillColor=\"?colorAccent\"/>"
        "<path android:fillColor=\"?android:attr/noSuchColour\"/>"));
    auto first = ImportedAvd::child<model::Fill>(ImportedAvd::child(avd->layer(), 0), 0);
    auto second = ImportedAvd::child<model::Fill>(ImportedAvd::child(avd->layer(), 1), 0);
    auto third = ImportedAvd::child<model::Fill>(ImportedAvd::child(avd->layer(), 2), 0);
    auto accent = qobject_cast<model::NamedColor*>(first->use.get());
    ASSERT_TRUE(accent);
    // The pointers are compared, not the colours: both spellings must lead to the same asset, so
    // that an edit of it changes both fills.
    EXPECT_EQ(second->use.get(), accent);
    EXPECT_EQ(accent->color.get(), QColor(0x80, 0xcb, 0xc4));
    // An unknown theme colour still gets a named colour of its own, in black.
    EXPECT_EQ(qobject_cast<model::NamedColor*>(third->use.get())->color.get(), QColor(Qt::black));
    // Three fills but two assets: the shared accent and the unknown one.
    EXPECT_EQ(avd->document->assets()->colors->values.size(), 2);
}

// An inline gradient, with the points and colour stops it must be turned into.
struct GradientCase
{
    const char* name;
    QByteArray gradient;
    model::Gradient::GradientType type;
    QPointF start;
    QPointF end;
    QGradientStops stops;
};

class AvdGradientTest : public ::testing::TestWithParam<GradientCase> {};

// The gradient stands in an aapt:attr element in place of the fill colour attribute, and is
// reached through the fill's "use" reference.
TEST_P(AvdGradientTest, InlineGradient)
{
    const GradientCase& c = GetParam();
    auto avd = test::import_avd(test::avd_vector(
        "<path android:pathData=\"M0 0h10v10z\"><aapt:attr name=\"android:fillColor\">" + c.gradient + "</aapt:attr></path>"));
    auto fill = ImportedAvd::child<model::Fill>(ImportedAvd::child(avd->layer(), 0), 0);
    auto gradient = qobject_cast<model::Gradient*>(fill->use.get());
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->type.get(), c.type);
    EXPECT_EQ(gradient->start_point.get(), c.start);
    EXPECT_EQ(gradient->end_point.get(), c.end);
    // A radial gradient without a focus of its own must have its highlight at the centre.
    if ( c.type == model::Gradient::Radial )
    {
        EXPECT_EQ(gradient->highlight.get(), c.start);
    }
    // The stops belong to a separate colours object, hence the two steps to reach them.
    EXPECT_EQ(gradient->colors.get()->colors.get(), c.stops);
}

// A centre colour lands at offset 0.5. The items at 0.8, -1 and 0.3 come out as 0, 0.3 and 0.8,
// and the white start colour is dropped. A radial gradient ends one radius to the right of its
// centre, 50 + 30 = 80, and ignores startX. A sweep has no radius, so its end lies one unit to the
// right, which fixes the starting direction. Points not given are 0.
INSTANTIATE_TEST_SUITE_P(Gradients, AvdGradientTest, ::testing::Values(
    GradientCase{"LinearStartCenterEnd",
                 "<gradient android:startX=\"1\" android:startY=\"2\" android:endX=\"3\" android:endY=\"4\" android:startColor=\"#f00\" "
                 "android:centerColor=\"#0f0\" android:endColor=\"#00f\"/>",
                 model::Gradient::Linear, {1, 2}, {3, 4}, {{0, QColor(255, 0, 0)}, {0.5, QColor(0, 255, 0)}, {1, QColor(0, 0, 255)}}},
    // Items replace start, center and end colours; they are sorted and kept inside 0 to 1.
    GradientCase{"ItemsSortedAndClamped",
                 "<gradient android:startColor=\"#fff\"><item android:offset=\"0.8\" android:color=\"#00f\"/>"
                 "<item android:offset=\"-1\" android:color=\"#f00\"/><item android:offset=\"0.3\" android:color=\"#0f0\"/></gradient>",
                 model::Gradient::Linear, {0, 0}, {0, 0}, {{0, QColor(255, 0, 0)}, {0.3, QColor(0, 255, 0)}, {0.8, QColor(0, 0, 255)}}},
    GradientCase{"RadialCentreAndRadius",
                 "<gradient android:type=\"radial\" android:centerX=\"50\" android:centerY=\"40\" android:gradientRadius=\"30\" "
                 "android:startX=\"1\" android:startColor=\"#f00\" android:endColor=\"#00f\"/>",
                 model::Gradient::Radial, {50, 40}, {80, 40}, {{0, QColor(255, 0, 0)}, {1, QColor(0, 0, 255)}}},
    GradientCase{"SweepIsConical",
                 "<gradient android:type=\"sweep\" android:centerX=\"5\" android:centerY=\"6\" android:startColor=\"#f00\" android:endColor=\"#00f\"/>",
                 model::Gradient::Conical, {5, 6}, {6, 6}, {{0, QColor(255, 0, 0)}, {1, QColor(0, 0, 255)}}}
), [](const auto& info) { return std::string(info.param.name); });

TEST(AvdReaderTest, MalformedFileGivesOneError)
{
    model::Document untouched;
    // The mismatched tags make the parser fail; the name has a folder and two dots to show how
    // messages shorten it.
    auto avd = test::import_avd("<vector><path></vector>", QStringLiteral("/tmp/a.b.xml"));
    EXPECT_FALSE(avd->ok);
    ASSERT_EQ(avd->errors.size(), 1);
    // The message starts with the file name without its folder and cut at the first dot, so
    // "/tmp/a.b.xml" becomes "a".
    EXPECT_TRUE(avd->errors[0].startsWith(QStringLiteral("a:1:"))) << avd->errors[0].toStdString();
    EXPECT_TRUE(avd->errors[0].contains(QStringLiteral("XML Parse Error")));
    // A failed parse leaves no composition behind, so composition() and layer() must not be called
    // on this result.
    EXPECT_EQ(avd->document->assets()->compositions->values.size(), 0);
}

TEST(AvdReaderTest, DeepNestingIsCappedWithoutCrashing)
{
    // The tags are balanced, so the XML is well-formed and the depth of the groups is the one
    // thing out of the ordinary.
    QByteArray body;
    for ( int i = 0; i < 2000; i++ )
        body += "<group>";
    body += "<path android:pathData=\"M0 0h1\"/>";
    for ( int i = 0; i < 2000; i++ )
        body += "</group>";
    auto avd = test::import_avd(test::avd_vector(body));
    // Too much depth is not an error: the file opens, and a warning tells that something was left
    // out.
    EXPECT_TRUE(avd->ok);
    EXPECT_FALSE(avd->warnings.isEmpty());
}

TEST(AvdReaderTest, ArcFlagsWrittenAsNumbers)
{
    // A quarter circle from (50, 0) around (50, 50) to (100, 50), flags as some tools write them.
    auto avd = test::import_avd(test::avd_vector(
        "<path android:pathData=\"M50 0A50 50 0 0.000000 1.000000 100 50\"/>"));
    // The path comes third, after the fill and the stroke.
    auto path = ImportedAvd::child<model::Path>(ImportedAvd::child(avd->layer(), 0), 2);
    ASSERT_TRUE(path);
    const auto& bez = path->shape.get();
    ASSERT_GE(bez.size(), 2);
    // The end point is compared exactly: a flag read wrongly would shift the numbers after it and
    // move this point.
    EXPECT_EQ(bez.back().pos, QPointF(100, 50));
    // The end points alone do not show which way the arc bends. With the sweep flag read as 0 the
    // arc would turn around (100, 0), and its middle, near (64.6, 35.4), would be about 21 from
    // (50, 50) instead of 50. The tolerance allows for a Bezier curve not being an exact circle.
    const QPointF middle = bez.split_segment_point(0, 0.5).pos;
    EXPECT_NEAR(std::hypot(middle.x() - 50, middle.y() - 50), 50, 0.1);
}

} // namespace
