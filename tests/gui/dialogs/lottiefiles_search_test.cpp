/*
 * Tests the web search from the bottom up: the GraphQL client, the query texts, the search dialog
 * and the file names made from animation titles. A fake server in the same thread supplies the
 * pages, so answers arrive only while a test lets the event loop run, mostly through wait_for()
 * and settle(). Answers are handed out in the order they were queued, and must be queued before
 * the query they are meant for is sent.
 */
#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "../window/window_fixture.hpp"
#include "app/log/logger.hpp"
#include "dialog_support.hpp"
#include "fake_graphql_server.hpp"
#include "gui/dialogs/graphql.hpp"
#include "gui/dialogs/lottiefiles_search_dialog.hpp"
#include "gui/window/dialog_actions.hpp"

using namespace orvanth;
using test::child;
using test::FakeGraphQlServer;

namespace {

// Builds an answer whose page sits under data in the field named by root, "featured" or "search"
// in these tests. The number of results and the number of pages are independent, so one short page
// can claim to be the first of many; the entries are named from "anim 0" upwards.
QByteArray page_answer(const char* root, int results, int total_pages, int current_page = 1)
{
    QJsonArray entries;
    for ( int i = 0; i < results; i++ )
        entries.push_back(QJsonObject{
            {"id", i}, {"name", QStringLiteral("anim %1").arg(i)}, {"createdBy", QJsonObject{{"username", "me"}}},
            {"url", "https://example.invalid/a"}, {"imageUrl", "http://127.0.0.1:1/none.png"},
            {"lottieUrl", QStringLiteral("https://example.invalid/%1.json").arg(i)}, {"bgColor", "#ff0000"},
            {"likesCount", 3}, {"commentsCount", 4},
        });
    QJsonObject answer{{"query", QString()}, {"currentPage", current_page}, {"totalPages", total_pages}, {"results", entries}};
    return QJsonDocument(QJsonObject{{"data", QJsonObject{{root, answer}}}}).toJson();
}

// Waits for up to about five seconds (500 * 10 ms) with the event loop running, and checks once
// more at the end so that the last wait counts.
bool wait_for(const std::function<bool()>& done)
{
    for ( int i = 0; i < 500 && !done(); i++ )
        QTest::qWait(10);
    return done();
}

TEST(GraphQl, PostsTheQueryAndItsVariablesAsIndentedJson)
{
    // QSignalSpy stores signal arguments as variants, so the pointer type is registered before the
    // spies are made.
    qRegisterMetaType<QNetworkReply*>();
    FakeGraphQlServer server;
    // The first answer has no length, which is what the check of the progress totals at the end
    // relies on.
    server.answers.push_back({200, "OK", "{\"a\": 1}", 0, true});
    server.answers.push_back({200, "OK", "{}", 0, false});
    gui::GraphQl client(server.url());
    QSignalSpy started(&client, &gui::GraphQl::query_started);
    QSignalSpy progress(&client, &gui::GraphQl::query_progress);
    QSignalSpy finished(&client, &gui::GraphQl::query_finished);
    client.query(QStringLiteral("{ a }"), {});
    client.query(QStringLiteral("{ b }"), {{"x", 1}});
    // Both queries have started when query() returns, but neither can finish before the event loop
    // runs, so these two counts do not depend on timing.
    EXPECT_EQ(started.count(), 2);
    EXPECT_EQ(finished.count(), 0);
    ASSERT_TRUE(wait_for([&] { return finished.count() == 2; }));

    ASSERT_EQ(server.requests.size(), 2u);
    for ( const auto& request : server.requests )
    {
        EXPECT_EQ(request.content_type, "application/json");
        EXPECT_TRUE(request.body.contains('\n')) << "indented";
        EXPECT_EQ(request.json().keys(), QStringList({"query", "variables"}));
    }
    // The two queries travel on separate connections and may arrive in either order, so the one
    // without variables is found by its text.
    QJsonObject empty = server.requests[0].json()["query"].toString() == "{ a }" ? server.requests[0].json()
                                                                                : server.requests[1].json();
    // An empty set of variables is sent as an empty object, neither null nor left out.
    EXPECT_TRUE(empty["variables"].isObject());
    EXPECT_TRUE(empty["variables"].toObject().isEmpty());

    // The answer without a length reports the largest unsigned total.
    bool unknown = false;
    for ( const auto& args : progress )
        unknown |= args[1].toULongLong() == std::numeric_limits<qulonglong>::max();
    EXPECT_TRUE(unknown);
}

// An address whose scheme is not accepted leaves the endpoint empty, which is how the refusal
// shows from outside.
TEST(GraphQl, OnlyWebAddressesAreUsed)
{
    for ( const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "javascript:alert(1)"} )
        EXPECT_TRUE(gui::GraphQl(QString::fromLatin1(url)).endpoint.isEmpty()) << url;
    EXPECT_EQ(gui::GraphQl("https://example.invalid/").endpoint, QUrl("https://example.invalid/"));
}

