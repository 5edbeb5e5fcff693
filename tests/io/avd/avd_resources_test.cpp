// Resource files of a res/ tree: drawables, animators, colours and gradients named by "@" references.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "avd_support.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/path.hpp"
#include "support/model_nodes.hpp"
#include "model/shapes/stroke.hpp"
#include "model/transform.hpp"

using namespace orvanth;
using test::ImportedAvd;

namespace {

// Gives each test a temporary folder to fill with a small resource tree. GoogleTest makes a new
// fixture for each test, so no files carry over.
class AvdResourcesTest : public ::testing::Test
{
protected:
    // Creates the parent folders first, since opening a file for writing does not make them. A
    // failed ASSERT leaves this helper alone and not the calling test, and it needs the function
    // to return void.
    void write(const QString& relative, const QByteArray& content)
    {
        QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Hands over the full path, not just the bytes, because the reader finds the resource folders
    // from where the drawing lies.
    std::unique_ptr<ImportedAvd> open(const QString& relative)
    {
        return test::import_avd_file(dir.filePath(relative));
    }

    // For root elements written by hand; avd_vector declares the namespace itself.
    static QByteArray ns()
    {
        return "xmlns:android=\"http://schemas.android.com/apk/res/android\"";
    }

    // Removes the folder and its content when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(AvdResourcesTest, MultiFileAnimatedVectorResolvesInItsOwnFolders)
{
    write("secret.xml", "<gradient " + ns() + " android:startColor=\"#f00\"/>");
    // Five references tie these files together: the animated vector names the icon and the
    // animator, the icon names a gradient and a colour, and the animator names its interpolator.
    write("res/drawable/icon.xml", "<vector " + ns() + " android:width=\"10dp\" android:height=\"10dp\" android:viewportWidth=\"10\" "
          "android:viewportHeight=\"10\"><group android:name=\"g\"><path android:name=\"p\" android:fillColor=\"@color/grad\" "
          "android:strokeColor=\"@color/tint\" android:pathData=\"M0 0h10v10z\"/></group></vector>");
    write("res/color/grad.xml", "<gradient " + ns() + " android:type=\"radial\" android:gradientRadius=\"5\" "
          "android:startColor=\"#f00\" android:endColor=\"#00f\"/>");
    // The tint has no file of its own: it is found by its name attribute inside a values file.
    write("res/values/colors.xml", "<resources><color name=\"tint\">#8000ff00</color></resources>");
    // The folder carries a version qualifier, which "@anim/spin" does not mention and the lookup
    // has to allow for.
    write("res/anim-v21/spin.xml", "<objectAnimator " + ns() + " android:propertyName=\"rotation\" android:duration=\"1000\" "
          "android:valueFrom=\"0\" android:valueTo=\"360\" android:interpolator=\"@interpolator/curve\"/>");
    write("res/interpolator/curve.xml", "<pathInterpolator " + ns() + " android:controlX1=\"0.1\" android:controlY1=\"0.2\" "
          "android:controlX2=\"0.3\" android:controlY2=\"1\"/>");
    write("res/drawable/animated.xml", "<animated-vector " + ns() + " android:drawable=\"@drawable/icon\">"
          "<target android:name=\"g\" android:animation=\"@anim/spin\"/></animated-vector>");

    auto avd = open(QStringLiteral("res/drawable/animated.xml"));
    ASSERT_TRUE(avd->ok);
    // A reference that cannot be resolved gives a warning, so an empty list shows that each one
    // was found.
    EXPECT_TRUE(avd->warnings.isEmpty()) << avd->warnings.join('\n').toStdString();
    EXPECT_EQ(avd->composition()->size(), QSize(10, 10));
    auto group = ImportedAvd::child(avd->layer(), 0);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->transform->rotation.keyframe_count(), 2);
    // The animator's 1000 ms end at frame 60.
    EXPECT_FLOAT_EQ(group->transform->rotation.get_at(60), 360);
    // The first control point of the path interpolator becomes the outgoing handle of the first
    // keyframe.
    EXPECT_EQ(group->transform->rotation.keyframe(0)->transition().before(), QPointF(0.1, 0.2));

    auto path_group = ImportedAvd::child(group, 0);
    auto gradient = qobject_cast<model::Gradient*>(ImportedAvd::child<model::Fill>(path_group, 0)->use.get());
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->type.get(), model::Gradient::Radial);
    EXPECT_DOUBLE_EQ(gradient->radius(0), 5);
    // Alpha comes first in #8000ff00, so this is green at 0x80, or 128.
    EXPECT_EQ(ImportedAvd::child<model::Stroke>(path_group, 1)->color.get(), QColor(0, 255, 0, 128));
}

TEST_F(AvdResourcesTest, SharedGradientResourceMakesOneAsset)
{
    write("drawable/grad.xml", "<gradient " + ns() + " android:startColor=\"#f00\" android:endColor=\"#00f\"/>");
    // The drawing lies beside the drawable folder rather than in a sibling of it, and the
    // reference must be found from there too.
    write("shape.xml", test::avd_vector("<path android:fillColor=\"@drawable/grad\"/><path android:strokeColor=\"@drawable/grad\"/>"));
    auto avd = open(QStringLiteral("shape.xml"));
    // A fill and a stroke use the same resource, which must be loaded into one gradient and not
    // two.
    EXPECT_EQ(avd->document->assets()->gradients->values.size(), 1);
    EXPECT_TRUE(avd->warnings.isEmpty());
}

// A reference that must not lead to a gradient.
struct RefusedCase
{
    const char* name;
    QByteArray reference;
};

// The shared fixture is not parameterised, so the parameter interface is added to it here, as
// TEST_P needs both.
class AvdRefusedReferenceTest : public AvdResourcesTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(AvdRefusedReferenceTest, StaysInsideTheResTree)
{
    // This gradient is real and lies one level above res, just where "../../outside" leads from
    // res/drawable. If the reference were followed, a gradient would turn up, so finding none
    // means more than a missing file.
    write("outside.xml", "<gradient " + ns() + " android:startColor=\"#f00\"/>");
    write("res/drawable/outside.xml", "");
    write("res/drawable/shape.xml", test::avd_vector("<path android:fillColor=\"" + GetParam().reference + "\"/>"));
    auto avd = open(QStringLiteral("res/drawable/shape.xml"));
    // A refused reference costs the drawing its gradient, not the import.
    ASSERT_TRUE(avd->ok);
    EXPECT_TRUE(avd->document->assets()->gradients->values.size() == 0);
    EXPECT_FALSE(avd->warnings.isEmpty());
}

// The same way out is tried with both kinds of slash, then with an absolute path and a drive
// letter. A plain missing resource ends the same way: no gradient, and a warning.
INSTANTIATE_TEST_SUITE_P(References, AvdRefusedReferenceTest, ::testing::Values(
    RefusedCase{"ParentFolders", "@../../outside"},
    RefusedCase{"AbsolutePath", "@/tmp/outside"},
    RefusedCase{"Backslash", "@drawable\\..\\..\\outside"},
    RefusedCase{"DriveLetter", "@C:/outside"},
    RefusedCase{"Missing", "@drawable/missing"}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(AvdResourcesTest, LinksOutOfTheTreeAreRefused)
{
    write("elsewhere/grad.xml", "<gradient " + ns() + " android:startColor=\"#f00\"/>");
    // Making a link does not create parent folders, so res has to exist before the next step.
    QDir().mkpath(dir.filePath("res/drawable"));
    // Here the reference itself looks ordinary. What leads outside is the color folder, a link to
    // a folder beside res, so this can be told only from where the path really ends.
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), dir.filePath("res/color")));
    write("res/drawable/shape.xml", test::avd_vector("<path android:fillColor=\"@color/grad\"/>"));
    auto avd = open(QStringLiteral("res/drawable/shape.xml"));
    EXPECT_EQ(avd->document->assets()->gradients->values.size(), 0);
    EXPECT_FALSE(avd->warnings.isEmpty());
}

