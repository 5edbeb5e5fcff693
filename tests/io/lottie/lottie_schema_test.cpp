// Every export must pass the public Lottie schema (the npm lottie-specs validator).

#include <gtest/gtest.h>

#include <QCborArray>
#include <QCborMap>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <ostream>

#include "../orvanth/rich_document.hpp"
#include "io/lottie/cbor_write_json.hpp"
#include "io/lottie/lottie_format.hpp"
#include "lottie_scene.hpp"
#include "every_feature.hpp"
#include "lottie_tools.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/modifiers/inflate_deflate.hpp"
#include "model/shapes/modifiers/offset_path.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/modifiers/round_corners.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/modifiers/zig_zag.hpp"
#include "model/shapes/text_shape.hpp"

using namespace orvanth;

namespace {

// One set of export options. The two flags and the settings go to to_json unchanged, and the name
// serves only for the test's title.
struct SchemaCase
{
    const char* name;
    bool strip;
    bool strip_raster;
    QVariantMap settings;
};

// Without this, gtest would describe a failing case by the raw bytes of the struct.
void PrintTo(const SchemaCase& c, std::ostream* os) { *os << c.name; }

class LottieSchema : public ::testing::TestWithParam<SchemaCase>
{
protected:
    // A skip in SetUp also keeps the test body from running, so expect_valid can rely on both
    // paths being set.
    void SetUp() override
    {
        node = test::find_tool(QStringLiteral("node"));
        validator = test::npm_module_file(QStringLiteral("@lottie-animation-community/lottie-specs/bin/validate.js"));
        if ( node.isEmpty() )
            GTEST_SKIP() << "node is not installed (scripts/setup.sh installs it); skipping";
        if ( !QFile::exists(validator) )
            GTEST_SKIP() << "the lottie-specs validator is not at " << validator.toStdString()
                         << " (scripts/setup.sh installs it); skipping";
    }

    // The ASSERT macros return from this function only. The calling test goes on with its next
    // document, though it is already marked as failed.
    void expect_valid(const QByteArray& text, const char* what)
    {
        // The directory is deleted when this object goes out of scope, so it has to live until the
        // validator has finished.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QString path = dir.filePath(QStringLiteral("export.json"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // Closing flushes the buffered text to disk before the other process opens the file.
        file.close();

        QProcess process;
        process.start(node, {validator, QStringLiteral("-q"), path});
        // Gives up after 60 seconds, and also fails here if node could not be started.
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << what << ": " << process.readAllStandardOutput().toStdString()
                                         << process.readAllStandardError().toStdString();
    }

    QString node;
    QString validator;
};

/// What the schema lets through as "unknown layers" but players need: a known type, and
/// for image and precomposition layers the asset they show.
void expect_known_layers(const QCborArray& layers, const char* what)
{
    for ( const auto& item : layers )
    {
        QCborMap layer = item.toMap();
        // A missing or non-integer type becomes -1, and an item that is not a map reads as an
        // empty one, so both fail the next check.
        const qint64 type = layer.value(QLatin1String("ty")).toInteger(-1);
        // 0 is a precomposition, 2 an image, 3 a null layer and 4 a shape layer.
        EXPECT_TRUE(type == 0 || type == 2 || type == 3 || type == 4) << what << ": layer type " << type;
        if ( type == 0 || type == 2 )
        {
            EXPECT_TRUE(layer.value(QLatin1String("refId")).isString()) << what << ": layer without refId";
        }
    }
}

// Covers the top-level layers and those inside precomposition assets. An asset without layers,
// such as an image, yields an empty array and is passed over.
void expect_known_layers(const QCborMap& json, const char* what)
{
    expect_known_layers(json.value(QLatin1String("layers")).toArray(), what);
    for ( const auto& asset : json.value(QLatin1String("assets")).toArray() )
        expect_known_layers(asset.toMap().value(QLatin1String("layers")).toArray(), what);
}

} // namespace

TEST_P(LottieSchema, ExportIsValid)
{
    const SchemaCase& c = GetParam();
    io::lottie::LottieFormat format;

    test::EveryFeature rich;
    // Both layouts of the text are validated, since the writer takes a different course for each.
    for ( bool compact : {true, false} )
    {
        QCborMap json = format.to_json(rich.main, c.strip, c.strip_raster, c.settings);
        expect_valid(io::lottie::cbor_write_json(json, compact), compact ? "rich compact" : "rich indented");
        expect_known_layers(json, "rich");
    }

    test::LottieScene scene;
    expect_valid(io::lottie::cbor_write_json(format.to_json(scene.comp, c.strip, c.strip_raster, c.settings), true), "scene");

    // The edge case of a composition to which no shapes were added: it must still give a valid
    // file.
    model::Document empty;
    auto comp = empty.assets()->add_comp_no_undo();
    expect_valid(io::lottie::cbor_write_json(format.to_json(comp, c.strip, c.strip_raster, c.settings), true), "empty");
}

// Each case validates four texts: the rich document twice, the scene and the empty composition.
// The five cases thus start the validator 20 times.
INSTANTIATE_TEST_SUITE_P(Options, LottieSchema, ::testing::Values(
    SchemaCase{"Plain", false, false, {}},
    SchemaCase{"Strip", true, false, {}},
    SchemaCase{"StickerFlags", true, true, {}},
    SchemaCase{"LegacyKeyframes", false, false, {{"old_kf", true}}},
    SchemaCase{"AutoEmbed", false, false, {{"auto_embed", true}}}
), [](const auto& info) { return std::string(info.param.name); });
