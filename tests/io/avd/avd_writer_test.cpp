// Writing compositions as animated-vector drawables.

#include <QDomDocument>

#include <cmath>

#include <gtest/gtest.h>

#include "../svg/external_tools.hpp"
#include "../svg/svg_export_fixture.hpp"
#include "avd_export_checks.hpp"
#include "avd_support.hpp"
#include "support/modified_shapes.hpp"
#include "io/svg/detail/path_d_parser.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/modifiers/round_corners.hpp"
#include "model/shapes/path.hpp"
#include "model/transform.hpp"

using namespace orvanth;

namespace {

// Keeps one export in two forms: the bytes for checks on the raw text, and the parsed tree for
// lookups. The elements handed out belong to dom.
struct Written
{
    QByteArray xml;
    QDomDocument dom;
    QStringList warnings;

    // Goes from the root through its first child element to the vector inside it. QDom gives a
    // null element when a step finds nothing, so a missing vector shows up as empty attributes in
    // the caller, not as a crash.
    QDomElement vector() const { return dom.documentElement().firstChildElement().firstChildElement(QStringLiteral("vector")); }
    std::vector<QDomElement> all(const char* tag) const
    {
        // Collects matches at any depth in document order, which is why tests can index the
        // result. A vector also allows range-for and empty(), unlike working with the node list by
        // index.
        std::vector<QDomElement> out;
        const QDomNodeList list = dom.elementsByTagName(QString::fromLatin1(tag));
        for ( int i = 0; i < list.count(); i++ )
            out.push_back(list.item(i).toElement());
        return out;
    }
};

// Looks the attribute up by its prefixed name, which works because write() parses without
// namespace processing. A missing attribute gives an empty string, so use hasAttribute() where
// absent and empty must be told apart.
QString android(const QDomElement& element, const char* name)
{
    return element.attribute(QStringLiteral("android:") + QString::fromLatin1(name));
}

/// The animators of @p property in the target named @p target, in document order.
std::vector<QDomElement> animators_of(const QDomDocument& dom, const QString& target, const char* property)
{
    std::vector<QDomElement> out;
    const QDomNodeList targets = dom.elementsByTagName(QStringLiteral("target"));
    for ( int i = 0; i < targets.count(); i++ )
    {
        QDomElement element = targets.item(i).toElement();
        // The search goes on after a match, so animators spread over several targets of the same
        // name are gathered into one list.
        if ( android(element, "name") != target )
            continue;
        const QDomNodeList animators = element.elementsByTagName(QStringLiteral("objectAnimator"));
        for ( int j = 0; j < animators.count(); j++ )
            if ( android(animators.item(j).toElement(), "propertyName") == QLatin1String(property) )
                out.push_back(animators.item(j).toElement());
    }
    return out;
}

/// Checks an animator's start and length in milliseconds and the values it goes between.
void expect_animator(const QDomElement& animator, const char* start, const char* duration, const char* from,
                     const char* to)
{
    // Values are compared as text, so the number format counts too: "0.4" passes where "0.40"
    // would not.
    EXPECT_EQ(android(animator, "startOffset"), QLatin1String(start));
    EXPECT_EQ(android(animator, "duration"), QLatin1String(duration));
    EXPECT_EQ(android(animator, "valueFrom"), QLatin1String(from));
    EXPECT_EQ(android(animator, "valueTo"), QLatin1String(to));
}

// Saves the composition and parses the result, so a test that uses this also checks that the
// output is well-formed XML. The warnings of the same save are kept next to it.
Written write(model::Composition* comp)
{
    Written out;
    out.xml = test::avd_save(comp, &out.warnings);
    // With namespace processing off, names keep their prefix: "android:name" and "clip-path" are
    // looked up exactly as written in the file.
    EXPECT_TRUE(out.dom.setContent(out.xml, false));
    return out;
}

/// Saves the drawing, reads it back and draws both at each frame (of the saved drawing's rate).
void expect_reimport_renders_the_same(test::SvgExportDoc& doc, std::initializer_list<double> frames)
{
    QByteArray xml = test::avd_save(doc.comp);
    EXPECT_TRUE(test::avd_export_faults(xml).isEmpty()) << test::avd_export_faults(xml).join('\n').toStdString();
    auto back = test::import_avd(xml);
    // A failed ASSERT leaves only this helper; the calling test carries on. It must stop here
    // because the lines below use the composition that was read back.
    ASSERT_TRUE(back->ok);
    EXPECT_EQ(back->composition()->size(), doc.comp->size());
    for ( double frame : frames )
    {
        QImage ours = doc.comp->render_image(frame, doc.comp->size(), Qt::white);
        // Animator times are milliseconds from the start: the drawing comes back at the reading
        // composition's frame rate, starting at 0.
        const double back_frame = (frame - doc.comp->animation->first_frame.get()) * back->composition()->fps.get() /
                                  doc.comp->fps.get();
        // For example, with a first frame of 30 at 30 fps, frame 45 is 15 frames or 500 ms in; a
        // composition read back at 60 fps would show that moment at frame 30.
        QImage theirs = back->composition()->render_image(back_frame, doc.comp->size(), Qt::white);
        // A small difference is allowed because times are rounded to whole milliseconds and
        // numbers are written with limited digits, so the two drawings need not match pixel for
        // pixel.
        EXPECT_LT(test::image_difference(ours, theirs), 0.01) << "frame " << frame;
    }
}

TEST(AvdWriterTest, EmptyComposition)
{
    test::SvgExportDoc doc(100, 80);
    auto out = write(doc.comp);
    QDomElement root = out.dom.documentElement();
    EXPECT_EQ(root.tagName(), QStringLiteral("animated-vector"));
    EXPECT_EQ(root.attribute(QStringLiteral("xmlns:aapt")), QStringLiteral("http://schemas.android.com/aapt"));
    QDomElement vector = out.vector();
    EXPECT_EQ(vector.attribute(QStringLiteral("android:name")), QStringLiteral("Scene"));
    // The width carries the dp unit, while the viewport size is a bare number in the drawing's own
    // coordinates.
    EXPECT_EQ(vector.attribute(QStringLiteral("android:width")), QStringLiteral("100dp"));
    EXPECT_EQ(vector.attribute(QStringLiteral("android:viewportHeight")), QStringLiteral("80"));
    EXPECT_FALSE(vector.hasChildNodes());
    EXPECT_TRUE(out.all("target").empty());
}

TEST(AvdWriterTest, SameDrawingGivesTheSameTextWhateverTheHashSeed)
{
    test::SvgExportDoc doc;
    doc.add_filled_rect(doc.add_layer()->shapes, Qt::red, {5, 5}, {4, 4});
    // The lambda saves the same document anew under each seed, so a difference between the texts
    // could only come from something that changes between saves, such as the iteration order of a
    // hash container.
    const auto [fixed, random] = test::texts_under_two_hash_seeds([&] { return test::avd_save(doc.comp); });
    EXPECT_EQ(fixed, random);
}

// A large drawing is not held whole as text: it goes to the device in blocks, which make the file.
TEST(AvdWriterTest, ALargeDrawingGoesToTheDeviceInBlocks)
{
    test::SvgExportDoc doc;
    model::Layer* layer = doc.add_layer();
    for ( int i = 0; i < 300; i++ )
    {
        // Lays the squares out in rows of 20, 5 units apart: i = 43 lands at x = 15, y = 10. The
        // integer division i / 20 is intended, as it gives the row.
        auto group = doc.add_filled_rect(layer->shapes, Qt::red, {double(i % 20 * 5), double(i / 20 * 5)}, {4, 4});
        group->transform->rotation.set_keyframe(0, 0);
        // Three keyframes with values that depend on i give each group its own animation, which
        // makes the text long enough to need several blocks.
        group->transform->rotation.set_keyframe(30, i);
        group->transform->rotation.set_keyframe(60, 2 * i);
    }

    test::WriteLog device;
    io::avd::AvdFormat format;
    ASSERT_TRUE(format.save(device, QStringLiteral("out.xml"), doc.comp, {}));
    const QByteArray file = device.all();
    // Saving to the logging device must give the same bytes as the ordinary save, so no block is
    // lost, repeated or out of order.
    EXPECT_EQ(file, test::avd_save(doc.comp));
    EXPECT_GT(device.writes.size(), 1u);
    for ( const QByteArray& block : device.writes )
        EXPECT_LT(block.size(), file.size() / 4);
}

TEST(AvdWriterTest, StructureNamesAndWarnings)
{
    test::SvgExportDoc doc;
    // This rectangle and the fill below sit directly in the composition, outside a group. The
    // rectangle is left out with a warning; the fill adds no warning of its own.
    auto rect = doc.add<model::Rect>();
    rect->name.set(QStringLiteral("Loose"));
    doc.add<model::Fill>();
    auto body = doc.add<model::Group>();
    body->name.set(QStringLiteral("Body"));
    auto inner_rect = doc.add<model::Rect>(body->shapes);
    inner_rect->name.set(QStringLiteral("Box"));
    auto sub = doc.add<model::Group>(body->shapes);
    // Takes the name of its parent on purpose. Targets refer to elements by name, so two elements
    // must not share one: the second becomes "Body_0".
    sub->name.set(QStringLiteral("Body"));
    doc.add<model::Fill>(body->shapes)->color.set(QColor(255, 0, 0));
    // An empty group without a name. It is still written, and gets a generated name.
    doc.add<model::Group>();

    auto out = write(doc.comp);
    EXPECT_EQ(out.warnings, QStringList{QStringLiteral("Loose should be in a group")});
    auto groups = out.all("group");
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].attribute(QStringLiteral("android:name")), QStringLiteral("Body"));
    // The sub-group comes first, then one path with the group's fill.
    QDomElement first = groups[0].firstChildElement();
    EXPECT_EQ(first.tagName(), QStringLiteral("group"));
    EXPECT_EQ(first.attribute(QStringLiteral("android:name")), QStringLiteral("Body_0"));
    QDomElement path = first.nextSiblingElement();
    EXPECT_EQ(path.tagName(), QStringLiteral("path"));
    EXPECT_EQ(path.attribute(QStringLiteral("android:name")), QStringLiteral("Box"));
    // Android colours put alpha first, so opaque red is ff for alpha followed by ff0000.
    EXPECT_EQ(path.attribute(QStringLiteral("android:fillColor")), QStringLiteral("#ffff0000"));
    QRegularExpression item(QStringLiteral("^item_[0-9a-f]{32}$"));
    // The generated name is "item_" and 32 lowercase hex digits, different for different nodes, so
    // only its form can be checked.
    EXPECT_TRUE(item.match(groups[2].attribute(QStringLiteral("android:name"))).hasMatch());
}