TEST_F(AvdResourcesTest, LengthsAndNumbersOfTheValuesFolders)
{
    // Values of several kinds, some as typed item elements. "alias" names another dimension, so it
    // takes a second lookup to reach 48dp.
    write("res/values/dimens.xml", "<resources><dimen name=\"size\">48dp</dimen><integer name=\"port\">24</integer>"
          "<item name=\"stroke\" type=\"dimen\" format=\"float\">3</item><integer name=\"spin\">500</integer>"
          "<item name=\"half\" type=\"fraction\" format=\"float\">0.5</item><dimen name=\"alias\">@dimen/size</dimen></resources>");
    write("res/drawable/icon.xml", "<animated-vector " + ns() + "><aapt:attr xmlns:aapt=\"http://schemas.android.com/aapt\" "
          "name=\"android:drawable\"><vector android:width=\"@dimen/size\" android:height=\"@dimen/alias\" "
          "android:viewportWidth=\"@integer/port\" android:viewportHeight=\"@integer/port\">"
          "<group android:name=\"g\" android:translateX=\"@dimen/missing\"><path android:strokeColor=\"#f00\" "
          "android:strokeWidth=\"@dimen/stroke\" android:trimPathEnd=\"@fraction/half\" android:pathData=\"M0 0h10\"/>"
          "</group></vector></aapt:attr><target android:name=\"g\"><aapt:attr xmlns:aapt=\"http://schemas.android.com/aapt\" "
          "name=\"android:animation\"><objectAnimator android:propertyName=\"rotation\" android:duration=\"@integer/spin\" "
          "android:valueFrom=\"0\" android:valueTo=\"@integer/port\"/></aapt:attr></target></animated-vector>");

    auto avd = open(QStringLiteral("res/drawable/icon.xml"));
    ASSERT_TRUE(avd->ok);
    EXPECT_EQ(avd->composition()->size(), QSize(48, 48));
    // 48 from the dimension over 24 from the integer gives a scale of 2.
    EXPECT_FLOAT_EQ(avd->layer()->transform->scale.get().x(), 2);
    auto group = ImportedAvd::child(avd->layer(), 0);
    ASSERT_TRUE(group);
    // A length that cannot be found counts as 0, so the group stays where it is.
    EXPECT_EQ(group->transform->position.get(), QPointF(0, 0));
    QStringList warnings = avd->warnings;
    // The missing dimension may be reported more than once; the test fixes which messages appear,
    // not how often.
    warnings.removeDuplicates();
    EXPECT_EQ(warnings, QStringList({"Could not load resource @dimen/missing"}));
    ASSERT_EQ(group->transform->rotation.keyframe_count(), 2);
    // The duration of 500 ms, also a resource, ends at frame 30.
    EXPECT_EQ(group->transform->rotation.keyframe(1)->time(), 30);
    EXPECT_FLOAT_EQ(group->transform->rotation.keyframe(1)->value().toFloat(), 24);

    auto path_group = ImportedAvd::child(group, 0);
    EXPECT_FLOAT_EQ(ImportedAvd::child<model::Stroke>(path_group, 1)->width.get(), 3);
    EXPECT_FLOAT_EQ(ImportedAvd::child<model::Trim>(path_group, 2)->end.get(), 0.5f);
}

