/*
 * Checks Telegram stickers, which are gzip-compressed Lottie, from three sides: the limits
 * reported for a composition, the opening of good and bad bytes, and saving. Each test runs the
 * format inside record_messages and puts the result in a LottieImport, whose errors(), warnings()
 * and infos() sort the messages by severity. The Discord check runs on the same documents, with
 * limits of its own. open_sticker serves the opening tests and the round trip, while
 * sticker_document builds art whose compressed size grows with the number of paths.
 */
#include <gtest/gtest.h>

#include <random>

#include <QBuffer>
#include <QFile>
#include <QJsonDocument>

#include "io/lottie/tgs_format.hpp"
#include "lottie_import_helpers.hpp"
#include "lottie_tools.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "support/corpus.hpp"
#include "utils/gzip/gzip.hpp"
#include "utils/gzip/gzip_stream.hpp"

using namespace orvanth;
using namespace orvanth::test;

namespace {

// One composition and the exact errors expected from each check. The lists are compared whole, so
// a reworded, extra or reordered message fails the case.
struct CompositionCase
{
    const char* name;
    int width;
    int height;
    float fps;
    float last_frame;
    QStringList telegram;
    QStringList discord;
};

// GoogleTest finds this by argument lookup and shows the case's name in its output instead of a
// dump of the struct's bytes.
void PrintTo(const CompositionCase& c, std::ostream* os) { *os << c.name; }

class StickerCompositionChecks : public ::testing::TestWithParam<CompositionCase>
{};

// Both checks judge the same composition, so a case shows where their limits part. No shapes are
// added, which leaves size, rate and length as the things to report.
TEST_P(StickerCompositionChecks, ReportTheBrokenLimits)
{
    const CompositionCase& param = GetParam();
    model::Document document;
    model::Composition* comp = document.assets()->add_comp_no_undo();
    comp->width.set(param.width);
    comp->height.set(param.height);
    comp->fps.set(param.fps);
    comp->animation->last_frame.set(param.last_frame);

    io::lottie::TgsFormat tgs;
    LottieImport telegram;
    // Nothing is imported here: the LottieImport merely holds the messages so that errors() can
    // filter them.
    telegram.messages = record_messages(tgs, [&] { tgs.validate(&document, comp); });
    EXPECT_EQ(telegram.errors(), param.telegram) << telegram.errors().join('|').toStdString();

    io::lottie::LottieFormat lottie;
    LottieImport discord;
    // The Discord check is a free function that reports through the format it is handed, so the
    // messages are recorded on that same object.
    discord.messages = record_messages(lottie, [&] { io::lottie::validate_discord(&document, comp, &lottie); });
    EXPECT_EQ(discord.errors(), param.discord) << discord.errors().join('|').toStdString();
}

// "valid" means valid for Telegram; Discord wants 320 by 320 and still complains. Telegram's frame
// limit is three times the rate: 3 * 60 = 180 frames pass, 180.5 do not, and at 30 fps the limit
// falls to 90. The film_rate case has 60 frames, below 3 * 25 = 75, so its rate is the one thing
// reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, StickerCompositionChecks,
    ::testing::Values(
        CompositionCase{"valid", 512, 512, 60, 180, {}, {"Invalid width: 512, should be 320", "Invalid height: 512, should be 320"}},
        CompositionCase{"half_frame_too_long", 512, 512, 60, 180.5f, {"Too many frames: 180.5, should be less than 180"},
                        {"Invalid width: 512, should be 320", "Invalid height: 512, should be 320"}},
        CompositionCase{"small", 256, 256, 60, 60,
                        {"Invalid width: 256, should be 512", "Invalid height: 256, should be 512"},
                        {"Invalid width: 256, should be 320", "Invalid height: 256, should be 320"}},
        CompositionCase{"flat", 512, 256, 60, 60, {"Invalid height: 256, should be 512"},
                        {"Invalid width: 512, should be 320", "Invalid height: 256, should be 320"}},
        CompositionCase{"film_rate", 512, 512, 25, 60, {"Invalid fps: 25, should be 30 or 60"},
                        {"Invalid width: 512, should be 320", "Invalid height: 512, should be 320",
                         "Invalid fps: 25, should be 60"}},
        // Three seconds at most, whatever the frame rate.
        CompositionCase{"slow_and_long", 512, 512, 30, 180, {"Too many frames: 180, should be less than 90"},
                        {"Invalid width: 512, should be 320", "Invalid height: 512, should be 320",
                         "Invalid fps: 30, should be 60"}},
        CompositionCase{"discord_any_length", 320, 320, 60, 1000, {"Invalid width: 320, should be 512",
                        "Invalid height: 320, should be 512", "Too many frames: 1000, should be less than 180"}, {}}
    ),
    [](const auto& info) { return std::string(info.param.name); });

// Messages start with the name of the object at fault, so the layer and the star get names of
// their own. The nameless bitmap is reported as "Embedded image".
TEST(StickerNodeChecks, ReportUnsupportedFeaturesByNodeName)
{
    model::Document document;
    model::Composition* comp = document.assets()->add_comp_no_undo();
    auto layer = std::make_unique<model::Layer>(&document);
    layer->name.set("Masked");
    layer->mask->mask.set(model::MaskSettings::Alpha);
    auto star = std::make_unique<model::PolyStar>(&document);
    star->name.set("Star");
    // The star goes in while the layer is still held here; after the move below, the layer pointer
    // is null.
    layer->shapes.insert(std::move(star));
    comp->shapes.insert(std::move(layer));
    auto bitmap = std::make_unique<model::Bitmap>(&document);
    bitmap->from_url(QUrl("data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="));
    document.assets()->images->values.insert(std::move(bitmap));

    io::lottie::TgsFormat tgs;
    LottieImport run;
    run.messages = record_messages(tgs, [&] { tgs.validate(&document, comp); });
    // The star is reported as information, not as an error, and so must be absent from the error
    // list that follows. There the image comes before the mask.
    EXPECT_EQ(run.infos(), QStringList{"Star: Star Shapes are not officially supported"});
    EXPECT_EQ(run.errors(), (QStringList{"Embedded image: Images are not supported", "Masked: Masks are not supported"}))
        << run.errors().join('|').toStdString();

    // The size was left at its default, which passes the Telegram check above but breaks Discord's
    // width and height limits, hence two errors.
    io::lottie::LottieFormat lottie;
    LottieImport discord;
    discord.messages = record_messages(lottie, [&] { io::lottie::validate_discord(&document, comp, &lottie); });
    // Only the size: neither bitmap assets nor masks concern the Discord check.
    EXPECT_EQ(discord.errors().size(), 2);
}

// Loads the bytes into a fresh document. The load runs inside the recorder, so its messages are
// kept along with its result, and failures can be examined as well as successes.
LottieImport open_sticker(const QByteArray& bytes)
{
    io::lottie::TgsFormat tgs;
    LottieImport run;
    run.messages = record_messages(tgs, [&] { run.ok = tgs.load(run.document.get(), bytes); });
    return run;
}

// The "tgs" marker and a layer without any drawing must both be accepted without an information
// message.
TEST(StickerOpen, GzippedLottieOpensLikeLottie)
{
    LottieImport run = open_sticker(gzipped(R"({"v": "5.5.2", "w": 512, "h": 512, "fr": 60, "op": 60, "tgs": 1,
        "layers": [{"ty": 3, "ind": 1, "nm": "Only"}]})"));
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.main()->fps.get(), 60);
    ASSERT_EQ(run.main()->shapes.size(), 1);
    EXPECT_EQ(run.main()->shapes[0]->name.get(), "Only");
    EXPECT_TRUE(run.infos().isEmpty());
}

TEST(StickerOpen, DataThatIsNoCompleteGzipFails)
{
    const QByteArray json = R"({"v": "5.5.2", "layers": []})";
    // The length is given because the data holds a zero byte, where a plain literal would end: 4
    // letters, 4 escaped bytes and 4 more characters make 12. The literal is split because E is a
    // hexadecimal digit and would otherwise be read as part of the escape before it.
    LottieImport garbage = open_sticker(QByteArray("RIFX\x00\x09\xf0\x34" "Egg!", 12));
    EXPECT_FALSE(garbage.ok);
    EXPECT_EQ(garbage.errors(), QStringList{"The file is neither a gzip-compressed sticker nor Lottie JSON"});

    QByteArray truncated = gzipped(json);
    // A gzip stream ends in 8 bytes of checksum and length, so cutting 12 also removes the last 4
    // bytes of what comes before them.
    truncated.chop(12);
    LottieImport cut = open_sticker(truncated);
    EXPECT_FALSE(cut.ok);
    ASSERT_FALSE(cut.errors().isEmpty());
    // The start of the data is still gzip, so the error must be about the damage and not claim
    // that the file is of another kind.
    EXPECT_TRUE(cut.errors().filter("neither").isEmpty()) << cut.errors().join('|').toStdString();
    // A failed load must leave no half-made composition behind in the document.
    EXPECT_EQ(cut.document->assets()->compositions->values.size(), 0);
}

// The bytes put before the JSON text. With white space or a byte order mark there, the opening
// brace is not the first byte, and the content must still be recognised.
struct PlainStickerCase
{
    const char* name;
    QByteArray prefix;
};

class PlainJsonSticker : public ::testing::TestWithParam<PlainStickerCase>
{};

// Stickers saved without compression exist in the wild: they open by their
// content, with a warning instead of a zlib error.
TEST_P(PlainJsonSticker, OpensWithAWarning)
{
    LottieImport run = open_sticker(GetParam().prefix + R"({"v": "5.5.2", "w": 512, "h": 512, "fr": 60, "op": 60,
        "layers": [{"ty": 3, "ind": 1, "nm": "Only"}]})");
    ASSERT_TRUE(run.ok) << run.errors().join('|').toStdString();
    EXPECT_TRUE(run.errors().isEmpty()) << run.errors().join('|').toStdString();
    // Compared as a whole list: exactly this warning, once.
    EXPECT_EQ(run.warnings(), QStringList{"The sticker is plain JSON rather than gzip: opening it as Lottie"});
    ASSERT_EQ(run.main()->shapes.size(), 1);
    EXPECT_EQ(run.main()->shapes[0]->name.get(), "Only");
}

INSTANTIATE_TEST_SUITE_P(
    Prefixes, PlainJsonSticker,
    ::testing::Values(PlainStickerCase{"Bare", ""}, PlainStickerCase{"LeadingWhiteSpace", " \r\n\t"},
                      PlainStickerCase{"ByteOrderMark", "\xEF\xBB\xBF"}),
    [](const auto& info) { return std::string(info.param.name); });

// Failures are gathered and reported together at the end, so one bad file does not hide the
// others.
TEST(StickerOpen, EveryCorpusStickerOpensWhateverItsCompression)
{
    ORVANTH_REQUIRE_CORPUS("telegram");
    QStringList failures;
    int plain = 0;
    for ( const QString& path : corpus_files(QStringLiteral("telegram"), {"*.tgs"}) )
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        LottieImport run = open_sticker(bytes);
        // The set also holds files of other kinds under the sticker extension: they
        // must fail, and say so.
        const bool sticker = utils::gzip::is_compressed(bytes) || bytes.trimmed().startsWith('{');
        // Reads as two rules. A file that looks like a sticker is a failure when it does not open;
        // any other file is a failure when it opens, or when it is refused without an error.
        if ( sticker ? !run.ok : run.ok || run.errors().isEmpty() )
            failures.push_back(path + ": " + run.errors().join('|'));
        if ( !run.warnings().filter("plain JSON").isEmpty() )
            plain++;
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    // The macOS client's set holds uncompressed stickers: they must have been met.
    if ( QDir(corpus_dir("telegram/macos")).exists() )
    {
        EXPECT_GT(plain, 0);
    }
}

TEST(StickerOpen, DecompressionBombIsRefused)
{
    // Hundreds of megabytes of spaces inside valid JSON shrink to a few hundred kilobytes of gzip.
    QByteArray bomb;
    // The gzip is built in memory through a stream, so the 300 MiB of spaces are never held at
    // once; one block of 1 MiB is written 300 times.
    QBuffer target(&bomb);
    target.open(QIODevice::WriteOnly);
    {
        utils::gzip::GzipStream stream(&target, {});
        ASSERT_TRUE(stream.open(QIODevice::WriteOnly));
        stream.write("{\"layers\": [");
        const QByteArray spaces(1024 * 1024, ' ');
        for ( int i = 0; i < 300; i++ )
            stream.write(spaces);
        stream.write("]}");
        // Closing writes the end of the gzip. Without it the data would be refused for being cut
        // short, and the test would say nothing about size.
        stream.close();
    }
    // Shows that the input itself is small, so a refusal cannot come from the size of the
    // compressed data.
    ASSERT_LT(bomb.size(), 1024 * 1024);
    LottieImport run = open_sticker(bomb);
    EXPECT_FALSE(run.ok);
    EXPECT_FALSE(run.errors().isEmpty());
    EXPECT_EQ(run.document->assets()->compositions->values.size(), 0);
}