TEST(LottieFilesQueries, AreAcceptedByTheReferenceParser)
{
    QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    QString modules = QStringLiteral(ORVANTH_TEST_DATA_DIR "/../../../build/npm/node_modules");
    // Both the program and the package are optional on a developer's machine, so the test is
    // skipped when one is missing.
    if ( node.isEmpty() || !QFile::exists(modules + "/graphql/package.json") )
        GTEST_SKIP() << "node or the npm graphql package (scripts/setup.sh installs it) is missing";
    QTemporaryDir dir;
    for ( const QString& text : {gui::LottieFilesSearchDialog::featured_query_text(),
                                 gui::LottieFilesSearchDialog::search_query_text()} )
    {
        QFile file(dir.filePath("query.graphql"));
        // WriteOnly truncates, so the second text replaces the first in the same file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        // Closing flushes the text to disk before the other process reads it.
        file.close();
        QProcess parse;
        // Parse errors go to standard error; merging the channels makes them part of the failure
        // text below.
        parse.setProcessChannelMode(QProcess::MergedChannels);
        parse.setWorkingDirectory(dir.path());
        auto env = QProcessEnvironment::systemEnvironment();
        // The script runs from a temporary directory, where require() would not find the package
        // without this path.
        env.insert("NODE_PATH", modules);
        parse.setProcessEnvironment(env);
        parse.start(node, {"-e", "const g=require('graphql');const d=g.parse(require('fs').readFileSync('query.graphql','utf8'));"
                                 "console.log(d.definitions[0].name.value)"});
        ASSERT_TRUE(parse.waitForFinished(60000));
        // The streamed readAll() is evaluated only when the check fails, so after a success the
        // output is still there for the next line.
        EXPECT_EQ(parse.exitCode(), 0) << parse.readAll().toStdString();
        // The script prints the name of the first definition, which is Search in both query texts.
        EXPECT_EQ(parse.readAll().trimmed(), "Search");
    }
    // The texts are pinned down to their line breaks and indentation, so reformatting them in the
    // source fails here.
    EXPECT_TRUE(gui::LottieFilesSearchDialog::featured_query_text().startsWith("\n            query Search($page: Float)\n"));
    EXPECT_TRUE(gui::LottieFilesSearchDialog::search_query_text().endsWith("\n            }"));
}

// Points the dialog to the fake server through the settings and collects what the logger reports.
// Tests queue their answers, call open(), then settle().
struct SearchFixture : ::testing::Test
{
    void SetUp() override
    {
        test::prepare_window_environment();
        gui::LottieFilesSearchDialog::endpoint();
        app::settings::set(QStringLiteral("internal"), QStringLiteral("lottiefiles_graphql_url"), server.url());
        // The connection has no context object and the lambda captures the fixture, so it does not
        // end by itself; the handle is kept for TearDown().
        connection = QObject::connect(&app::log::Logger::instance(), &app::log::Logger::logged,
                                      [this](const app::log::LogLine& line) { logs.push_back(line); });
    }

    void TearDown() override
    {
        // The logger lives on after the fixture, so the connection is cut before logs goes away.
        // The dialog is destroyed next, while the server it talks to still exists.
        QObject::disconnect(connection);
        dialog.reset();
        app::settings::set(QStringLiteral("internal"), QStringLiteral("lottiefiles_graphql_url"),
                           gui::LottieFilesSearchDialog::default_endpoint);
    }

    // Creating the dialog is enough to send the first query, even if it is never shown, so its
    // answer must be queued before this call.
    void open()
    {
        dialog = std::make_unique<gui::LottieFilesSearchDialog>();
        error = child<QLabel>(dialog.get(), "label_error");
        spin = child<QSpinBox>(dialog.get(), "spin_page");
    }

    /// Waits until the server has had @p count queries and the dialog has handled the last answer.
    bool settle(std::size_t count)
    {
        // The count shows that the query arrived, not that its answer was handled, hence the wait
        // for the progress bar. In a dialog that is not shown the bar is never visible, so the
        // final 100 ms have to cover the handling there. The comma expression turns that wait into
        // true.
        return wait_for([&] { return server.requests.size() >= count; }) &&
               wait_for([&] { return !child<QWidget>(dialog.get(), "progress_bar")->isVisible() || !dialog->isVisible(); }) &&
               (QTest::qWait(100), true);
    }

    QList<gui::LottieFilesResultItem*> tiles() const
    {
        return dialog->findChildren<gui::LottieFilesResultItem*>();
    }

    FakeGraphQlServer server;
    std::unique_ptr<gui::LottieFilesSearchDialog> dialog;
    QLabel* error = nullptr;
    QSpinBox* spin = nullptr;
    std::vector<app::log::LogLine> logs;
    QMetaObject::Connection connection;
};

TEST_F(SearchFixture, FeaturedPageFillsTheGrid)
{
    // The delay of 200 ms keeps the query open long enough to see the progress bar.
    server.answers.push_back({200, "OK", page_answer("featured", 12, 5), 200, false});
    open();
    dialog->show();
    EXPECT_TRUE(child<QWidget>(dialog.get(), "progress_bar")->isVisible());
    EXPECT_FALSE(error->isVisible());
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(server.requests[0].json()["variables"].toObject(), QJsonObject({{"page", 1}}));
    EXPECT_TRUE(server.requests[0].json()["query"].toString().contains("featured(page: $page)"));

    ASSERT_EQ(tiles().size(), 12);
    auto grid = child<QGridLayout>(dialog.get(), "result_area_layout");
    QWidget* fifth = nullptr;
    // The tile is looked up by name, so the test does not depend on the order in which
    // findChildren() returns the tiles.
    for ( auto tile : tiles() )
        if ( tile->result().name == "anim 5" )
            fifth = tile;
    ASSERT_TRUE(fifth);
    int row = -1, column = -1, rs, cs;
    grid->getItemPosition(grid->indexOf(fifth), &row, &column, &rs, &cs);
    // Names count from 0, so "anim 5" is the sixth tile. With four tiles to a row, 5 = 1 * 4 + 1
    // puts it at row 1, column 1.
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 1);
    // The page limit comes from the answer's totalPages, not from the number of tiles.
    EXPECT_EQ(spin->maximum(), 5);
    EXPECT_TRUE(spin->isEnabled());
    EXPECT_EQ(child<QLabel>(dialog.get(), "label_page_count")->text(), "5");
    EXPECT_FALSE(error->isVisible());

    // Choosing a tile and opening returns its animation.
    QTest::mouseClick(fifth, Qt::LeftButton);
    EXPECT_TRUE(child<QPushButton>(dialog.get(), "button_open")->isEnabled());
    EXPECT_EQ(dialog->selected_name(), "anim 5");
    EXPECT_EQ(dialog->selected_url(), QUrl("https://example.invalid/5.json"));
    child<QPushButton>(dialog.get(), "button_open")->click();
    EXPECT_EQ(dialog->result(), gui::LottieFilesSearchDialog::Open);
}

struct ErrorCase
{
    const char* name;
    FakeGraphQlServer::Answer answer;
    // When set, the dialog is pointed to a port that refuses the connection, and answer is not
    // used.
    bool refuse;
    QString label;
};

class SearchErrors : public SearchFixture, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SearchErrors, ShowTheirLabelAndKeepThePage)
{
    const ErrorCase& c = GetParam();
    // A good page comes first, so that there are three tiles for the failing query to leave in
    // place.
    server.answers.push_back({200, "OK", page_answer("featured", 3, 2), 0, false});
    open();
    dialog->show();
    ASSERT_TRUE(settle(1));
    ASSERT_EQ(tiles().size(), 3);

    if ( c.refuse )
    {
        // Nothing listens on port 1 of the loopback.
        app::settings::set(QStringLiteral("internal"), QStringLiteral("lottiefiles_graphql_url"),
                           QStringLiteral("http://127.0.0.1:1/"));
        // The setting is changed before this dialog is created, so its first query already goes to
        // the closed port.
        dialog = std::make_unique<gui::LottieFilesSearchDialog>();
        // The earlier label was destroyed with the old dialog, so the pointer has to be fetched
        // anew.
        error = child<QLabel>(dialog.get(), "label_error");
        dialog->show();
        ASSERT_TRUE(wait_for([&] { return error->isVisible(); }));
        EXPECT_EQ(error->text(), c.label);
        return;
    }
    server.answers.push_back(c.answer);
    // Four characters, enough for the dialog to send the search.
    child<QLineEdit>(dialog.get(), "input_query")->setText("cats");
    child<QPushButton>(dialog.get(), "pushButton_4")->click();
    ASSERT_TRUE(settle(2));
    ASSERT_TRUE(wait_for([&] { return error->isVisible(); }));
    EXPECT_EQ(error->text(), c.label);
    // The failed search adds and removes no tiles; the three from the featured page remain.
    EXPECT_EQ(tiles().size(), 3);
    if ( c.answer.status == 404 )
    {
        bool logged = false;
        // The log line must name the address, which the label shown to the user does not contain.
        for ( const auto& line : logs )
            logged |= line.source == "lottiefiles" && line.source_detail == "http" && line.message.contains(server.url());
        EXPECT_TRUE(logged);
    }
}

// The three cases fail at different stages: a 200 answer that is not JSON, an HTTP error whose
// label joins status and reason, and a connection that never comes about.
INSTANTIATE_TEST_SUITE_P(Cases, SearchErrors, ::testing::Values(
    ErrorCase{"NotJson", {200, "OK", "<html>", 0, false}, false, "GraphQL Error"},
    ErrorCase{"NotFound", {404, "Not Found", "", 0, false}, false, "HTTP Error 404: Not Found"},
    ErrorCase{"Refused", {}, true, "Network Error"}
), [](const auto& info) { return std::string(info.param.name); });

// GraphQL allows errors and data in one answer. The data still fills the grid and no error label
// appears; the errors go to the log.
TEST_F(SearchFixture, ErrorsBesideDataAreLoggedAndTheResultsShown)
{
    QJsonObject answer = QJsonDocument::fromJson(page_answer("featured", 2, 1)).object();
    answer["errors"] = QJsonArray{QJsonObject{{"message", "m"}, {"locations", QJsonArray{QJsonObject{{"line", 3}, {"column", 5}}}}}};
    server.answers.push_back({200, "OK", QJsonDocument(answer).toJson(), 0, false});
    open();
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(tiles().size(), 2);
    EXPECT_FALSE(error->isVisible());
    EXPECT_FALSE(spin->isEnabled()) << "one page only";
    bool logged = false;
    // The logged text is the message followed by the location's line and column, here 3 and 5.
    for ( const auto& line : logs )
        logged |= line.source_detail == "graphql" && line.message == "m   3 : 5";
    EXPECT_TRUE(logged);
}

TEST_F(SearchFixture, SearchSendsOnlyNewTextsOfThreeCharactersOrMore)
{
    server.answers.push_back({200, "OK", page_answer("featured", 1, 1), 0, false});
    open();
    ASSERT_TRUE(settle(1));
    auto input = child<QLineEdit>(dialog.get(), "input_query");
    auto search = child<QPushButton>(dialog.get(), "pushButton_4");
    // All three texts are shorter than three characters, so none of the clicks may send a query.
    for ( const char* text : {"", "ab", "c"} )
    {
        input->setText(text);
        search->click();
    }
    // Gives a query sent by mistake the time to reach the server, so that the count of one is
    // meaningful.
    QTest::qWait(100);
    EXPECT_EQ(server.requests.size(), 1u);

    server.answers.push_back({200, "OK", page_answer("search", 1, 1), 0, false});
    input->setText("dogs");
    search->click();
    ASSERT_TRUE(settle(2));
    QJsonObject variables = server.requests[1].json()["variables"].toObject();
    // Compares the whole object, so a variable added to or dropped from the search query fails
    // here too.
    EXPECT_EQ(variables, QJsonObject({{"withAep", false}, {"pageSize", 12}, {"page", 1}, {"query", "dogs"}}));
}

TEST_F(SearchFixture, AStaleAnswerDoesNotReplaceTheNewerPage)
{
    server.answers.push_back({200, "OK", page_answer("featured", 1, 1), 0, false});
    open();
    ASSERT_TRUE(settle(1));
    // The first search is answered after 600 ms with five tiles, the second at once with two, so
    // the older answer arrives last.
    server.answers.push_back({200, "OK", page_answer("search", 5, 1), 600, false});
    server.answers.push_back({200, "OK", page_answer("search", 2, 1), 0, false});
    auto input = child<QLineEdit>(dialog.get(), "input_query");
    auto search = child<QPushButton>(dialog.get(), "pushButton_4");
    input->setText("slow");
    search->click();
    // The second search waits until the first has reached the server; otherwise the two could swap
    // their scripted answers.
    ASSERT_TRUE(wait_for([&] { return server.requests.size() == 2; }));
    input->setText("fast");
    search->click();
    ASSERT_TRUE(wait_for([&] { return tiles().size() == 2; }));
    // Longer than the 600 ms delay, so the older answer has come in by the time the tiles are
    // counted again.
    QTest::qWait(1000);
    EXPECT_EQ(tiles().size(), 2);
}

TEST(LottieFilesNames, AreMadeSafeFileNames)
{
    EXPECT_EQ(gui::animation_file_name("Happy Cat"), "Happy Cat.json");
    // Dots and slashes turn into underscores one for one, so "../../" gives six and no path
    // separator is left.
    EXPECT_EQ(gui::animation_file_name("../../etc/passwd"), "______etc_passwd.json");
    EXPECT_EQ(gui::animation_file_name(".hidden"), "_hidden.json");
    // An empty title falls back to a fixed name rather than giving a bare ".json".
    EXPECT_EQ(gui::animation_file_name(""), "animation.json");
    // The title is cut to 100 characters, and ".json" adds 5.
    EXPECT_EQ(gui::animation_file_name(QString(300, 'a')).size(), 105);
}

} // namespace