TEST_F(AvdResourcesTest, BytesWithoutAFileLookNothingUp)
{
    // The working directory is not the drawing's res/ tree.
    auto avd = test::import_avd(test::avd_vector("<path android:fillColor=\"@drawable/grad\"/>"), QString());
    ASSERT_TRUE(avd->ok);
    // The wording differs from the "Could not load resource" of a reference that was searched for
    // in vain.
    EXPECT_EQ(avd->warnings, QStringList{QStringLiteral("Unknown resource id @drawable/grad")});
}

TEST_F(AvdResourcesTest, BrokenResourceWarnsTwice)
{
    // The file exists but its tag is not finished, so the lookup succeeds and the parsing fails.
    write("drawable/bad.xml", "<gradient");
    write("shape.xml", test::avd_vector("<path android:fillColor=\"@drawable/bad\"/>"));
    auto avd = open(QStringLiteral("shape.xml"));
    // The parse error of a resource is filed under the warnings, as the drawing itself is sound.
    // The cause comes first, then the reference that was lost by it.
    ASSERT_EQ(avd->warnings.size(), 2);
    EXPECT_TRUE(avd->warnings[0].contains(QStringLiteral("XML Parse Error")));
    EXPECT_EQ(avd->warnings[1], QStringLiteral("Could not load resource @drawable/bad"));
}

} // namespace

// Path morphing animators name their paths as string resources, as path data may.
TEST_F(AvdResourcesTest, MorphingPathsFromStringResources)
{
    // Both strings have the commands M, L, L, L and Z, so they can morph into each other. The
    // first is flat, with points that coincide; the second is a 10 by 10 square.
    write("res/values/paths.xml", "<resources><string name=\"closed\">M0 0 L10 0 L10 0 L0 0 Z</string>"
          "<string name=\"open\">M0 0 L10 0 L10 10 L0 10 Z</string></resources>");
    write("res/drawable/icon.xml", "<animated-vector " + ns() + "><aapt:attr xmlns:aapt=\"http://schemas.android.com/aapt\" "
          "name=\"android:drawable\"><vector android:width=\"10dp\" android:height=\"10dp\" android:viewportWidth=\"10\" "
          "android:viewportHeight=\"10\"><path android:name=\"p\" android:fillColor=\"#f00\" android:pathData=\"@string/closed\"/>"
          "</vector></aapt:attr><target android:name=\"p\"><aapt:attr xmlns:aapt=\"http://schemas.android.com/aapt\" "
          "name=\"android:animation\"><objectAnimator android:propertyName=\"pathData\" android:duration=\"500\" "
          "android:valueFrom=\"@string/closed\" android:valueTo=\"@string/open\" android:valueType=\"pathType\"/>"
          "</aapt:attr></target></animated-vector>");

    auto avd = open(QStringLiteral("res/drawable/icon.xml"));
    ASSERT_TRUE(avd->ok);
    // The path data and both ends of the animator use string references, and none of them may be
    // reported.
    EXPECT_EQ(avd->warnings, QStringList{});
    const auto paths = test::nodes_of<model::Path>(avd->composition());
    ASSERT_EQ(paths.size(), 1);
    const auto& shape = paths[0]->shape;
    ASSERT_EQ(shape.keyframe_count(), 2);
    // Coinciding points must be kept. If those of the flat shape were merged, the keyframes would
    // differ in their number of points and could not be matched one to one.
    for ( int i = 0; i < 2; i++ )
        EXPECT_EQ(shape.keyframe(i)->get().size(), 4) << i;
    // The third point shows that the square came last: in the flat shape it is (10, 0).
    EXPECT_EQ(shape.keyframe(1)->get()[2].pos, QPointF(10, 10));
}