TEST(AvdWriterTest, MergedPathsTakeTheGroupName)
{
    test::SvgExportDoc doc;
    auto group = doc.add<model::Group>();
    group->name.set(QStringLiteral("Pair"));
    doc.add<model::Rect>(group->shapes)->size.set(QSizeF(10, 10));
    doc.add<model::Ellipse>(group->shapes)->size.set(QSizeF(10, 10));
    auto out = write(doc.comp);
    auto paths = out.all("path");
    ASSERT_EQ(paths.size(), 1);
    // One path holds both shapes, so neither shape's name fits it and the group's is used. "Pair"
    // already belongs to the group element, hence the suffix. A path made of a single shape takes
    // that shape's name instead, as "Box" does in the test above.
    EXPECT_EQ(paths[0].attribute(QStringLiteral("android:name")), QStringLiteral("Pair_0"));
    // Each closed outline starts with its own move command, so two of them mean that the rectangle
    // and the ellipse are both in the path.
    EXPECT_EQ(paths[0].attribute(QStringLiteral("android:pathData")).count(QLatin1Char('M')), 2);
}

TEST(AvdWriterTest, HiddenContentIsNotWritten)
{
    test::SvgExportDoc doc;
    auto hidden_layer = doc.add_layer();
    hidden_layer->visible.set(false);
    // The only visible content. The hidden rectangle and stroke are added to this same group, to
    // show that hiding works for single items inside a group that is written, not just for whole
    // layers.
    auto group = doc.add_filled_rect(doc.comp->shapes, Qt::red, {10, 10}, {5, 5});
    auto hidden_rect = doc.add<model::Rect>(group->shapes);
    hidden_rect->visible.set(false);
    auto stroke = doc.add<model::Stroke>(group->shapes);
    stroke->visible.set(false);
    auto out = write(doc.comp);
    ASSERT_EQ(out.all("group").size(), 1);
    ASSERT_EQ(out.all("path").size(), 1);
    QDomElement path = out.all("path")[0];
    // A second move command would mean that the hidden rectangle had been merged into the path.
    EXPECT_EQ(path.attribute(QStringLiteral("android:pathData")).count(QLatin1Char('M')), 1);
    EXPECT_FALSE(path.hasAttribute(QStringLiteral("android:strokeColor")));
}

TEST(AvdWriterTest, MaskAndParentLayers)
{
    test::SvgExportDoc doc;
    auto parent = doc.add_layer();
    parent->name.set(QStringLiteral("Parent"));
    auto masked = doc.add_layer();
    masked->name.set(QStringLiteral("Masked"));
    masked->parent.set_ref(parent);
    masked->mask->mask.set(model::MaskSettings::Alpha);
    // The first item in a masked layer's list is its mask, so this rectangle must be added before
    // the blue one.
    doc.add_filled_rect(masked->shapes, Qt::white, {5, 5}, {10, 10})->name.set(QStringLiteral("Mask"));
    doc.add_filled_rect(masked->shapes, Qt::blue, {5, 5}, {20, 20});
    auto out = write(doc.comp);
    QDomElement vector = out.vector();
    // The first child is the parent layer itself. The masked layer is not nested in it but in a
    // second group named after it, which carries the parent's transform for the child.
    QDomElement copy = vector.firstChildElement().nextSiblingElement();
    EXPECT_EQ(copy.attribute(QStringLiteral("android:name")).left(7), QStringLiteral("Parent_"));
    QDomElement own = copy.firstChildElement();
    EXPECT_EQ(own.attribute(QStringLiteral("android:name")), QStringLiteral("Masked"));
    // The clip has to come first in the group, because Android applies a clip path to what follows
    // it there.
    QDomElement clip = own.firstChildElement();
    EXPECT_EQ(clip.tagName(), QStringLiteral("clip-path"));
    EXPECT_EQ(clip.attribute(QStringLiteral("android:name")), QStringLiteral("Mask"));
    // Only the blue rectangle is painted; the white one appears as the clip and not as a path as
    // well.
    EXPECT_EQ(own.elementsByTagName(QStringLiteral("path")).count(), 1);
}

TEST(AvdWriterTest, GradientsAndStrokeStyle)
{
    test::SvgExportDoc doc;
    auto group = doc.add_filled_rect(doc.comp->shapes, Qt::red, {50, 50}, {40, 40});
    // add_filled_rect() puts the fill at index 0 and the rectangle at index 1, since a style
    // paints the shapes after it. Other tests here rely on the same order.
    auto fill = qobject_cast<model::Fill*>(group->shapes[0]);
    auto colors = doc.document.assets()->add_gradient_colors();
    // The components are distinct so that a swapped channel would show: red 128 is 80, green 171
    // is ab, blue 205 is cd and alpha 239 is ef, which gives "#ef80abcd" with alpha in front.
    colors->colors.set(QGradientStops{{0, QColor(128, 171, 205, 239)}, {1, Qt::blue}});
    auto radial = doc.document.assets()->add_gradient();
    radial->colors.set_ref(colors);
    radial->type.set(model::Gradient::Radial);
    radial->start_point.set(QPointF(50, 50));
    // The radius is the distance from start to end point: from (50, 50) to (50, 80) is 30.
    radial->end_point.set(QPointF(50, 80));
    fill->use.set_ref(radial);
    auto stroke = doc.add<model::Stroke>(group->shapes);
    stroke->cap.set(model::Stroke::RoundCap);
    stroke->join.set(model::Stroke::BevelJoin);
    auto conical = doc.document.assets()->add_gradient();
    conical->colors.set_ref(colors);
    conical->type.set(model::Gradient::Conical);
    stroke->use.set_ref(conical);

    auto out = write(doc.comp);
    EXPECT_TRUE(test::avd_export_faults(out.xml).isEmpty());
    EXPECT_TRUE(out.warnings.isEmpty());
    auto gradients = out.all("gradient");
    ASSERT_EQ(gradients.size(), 2);
    // A gradient cannot be a plain attribute value, so it is nested in an element whose name
    // attribute says which attribute of the path it stands for.
    EXPECT_EQ(gradients[0].parentNode().toElement().attribute(QStringLiteral("name")), QStringLiteral("android:fillColor"));
    EXPECT_EQ(gradients[0].attribute(QStringLiteral("android:type")), QStringLiteral("radial"));
    EXPECT_EQ(gradients[0].attribute(QStringLiteral("android:gradientRadius")), QStringLiteral("30"));
    EXPECT_EQ(gradients[0].attribute(QStringLiteral("android:centerX")), QStringLiteral("50"));
    EXPECT_EQ(gradients[0].firstChildElement().attribute(QStringLiteral("android:color")), QStringLiteral("#ef80abcd"));
    // A conical gradient has a counterpart in Android, the sweep gradient, so it is written
    // without a warning.
    EXPECT_EQ(gradients[1].attribute(QStringLiteral("android:type")), QStringLiteral("sweep"));
    QDomElement path = out.all("path")[0];
    EXPECT_EQ(path.attribute(QStringLiteral("android:strokeLineCap")), QStringLiteral("round"));
    EXPECT_EQ(path.attribute(QStringLiteral("android:strokeLineJoin")), QStringLiteral("bevel"));
}

