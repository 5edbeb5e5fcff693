/*
 * Checks the edges of the Rive format: which headers are refused and with what message, how the
 * JSON dump numbers and prints records, and what the HTML export puts into its page. Most input is
 * built in memory, either by the record helpers or as raw bytes where the file has to be
 * malformed. The dump tests read the result of to_json(), while the page tests go through
 * html_page(), which saves a composition into a buffer. The base address of the web runtime is
 * static state shared by these tests, so a test that changes it has to put it back.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "io/io_registry.hpp"
#include "io/registration.hpp"
#include "../lottie/lottie_tools.hpp"
#include "io/rive/rive_html_format.hpp"
#include "rive_writer_support.hpp"

using namespace orvanth;
using io::rive::TypeId;

namespace {

// Data that must be refused, with the one message expected for it. The data is a QByteArray
// because a header may contain zero bytes.
struct OpenFailure
{
    const char* name;
    QByteArray data;
    const char* message;
};

void PrintTo(const OpenFailure& value, std::ostream* out)
{
    *out << value.name;
}

class RiveOpenFailures : public ::testing::TestWithParam<OpenFailure>
{};

// Returns a value, so the save is checked with EXPECT_TRUE: GoogleTest's ASSERT macros work only
// in functions returning void. After a failed save the caller still gets whatever was written.
QByteArray html_page(model::Composition* composition)
{
    io::rive::RiveHtmlFormat format;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(format.save(buffer, QStringLiteral("page.html"), composition, {}));
    return buffer.data();
}

} // namespace

// The list of errors must match exactly, so a second message after the first refusal fails the
// test. The dump gives a null document for the same data.
TEST_P(RiveOpenFailures, ReportsAndRefuses)
{
    auto imported = test::import_rive(GetParam().data);
    EXPECT_FALSE(imported->ok);
    EXPECT_EQ(imported->errors, QStringList({QString::fromUtf8(GetParam().message)}));
    io::rive::RiveFormat format;
    EXPECT_TRUE(format.to_json(GetParam().data).isNull());
}

// The cases stop at successive points: too short for the magic, nothing after the magic, then a
// readable version with the wrong major number. The last passes its length because the literal
// ends in zero bytes, at which a plain conversion would stop.
INSTANTIATE_TEST_SUITE_P(
    Headers, RiveOpenFailures,
    ::testing::Values(
        OpenFailure{"three_bytes", "RIV", "Unsupported format"},
        OpenFailure{"magic_alone", "RIVE", "Could not read header"},
        OpenFailure{"version_6_5", QByteArray("RIVE\x06\x05\x00\x00", 8),
                    "Loading unsupported rive file version 6.5, the only supported version is 7"}
    ),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RiveFormat, IsRegistered)
{
    // Registers the formats itself, so that the test also works when it is run alone.
    io::register_builtin_formats();
    io::ImportExport* found = nullptr;
    for ( const auto& format : io::IoRegistry::instance().importers() )
        if ( format->slug() == QLatin1String("rive") )
            found = format;
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->can_handle_filename(QStringLiteral("a.riv"), io::ImportExport::Export));
}

// The header is sound, but the property table lists key 5, closes the list and then ends before
// the types of its keys. Unlike a bad header, this still gives a JSON object, with an empty table
// and no records, though the import itself fails.
TEST(RiveFormat, UnreadablePropertyTableFailsTheOpen)
{
    auto imported = test::import_rive(QByteArray("RIVE\x07\x00\x00\x05\x00", 9));
    EXPECT_FALSE(imported->ok);
    EXPECT_EQ(imported->errors, QStringList({"Could not read property table"}));
    io::rive::RiveFormat format;
    const QJsonObject json = format.to_json(QByteArray("RIVE\x07\x00\x00\x05\x00", 9)).object();
    EXPECT_TRUE(json["header"].toObject()["toc"].toArray().isEmpty());
    EXPECT_TRUE(json["brief"].toArray().isEmpty());
    EXPECT_TRUE(json["detail"].toArray().isEmpty());
}

TEST(RiveFormat, MinorVersionsOpen)
{
    QByteArray data = test::rive_file({{TypeId::Artboard, {}}});
    // Bytes 0 to 3 are the magic and byte 4 the major version, so this sets the minor one: 7.0
    // becomes 7.3, which must open and be shown as such.
    data[5] = 3;
    auto imported = test::import_rive(data);
    EXPECT_TRUE(imported->ok);
    io::rive::RiveFormat format;
    EXPECT_EQ(format.to_json(data).object()["header"].toObject()["version"].toArray(), QJsonArray({7, 3}));
}

// A record before the first artboard has no id at all. Each artboard then takes 0 and starts the
// count again, which keeps parent ids local to their artboard.
TEST(RiveDump, IdsRestartAtEachArtboard)
{
    const QJsonArray brief = test::rive_brief(test::rive_file({
        {TypeId::Backboard, {}},
        {TypeId::Artboard, {}},
        {TypeId::Shape, {{"parentId", test::uint_value(0)}}},
        {TypeId::Artboard, {}},
    }));
    ASSERT_EQ(brief.size(), 4);
    EXPECT_FALSE(brief[0].toObject().contains("-id"));
    EXPECT_EQ(brief[1].toObject()["-id"], 0);
    EXPECT_EQ(brief[2].toObject()["-id"], 1);
    EXPECT_EQ(brief[3].toObject()["-id"], 0);
}

TEST(RiveDump, ValuesAndDetail)
{
    io::rive::RiveFormat format;
    const QJsonObject json = format.to_json(test::rive_file({
        {TypeId::SolidColor, {{"colorValue", QColor(255, 0, 0, 128)}}},
        {TypeId::FileAssetContents, {{"bytes", QByteArray("abc")}}},
        // The dump's numbers are signed 32-bit: larger ones wrap.
        {TypeId::KeyedObject, {{"objectId", test::uint_value(quint64(1) << 31)}}},
        {TypeId::KeyedObject, {{"objectId", test::uint_value((quint64(1) << 32) + 5)}}},
    })).object();
    const QJsonArray brief = json["brief"].toArray();
    // The colour is printed without its alpha of 128, and bytes are printed as base64.
    EXPECT_EQ(test::brief_values(brief[0])["colorValue"], "#ff0000");
    EXPECT_EQ(test::brief_values(brief[1])["bytes"], "YWJj");
    // 2^31 is one past the largest signed 32-bit number and wraps to the smallest, while 2^32 + 5
    // keeps only its low 32 bits, 5.
    EXPECT_EQ(test::brief_values(brief[2])["objectId"], -2147483648.0);
    EXPECT_EQ(test::brief_values(brief[3])["objectId"], 5);

    const QJsonObject detail = json["detail"].toArray()[0].toObject();
    EXPECT_EQ(detail["class"].toArray()[0].toObject()["name"], "SolidColor");
    // Classes are listed from the record's own type towards its bases, but the properties start
    // with the inherited name and end with the colour. A property the record does not set is still
    // listed, with a null value.
    EXPECT_EQ(detail["class"].toArray()[1].toObject()["name"], "Component");
    const QJsonArray properties = detail["properties"].toArray();
    ASSERT_EQ(properties.size(), 3);
    EXPECT_EQ(properties[0].toObject()["name"], "name");
    EXPECT_TRUE(properties[0].toObject()["value"].isNull());
    EXPECT_EQ(properties[2].toObject()["type"], "color");
}

TEST(RiveDump, UnknownRecordIsInvalidAndKeepsItsId)
{
    // The unknown record names a parent, so it is a component and takes id 1.
    QByteArray data = test::rive_header() + QByteArray("\x01\x00\xC8\x01\x05\x00\x00\x03\x00", 9);
    io::rive::RiveFormat format;
    QStringList warnings, errors;
    test::collect_messages(format, warnings, errors);
    const QJsonArray brief = format.to_json(data).object()["brief"].toArray();
    ASSERT_EQ(brief.size(), 3);
    EXPECT_EQ(brief[1], "Invalid");
    // The record after the unknown one must be 2 and not 1, or later parent ids would point at the
    // wrong objects.
    EXPECT_EQ(brief[2].toObject()["-id"], 2);
    EXPECT_EQ(errors, QStringList({"Unknown object of type 200"}));
}

// The document starts with one composition and gets two more. Exporting the third must write all
// three and not just the one passed in.
TEST(RiveFormat, SavingWritesEveryComposition)
{
    test::ModelDocument doc;
    doc.add_composition();
    auto third = doc.add_composition();
    test::RiveExport result = test::export_rive(third);
    EXPECT_EQ(test::brief_types(test::rive_brief(result.bytes)).count("Artboard"), 3);
}

TEST(RiveHtml, PageHoldsTheCanvasAndTheBytes)
{
    test::ModelDocument doc(512, 512);
    const QString page = QString::fromUtf8(html_page(doc.comp));
    EXPECT_TRUE(page.contains("<canvas id=\"animation\" width=\"512\" height=\"512\"></canvas>"));
    // The array starts with the file's own header: 82,73,86,69 is RIVE in ASCII, followed by
    // version 7.0.
    EXPECT_TRUE(page.contains("new Uint8Array([82,73,86,69,7,0,0,0,23,0,"));
    EXPECT_TRUE(page.contains("<script src='https://unpkg.com/@rive-app/canvas@1.0.79' integrity='sha384-"));
}

// A byte of 0xFF is written as -1. Uint8Array reduces its elements modulo 256, so the browser
// reads 255 again.
TEST(RiveHtml, BytesAreSigned)
{
    test::ModelDocument doc;
    doc.add_box(doc.comp->shapes, QRectF(0, 0, 10, 10), QColor(255, 255, 255));
    // The colour's bytes are all 0xFF.
    EXPECT_TRUE(QString::fromUtf8(html_page(doc.comp)).contains(",-1,-1,-1,-1,"));
}

TEST(RiveHtml, NamesCannotEndTheTitle)
{
    test::ModelDocument doc;
    doc.comp->name.set(QStringLiteral("</title><script>alert(1)</script>"));
    const QString page = QString::fromUtf8(html_page(doc.comp));
    // The page has a script element of its own for the runtime, so the test looks for the injected
    // call and not for any script tag.
    EXPECT_FALSE(page.contains("<script>alert"));
    EXPECT_TRUE(page.contains("&lt;/title&gt;"));
}

TEST(RiveHtml, RuntimeAddressIsASetting)
{
    const QString before = io::rive::RiveHtmlFormat::runtime_base_url();
    io::rive::RiveHtmlFormat::set_runtime_base_url(QStringLiteral("http://127.0.0.1:8000/npm'x"));
    test::ModelDocument doc;
    const QString page = QString::fromUtf8(html_page(doc.comp));
    // Put back before the checks, since the setting outlives this test and the canvas test expects
    // the default address. The quote in the address must come out as an entity because the src
    // attribute is in single quotes.
    io::rive::RiveHtmlFormat::set_runtime_base_url(before);
    EXPECT_TRUE(page.contains("<script src='http://127.0.0.1:8000/npm&#39;x/@rive-app/canvas@1.0.79' integrity="));
}

TEST(RiveHtml, RefusedWriteFailsTheSave)
{
    test::ModelDocument doc;
    doc.add_box(doc.comp->shapes, QRectF(0, 0, 10, 10), Qt::red);
    io::rive::RiveHtmlFormat format;
    // The head goes through; the data does not.
    const qsizetype head = QString::fromUtf8(html_page(doc.comp)).indexOf(QLatin1String("<body>"));
    // indexOf() gives -1 when the tag is missing, and the limit below would then fall inside the
    // head. The index counts characters, which equals bytes as long as the head is plain ASCII.
    ASSERT_GT(head, 0);
    test::RefusingDevice device(head + 100);
    EXPECT_FALSE(format.save(device, QStringLiteral("page.html"), doc.comp, {}));
}