/// A composition whose shapes export to a given order of compressed size.
std::unique_ptr<model::Document> sticker_document(int random_paths)
{
    auto document = std::make_unique<model::Document>();
    model::Composition* comp = document->assets()->add_comp_no_undo();
    // One second at 60 fps, well inside the length limit, so that the saving tests meet no error
    // about length.
    comp->animation->last_frame.set(60);
    auto layer = std::make_unique<model::Layer>(document.get());
    layer->name.set("Art");
    layer->animation->last_frame.set(60);
    // The fixed seed repeats the same coordinates on each run, while their randomness keeps them
    // from compressing well: the size follows the number of paths.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0, 512);
    for ( int i = 0; i < random_paths; i++ )
    {
        auto path = std::make_unique<model::Path>(document.get());
        math::bezier::Bezier bezier;
        for ( int p = 0; p < 8; p++ )
            bezier.points().push_back(math::bezier::Point(QPointF(coordinate(random), coordinate(random))));
        path->shape.set(bezier);
        layer->shapes.insert(std::move(path));
    }
    auto fill = std::make_unique<model::Fill>(document.get());
    fill->color.set(QColor(255, 0, 0));
    // Index 0 puts the fill ahead of the paths. The layer ends up with random_paths + 1 shapes.
    layer->shapes.insert(std::move(fill), 0);
    comp->shapes.insert(std::move(layer));
    return document;
}

// Looks at the text inside the gzip first, then opens the same bytes again, so both the stripping
// and the survival of the shapes are covered.
TEST(StickerSave, WritesCompactStrippedGzipThatOpensAgain)
{
    auto document = sticker_document(3);
    model::Composition* comp = document->assets()->compositions->values[0];
    io::lottie::TgsFormat tgs;
    QByteArray bytes;
    LottieImport saved;
    saved.messages = record_messages(tgs, [&] { bytes = tgs.save(comp); });
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(saved.errors().isEmpty()) << saved.errors().join('|').toStdString();

    QByteArray text;
    ASSERT_TRUE(utils::gzip::decompress(bytes, text, {}));
    // The marker must be the last member of the top-level object. The checks after it want names
    // and metadata gone and the text on a single line.
    EXPECT_TRUE(text.endsWith(",\"tgs\":1}"));
    EXPECT_FALSE(text.contains("\"nm\""));
    EXPECT_FALSE(text.contains("\"mn\""));
    EXPECT_FALSE(text.contains("\"meta\""));
    EXPECT_FALSE(text.contains('\n'));

    LottieImport reopened = open_sticker(bytes);
    ASSERT_TRUE(reopened.ok);
    ASSERT_EQ(reopened.main()->shapes.size(), 1);
    // Three paths and the fill.
    EXPECT_EQ(qobject_cast<model::Layer*>(reopened.main()->shapes[0])->shapes.size(), 4);
}

TEST(StickerSave, RefusedWriteFails)
{
    auto document = sticker_document(3);
    io::lottie::TgsFormat tgs;
    // Takes 10 bytes and then refuses, so the failure comes in the middle of writing rather than
    // on opening.
    RefusingDevice device(10);
    LottieImport saved;
    // Starts as true, so that the false expected below has to come from save itself.
    bool ok = true;
    saved.messages = record_messages(tgs, [&] {
        ok = tgs.save(device, "full.tgs", document->assets()->compositions->values[0], {});
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(saved.errors().isEmpty());
}

// The size limit is reported but does not stop the save: the call succeeds, and the output is a
// complete gzip.
TEST(StickerSave, TooLargeStickerIsReportedAndStillWritten)
{
    // 3000 paths of 8 points are 24000 random points, enough to stay above 64 KiB once compressed.
    auto document = sticker_document(3000);
    model::Composition* comp = document->assets()->compositions->values[0];
    io::lottie::TgsFormat tgs;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    bool ok = true;
    LottieImport saved;
    // The buffer is handed over unopened, so save has to open it.
    saved.messages = record_messages(tgs, [&] { ok = tgs.save(buffer, "big.tgs", comp, {}); });
    EXPECT_TRUE(ok);
    // Exactly one error, so the large document breaks no other limit.
    ASSERT_EQ(saved.errors().size(), 1);
    EXPECT_TRUE(saved.errors()[0].startsWith("File too large: "));
    EXPECT_GT(bytes.size(), 64 * 1024);
    QByteArray text;
    EXPECT_TRUE(utils::gzip::decompress(bytes, text, {}));
}

} // namespace