TEST(AvdWriterTest, AMovingGradientIsWrittenAsAtTheStartWithOneWarning)
{
    test::SvgExportDoc doc;
    auto colors = doc.document.assets()->add_gradient_colors();
    colors->colors.set_keyframe(0, QGradientStops{{0, Qt::red}, {1, Qt::blue}});
    colors->colors.set_keyframe(30, QGradientStops{{0, Qt::green}, {1, Qt::blue}});
    auto gradient = doc.document.assets()->add_gradient();
    gradient->name.set(QStringLiteral("Shine"));
    gradient->colors.set_ref(colors);
    gradient->end_point.set(QPointF(100, 0));
    // Two fills share one gradient. Each path needs its own copy in the file, but the warning is
    // about the gradient and must come only once.
    for ( QPointF position : {QPointF(20, 20), QPointF(70, 50)} )
    {
        auto group = doc.add_filled_rect(doc.comp->shapes, Qt::black, position, {20, 20});
        qobject_cast<model::Fill*>(group->shapes[0])->use.set_ref(gradient);
    }

    auto out = write(doc.comp);
    EXPECT_EQ(out.warnings, QStringList{QStringLiteral("Shine: Android cannot animate a gradient; it is written as it is at the start")});
    auto gradients = out.all("gradient");
    ASSERT_EQ(gradients.size(), 2);
    // The second copy is checked, so that leaving out the repeated warning does not also leave out
    // the start colours. Its first stop is the red of frame 0, not the green of frame 30.
    EXPECT_EQ(gradients[1].firstChildElement().attribute(QStringLiteral("android:color")), QStringLiteral("#ffff0000"));
}

TEST(AvdWriterTest, OneAnimatorPerKeyframePairWithItsEasing)
{
    test::SvgExportDoc doc(100, 80, 60, 30);
    auto group = doc.add_filled_rect(doc.comp->shapes, Qt::red, {50, 50}, {40, 40});
    group->name.set(QStringLiteral("Wave"));
    auto fill = qobject_cast<model::Fill*>(group->shapes[0]);
    // A transition belongs to the stretch that begins at its keyframe: linear runs from 0 to 30,
    // the ease from 30 to 45 and the hold from 45 to 60. At 30 fps these start at 0, 1000 and 1500
    // ms.
    fill->opacity.set_keyframe(0, 1)->set_transition(model::KeyframeTransition(model::KeyframeTransition::Linear));
    fill->opacity.set_keyframe(30, 0)->set_transition(model::KeyframeTransition(model::KeyframeTransition::Ease));
    fill->opacity.set_keyframe(45, 0.5)->set_transition(model::KeyframeTransition(model::KeyframeTransition::Hold));
    fill->opacity.set_keyframe(60, 1);

    auto out = write(doc.comp);
    auto animators = out.all("objectAnimator");
    // Three pairs of keyframes give three animators, and the hold at the end needs a fourth.
    ASSERT_EQ(animators.size(), 4);
    const auto attr = [](const QDomElement& e, const char* name) { return e.attribute(QStringLiteral("android:") + QString::fromLatin1(name)); };
    EXPECT_EQ(attr(animators[0], "propertyName"), QStringLiteral("fillAlpha"));
    expect_animator(animators[0], "0", "1000", "1", "0");
    // Linear must be named explicitly, because an animator without an interpolator gets Android's
    // own easing.
    EXPECT_EQ(attr(animators[0], "interpolator"), QStringLiteral("@android:interpolator/linear"));
    // An ease gets its curve; Android's default would ease every segment.
    EXPECT_FALSE(animators[1].hasAttribute(QStringLiteral("android:interpolator")));
    // The curve is a nested element rather than an attribute, which is why the interpolator
    // attribute is absent.
    EXPECT_EQ(animators[1].elementsByTagName(QStringLiteral("pathInterpolator")).count(), 1);
    // A hold keeps its value until the next keyframe.
    EXPECT_EQ(attr(animators[2], "valueFrom"), QStringLiteral("0.5"));
    EXPECT_EQ(attr(animators[2], "valueTo"), QStringLiteral("0.5"));
    EXPECT_EQ(attr(animators[2], "startOffset"), QStringLiteral("1500"));
    // Nothing would set the last value after a hold: an animator of no length does.
    expect_animator(animators[3], "2000", "0", "1", "1");
}

