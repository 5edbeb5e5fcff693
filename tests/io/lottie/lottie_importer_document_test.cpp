/*
 * Feeds short Lottie documents to the import and checks what lands in the model: versions,
 * compositions, fonts, images, ids and the last frame. Apart from the version and unknown-font
 * tests, which call a LottieImporterState directly, each test goes through import_lottie and reads
 * the returned LottieImport for the document, the ok flag and the recorded messages. Composition 0
 * is the main one and the asset compositions follow in file order, so comp(1) is the first of
 * them. That accessor indexes without a check, which is why sizes or ok are often asserted first.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "support/png.hpp"
#include "io/frame_range.hpp"
#include "io/lottie/lottie_importer.hpp"
#include "io/video/frame_timing.hpp"
#include "lottie_import_helpers.hpp"
#include "model/assets/bitmap.hpp"
#include "model/animation_container.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/precomp_layer.hpp"

using namespace orvanth;
using namespace orvanth::test;

namespace {

struct VersionCase
{
    // Becomes the suffix of the test's name, so it may hold letters, digits and underscores and
    // must differ between cases.
    const char* name;
    const char* json;
    int major;
    int minor;
    int patch;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// VersionCase; without it a failure would show the struct's raw bytes.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class LottieVersion : public ::testing::TestWithParam<VersionCase>
{};

// A version counts when it has three parts; otherwise 5.5.1 stands, as for "4.8" or a missing key.
// A part that is no number reads as 0, so "4.x.2" gives 4.0.2. Empty parts count too: "5..1" is
// three parts and gives 5.0.1, while dropping the empty one would leave two and give 5.5.1.
TEST_P(LottieVersion, ReadsThreePartsOnly)
{
    model::Document document;
    io::lottie::LottieFormat format;
    // Declared after the document and format whose addresses it gets, so it is destroyed before
    // them.
    io::lottie::detail::LottieImporterState importer(&document, &format);
    importer.load_version(json_object(GetParam().json));
    EXPECT_EQ(importer.version.major, GetParam().major);
    EXPECT_EQ(importer.version.minor, GetParam().minor);
    EXPECT_EQ(importer.version.patch, GetParam().patch);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LottieVersion,
    ::testing::Values(VersionCase{"full", R"({"v": "5.7.1"})", 5, 7, 1},
                      VersionCase{"two_parts", R"({"v": "4.8"})", 5, 5, 1},
                      VersionCase{"missing", R"({})", 5, 5, 1},
                      VersionCase{"empty_middle", R"({"v": "5..1"})", 5, 0, 1},
                      VersionCase{"not_a_number", R"({"v": "4.x.2"})", 4, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Two failures with different messages: "[]" is well-formed JSON of the wrong kind, while "{" does
// not parse at all.
TEST(LottieImportDocument, TextThatIsNoObjectFails)
{
    LottieImport array = import_lottie(QByteArray("[]"));
    EXPECT_FALSE(array.ok);
    EXPECT_EQ(array.errors(), QStringList{"No JSON object found"});
    // The failed import adds no composition, so main() must not be called on this result.
    EXPECT_EQ(array.document->assets()->compositions->values.size(), 0);

    LottieImport broken = import_lottie(QByteArray("{"));
    EXPECT_FALSE(broken.ok);
    // An ASSERT, because the next check indexes the list.
    ASSERT_EQ(broken.errors().size(), 1);
    // Compares the fixed start alone, since the rest is the reason the parser gives.
    EXPECT_TRUE(broken.errors()[0].startsWith("Could not parse JSON: "));
}

// No key is required: an empty object opens, and the composition gets a non-empty name although no
// "nm" is given.
TEST(LottieImportDocument, EmptyObjectGivesOneEmptyComposition)
{
    LottieImport run = import_lottie(QByteArray("{}"));
    ASSERT_TRUE(run.ok);
    ASSERT_EQ(run.document->assets()->compositions->values.size(), 1);
    EXPECT_EQ(run.main()->shapes.size(), 0);
    EXPECT_FALSE(run.main()->name.get().isEmpty());
}

// "meta" fills the document's info. Known keys such as "markers" bring no message even when they
// hold nothing. "zeta" is written before "alpha" but reported after it, because a QJsonObject
// keeps its keys sorted.
TEST(LottieImportDocument, MetadataAndUnknownTopLevelKeys)
{
    LottieImport run = import_lottie(json_object(R"({
        "meta": {"a": "Ann", "d": "A test", "k": ["one", "two"]},
        "markers": [], "fonts": {"list": []}, "assets": [],
        "zeta": 1, "alpha": 2
    })"));
    EXPECT_EQ(run.document->info().author, "Ann");
    EXPECT_EQ(run.document->info().description, "A test");
    EXPECT_EQ(run.document->info().keywords, (QStringList{"one", "two"}));
    // Reported once each, in key order, without a prefix for the main composition.
    EXPECT_EQ(run.infos(), (QStringList{"Unknown field alpha", "Unknown field zeta"}));
}

// "first" sets no size, rate or end and takes 300 by 200, 25 and 50 from the top level; the second
// sets its own size and rate, which win.
TEST(LottieImportDocument, PrecompositionsFollowTheMainOneAndInheritItsSettings)
{
    LottieImport run = import_lottie(json_object(R"({
        "v": "5.7.1", "w": 300, "h": 200, "fr": 25, "ip": 0, "op": 50,
        "assets": [
            {"id": "first", "layers": []},
            {"id": "", "layers": [], "w": 10, "h": 20, "fr": 30},
            {"id": "neither"}
        ],
        "layers": []
    })"));
    // The main composition plus two: "neither" has no "layers", so no composition is made for it.
    ASSERT_EQ(run.document->assets()->compositions->values.size(), 3);
    model::Composition* first = run.comp(1);
    EXPECT_EQ(first->name.get(), "first");
    EXPECT_EQ(first->width.get(), 300);
    EXPECT_EQ(first->height.get(), 200);
    EXPECT_EQ(first->fps.get(), 25);
    EXPECT_EQ(first->animation->last_frame.get(), 50);

    model::Composition* second = run.comp(2);
    // An empty id still ends in a usable name.
    EXPECT_FALSE(second->name.get().isEmpty());
    EXPECT_EQ(second->width.get(), 10);
    EXPECT_EQ(second->height.get(), 20);
    EXPECT_EQ(second->fps.get(), 30);
}

// Both assets of a repeated id stay in the document, but the id then leads to the later one, so
// the layer with refId "comp" shows "Second", which is composition 2.
TEST(LottieImportDocument, DuplicateIdsWarnAndTheLaterAssetWins)
{
    LottieImport run = import_lottie(json_object(R"({
        "op": 10,
        "assets": [
            {"id": "img", "e": 1, "w": 1, "h": 1, "p": "data:image/png;base64,", "nm": "A"},
            {"id": "img", "e": 1, "w": 1, "h": 1, "p": "data:image/png;base64,", "nm": "B"},
            {"id": "comp", "layers": []},
            {"id": "comp", "layers": [], "nm": "Second"}
        ],
        "layers": [
            {"ty": 2, "ind": 1, "refId": "img", "ip": 0, "op": 10},
            {"ty": 0, "ind": 2, "refId": "comp", "ip": 0, "op": 10}
        ]
    })"));
    EXPECT_EQ(run.document->assets()->images->values.size(), 2);
    // Checks membership instead of the whole list, so other warnings about these assets do not
    // fail the test.
    EXPECT_TRUE(run.warnings().contains("Duplicate Bitmap ID: img"));
    EXPECT_TRUE(run.warnings().contains("Duplicate Composition ID: comp"));

    model::Composition* second = run.comp(2);
    EXPECT_EQ(second->name.get(), "Second");
    // Index 0 is the last layer of the JSON, the precomposition, because the import reverses the
    // layer order.
    auto precomp = qobject_cast<model::PreCompLayer*>(run.main()->shapes[0]);
    ASSERT_TRUE(precomp);
    EXPECT_EQ(precomp->composition.get(), second);
}

// Beta alone is queued. Alpha has a web address and an fOrigin, but its numeric "origin" of 0
// keeps it out; Gamma asks to be fetched from a file: address, which is refused with the one
// warning; Delta asks for nothing and is passed over silently.
TEST(LottieImportDocument, FontsOnlyQueueWebAddresses)
{
    LottieImport run = import_lottie(json_object(R"({
        "fonts": {"list": [
            {"fName": "a", "fFamily": "Alpha", "origin": 0, "fOrigin": "g", "fPath": "https://example.com/a"},
            {"fName": "b", "fFamily": "Beta", "fOrigin": "p", "fPath": "https://example.com/b"},
            {"fName": "c", "fFamily": "Gamma", "origin": 1, "fPath": "file:///etc/passwd"},
            {"fName": "d", "fFamily": "Delta", "fOrigin": ""}
        ]}
    })"));
    const auto pending = run.document->pending_assets();
    ASSERT_EQ(pending.size(), 1u);
    // Pending fonts carry the family name, not the "fName" that text refers to.
    EXPECT_EQ(pending[0].name, "Beta");
    EXPECT_EQ(pending[0].url, QUrl("https://example.com/b"));
    EXPECT_EQ(run.warnings().size(), 1);
}

// An address that is not fetched is named in the warning by its start, not by the
// megabyte of text it can be.
TEST(LottieImportDocument, WarningsShowTheStartOfALongAddress)
{
    // An address of 200,014 characters, so a warning that quoted it whole would be far over the
    // limit of 300 checked below.
    const QString address = QStringLiteral("file:///fonts/") + QString(200000, QLatin1Char('A'));
    LottieImport run = import_lottie(QString(R"({"fonts": {"list": [
        {"fName": "e", "fFamily": "Epsilon", "fOrigin": "p", "fPath": "%1"}]}})").arg(address).toUtf8());
    ASSERT_EQ(run.warnings().size(), 1);
    const QString warning = run.warnings()[0];
    // The text shown on failure is cut as well, so that a failing run does not print the whole
    // address.
    EXPECT_TRUE(warning.contains(QStringLiteral("Epsilon"))) << warning.left(300).toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("file:///fonts/AAAA"))) << warning.left(300).toStdString();
    EXPECT_LT(warning.size(), 300);
    EXPECT_TRUE(run.document->pending_assets().empty());
}

// A font to fetch that names no address says so, rather than naming an empty one.
TEST(LottieImportDocument, FontsToFetchWithoutAnAddressSaySo)
{
    // Covers both ways of asking for a fetch, the numeric "origin" and the letter in "fOrigin",
    // and both ways of lacking an address, an empty "fPath" and none. The warnings come in the
    // order of the list.
    LottieImport run = import_lottie(json_object(R"({"fonts": {"list": [
        {"fName": "e", "fFamily": "Epsilon", "origin": 1, "fPath": ""},
        {"fName": "z", "fFamily": "Zeta", "fOrigin": "g"}]}})"));
    ASSERT_EQ(run.warnings().size(), 2);
    EXPECT_EQ(run.warnings()[0], QStringLiteral("Font Epsilon is to be fetched but names no address"));
    EXPECT_EQ(run.warnings()[1], QStringLiteral("Font Zeta is to be fetched but names no address"));
    EXPECT_TRUE(run.document->pending_assets().empty());
}

// A font embedded as a data: address is kept for loading after the open, which reads it
// without reaching the network.
TEST(LottieImportDocument, FontsEmbeddedAsDataAddressesAreQueued)
{
    const QString address = QStringLiteral("data:font/ttf;base64,AAEAAAARAQAABAAQ");
    LottieImport run = import_lottie(QString(R"({"fonts": {"list": [
        {"fName": "e", "fFamily": "Epsilon", "origin": 3, "fPath": "%1"}]}})").arg(address).toUtf8());
    // Unlike a file: address, a data: address is accepted without a warning and kept unchanged as
    // the URL.
    EXPECT_TRUE(run.warnings().isEmpty());
    const auto pending = run.document->pending_assets();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].name, "Epsilon");
    EXPECT_EQ(pending[0].url, QUrl(address));
}

// A name the font list does not hold is used as the family with the style "Regular"; the empty
// font.name tells this fallback apart from a listed font.
TEST(LottieImportDocument, UnknownFontsFallBackToTheirName)
{
    model::Document document;
    io::lottie::LottieFormat format;
    io::lottie::detail::LottieImporterState importer(&document, &format);
    const auto font = importer.get_font("Missing Sans");
    EXPECT_EQ(font.name, "");
    EXPECT_EQ(font.family, "Missing Sans");
    EXPECT_EQ(font.style, "Regular");
}

// Width and height differ, so a picture read with its sides swapped would fail the size checks.
QByteArray tiny_png()
{
    return png_bytes(2, 3, Qt::red);
}

// Builds images/img_0.png and an empty anim/ in a temporary folder, then imports the same picture
// by different routes. Which file is reachable depends on the folder passed to import_lottie,
// first anim/, then its parent, then none.
TEST(LottieImportDocument, ImagesLoadOnlyFromTheFileFolderOrData)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder has to exist first, as QFile does not create missing folders when it opens a
    // file.
    QDir(dir.path()).mkdir("images");
    QFile png(dir.filePath("images/img_0.png"));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(tiny_png());
    // Closing flushes the bytes to disk, where the import reads them later.
    png.close();
    QFile outside(dir.filePath("outside.png"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write(tiny_png());
    outside.close();
    QDir(dir.path()).mkdir("anim");
    const QString anim_folder = dir.filePath("anim");

    const QString data_url = "data:image/png;base64," + QString::fromLatin1(tiny_png().toBase64());
    QJsonObject json = json_object(R"({"assets": [
        {"id": "relative", "e": 0, "w": 2, "h": 3, "u": "../images/", "p": "img_0.png"},
        {"id": "local", "e": 0, "w": 2, "h": 3, "u": "", "p": "img_0.png"},
        {"id": "absolute", "e": 0, "w": 2, "h": 3, "u": "", "p": "/etc/hostname"},
        {"id": "remote", "e": 0, "w": 2, "h": 3, "u": "http://127.0.0.1:9/", "p": "a.png"},
        {"id": "embedded", "e": 1, "w": 2, "h": 3, "p": ""}
    ]})");
    // Qt's JSON containers are values, so the changed object has to be put back into the array and
    // the array back into the document.
    QJsonArray assets = json["assets"].toArray();
    QJsonObject embedded = assets[4].toObject();
    embedded["p"] = data_url;
    assets[4] = embedded;
    json["assets"] = assets;

    // The file sits in anim/: images/ beside it is reached only through "..", which is refused.
    LottieImport run = import_lottie(json, anim_folder);
    auto& images = run.document->assets()->images->values;
    // A refused image keeps its entry without a picture, so the indexes below match the order of
    // the assets.
    ASSERT_EQ(images.size(), 5);
    EXPECT_TRUE(images[0]->get_image().isNull());
    // "local" names a file beside the document, but anim/ holds no img_0.png.
    EXPECT_TRUE(images[1]->get_image().isNull());
    EXPECT_TRUE(images[2]->get_image().isNull());
    EXPECT_TRUE(images[3]->get_image().isNull());
    // The remote address is not kept in the image either.
    EXPECT_TRUE(images[3]->url.get().isEmpty());
    EXPECT_TRUE(images[4]->embedded());
    EXPECT_EQ(images[4]->get_image().size(), QSize(2, 3));

    // Beside the file, images/img_0.png is read.
    LottieImport local = import_lottie(json_object(R"({"assets": [
        {"id": "x", "e": 0, "w": 2, "h": 3, "u": "images/", "p": "img_0.png"}
    ]})"), dir.path());
    EXPECT_EQ(local.document->assets()->images->values[0]->get_image().size(), QSize(2, 3));

    // Without a file there is no folder to read from.
    LottieImport no_file = import_lottie(json_object(R"({"assets": [
        {"id": "x", "e": 0, "w": 2, "h": 3, "u": "images/", "p": "img_0.png"}
    ]})"));
    EXPECT_TRUE(no_file.document->assets()->images->values[0]->get_image().isNull());
    // The image that could not be read is told once.
    EXPECT_EQ(no_file.warnings().size(), 1);
}

// The embedded images are decoded side by side before the assets are read: each asset
// still gets the picture of its own bytes, beside assets of other kinds and bytes that are
// no picture.
TEST(LottieImportDocument, EmbeddedImagesKeepTheirOwnPictures)
{
    // Makes a PNG data URL of the given size; the size is what identifies each picture afterwards.
    auto data_url = [](const QSize& size) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return "data:image/png;base64," + QString::fromLatin1(buffer.data().toBase64());
    };
    const std::vector<QSize> sizes = {{1, 1}, {2, 3}, {4, 5}, {6, 7}};
    QJsonArray assets;
    for ( std::size_t i = 0; i < sizes.size(); i++ )
    {
        assets.append(QJsonObject{{"id", QString("img%1").arg(i)}, {"e", 1}, {"w", 1}, {"h", 1},
                                  {"p", data_url(sizes[i])}});
        // Puts a composition and two unusable images between the second and third pictures, so a
        // result matched by plain counting would land on the wrong asset.
        if ( i == 1 )
        {
            assets.append(QJsonObject{{"id", "comp"}, {"layers", QJsonArray()}});
            assets.append(QJsonObject{{"id", "bad"}, {"e", 1}, {"w", 1}, {"h", 1},
                                      {"p", "data:image/png;base64,AAAA"}});
            assets.append(QJsonObject{{"id", "file"}, {"e", 1}, {"w", 1}, {"h", 1}, {"p", "img.png"}});
        }
    }

    LottieImport run = import_lottie(QJsonObject{{"assets", assets}});
    auto& images = run.document->assets()->images->values;
    ASSERT_EQ(images.size(), 6);
    // The composition takes no place among the images, so "bad" and "file" stand at 2 and 3 and
    // the later pictures at 4 and 5.
    const std::vector<QSize> expected = {{1, 1}, {2, 3}, {}, {}, {4, 5}, {6, 7}};
    for ( int i = 0; i < 6; i++ )
    {
        SCOPED_TRACE(i);
        // A null QImage reports a size of 0 by 0 while a default QSize is -1 by -1, so the null
        // case is mapped before comparing.
        EXPECT_EQ(images[i]->get_image().isNull() ? QSize() : images[i]->get_image().size(), expected[i]);
        EXPECT_EQ(images[i]->embedded(), !expected[i].isEmpty());
    }
    EXPECT_EQ(images[0]->format.get(), QStringLiteral("png"));
    // The one that is no data URL and the undecodable one, left empty, are told.
    ASSERT_EQ(run.warnings().size(), 2);
    EXPECT_TRUE(run.warnings()[0].contains("bad")) << run.warnings()[0].toStdString();
    EXPECT_TRUE(run.warnings()[1].contains("file")) << run.warnings()[1].toStdString();
}

// Main shows a and a shows b. Asset a comes first, so its link to b is accepted; b showing a would
// then close a loop, and b showing itself is one already. Both layers of b stay in place without a
// composition, with one warning each.
TEST(LottieImportDocument, PrecompositionCyclesAreRefused)
{
    LottieImport run = import_lottie(json_object(R"({
        "op": 10,
        "assets": [
            {"id": "a", "layers": [{"ty": 0, "ind": 1, "refId": "b", "op": 10}]},
            {"id": "b", "layers": [{"ty": 0, "ind": 1, "refId": "a", "op": 10},
                                   {"ty": 0, "ind": 2, "refId": "b", "op": 10}]}
        ],
        "layers": [{"ty": 0, "ind": 1, "refId": "a", "op": 10}]
    })"));
    model::Composition* a = run.comp(1);
    model::Composition* b = run.comp(2);
    auto main_layer = qobject_cast<model::PreCompLayer*>(run.main()->shapes[0]);
    auto a_layer = qobject_cast<model::PreCompLayer*>(a->shapes[0]);
    ASSERT_TRUE(main_layer && a_layer);
    EXPECT_EQ(main_layer->composition.get(), a);
    EXPECT_EQ(a_layer->composition.get(), b);
    for ( const auto& shape : b->shapes )
        EXPECT_EQ(qobject_cast<model::PreCompLayer*>(shape.get())->composition.get(), nullptr);
    EXPECT_EQ(run.warnings().size(), 2);
    // Rendering terminates.
    EXPECT_FALSE(run.main()->render_image(0, QSize(8, 8)).isNull());
}

// Two layers claim the same uuid through "mn". One keeps it and the other gets a new one; the test
// accepts either as the keeper, so it does not depend on the order in which layers are read.
TEST(LottieImportDocument, RepeatedUuidsAreReplaced)
{
    LottieImport run = import_lottie(json_object(R"({
        "op": 10,
        "layers": [
            {"ty": 3, "ind": 1, "mn": "{6f9619ff-8b86-d011-b42d-00cf4fc964ff}", "ks": {}},
            {"ty": 3, "ind": 2, "mn": "{6f9619ff-8b86-d011-b42d-00cf4fc964ff}", "ks": {}}
        ]
    })"));
    ASSERT_EQ(run.main()->shapes.size(), 2);
    const QUuid first = run.main()->shapes[0]->uuid.get();
    const QUuid second = run.main()->shapes[1]->uuid.get();
    EXPECT_NE(first, second);
    EXPECT_TRUE(first == QUuid("{6f9619ff-8b86-d011-b42d-00cf4fc964ff}") ||
                second == QUuid("{6f9619ff-8b86-d011-b42d-00cf4fc964ff}"));
    // With distinct uuids, a lookup leads to one layer.
    EXPECT_EQ(run.document->find_by_uuid(first), run.main()->shapes[0]);
}

} // namespace

namespace {

struct EndFrameCase
{
    // Suffix of the test's name, so it holds no spaces or dots.
    const char* name;
    // Number as JSON text, so its digits reach the parser exactly as written here.
    const char* op;
    // Number of frames expected from an import that starts at frame 0.
    int frames;
};

void PrintTo(const EndFrameCase& c, std::ostream* os) { *os << c.name; }

class LottieEndFrame : public ::testing::TestWithParam<EndFrameCase>
{};

// Players show the whole frames before "op"; an end just short of a whole frame must not be
// rounded up to it on reading, or frame files and videos get a frame players never show.
TEST_P(LottieEndFrame, ExportsTheFramesPlayersShow)
{
    const EndFrameCase& c = GetParam();
    LottieImport imported = import_lottie(
        QByteArray(R"({"v": "5.7.1", "w": 10, "h": 10, "fr": 30, "ip": 0, "op": )") + c.op + R"(, "layers": []})");
    ASSERT_TRUE(imported.ok);
    // Refers into the imported document, which must therefore live until the end of the test.
    const model::AnimationContainer& animation = *imported.main()->animation.get();
    QString error;
    std::optional<io::FrameRange> range = io::FrameRange::of(animation, &error);
    ASSERT_TRUE(range) << error.toStdString();
    // Frame files and videos work out their frames separately, so both results are checked against
    // the same count.
    EXPECT_EQ(range->count(), c.frames);
    // The rate equals the document's "fr" of 30, so one video frame stands for one animation
    // frame, and with a start at 0 the end equals the count.
    const io::video::FrameTiming timing =
        io::video::every_frame(animation.first_frame.get(), animation.last_frame.get(), AVRational{30, 1});
    EXPECT_EQ(timing.end, c.frames);
    // Converting 65.99999964 to the nearest float gives 66, because floats of that size lie about
    // 0.0000076 apart. The stored end must therefore stay at or below the written one.
    EXPECT_LE(double(animation.last_frame.get()), QByteArray(c.op).toDouble());
}

INSTANTIATE_TEST_SUITE_P(Ends, LottieEndFrame, ::testing::Values(
    EndFrameCase{"Whole", "66", 66},
    EndFrameCase{"JustShortOfWhole", "65.99999964", 65},
    EndFrameCase{"ShortOfWhole", "121.9987", 121},
    EndFrameCase{"PastWhole", "60.5", 60}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace
