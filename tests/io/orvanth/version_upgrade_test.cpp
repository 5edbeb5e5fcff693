/*
 * Opens documents written in older versions of the native format and checks what they become in
 * the current model. The parameterised test reads a fixture, opens it, treats any message as a
 * failure, passes the result to the check function of that version and finally renders a frame.
 * The checks look at values as well as at references, which must point to the very objects in the
 * asset lists. A last test alters the version 1 fixture to show that its layer type is rejected
 * under version 2.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>

#include "model/assets/named_color.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "opened_document.hpp"

using namespace orvanth;
using test::Opened;

namespace {

// The directory macro is joined to the text around it at compile time, so it must be a string
// literal; cleanPath then resolves the ".." in the result. A file that cannot be opened gives an
// empty array, which the parameterised test reports with the file's name.
QByteArray fixture(const char* name)
{
    // The fixtures of the native format have a folder of their own beside these tests.
    QFile file(QDir::cleanPath(QStringLiteral(ORVANTH_TEST_DATA_DIR "/../orvanth/data/") + QString::fromLatin1(name)));
    if ( !file.open(QIODevice::ReadOnly) )
        return {};
    return file.readAll();
}

// Gives null both for an index past the end and for an object of another type, so a single
// ASSERT_TRUE on the result covers both.
template<class T>
T* shape(model::ShapeListProperty& list, int index)
{
    return index < list.size() ? qobject_cast<T*>(list[index]) : nullptr;
}

struct UpgradeCase
{
    const char* name;
    const char* file;
    std::function<void(Opened&)> check;
};

void PrintTo(const UpgradeCase& c, std::ostream* os) { *os << c.name; }

class VersionUpgradeTest : public testing::TestWithParam<UpgradeCase>
{};

TEST_P(VersionUpgradeTest, OpensIntoTheCurrentModel)
{
    const QByteArray text = fixture(GetParam().file);
    ASSERT_FALSE(text.isEmpty()) << GetParam().file;
    Opened opened(text);
    ASSERT_TRUE(opened.result);
    // An upgrade has to be silent: even a document that opens fails here if it produced a warning.
    for ( const test::Message& message : opened.messages )
        ADD_FAILURE() << message.text.toStdString();
    ASSERT_GT(opened.document.assets()->compositions->values.size(), 0);
    // A failed ASSERT inside the check function returns from that function alone, so the rendering
    // below still runs.
    GetParam().check(opened);
    // Drawing reaches parts of the model that the checks don't read, at a size small enough to
    // cost little.
    EXPECT_FALSE(opened.composition()->render_image(0, QSize(16, 16)).isNull());
}

void check_version_1(Opened& opened)
{
    model::Composition* main = opened.composition();
    EXPECT_EQ(main->name.get(), QStringLiteral("Main"));
    EXPECT_EQ(main->width.get(), 200);
    EXPECT_EQ(main->fps.get(), 25);
    EXPECT_EQ(main->animation->last_frame.get(), 60);
    ASSERT_EQ(main->shapes.size(), 2);

    auto shapes = shape<model::Layer>(main->shapes, 0);
    ASSERT_TRUE(shapes);
    EXPECT_EQ(shapes->animation->first_frame.get(), 0);
    EXPECT_EQ(shapes->animation->last_frame.get(), 60);
    ASSERT_EQ(shapes->shapes.size(), 2);
    auto fill = shape<model::Fill>(shapes->shapes, 1);
    ASSERT_TRUE(fill);
    ASSERT_EQ(opened.document.assets()->colors->values.size(), 1);
    // Compares pointers: the fill must use the colour held in the assets, and an equal copy would
    // not do.
    EXPECT_EQ(fill->use.get(), opened.document.assets()->colors->values[0]);

    auto empty = shape<model::Layer>(main->shapes, 1);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->name.get(), QStringLiteral("Null"));
    EXPECT_EQ(empty->shapes.size(), 0);
    // The range 5 to 30 differs from the composition's 0 to 60, so a layer that merely took over
    // the composition's range would fail.
    EXPECT_EQ(empty->animation->first_frame.get(), 5);
    EXPECT_EQ(empty->animation->last_frame.get(), 30);
}

void check_version_2(Opened& opened)
{
    model::Assets* assets = opened.document.assets();
    EXPECT_EQ(assets->compositions->values.size(), 1);
    ASSERT_EQ(assets->colors->values.size(), 1);
    EXPECT_EQ(assets->colors->values[0]->color.get(), QColor(0, 255, 0));
    ASSERT_EQ(assets->gradients->values.size(), 1);
    EXPECT_EQ(assets->fonts->values.size(), 0);
    // The lists got identities of their own.
    EXPECT_FALSE(assets->colors->uuid.get().isNull());
    // Null or shared identifiers would make the two lists impossible to tell apart by identity.
    EXPECT_NE(assets->colors->uuid.get(), assets->gradients->uuid.get());

    auto layer = shape<model::Layer>(opened.composition()->shapes, 0);
    ASSERT_TRUE(layer);
    auto fill = shape<model::Fill>(layer->shapes, 1);
    ASSERT_TRUE(fill);
    // The same property that held a colour in the version 1 check holds a gradient here.
    EXPECT_EQ(fill->use.get(), assets->gradients->values[0]);
}

void check_version_3(Opened& opened)
{
    model::Assets* assets = opened.document.assets();
    ASSERT_EQ(assets->compositions->values.size(), 2);
    EXPECT_EQ(assets->compositions->values[0]->name.get(), QStringLiteral("Main"));
    model::Composition* inner = assets->compositions->values[1];
    EXPECT_EQ(inner->name.get(), QStringLiteral("Inner"));
    // It keeps only what it carries: the frame rate, not the main composition's size.
    EXPECT_EQ(inner->fps.get(), 12);
    EXPECT_EQ(inner->width.get(), 512);
    auto layer = shape<model::PreCompLayer>(opened.composition()->shapes, 0);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->composition.get(), inner);
}

// Both results occur among the three trims, so an upgrade that gave them all one value would fail.
void check_version_4(Opened& opened)
{
    auto layer = shape<model::Layer>(opened.composition()->shapes, 0);
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->shapes.size(), 3);
    EXPECT_EQ(shape<model::Trim>(layer->shapes, 0)->multiple.get(), model::Trim::Simultaneously);
    EXPECT_EQ(shape<model::Trim>(layer->shapes, 1)->multiple.get(), model::Trim::Individually);
    EXPECT_EQ(shape<model::Trim>(layer->shapes, 2)->multiple.get(), model::Trim::Individually);
}

void check_version_5(Opened& opened)
{
    model::ShapeListProperty& shapes = opened.composition()->shapes;
    ASSERT_EQ(shapes.size(), 3);
    // Covers both outcomes of the mask setting: the first layer ends up with an inverted alpha
    // mask, the second with none.
    EXPECT_EQ(shape<model::Layer>(shapes, 0)->mask->mask.get(), model::MaskSettings::Alpha);
    EXPECT_TRUE(shape<model::Layer>(shapes, 0)->mask->inverted.get());
    EXPECT_EQ(shape<model::Layer>(shapes, 1)->mask->mask.get(), model::MaskSettings::NoMask);
    // Past the version that swapped them, trim values are read as written.
    EXPECT_EQ(shape<model::Trim>(shapes, 2)->multiple.get(), model::Trim::Simultaneously);
    EXPECT_EQ(opened.document.assets()->fonts->values.size(), 0);
}

void check_version_7(Opened& opened)
{
    model::Assets* assets = opened.document.assets();
    // The main composition must come first and the inner one second, since the lines below tell
    // them apart by position.
    ASSERT_EQ(assets->compositions->values.size(), 2);
    model::Composition* main = assets->compositions->values[0];
    EXPECT_EQ(main->width.get(), 300);
    EXPECT_EQ(shape<model::Layer>(main->shapes, 0)->mask->mask.get(), model::MaskSettings::Alpha);
    model::Composition* inner = assets->compositions->values[1];
    EXPECT_EQ(inner->width.get(), 50);
    // Just the width of 50 is the inner composition's own here; the height is neither that nor
    // taken from the main composition's 300 width.
    EXPECT_EQ(inner->height.get(), 512);
    EXPECT_EQ(inner->fps.get(), 60);
    EXPECT_EQ(shape<model::PreCompLayer>(main->shapes, 1)->composition.get(), inner);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, VersionUpgradeTest,
    testing::Values(UpgradeCase{"Version1ShapeAndEmptyLayers", "v1_shape_layers.rawr", check_version_1},
                    UpgradeCase{"Version2Definitions", "v2_defs.rawr", check_version_2},
                    UpgradeCase{"Version3AssetsWithoutFonts", "v3_assets_without_fonts.rawr", check_version_3},
                    UpgradeCase{"Version4TrimMultiple", "v4_trim_multiple.rawr", check_version_4},
                    UpgradeCase{"Version5MaskFlag", "v5_mask_flag.rawr", check_version_5},
                    UpgradeCase{"Version7SplitCompositions", "v7_split_compositions.rawr", check_version_7}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST can share this name because the parameterised ones are registered under the
// Fixtures/ prefix.
TEST(VersionUpgradeTest, ShapeLayerIsOnlyKnownToTheFirstVersion)
{
    QByteArray text = fixture("v1_shape_layers.rawr");
    // Both replacements depend on the fixture's exact spelling. Without the space after the colon,
    // for instance, the version would stay 1, no message would come and the test would fail.
    // Renaming the key puts the old layer objects where shapes are listed, so that their type is
    // what gets reported.
    text.replace("\"format_version\": 1", "\"format_version\": 2").replace("\"layers\"", "\"shapes\"");
    Opened opened(text);
    bool reported = false;
    for ( const test::Message& message : opened.messages )
        reported = reported || message.text == QLatin1String("Unknown object of type 'ShapeLayer'");
    EXPECT_TRUE(reported);
}

} // namespace