TEST(AvdWriterTest, TimesAreWholeMillisecondsAtTheExactRate)
{
    test::SvgExportDoc doc(100, 80, 60, 29.97f);
    auto group = doc.add<model::Group>();
    for ( int frame : {0, 10, 20, 30} )
        group->transform->rotation.set_keyframe(frame, frame);
    auto out = write(doc.comp);
    EXPECT_TRUE(test::avd_export_faults(out.xml).isEmpty()) << test::avd_export_faults(out.xml).join('\n').toStdString();
    auto animators = out.all("objectAnimator");
    ASSERT_EQ(animators.size(), 3);
    // 10 frames at 29.97 fps are 333.667 ms: the animators meet without gaps.
    EXPECT_EQ(animators[1].attribute(QStringLiteral("android:startOffset")), QStringLiteral("334"));
    EXPECT_EQ(animators[2].attribute(QStringLiteral("android:startOffset")), QStringLiteral("667"));
    // The length is the difference between rounded ends, not a rounded length: frame 30 is at 1001
    // ms and frame 20 at 667, so 334. The animator before it runs 333 ms, from 334 to 667.
    // Rounding each length by itself would give 334 there too and overlap the next start by a
    // millisecond.
    EXPECT_EQ(animators[2].attribute(QStringLiteral("android:duration")), QStringLiteral("334"));
}

// Android plays a drawing from 0 ms: a composition that starts later is timed from its start,
// and what moves outside its range is cut off at its ends.
TEST(AvdWriterTest, TimesRunFromTheCompositionsStartAndStopAtItsEnd)
{
    test::SvgExportDoc doc(100, 80, 90, 30);
    // The composition now runs from frame 30 to 90, which is 2000 ms at 30 fps. The first and last
    // rotation keyframes, 0 and 120, both lie outside that range.
    doc.comp->animation->first_frame.set(30);
    auto group = doc.add_filled_rect(doc.comp->shapes, Qt::red, {50, 40}, {20, 20});
    group->name.set(QStringLiteral("Turn"));
    group->transform->rotation.set_keyframe(0, 0);
    group->transform->rotation.set_keyframe(60, 90)->set_transition(model::KeyframeTransition(model::KeyframeTransition::Ease));
    group->transform->rotation.set_keyframe(120, 180);

    auto out = write(doc.comp);
    EXPECT_TRUE(test::avd_export_faults(out.xml).isEmpty());
    // The still value is the one at the first frame shown: frame 30 is halfway from 0 to 60, so 45
    // degrees, not the 0 of the first keyframe.
    EXPECT_EQ(android(out.vector().firstChildElement(), "rotation"), QStringLiteral("45"));
    auto turns = animators_of(out.dom, QStringLiteral("Turn"), "rotation");
    ASSERT_EQ(turns.size(), 2);
    // Frames 30 to 60 of the first stretch become 0 to 1000 ms, starting from the value reached at
    // the cut.
    expect_animator(turns[0], "0", "1000", "45", "90");
    // The ease makes the value at the cut hard to state by hand, so it is taken from the model and
    // formatted with six significant digits, to match the text in the file.
    const QByteArray at_end = QByteArray::number(group->transform->rotation.get_at(90), 'g', 6);
    expect_animator(turns[1], "1000", "1000", "90", at_end.constData());
    // The ease from 60 to 120 is cut to its first half.
    QDomElement curve = turns[1].elementsByTagName(QStringLiteral("pathInterpolator")).item(0).toElement();
    const auto half = model::KeyframeTransition(model::KeyframeTransition::Ease).split(0.5).first;
    // Keeping the whole ease on a shortened animator would reach the right end value with the
    // wrong speed on the way, so the control points are compared with those of the split curve.
    EXPECT_NEAR(android(curve, "controlX1").toDouble(), half.before().x(), 1e-5);
    EXPECT_NEAR(android(curve, "controlY2").toDouble(), half.after().y(), 1e-5);

    expect_reimport_renders_the_same(doc, {30, 45, 60, 75, 89});
}

// Android moves a translation in a straight line unless a path animator gives it a curve.
TEST(AvdWriterTest, ACurvedMotionIsAPathTheTranslationFollows)
{
    test::SvgExportDoc doc(100, 80, 60, 30);
    auto group = doc.add_filled_rect(doc.comp->shapes, Qt::red, {0, 0}, {10, 10});
    group->name.set(QStringLiteral("Arc"));
    auto& position = group->transform->position;
    position.set_keyframe(0, QPointF(20, 40));
    position.set_keyframe(30, QPointF(80, 40));
    position.set_keyframe(60, QPointF(80, 70));
    math::bezier::Bezier path = position.bezier();
    // Tangents are absolute points, not offsets from their keyframe. They become the two control
    // points of the path unchanged: "C 20,10 80,10 80,40".
    path.points()[0].tan_out = QPointF(20, 10);
    path.points()[1].tan_in = QPointF(80, 10);
    ASSERT_TRUE(position.set_bezier(path));

    auto out = write(doc.comp);
    EXPECT_TRUE(test::avd_export_faults(out.xml).isEmpty()) << test::avd_export_faults(out.xml).join('\n').toStdString();
    std::vector<QDomElement> along;
    // An animator along a path names its two properties in propertyXName and propertyYName instead
    // of propertyName, so animators_of() would not find it.
    for ( const QDomElement& animator : out.all("objectAnimator") )
        if ( animator.hasAttribute(QStringLiteral("android:propertyXName")) )
            along.push_back(animator);
    ASSERT_EQ(along.size(), 1);
    EXPECT_EQ(android(along[0], "propertyYName"), QStringLiteral("translateY"));
    EXPECT_EQ(android(along[0], "pathData"), QStringLiteral("M 20,40 C 20,10 80,10 80,40"));
    EXPECT_EQ(android(along[0], "startOffset"), QStringLiteral("0"));
    EXPECT_EQ(android(along[0], "duration"), QStringLiteral("1000"));
    // The straight stretch after it keeps its two animators.
    for ( const char* axis : {"translateX", "translateY"} )
    {
        auto straight = animators_of(out.dom, QStringLiteral("Arc"), axis);
        // The second stretch goes from (80, 40) to (80, 70). The x value does not change there,
        // yet both axes are expected to have an animator.
        ASSERT_EQ(straight.size(), 1) << axis;
        EXPECT_EQ(android(straight[0], "startOffset"), QStringLiteral("1000"));
    }

    // Frames 7, 15 and 22 fall on the curve and 45 on the straight stretch.
    expect_reimport_renders_the_same(doc, {7, 15, 22, 45});
}

TEST(AvdWriterTest, PathsThatCannotMorphAreNotWrittenAsMorphs)
{
    test::SvgExportDoc doc;
    auto group = doc.add_filled_rect(doc.comp->shapes, Qt::red, {50, 50}, {40, 40});
    auto path = doc.add<model::Path>(group->shapes);
    math::bezier::Bezier two;
    two.add_point({0, 0});
    two.add_point({10, 0});
    // Android can only morph between paths with the same commands, so two points cannot turn into
    // three. The last two keyframes hold equal shapes, which do match.
    math::bezier::Bezier three = two;
    three.add_point({10, 10});
    path->shape.set_keyframe(0, two);
    path->shape.set_keyframe(30, three);
    path->shape.set_keyframe(60, three);
    // Hides the rectangle that came with the group, so that the animated path is the only shape in
    // the outline.
    qobject_cast<model::Rect*>(group->shapes[1])->visible.set(false);

    auto out = write(doc.comp);
    EXPECT_TRUE(test::avd_export_faults(out.xml).isEmpty());
    EXPECT_EQ(out.all("objectAnimator").size(), 1);
    // The pair that does not match is reported rather than dropped silently, and the output still
    // has to pass the fault check above.
    EXPECT_EQ(out.warnings.size(), 1);
}

TEST(AvdWriterTest, ALayerShownForPartOfTheTimeIsScaledToNothingOutside)
{
    test::SvgExportDoc doc(100, 80, 60, 30);
    auto layer = doc.add_layer();
    layer->name.set(QStringLiteral("Late"));
    layer->animation->first_frame.set(15);
    layer->animation->last_frame.set(45);
    doc.add_filled_rect(layer->shapes, Qt::red, {50, 40}, {20, 20});
    auto never = doc.add_layer();
    never->animation->last_frame.set(90);
    // This range, 70 to 90, lies wholly after the composition's end at frame 60.
    never->animation->first_frame.set(70);
    doc.add_filled_rect(never->shapes, Qt::blue, {50, 40}, {20, 20});
    doc.add_filled_rect(doc.add_layer()->shapes, Qt::green, {10, 10}, {5, 5});

    auto out = write(doc.comp);
    EXPECT_TRUE(test::avd_export_faults(out.xml).isEmpty()) << test::avd_export_faults(out.xml).join('\n').toStdString();
    // The layer never shown while the drawing plays is left out; the one always shown has no range group.
    ASSERT_EQ(out.all("path").size(), 2);
    // The range is put on a group of its own around the layer. The layer's own scale stays free
    // for its transform, and the two cannot overwrite each other.
    QDomElement range = out.vector().firstChildElement();
    EXPECT_EQ(android(range.firstChildElement(), "name"), QStringLiteral("Late"));
    // The layer starts at frame 15, so it is hidden when the drawing opens, before any animator
    // has run.
    EXPECT_EQ(android(range, "scaleX"), QStringLiteral("0"));
    EXPECT_EQ(android(range, "scaleY"), QStringLiteral("0"));
    EXPECT_EQ(android(range.nextSiblingElement(), "scaleX"), QStringLiteral("1"));

    auto steps = animators_of(out.dom, android(range, "name"), "scaleX");
    ASSERT_EQ(steps.size(), 3);
    // Frames 15 and 45 at 30 fps are 500 and 1500 ms. Each step has the same value at both ends,
    // so the layer switches at once instead of growing. The last one has no length and only sets
    // the scale back to 0.
    expect_animator(steps[0], "0", "500", "0", "0");
    expect_animator(steps[1], "500", "1000", "1", "1");
    expect_animator(steps[2], "1500", "0", "0", "0");
    EXPECT_EQ(animators_of(out.dom, android(range, "name"), "scaleY").size(), 3);
}

TEST(AvdWriterTest, TheOpacityOfGroupsIsInTheAlphaOfTheirPaths)
{
    test::SvgExportDoc doc(100, 80, 60, 30);
    auto layer = doc.add_layer();
    layer->opacity.set_keyframe(0, 1);
    layer->opacity.set_keyframe(30, 0.2f);
    auto group = doc.add_filled_rect(layer->shapes, Qt::red, {50, 40}, {20, 20});
    group->name.set(QStringLiteral("Half"));
    group->opacity.set(0.5f);
    // Opacities multiply down to the path: layer 1, group 0.5 and fill 0.8 give 0.4. The stroke
    // has no opacity set, so it gets 1 times 0.5.
    qobject_cast<model::Fill*>(group->shapes[0])->opacity.set(0.8f);
    auto stroke = doc.add<model::Stroke>(group->shapes);
    stroke->width.set(2);
    doc.add_filled_rect(doc.comp->shapes, Qt::blue, {10, 10}, {5, 5});

    auto out = write(doc.comp);
    auto paths = out.all("path");
    // Fill and stroke share one path but have separate alphas, so the layer's fade has to be
    // written once for each of them.
    ASSERT_EQ(paths.size(), 2);
    EXPECT_EQ(android(paths[0], "fillAlpha"), QStringLiteral("0.4"));
    EXPECT_EQ(android(paths[0], "strokeAlpha"), QStringLiteral("0.5"));
    // The layer's fade runs through the path's alpha; the group outside it is not touched.
    auto fade = animators_of(out.dom, android(paths[0], "name"), "fillAlpha");
    ASSERT_EQ(fade.size(), 1);
    // At frame 30 the layer is at 0.2, and 0.2 times 0.5 times 0.8 is 0.08.
    expect_animator(fade[0], "0", "1000", "0.4", "0.08");
    EXPECT_EQ(animators_of(out.dom, android(paths[0], "name"), "strokeAlpha").size(), 1);
    EXPECT_EQ(android(paths[1], "fillAlpha"), QStringLiteral("1"));
}

