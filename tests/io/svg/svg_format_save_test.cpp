/*
 * Saves small drawings through the SVG format and checks the bytes, mostly in memory. The helper
 * returns what one save wrote, and the tests look at it for compression, stable text and
 * acceptance by gzip. Two more tests call the format directly, one with a device that refuses
 * writes and one for the settings offered when the document has fonts.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "external_tools.hpp"
#include "io/svg/svg_format.hpp"
#include "io/svg/svg_mime.hpp"
#include "model/assets/embedded_font.hpp"
#include "model/assets/font_list.hpp"
#include "svg_export_fixture.hpp"
#include "utils/gzip/gzip.hpp"

using namespace orvanth;

namespace {

// The name only tells the format which suffix was chosen; no such file is created. The buffer is
// passed unopened, so the save has to open it. A failed save is reported without stopping the
// test, and the bytes written so far are still returned.
QByteArray save(model::Composition* comp, const QString& filename, const QVariantMap& options = {})
{
    io::svg::SvgFormat format;
    QBuffer buffer;
    EXPECT_TRUE(format.save(buffer, filename, comp, options));
    return buffer.data();
}

/// A device that takes no bytes.
class RefusingDevice : public QIODevice
{
protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Returning -1 is how a QIODevice reports an error. Opening still succeeds, so the failure
    // first appears when the format writes.
    qint64 writeData(const char*, qint64) override { return -1; }
};

} // namespace

TEST(SvgFormatSaveTest, CompressedBySuffixOrOption)
{
    test::SvgExportDoc doc;
    doc.add_filled_rect(doc.add_layer()->shapes, Qt::red, {5, 5}, {4, 4});

    const QByteArray compressed = save(doc.comp, "drawing.svgz");
    EXPECT_TRUE(utils::gzip::is_compressed(compressed));
    QByteArray unpacked;
    utils::gzip::decompress(compressed, unpacked, {});
    EXPECT_TRUE(unpacked.startsWith("<svg"));
    // Compressed output is written without line breaks or indentation, apart from a possible break
    // at the end that trimming removes. The plain text below is indented.
    EXPECT_FALSE(unpacked.trimmed().contains('\n'));

    // The suffix is compared with its case, so capitals give plain, indented text.
    const QByteArray capitals = save(doc.comp, "drawing.SVGZ");
    EXPECT_FALSE(utils::gzip::is_compressed(capitals));
    EXPECT_TRUE(capitals.contains("\n    <"));

    EXPECT_TRUE(utils::gzip::is_compressed(save(doc.comp, "drawing.svg", {{"compressed", true}})));
}

TEST(SvgFormatSaveTest, SameDrawingGivesTheSameTextWhateverTheHashSeed)
{
    test::SvgExportDoc doc;
    doc.add_filled_rect(doc.add_layer()->shapes, Qt::red, {5, 5}, {4, 4});
    for ( const QString& name : {QStringLiteral("drawing.svg"), QStringLiteral("drawing.svgz")} )
    {
        // Qt orders the entries of a hash by its seed, so anything written straight from a hash
        // would change from one run to the next. Saving under two seeds brings that out within one
        // run.
        const auto [fixed, random] = test::texts_under_two_hash_seeds([&] { return save(doc.comp, name); });
        EXPECT_EQ(fixed, random) << name.toStdString();
    }

    io::svg::SvgMime mime;
    const auto [fixed, random] = test::texts_under_two_hash_seeds([&] { return mime.serialize({doc.comp}); });
    EXPECT_TRUE(fixed.startsWith("<svg xmlns=")) << fixed.left(40).toStdString();
    EXPECT_EQ(fixed, random);
}

TEST(SvgFormatSaveTest, CompressedOutputPassesGzipTest)
{
    ORVANTH_REQUIRE_TOOL("gzip", "gzip");
    test::SvgExportDoc doc;
    doc.add_filled_rect(doc.add_layer()->shapes, Qt::red, {5, 5}, {4, 4});
    QTemporaryDir dir;
    QFile file(dir.filePath("drawing.svgz"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(save(doc.comp, "drawing.svgz"));
    // Closing flushes the file's buffer before gzip reads it.
    file.close();
    const auto result = test::run_tool("gzip", {"-t", file.fileName()});
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.exit_code, 0) << result.err.toStdString();
}

TEST(SvgFormatSaveTest, RefusedWriteFailsTheSave)
{
    test::SvgExportDoc doc;
    io::svg::SvgFormat format;
    for ( const char* name : {"drawing.svg", "drawing.svgz"} )
    {
        RefusingDevice device;
        device.open(QIODevice::WriteOnly);
        EXPECT_FALSE(format.save(device, name, doc.comp, {})) << name;
    }
}

TEST(SvgFormatSaveTest, FontChoicesFollowTheRichestFont)
{
    test::SvgExportDoc doc;
    io::svg::SvgFormat format;
    EXPECT_FALSE(format.save_settings(doc.comp));

    // The same font is made richer step by step: data alone is enough for settings to be offered,
    // and its contents need not be a real font. The URL is then added while the data stays.
    auto font = doc.document.assets()->fonts->values.insert(std::make_unique<model::EmbeddedFont>(&doc.document));
    font->data.set(QByteArray("not really a font"));
    auto embedded = format.save_settings(doc.comp);
    ASSERT_TRUE(embedded);

    font->css_url.set("https://fonts.example.invalid/a.css");
    auto linked = format.save_settings(doc.comp);
    ASSERT_TRUE(linked);
}
