// Writing compositions as animated-vector drawables.

#include <QDomDocument>

#include <gtest/gtest.h>

#include "../svg/external_tools.hpp"
#include "../svg/svg_export_fixture.hpp"
#include "avd_export_checks.hpp"
#include "avd_support.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/path.hpp"
#include "model/transform.hpp"

using namespace orvanth;

namespace {

struct Written
{
    QByteArray xml;
    QDomDocument dom;
    QStringList warnings;

    QDomElement vector() const { return dom.documentElement().firstChildElement().firstChildElement(QStringLiteral("vector")); }
    std::vector<QDomElement> all(const char* tag) const
    {
        std::vector<QDomElement> out;
        const QDomNodeList list = dom.elementsByTagName(QString::fromLatin1(tag));
        for ( int i = 0; i < list.count(); i++ )
            out.push_back(list.item(i).toElement());
        return out;
    }
};

Written write(model::Composition* comp)
{
    Written out;
    out.xml = test::avd_save(comp, &out.warnings);
    EXPECT_TRUE(out.dom.setContent(out.xml, false));
    return out;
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
    EXPECT_EQ(vector.attribute(QStringLiteral("android:width")), QStringLiteral("100dp"));
    EXPECT_EQ(vector.attribute(QStringLiteral("android:viewportHeight")), QStringLiteral("80"));
    EXPECT_FALSE(vector.hasChildNodes());
    EXPECT_TRUE(out.all("target").empty());
}

TEST(AvdWriterTest, SameDrawingGivesTheSameTextWhateverTheHashSeed)
{
    test::SvgExportDoc doc;
    doc.add_filled_rect(doc.add_layer()->shapes, Qt::red, {5, 5}, {4, 4});
    const auto [fixed, random] = test::texts_under_two_hash_seeds([&] { return test::avd_save(doc.comp); });
    EXPECT_EQ(fixed, random);
}

TEST(AvdWriterTest, StructureNamesAndWarnings)
{
    test::SvgExportDoc doc;
    auto rect = doc.add<model::Rect>();
    rect->name.set(QStringLiteral("Loose"));
    doc.add<model::Fill>();
    auto body = doc.add<model::Group>();
    body->name.set(QStringLiteral("Body"));
    auto inner_rect = doc.add<model::Rect>(body->shapes);
    inner_rect->name.set(QStringLiteral("Box"));
    auto sub = doc.add<model::Group>(body->shapes);
    sub->name.set(QStringLiteral("Body"));
    doc.add<model::Fill>(body->shapes)->color.set(QColor(255, 0, 0));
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
    EXPECT_EQ(path.attribute(QStringLiteral("android:fillColor")), QStringLiteral("#ffff0000"));
    QRegularExpression item(QStringLiteral("^item_[0-9a-f]{32}$"));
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
    EXPECT_EQ(paths[0].attribute(QStringLiteral("android:name")), QStringLiteral("Pair_0"));
    EXPECT_EQ(paths[0].attribute(QStringLiteral("android:pathData")).count(QLatin1Char('M')), 2);
}

TEST(AvdWriterTest, HiddenContentIsNotWritten)
{
    test::SvgExportDoc doc;
    auto hidden_layer = doc.add_layer();
    hidden_layer->visible.set(false);
    auto group = doc.add_filled_rect(doc.comp->shapes, Qt::red, {10, 10}, {5, 5});
    auto hidden_rect = doc.add<model::Rect>(group->shapes);
    hidden_rect->visible.set(false);
    auto stroke = doc.add<model::Stroke>(group->shapes);
    stroke->visible.set(false);
    auto out = write(doc.comp);
    ASSERT_EQ(out.all("group").size(), 1);
    ASSERT_EQ(out.all("path").size(), 1);
    QDomElement path = out.all("path")[0];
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
    doc.add_filled_rect(masked->shapes, Qt::white, {5, 5}, {10, 10})->name.set(QStringLiteral("Mask"));
    doc.add_filled_rect(masked->shapes, Qt::blue, {5, 5}, {20, 20});
    auto out = write(doc.comp);
    QDomElement vector = out.vector();
    QDomElement copy = vector.firstChildElement().nextSiblingElement();
    EXPECT_EQ(copy.attribute(QStringLiteral("android:name")).left(7), QStringLiteral("Parent_"));
    QDomElement own = copy.firstChildElement();
    EXPECT_EQ(own.attribute(QStringLiteral("android:name")), QStringLiteral("Masked"));
    QDomElement clip = own.firstChildElement();
    EXPECT_EQ(clip.tagName(), QStringLiteral("clip-path"));
    EXPECT_EQ(clip.attribute(QStringLiteral("android:name")), QStringLiteral("Mask"));
    EXPECT_EQ(own.elementsByTagName(QStringLiteral("path")).count(), 1);
}

TEST(AvdWriterTest, GradientsAndStrokeStyle)
{
    test::SvgExportDoc doc;
    auto group = doc.add_filled_rect(doc.comp->shapes, Qt::red, {50, 50}, {40, 40});
    auto fill = qobject_cast<model::Fill*>(group->shapes[0]);
    auto colors = doc.document.assets()->add_gradient_colors();
    colors->colors.set(QGradientStops{{0, QColor(128, 171, 205, 239)}, {1, Qt::blue}});
    auto radial = doc.document.assets()->add_gradient();
    radial->colors.set_ref(colors);
    radial->type.set(model::Gradient::Radial);
    radial->start_point.set(QPointF(50, 50));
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
    auto gradients = out.all("gradient");
    ASSERT_EQ(gradients.size(), 2);
    EXPECT_EQ(gradients[0].parentNode().toElement().attribute(QStringLiteral("name")), QStringLiteral("android:fillColor"));
    EXPECT_EQ(gradients[0].attribute(QStringLiteral("android:type")), QStringLiteral("radial"));
    EXPECT_EQ(gradients[0].attribute(QStringLiteral("android:gradientRadius")), QStringLiteral("30"));
    EXPECT_EQ(gradients[0].attribute(QStringLiteral("android:centerX")), QStringLiteral("50"));
    EXPECT_EQ(gradients[0].firstChildElement().attribute(QStringLiteral("android:color")), QStringLiteral("#ef80abcd"));
    EXPECT_EQ(gradients[1].attribute(QStringLiteral("android:type")), QStringLiteral("sweep"));
    QDomElement path = out.all("path")[0];
    EXPECT_EQ(path.attribute(QStringLiteral("android:strokeLineCap")), QStringLiteral("round"));
    EXPECT_EQ(path.attribute(QStringLiteral("android:strokeLineJoin")), QStringLiteral("bevel"));
}

TEST(AvdWriterTest, OneAnimatorPerKeyframePairWithItsEasing)
{
    test::SvgExportDoc doc(100, 80, 60, 30);
    auto group = doc.add_filled_rect(doc.comp->shapes, Qt::red, {50, 50}, {40, 40});
    group->name.set(QStringLiteral("Wave"));
    auto fill = qobject_cast<model::Fill*>(group->shapes[0]);
    fill->opacity.set_keyframe(0, 1)->set_transition(model::KeyframeTransition(model::KeyframeTransition::Linear));
    fill->opacity.set_keyframe(30, 0)->set_transition(model::KeyframeTransition(model::KeyframeTransition::Ease));
    fill->opacity.set_keyframe(45, 0.5)->set_transition(model::KeyframeTransition(model::KeyframeTransition::Hold));
    fill->opacity.set_keyframe(60, 1);

    auto out = write(doc.comp);
    auto animators = out.all("objectAnimator");
    ASSERT_EQ(animators.size(), 3);
    const auto attr = [](const QDomElement& e, const char* name) { return e.attribute(QStringLiteral("android:") + QString::fromLatin1(name)); };
    EXPECT_EQ(attr(animators[0], "propertyName"), QStringLiteral("fillAlpha"));
    EXPECT_EQ(attr(animators[0], "startOffset"), QStringLiteral("0"));
    EXPECT_EQ(attr(animators[0], "duration"), QStringLiteral("1000"));
    EXPECT_EQ(attr(animators[0], "valueFrom"), QStringLiteral("1"));
    EXPECT_EQ(attr(animators[0], "valueTo"), QStringLiteral("0"));
    EXPECT_EQ(attr(animators[0], "interpolator"), QStringLiteral("@android:interpolator/linear"));
    // An ease gets its curve; Android's default would ease every segment.
    EXPECT_FALSE(animators[1].hasAttribute(QStringLiteral("android:interpolator")));
    EXPECT_EQ(animators[1].elementsByTagName(QStringLiteral("pathInterpolator")).count(), 1);
    // A hold keeps its value until the next keyframe.
    EXPECT_EQ(attr(animators[2], "valueFrom"), QStringLiteral("0.5"));
    EXPECT_EQ(attr(animators[2], "valueTo"), QStringLiteral("0.5"));
    EXPECT_EQ(attr(animators[2], "startOffset"), QStringLiteral("1500"));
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
    EXPECT_EQ(animators[2].attribute(QStringLiteral("android:duration")), QStringLiteral("334"));
}

TEST(AvdWriterTest, PathsThatCannotMorphAreNotWrittenAsMorphs)
{
    test::SvgExportDoc doc;
    auto group = doc.add_filled_rect(doc.comp->shapes, Qt::red, {50, 50}, {40, 40});
    auto path = doc.add<model::Path>(group->shapes);
    math::bezier::Bezier two;
    two.add_point({0, 0});
    two.add_point({10, 0});
    math::bezier::Bezier three = two;
    three.add_point({10, 10});
    path->shape.set_keyframe(0, two);
    path->shape.set_keyframe(30, three);
    path->shape.set_keyframe(60, three);
    qobject_cast<model::Rect*>(group->shapes[1])->visible.set(false);

    auto out = write(doc.comp);
    EXPECT_TRUE(test::avd_export_faults(out.xml).isEmpty());
    EXPECT_EQ(out.all("objectAnimator").size(), 1);
    EXPECT_EQ(out.warnings.size(), 1);
}

TEST(AvdWriterTest, ReimportRendersTheSame)
{
    test::SvgExportDoc doc(100, 80, 60, 30);
    auto layer = doc.add_layer();
    auto group = doc.add_filled_rect(layer->shapes, Qt::red, {30, 30}, {20, 30});
    group->transform->anchor_point.set(QPointF(30, 30));
    group->transform->position.set_keyframe(0, QPointF(30, 30));
    group->transform->position.set_keyframe(30, QPointF(60, 40));
    group->transform->rotation.set_keyframe(0, 0);
    group->transform->rotation.set_keyframe(60, 90);
    // Styles paint the shapes after them.
    auto stroke = static_cast<model::Stroke*>(group->shapes.insert(std::make_unique<model::Stroke>(&doc.document), 1));
    stroke->color.set(Qt::blue);
    stroke->width.set(4);
    doc.add_filled_rect(layer->shapes, QColor(0, 128, 0, 200), {70, 50}, {30, 20});

    QByteArray xml = test::avd_save(doc.comp);
    EXPECT_TRUE(test::avd_export_faults(xml).isEmpty());
    auto back = test::import_avd(xml);
    ASSERT_TRUE(back->ok);
    EXPECT_EQ(back->composition()->size(), doc.comp->size());
    for ( double frame : {0.0, 15.0, 30.0, 45.0} )
    {
        QImage ours = doc.comp->render_image(frame, doc.comp->size(), Qt::white);
        // Animator times are milliseconds: the drawing comes back at the reading composition's frame rate.
        const double back_frame = frame * back->composition()->fps.get() / doc.comp->fps.get();
        QImage theirs = back->composition()->render_image(back_frame, doc.comp->size(), Qt::white);
        EXPECT_LT(test::image_difference(ours, theirs), 0.01) << "frame " << frame;
    }
}

} // namespace