TEST(AvdWriterTest, AClipTakesTheTransformsOfItsMaskAndAnInvertedMaskIsNoClip)
{
    test::SvgExportDoc doc;
    // Builds the same layer twice, differing only in its name and in whether the mask is inverted,
    // so the single clip and the single warning can each be traced to one of them.
    for ( bool inverted : {false, true} )
    {
        auto layer = doc.add_layer();
        layer->name.set(inverted ? QStringLiteral("Inverted") : QStringLiteral("Plain"));
        layer->mask->mask.set(model::MaskSettings::Alpha);
        layer->mask->inverted.set(inverted);
        // The mask is a layer with a transform of its own, and the square inside it adds another.
        // A clip path has no transform attributes, so both must end up in its points.
        auto mask = doc.add_layer(&layer->shapes);
        mask->transform->position.set(QPointF(30, 20));
        auto inner = doc.add_filled_rect(mask->shapes, Qt::white, {0, 0}, {10, 10});
        inner->transform->scale.set(QVector2D(2, 2));
        doc.add_filled_rect(layer->shapes, Qt::blue, {50, 40}, {100, 80});
    }

    auto out = write(doc.comp);
    auto clips = out.all("clip-path");
    ASSERT_EQ(clips.size(), 1);
    // The 10 by 10 square around the origin, doubled and moved to (30, 20).
    math::bezier::MultiBezier outline = io::svg::detail::PathDParser(android(clips[0], "pathData")).parse();
    // The square spans -5 to 5 on both axes, -10 to 10 after doubling, and 20 to 40 by 10 to 30
    // after the move.
    EXPECT_EQ(outline.bounding_box(), QRectF(20, 10, 20, 20));
    EXPECT_EQ(out.warnings, QStringList{QStringLiteral("Inverted: an inverted mask cannot be a clip path; the layer is written without its mask")});
    // Both layers still leave their masks' own shapes out.
    EXPECT_EQ(out.all("path").size(), 2);
}

// A fill or stroke paints the groups after it in its list as well, below them; Android's styles
// stay in their own group, so those shapes get a path of their own.
TEST(AvdWriterTest, AStyleThatReachesIntoGroupsGetsAPathOfTheirShapes)
{
    test::SvgExportDoc doc(100, 80, 60, 30);
    auto layer = doc.add_layer();
    // The fill comes first in the layer's list, ahead of both groups, so it reaches the shapes of
    // both.
    auto fill = doc.add<model::Fill>(layer->shapes);
    fill->name.set(QStringLiteral("Paint"));
    fill->color.set(Qt::red);
    auto turning = doc.add<model::Group>(layer->shapes);
    turning->name.set(QStringLiteral("Turning"));
    turning->transform->position.set(QPointF(50, 40));
    turning->transform->rotation.set_keyframe(0, 0);
    turning->transform->rotation.set_keyframe(60, 90);
    auto rect = doc.add<model::Rect>(turning->shapes);
    rect->size.set(QSizeF(40, 20));
    // A group with a style of its own keeps it, over the one reaching in.
    doc.add_filled_rect(layer->shapes, Qt::blue, {20, 20}, {10, 10});

    auto out = write(doc.comp);
    EXPECT_TRUE(test::avd_export_faults(out.xml).isEmpty()) << test::avd_export_faults(out.xml).join('\n').toStdString();
    QDomElement layer_group = out.vector().firstChildElement();
    // The extra path is the first child, so it is drawn before the groups and lies under what they
    // paint themselves.
    QDomElement reach = layer_group.firstChildElement();
    EXPECT_EQ(reach.tagName(), QStringLiteral("path"));
    EXPECT_TRUE(android(reach, "name").startsWith(QStringLiteral("Paint_")));
    EXPECT_EQ(android(reach, "fillColor"), QStringLiteral("#ffff0000"));
    // The shapes of both groups, the turning rectangle placed by its group's transform.
    math::bezier::MultiBezier outline = io::svg::detail::PathDParser(android(reach, "pathData")).parse();
    ASSERT_EQ(outline.beziers().size(), 2u);
    // At the start the rotation is 0, so the 40 by 20 rectangle is just centred on (50, 40): from
    // 30 to 70 and from 30 to 50.
    EXPECT_EQ(outline.beziers()[0].bounding_box(), QRectF(30, 30, 40, 20));
    EXPECT_EQ(android(reach.nextSiblingElement(), "name"), QStringLiteral("Turning"));
    // A turn is not a straight line from key to key: the outline is written at every frame.
    EXPECT_EQ(animators_of(out.dom, android(reach, "name"), "pathData").size(), 60u);

    expect_reimport_renders_the_same(doc, {0, 15, 30, 45, 59});
}

TEST(AvdWriterTest, ReimportRendersTheSame)
{
    test::SvgExportDoc doc(100, 80, 60, 30);
    auto layer = doc.add_layer();
    auto group = doc.add_filled_rect(layer->shapes, Qt::red, {30, 30}, {20, 30});
    // The anchor equals the first position, so the rectangle starts where it was drawn and turns
    // around its own centre.
    group->transform->anchor_point.set(QPointF(30, 30));
    group->transform->position.set_keyframe(0, QPointF(30, 30));
    group->transform->position.set_keyframe(30, QPointF(60, 40));
    group->transform->rotation.set_keyframe(0, 0);
    group->transform->rotation.set_keyframe(60, 90);
    // Styles paint the shapes after them.
    auto stroke = static_cast<model::Stroke*>(group->shapes.insert(std::make_unique<model::Stroke>(&doc.document), 1));
    stroke->color.set(Qt::blue);
    stroke->width.set(4);
    // The partly transparent colour checks that alpha survives the round trip along with the
    // transform animations.
    doc.add_filled_rect(layer->shapes, QColor(0, 128, 0, 200), {70, 50}, {30, 20});

    expect_reimport_renders_the_same(doc, {0, 15, 30, 45});
}

