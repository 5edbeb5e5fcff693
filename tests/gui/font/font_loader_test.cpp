/*
 * Exercises FontLoader with files, data URLs, raw bytes, style sheets, pending document assets and
 * a local HTTP server. Most tests attach a LoaderLog, queue items with an id, call load_queue()
 * and compare the recorded signals and the fonts. In the log, "queued" and "loaded" carry running
 * counts, while "success" and "error" carry the id given when queueing, or -1 for an address found
 * in a sheet. The log must be attached before anything is queued, because local items report
 * inside the calls themselves. Only HTTP requests need the event loop.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "font_test_support.hpp"
#include "gui/font/font_loader.hpp"
#include "support/local_http_server.hpp"
#include "model/document.hpp"
#include "model/text/custom_font_database.hpp"
#include "signal_log.hpp"

using namespace orvanth;
using namespace orvanth::gui::font;
using namespace orvanth::gui::font::test;
using orvanth::test::LocalHttpServer;

namespace {

// The two alphabets differ in two characters: the bytes FB FF become "+/8=" in the standard one
// and "-_8=" in the URL-safe one.
QUrl data_url(const QByteArray& bytes, QByteArray::Base64Options alphabet, const QString& type = QStringLiteral("font/ttf"))
{
    return QUrl(QStringLiteral("data:%1;base64,%2").arg(type, QString::fromLatin1(bytes.toBase64(alphabet))));
}

// The file is flushed and closed when it goes out of scope, so it is complete on return. A failed
// assertion leaves only this helper, not the calling test.
void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

/// Waits for the batch to end; files and data URLs end before load_queue returns.
bool wait_finished(FontLoader& loader, LoaderLog& log)
{
    // A spy sees only what is emitted after its creation, so a batch that has already ended must
    // be looked up in the log. Otherwise the wait would run out after 5 seconds and return false.
    if ( log.events.contains(QStringLiteral("finished")) )
        return true;
    QSignalSpy spy(&loader, &FontLoader::finished);
    return spy.wait(5000);
}

} // namespace

// One item queued and loaded: the signals it gives, in order, and what it installs.
struct SingleItemCase
{
    // Becomes part of the gtest name, so it may hold only letters, digits and underscores and must
    // be unique in the suite.
    const char* name;
    /// The URL to queue, given the fonts folder as a file URL base.
    std::function<QUrl()> url;
    // Compared as a whole, so a missing, additional or misplaced signal fails the case.
    QStringList events;
    /// Family of the loaded font, empty when nothing is installed.
    QString family;
    /// Start of the error message, when there is one.
    QString error;
};

class FontLoaderSingleItem : public ::testing::TestWithParam<SingleItemCase> {};

TEST_P(FontLoaderSingleItem, SignalsAndFonts)
{
    ORVANTH_REQUIRE_FONTS();
    const SingleItemCase& test_case = GetParam();
    FontLoader loader;
    LoaderLog log(loader);
    // The id 5 is what the expected "success 5" and "error 5" refer to.
    loader.queue({}, test_case.url(), 5);
    loader.load_queue();

    EXPECT_EQ(log.events, test_case.events);
    if ( test_case.family.isEmpty() )
    {
        EXPECT_TRUE(loader.fonts().empty());
    }
    else
    {
        // Fatal, because the next lines read the first font.
        ASSERT_EQ(loader.fonts().size(), 1u);
        EXPECT_TRUE(loader.fonts()[0].is_valid());
        EXPECT_EQ(loader.fonts()[0].family(), test_case.family);
    }
    if ( !test_case.error.isEmpty() )
    {
        ASSERT_EQ(log.errors.size(), 1);
        EXPECT_TRUE(log.errors[0].startsWith(test_case.error)) << log.errors[0].toStdString();
    }
    // The end of a batch does not reset the loader: loading() holds after "finished", for a failed
    // item too. It takes cancel() or clear() to end it.
    EXPECT_TRUE(loader.loading());
}

// The batch's start is announced before the item, which ends inside load_queue().
static const QStringList font_loaded = {"queued 1", "loaded 0", "success 5", "loaded 1", "finished"};
// A failed item counts as loaded as well. If it did not, the count would never reach the total and
// the batch could not finish.
static const QStringList item_failed = {"queued 1", "loaded 0", "error 5", "loaded 1", "finished"};

// The URLs are lambdas called in the test body, so font files are read only after the check that
// they are there. The cases cover each kind of source and, for the failures, the start of the
// message.
INSTANTIATE_TEST_SUITE_P(Items, FontLoaderSingleItem, ::testing::Values(
    SingleItemCase{"FontFile", [] { return QUrl::fromLocalFile(font_file("NotoSans-Regular.ttf")); },
                   font_loaded, "Noto Sans", {}},
    SingleItemCase{"OpenTypeCff", [] { return QUrl::fromLocalFile(font_file("CFF-and-SBIX.otf")); },
                   font_loaded, "CFF Outlines and SBIX", {}},
    SingleItemCase{"MissingFile", [] { return QUrl::fromLocalFile(font_file("missing.ttf")); },
                   item_failed, {}, "Could not open file"},
    SingleItemCase{"PlainDataUrl", [] { return QUrl("data:text/plain,x"); },
                   item_failed, {}, "Invalid data URL"},
    SingleItemCase{"StandardBase64", [] { return data_url(read_font("NotoSerif-Regular.ttf"), QByteArray::Base64Encoding); },
                   font_loaded, "Noto Serif", {}},
    SingleItemCase{"UrlSafeBase64", [] { return data_url(read_font("NotoMono-Regular.ttf"), QByteArray::Base64UrlEncoding); },
                   font_loaded, "Noto Mono", {}},
    SingleItemCase{"Woff", [] { return data_url(QByteArray("wOFF\0\1\0\0 rest of a woff file", 26), QByteArray::Base64Encoding); },
                   item_failed, {}, "Font format not supported for data:"},
    SingleItemCase{"Woff2", [] { return data_url(QByteArray("wOF2\0\1\0\0 rest of a woff2 file", 27), QByteArray::Base64Encoding); },
                   item_failed, {}, "Font format not supported for data:"},
    // Bytes that claim to be TrueType but are none: an error, never a success.
    SingleItemCase{"BrokenTrueType", [] { return data_url(QByteArray("\0\1\0\0 not really a font at all", 30), QByteArray::Base64Encoding); },
                   item_failed, {}, "Could not add font"},
    // A sheet with no font rule is reported, not silently dropped.
    SingleItemCase{"SheetWithoutFontFace", [] { return QUrl("data:text/css;base64,"
                       + QString::fromLatin1(QByteArray("p { color: red; }").toBase64())); },
                   item_failed, {}, "No font found"},
    SingleItemCase{"OtherScheme", [] { return QUrl("ftp://127.0.0.1/font.ttf"); },
                   item_failed, {}, "Unsupported address"}
), [](const ::testing::TestParamInfo<SingleItemCase>& info) { return std::string(info.param.name); });

// Runs the same font through both encodings. A decoder that knew only one alphabet would lose or
// misread two characters of the other.
TEST(FontLoader, BothBase64AlphabetsDecodeToTheSameBytes)
{
    ORVANTH_REQUIRE_FONTS();
    const QByteArray bytes = read_font("NotoSans-Italic.ttf");
    // Large enough that both alphabets' extra characters occur.
    ASSERT_TRUE(bytes.toBase64().contains('+') && bytes.toBase64().contains('/'));
    for ( auto alphabet : {QByteArray::Base64Encoding, QByteArray::Base64UrlEncoding} )
    {
        FontLoader loader;
        loader.queue({}, data_url(bytes, alphabet), 1);
        loader.load_queue();
        ASSERT_EQ(loader.fonts().size(), 1u);
        // Compares all bytes, as the family name could survive damage elsewhere in the file.
        EXPECT_EQ(loader.fonts()[0].data(), bytes);
    }
}

// The sheet lies one folder below the fonts, so "../regular.ttf" leads to the right file only when
// resolved against the sheet's own address.
TEST(FontLoader, StyleSheetQueuesEachAddressOnceResolvedAgainstTheSheet)
{
    ORVANTH_REQUIRE_FONTS();
    QTemporaryDir dir;
    QFile::copy(font_file("NotoSans-Regular.ttf"), dir.filePath("regular.ttf"));
    QFile::copy(font_file("NotoSans-Bold.ttf"), dir.filePath("fonts_bold.ttf"));
    QDir(dir.path()).mkdir("css");
    // The four rules cover a quoted address with a format, an unquoted one with spaces around it,
    // a repeat of the first address and a rule without a source.
    write_file(dir.filePath("css/sheet.css"),
        "@font-face { font-family: 'Sheet Sans'; src: url(\"../regular.ttf\") format('truetype'); }\n"
        "p { color: red }\n"
        "@font-face { font-family: \"Sheet Sans\"; font-weight: bold; src: url( ../fonts_bold.ttf ); }\n"
        "@font-face { font-family: Sheet Sans; src: url(\"../regular.ttf\"); }\n"
        "@font-face { font-family: 'No Source'; }\n");

    FontLoader loader;
    LoaderLog log(loader);
    loader.queue({}, QUrl::fromLocalFile(dir.filePath("css/sheet.css")), 7);
    loader.load_queue();

    // The batch starts with the sheet alone; the sheet is done once read and its fonts
    // follow (they carry no id of their own). All end at once, and "finished" comes last.
    EXPECT_EQ(log.events, (QStringList{"queued 1", "loaded 0", "loaded 1", "queued 2", "loaded 2", "queued 3",
                                       "queued 3", "success 7", "loaded 3", "finished"}));
    // Four rules leave two fonts: the third repeats an address already queued and the fourth has
    // none.
    ASSERT_EQ(loader.fonts().size(), 2u);
    EXPECT_EQ(loader.fonts()[0].family(), "Noto Sans");
    EXPECT_EQ(loader.fonts()[0].style_name(), "Regular");
    EXPECT_EQ(loader.fonts()[1].style_name(), "Bold");
    EXPECT_EQ(loader.fonts()[0].source_url(), QUrl::fromLocalFile(dir.filePath("regular.ttf")).toString());
    // Each font remembers the sheet that named it besides its own file address.
    EXPECT_EQ(loader.fonts()[0].css_url(), QUrl::fromLocalFile(dir.filePath("css/sheet.css")).toString());
    // The sheet calls the family "Sheet Sans" while the file says "Noto Sans". The alias links the
    // two, so that the sheet's name can still be resolved.
    EXPECT_EQ(model::CustomFontDatabase::instance().aliases().value("Sheet Sans").count("Noto Sans"), 1u);
}

TEST(FontLoader, SheetGivenAsBytesMayNotReadLocalFiles)
{
    ORVANTH_REQUIRE_FONTS();
    // A document could carry such a sheet: it must not make the editor read the disk.
    const QByteArray sheet = "@font-face { font-family: 'X'; src: url('"
        + QUrl::fromLocalFile(font_file("NotoSans-Regular.ttf")).toEncoded() + "'); }"
        "@font-face { font-family: 'Y'; src: url(relative.ttf); }";
    FontLoader loader;
    LoaderLog log(loader);
    // Bytes come without an address, so the relative source has nothing to be resolved against,
    // and the absolute file address is refused.
    loader.queue_data({}, sheet, 3);
    // All this happens inside queue_data(), before any load_queue(). Both refused addresses report
    // under id -1, the total stays 0, and the sheet itself still counts as a success.
    EXPECT_EQ(log.events, (QStringList{"error -1", "error -1", "queued 0", "success 3"}));
    EXPECT_EQ(loader.queued_total(), 0);
}

TEST(FontLoader, QueueingAKnownUrlAddsNothing)
{
    ORVANTH_REQUIRE_FONTS();
    const QUrl url = QUrl::fromLocalFile(font_file("NotoSans-Light.ttf"));
    FontLoader loader;
    LoaderLog log(loader);
    loader.queue({}, url, 1);
    loader.load_queue();
    // Drops the signals of the first load, so that only the second queue() call is judged.
    log.events.clear();
    loader.queue({}, url, 2);
    // Id 2 gets neither a success nor an error, so a caller that queues a known address must not
    // wait for an answer.
    EXPECT_TRUE(log.events.isEmpty());
    // The total keeps its value from the first load, even though that batch is over.
    EXPECT_EQ(loader.queued_total(), 1);
}

TEST(FontLoader, BytesOnlyBatchFinishes)
{
    ORVANTH_REQUIRE_FONTS();
    // Fonts handed over as bytes leave nothing to wait for: the batch still ends,
    // or their users would never take them.
    FontLoader loader;
    LoaderLog log(loader);
    loader.queue_data({}, read_font("Amiri-Regular.ttf"), 4);
    loader.load_queue();
    // The success comes first because queue_data() installs the font itself. Bytes are not
    // counted, hence both zeros, and load_queue() must still announce the end.
    EXPECT_EQ(log.events, (QStringList{"success 4", "queued 0", "loaded 0", "finished"}));
    ASSERT_EQ(loader.fonts().size(), 1u);
    EXPECT_EQ(loader.fonts()[0].family(), "Amiri");
}

TEST(FontLoader, CancelAndClear)
{
    FontLoader loader;
    LoaderLog log(loader);
    // With nothing running, cancel() is silent, while clear() announces both counts as 0 even if
    // they were 0 before.
    loader.cancel();
    EXPECT_TRUE(log.events.isEmpty());
    loader.clear();
    EXPECT_EQ(log.events, (QStringList{"queued 0", "loaded 0"}));
    EXPECT_FALSE(loader.loading());
}

TEST(FontLoader, PendingAssetsOfADocument)
{
    ORVANTH_REQUIRE_FONTS();
    model::Document document;
    const QUrl url = QUrl::fromLocalFile(font_file("NotoSans-Thin.ttf"));
    // Two records share one address, one has bytes and one has neither. The bytes are marked as
    // loaded beforehand, so the call without "all" passes over them.
    const int first = document.add_pending_asset(QString(), url);
    const int second = document.add_pending_asset(QString(), url);
    const int bytes = document.add_pending_asset(QString(), read_font("MPLUS1p-Regular.ttf"));
    const int empty = document.add_pending_asset(QString(), QByteArray());
    document.mark_asset_loaded(bytes);

    FontLoader loader;
    LoaderLog log(loader);
    loader.queue_pending(&document, false);
    loader.load_queue();
    // Only the first record is answered: its twin adds no item, the third is already loaded and
    // the empty one offers nothing to read.
    EXPECT_EQ(log.events.filter("success"), QStringList{QStringLiteral("success %1").arg(first)});
    ASSERT_EQ(loader.fonts().size(), 1u);

    std::map<int, bool> loaded;
    for ( const auto& asset : document.pending_assets() )
        loaded[asset.id] = asset.loaded;
    EXPECT_TRUE(loaded[first]);
    // The font of this address is there, yet the flag follows the id that was queued, so the
    // second record stays open.
    EXPECT_FALSE(loaded[second]);
    EXPECT_FALSE(loaded[empty]);

    // With "all", the loaded record is read again (it is bytes, so at once).
    FontLoader again;
    // load_queue() is not called, so the records with an address only wait in the queue. The one
    // font comes from the bytes.
    again.queue_pending(&document, true);
    EXPECT_EQ(again.fonts().size(), 1u);
    EXPECT_TRUE(again.fonts()[0].is_valid());
}

// Serves one font and a chain of redirects that ends at it, so that tests can choose the number of
// hops.
class FontLoaderHttp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if ( !have_fonts() )
            GTEST_SKIP() << "corpus fonts not found in " << fonts_dir().toStdString();
        font = read_font("NotoSans-Black.ttf");
        server.add("/font.ttf", {200, font});
        // Each hop leads to the one below: /hop3 goes to /hop2, /hop1 and then /font.ttf, which
        // makes three redirects. /hop4 needs four.
        for ( int i = 1; i <= 4; i++ )
        {
            const QString target = i == 1 ? QStringLiteral("/font.ttf") : QStringLiteral("/hop%1").arg(i - 1);
            server.add(QStringLiteral("/hop%1").arg(i), {302, {}, true, false, "Found", target.toLatin1()});
        }
    }

    QByteArray font;
    LocalHttpServer server;
};

TEST_F(FontLoaderHttp, ThreeRedirectsAreFollowedAndTheFinalAddressKept)
{
    FontLoader loader;
    LoaderLog log(loader);
    loader.queue({}, server.url("/hop3"), 2);
    loader.load_queue();
    ASSERT_TRUE(wait_finished(loader, log));
    // The redirects do not show in the counts: the whole chain is one item.
    EXPECT_EQ(log.events, (QStringList{"queued 1", "loaded 0", "success 2", "loaded 1", "finished"}));
    ASSERT_EQ(loader.fonts().size(), 1u);
    // The address kept is the one that delivered the bytes, not the one that was queued.
    EXPECT_EQ(loader.fonts()[0].source_url(), server.url("/font.ttf").toString());
}

// The file ends inside load_queue() while the request is still open. Its count must neither be
// reset by the request nor end the batch early, so "loaded 1" of 2 is followed by no "finished".
TEST_F(FontLoaderHttp, AFileEndedBeforeTheRequestsStaysCounted)
{
    FontLoader loader;
    LoaderLog log(loader);
    loader.queue({}, QUrl::fromLocalFile(font_file("NotoSans-Regular.ttf")), 1);
    loader.queue({}, server.url("/font.ttf"), 2);
    loader.load_queue();
    ASSERT_TRUE(wait_finished(loader, log));
    EXPECT_EQ(log.events, (QStringList{"queued 2", "loaded 0", "success 1", "loaded 1", "success 2", "loaded 2", "finished"}));
}

TEST_F(FontLoaderHttp, FailuresAreReported)
{
    // An empty message means that the error text is not compared.
    struct Case { const char* path; QString message; };
    // The first path needs one redirect more than the three that are followed; the second was
    // never added to the server.
    for ( const Case& test_case : {Case{"/hop4", {}}, Case{"/missing.ttf", "Status"}} )
    {
        SCOPED_TRACE(test_case.path);
        FontLoader loader;
        LoaderLog log(loader);
        loader.queue({}, server.url(test_case.path), 2);
        loader.load_queue();
        ASSERT_TRUE(wait_finished(loader, log));
        // A failed request ends its batch just as a failed file does.
        EXPECT_EQ(log.events, (QStringList{"queued 1", "loaded 0", "error 2", "loaded 1", "finished"}));
        if ( !test_case.message.isEmpty() )
        {
            EXPECT_EQ(log.errors, QStringList{test_case.message});
        }
        EXPECT_TRUE(loader.fonts().empty());
    }
}

TEST_F(FontLoaderHttp, RemoteSheetResolvesRelativeAddressesAndNeverReadsFiles)
{
    server.add("/css/sheet.css", {200,
        "@font-face { font-family: 'Web Sans'; src: url(../font.ttf); }\n"
        "@font-face { font-family: 'Local'; src: url('" + QUrl::fromLocalFile(font_file("NotoSans-Bold.ttf")).toEncoded() + "'); }\n"});
    FontLoader loader;
    LoaderLog log(loader);
    loader.queue({}, server.url("/css/sheet.css"), 9);
    loader.load_queue();
    ASSERT_TRUE(wait_finished(loader, log));
    // One of the two sources is loaded. Against /css/sheet.css, "../font.ttf" becomes /font.ttf,
    // while the file address is refused although the file exists.
    ASSERT_EQ(loader.fonts().size(), 1u);
    EXPECT_EQ(loader.fonts()[0].source_url(), server.url("/font.ttf").toString());
    EXPECT_EQ(loader.fonts()[0].css_url(), server.url("/css/sheet.css").toString());
    // The sheet was read, so it succeeds even though one of its sources is refused.
    EXPECT_TRUE(log.events.contains("success 9"));
    EXPECT_EQ(log.errors.filter("Unsupported address").size(), 1);
}

TEST_F(FontLoaderHttp, NothingIsFetchedWhenRemoteSourcesAreOff)
{
    FontLoader loader;
    // Set before queueing, as queue_data() already looks at the addresses in its sheet.
    loader.set_remote_allowed(false);
    LoaderLog log(loader);
    loader.queue({}, server.url("/font.ttf"), 1);
    loader.queue_data({}, "@font-face { font-family: 'A'; src: url(" + server.url("/hop1").toEncoded() + "); }", 2);
    loader.load_queue();
    EXPECT_TRUE(log.events.contains("finished"));
    // One error for the direct address and one for the address inside the sheet.
    EXPECT_EQ(log.errors.size(), 2);
    // The errors alone would not show whether the server had been contacted; its request counter
    // does.
    EXPECT_EQ(server.requests, 0);
}

TEST_F(FontLoaderHttp, OversizedAndStalledDownloadsAreGivenUp)
{
    server.add("/stall.ttf", {200, {}, true, true});
    FontLoader loader;
    // Half the size of the font, so that the complete file must go over the limit.
    loader.set_max_size(font.size() / 2);
    // Ends the stalled request; without a timeout it would hold the batch open until the spy gives
    // up.
    loader.set_transfer_timeout(200);
    LoaderLog log(loader);
    loader.queue({}, server.url("/font.ttf"), 1);
    loader.queue({}, server.url("/stall.ttf"), 2);
    loader.load_queue();
    // Created after load_queue() without risk of missing the signal: both items are network
    // requests, whose replies arrive only once wait() runs the event loop.
    QSignalSpy spy(&loader, &FontLoader::finished);
    ASSERT_TRUE(spy.wait(10000));
    // Both items must fail, each for its own reason, and the batch still has to finish.
    EXPECT_EQ(log.events.filter("error").size(), 2);
    EXPECT_TRUE(log.events.filter("success").isEmpty());
    EXPECT_TRUE(loader.fonts().empty());
}

TEST_F(FontLoaderHttp, ClearWhileRequestsRunStopsThem)
{
    server.add("/stall.ttf", {200, {}, true, true});
    FontLoader loader;
    LoaderLog log(loader);
    loader.queue({}, server.url("/stall.ttf"), 1);
    loader.load_queue();
    loader.cancel();
    QSignalSpy spy(&loader, &FontLoader::finished);
    // Nothing may arrive in this time: a cancelled batch is not a finished one, and its users must
    // not take fonts from it.
    EXPECT_FALSE(spy.wait(300));
    EXPECT_FALSE(loader.loading());
    // Aborting a Qt network reply makes it end with an error, which must not be passed on as a
    // failed download.
    EXPECT_TRUE(log.events.filter("error").isEmpty());
}

TEST(FontLoader, SheetWithUnquotedDataUrlLoadsItsFont)
{
    ORVANTH_REQUIRE_FONTS();
    // The ";" inside an unquoted url() must not end the declaration.
    const QByteArray bytes = read_font("SedgwickAveDisplay-Regular.ttf");
    FontLoader loader;
    LoaderLog log(loader);
    // The weight after the address shows that parsing goes on behind the long unquoted value.
    loader.queue_data({}, "@font-face { font-family: 'Sedgwick'; src: url(data:font/ttf;base64,"
                          + bytes.toBase64() + "); font-weight: 400; }", 3);
    loader.load_queue();
    ASSERT_EQ(loader.fonts().size(), 1u) << log.errors.join('\n').toStdString();
    // An address cut off at ";" would lose the base64 part, so the full bytes prove that it was
    // read to its closing bracket.
    EXPECT_EQ(loader.fonts()[0].data(), bytes);
    EXPECT_TRUE(log.events.contains("finished"));
}