// Layer ranges, fading layers, a hold into the last keyframe and a moved mask.
TEST(AvdWriterTest, ReimportRendersRangesFadesHoldsAndMasksTheSame)
{
    test::SvgExportDoc doc(100, 80, 60, 30);
    auto late = doc.add_layer();
    late->animation->first_frame.set(15);
    late->animation->last_frame.set(45);
    doc.add_filled_rect(late->shapes, Qt::red, {30, 30}, {30, 30});

    auto fading = doc.add_layer();
    fading->opacity.set_keyframe(0, 1);
    fading->opacity.set_keyframe(40, 0.1f);
    auto half = doc.add_filled_rect(fading->shapes, Qt::blue, {70, 40}, {30, 50});
    half->opacity.set(0.6f);
    auto turning = doc.add_filled_rect(fading->shapes, Qt::darkGreen, {50, 60}, {40, 10});
    turning->transform->anchor_point.set(QPointF(50, 60));
    turning->transform->position.set(QPointF(50, 60));
    // The rotation stays at 0 until frame 30 and then jumps to 90. The jump only comes back if the
    // value after the hold is written too.
    turning->transform->rotation.set_keyframe(0, 0)->set_transition(model::KeyframeTransition(model::KeyframeTransition::Hold));
    turning->transform->rotation.set_keyframe(30, 90);

    auto masked = doc.add_layer();
    masked->mask->mask.set(model::MaskSettings::Alpha);
    auto mask = doc.add_layer(&masked->shapes);
    // The mask moves while its layer stands still, so the clip's outline itself has to be
    // animated.
    mask->transform->position.set_keyframe(0, QPointF(10, 10));
    mask->transform->position.set_keyframe(60, QPointF(60, 40));
    doc.add_filled_rect(mask->shapes, Qt::white, {10, 10}, {20, 20});
    doc.add_filled_rect(masked->shapes, Qt::magenta, {50, 40}, {100, 80});

    // Frames 10 and 50 are outside the first layer's range and 20, 29 and 35 inside it. Frames 29
    // and 35 also lie on either side of the jump at frame 30.
    expect_reimport_renders_the_same(doc, {0, 10, 20, 29, 35, 50, 59});
}

} // namespace

// Android has no modifiers but trims: what another modifier makes of the shapes after it is
// written as their path, whether it stands before the shape, before its paint or before a
// group, still or moving, and under paints of different shapes.
TEST(AvdWriterTest, ReimportRendersShapesRewrittenByModifiersTheSame)
{
    for ( const test::ModifiedShapes& c : test::modified_shapes() )
    {
        // Names the case in failure messages. The helper reports failures from its own lines, so
        // without this they would not tell which shape was at fault.
        SCOPED_TRACE(c.name);
        test::SvgExportDoc doc;
        c.build(&doc.document, doc.add<model::Group>(doc.add_layer()->shapes), QPointF(50, 40));
        // A fresh document for each case keeps one case's shapes out of the next. No warnings may
        // come up, since a rewritten shape is expected to be written in full.
        EXPECT_EQ(write(doc.comp).warnings, QStringList{});
        expect_reimport_renders_the_same(doc, {0, 30, 59});
    }
}

// Outlines sampled on every frame are bounded for the whole file: past the bound an animation
// is written at its keys, with one warning, and still moves from its first key to its last.
TEST(AvdWriterTest, OutlinesSampledOnEveryFrameStayWithinABound)
{
    // 6000 frames at 60 fps are 100 seconds of animation.
    const float frames = 6000;
    test::SvgExportDoc doc(100, 80, frames, 60);
    auto group = doc.add<model::Group>(doc.add_layer()->shapes);
    doc.add<model::Fill>(group->shapes);
    auto corners = doc.add<model::RoundCorners>(group->shapes);
    // The moving radius changes the outline on each frame, so exact output would need thousands of
    // outlines of a shape with 200 corners.
    corners->radius.set_keyframe(0, 0.1f);
    corners->radius.set_keyframe(frames, 2);
    math::bezier::Bezier polygon;
    // The points are 1.8 degrees apart on a circle of radius 30 around (50, 40). The loop stops
    // before a full turn, so the first point is not repeated and close() joins the last one to it.
    for ( int i = 0; i < 200; i++ )
        polygon.add_point(QPointF(50 + 30 * std::cos(i * M_PI / 100), 40 + 30 * std::sin(i * M_PI / 100)));
    polygon.close();
    doc.add<model::Path>(group->shapes)->shape.set(polygon);

    auto out = write(doc.comp);
    EXPECT_EQ(out.warnings,
              QStringList{"Too many frames to write every one of: some animations are written at their keys only"});
    // The shift gives 40 MiB. Without a bound, 6000 outlines of 200 points would come to at least
    // 1.2 million points, before the extra ones that rounding adds.
    EXPECT_LT(out.xml.size(), 40 << 20);
    std::vector<QDomElement> morphs;
    for ( const QDomElement& animator : out.all("objectAnimator") )
        if ( android(animator, "propertyName") == QLatin1String("pathData") )
            morphs.push_back(animator);
    // Guards the call to front() below, and shows that going past the bound reduces the animation
    // instead of removing it.
    ASSERT_FALSE(morphs.empty());
    EXPECT_EQ(android(morphs.front(), "startOffset"), QLatin1String("0"));
}
