// The animation chosen in the web search, fetched and opened by the window: the
// address comes from the service's answer, so the fetch has the search's limits.

#include <gtest/gtest.h>

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include "app/settings/settings.hpp"
#include "fake_graphql_server.hpp"
#include "gui/dialogs/lottiefiles_search_dialog.hpp"
#include "gui/window/window_fixture.hpp"
#include "support/local_http_server.hpp"

using namespace orvanth;

namespace {

// The width of 123 and height of 77 are what the tests recognize the fetched animation by.
const QByteArray small_lottie = R"({"v": "5.5.2", "fr": 30, "ip": 0, "op": 45, "w": 123, "h": 77, "nm": "Fetched", "layers": []})";

/// A featured page of one animation at @p lottie_url.
QByteArray one_result(const QString& lottie_url)
{
    // The preview image points to port 1 of the loopback, so loading it never leaves the machine.
    QJsonArray entries{QJsonObject{
        {"id", 1}, {"name", "fetched one"}, {"createdBy", QJsonObject{{"username", "me"}}},
        {"url", "https://example.invalid/a"}, {"imageUrl", "http://127.0.0.1:1/none.png"},
        {"lottieUrl", lottie_url}, {"bgColor", "#ffffff"}, {"likesCount", 0}, {"commentsCount", 0},
    }};
    QJsonObject page{{"query", QString()}, {"currentPage", 1}, {"totalPages", 1}, {"results", entries}};
    return QJsonDocument(QJsonObject{{"data", QJsonObject{{"featured", page}}}}).toJson();
}

// Polls for up to 1000 * 10 ms, about ten seconds. qWait keeps the event loop running, which the
// fake GraphQL server needs to answer from this same thread; the final call to done() counts a
// result that came during the last wait.
bool wait_for(const std::function<bool()>& done)
{
    for ( int i = 0; i < 1000 && !done(); i++ )
        QTest::qWait(10);
    return done();
}

struct FetchCase
{
    const char* name;
    /// The path the answer names, on the file server; empty for a non-web address.
    const char* path;
    // Whether the window ends up with the fetched document; if not, the old one must stay.
    bool opened;
    /// What the message bar says of a fetch that failed.
    const char* message = "Could not load";
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const FetchCase& c, std::ostream* os) { *os << c.name; }

class ChosenAnimation : public test::WindowFixture, public ::testing::WithParamInterface<FetchCase>
{
protected:
    void SetUp() override
    {
        test::WindowFixture::SetUp();
        gui::LottieFilesSearchDialog::endpoint();
        // The dialog reads the service address from this setting, so it must point to the fake
        // server before choose() opens the search.
        app::settings::set(QStringLiteral("internal"), QStringLiteral("lottiefiles_graphql_url"), search.url());

        files.add(QStringLiteral("/anim.json"), test::LocalHttpServer::reply(200, small_lottie));
        // Cut off once past the cap, whatever the server claims.
        files.add(QStringLiteral("/huge.json"), test::LocalHttpServer::reply(200, QByteArray(17 * 1024 * 1024, ' ')));
        test::LocalHttpServer::Route unsized = test::LocalHttpServer::reply(200, QByteArray(17 * 1024 * 1024, ' '));
        // With no size announced the client cannot refuse up front; it has to count the bytes as
        // they arrive.
        unsized.announce_size = false;
        files.add(QStringLiteral("/huge_unsized.json"), unsized);
        // Builds a chain in which /hopN takes N redirects: /hop3 leads to /hop2, /hop1 and then
        // /anim.json.
        for ( int hop = 1; hop <= 4; hop++ )
        {
            test::LocalHttpServer::Route redirect = test::LocalHttpServer::reply(302);
            redirect.location = hop == 1 ? QByteArray("/anim.json") : ("/hop" + QByteArray::number(hop - 1));
            files.add(QStringLiteral("/hop%1").arg(hop), redirect);
        }
    }

    void TearDown() override
    {
        // The settings outlive the fixture while the server's port does not, so the default
        // address is put back for later tests.
        app::settings::set(QStringLiteral("internal"), QStringLiteral("lottiefiles_graphql_url"),
                           gui::LottieFilesSearchDialog::default_endpoint);
        test::WindowFixture::TearDown();
    }

    /// Searches, picks the one result and presses "Open".
    void choose(const QString& lottie_url)
    {
        // Queued before the dialog opens, because the dialog asks for its first page on its own.
        search.answers.push_back({200, "OK", one_result(lottie_url), 0, false});
        test::with_dialogs([this] { action("action_open_lottiefiles")->trigger(); }, {[](QWidget* dialog) {
            // The tile appears once the answer has come through the event loop, so there is
            // nothing to click until then.
            ASSERT_TRUE(wait_for([dialog] { return !dialog->findChildren<gui::LottieFilesResultItem*>().isEmpty(); }));
            QTest::mouseClick(dialog->findChildren<gui::LottieFilesResultItem*>()[0], Qt::LeftButton);
            dialog->findChild<QPushButton*>(QStringLiteral("button_open"))->click();
        }});
    }

    test::FakeGraphQlServer search;
    test::LocalHttpServer files;
};

TEST_P(ChosenAnimation, IsFetchedWithinTheLimits)
{
    const FetchCase& c = GetParam();
    // An empty path stands for an address that is not on the web, here a file URL.
    const QString url = *c.path ? files.url(QString::fromLatin1(c.path)).toString()
                                : QStringLiteral("file:///nonexistent/anim.json");
    model::Document* before = window->document();
    choose(url);
    if ( c.opened )
    {
        // The fetch goes on after choose() has returned, so the new width is waited for; on a
        // timeout the message bar's text explains why.
        ASSERT_TRUE(wait_for([&] { return window->current_composition()->width.get() == 123; }))
            << message_text().toStdString();
        EXPECT_EQ(window->current_composition()->height.get(), 77);
        EXPECT_EQ(window->current_composition()->name.get(), QStringLiteral("Fetched"));
        return;
    }
    // A non-web address is held only to the checks after this block: no message is required of it.
    if ( *c.path )
    {
        ASSERT_TRUE(wait_for([&] { return !message_text().isEmpty(); }));
        // Cases without a text of their own repeat the common beginning here, so for them the
        // second condition adds nothing.
        EXPECT_TRUE(message_text().startsWith(QStringLiteral("Could not load")) &&
                    message_text().contains(QString::fromLatin1(c.message))) << message_text().toStdString();
    }
    // Gives a late open the time to happen, so that the unchanged document below means something.
    QTest::qWait(100);
    // Comparing the pointers shows that the document was not replaced, even by an equal one.
    EXPECT_EQ(window->document(), before);
    EXPECT_NE(window->current_composition()->width.get(), 123);
}

// The pairs sit on both sides of each limit: three redirects are followed and a fourth is not, and
// 17 MiB fails with and without an announced size. The lambda turns the case names into test
// names.
INSTANTIATE_TEST_SUITE_P(, ChosenAnimation, ::testing::Values(
    FetchCase{"Direct", "/anim.json", true},
    FetchCase{"ThreeRedirects", "/hop3", true},
    FetchCase{"FourRedirects", "/hop4", false},
    FetchCase{"OverTheCap", "/huge.json", false, "larger than 16 MiB"},
    FetchCase{"OverTheCapWithoutSize", "/huge_unsized.json", false, "larger than 16 MiB"},
    FetchCase{"MissingFile", "/absent.json", false, "HTTP Error 404"},
    FetchCase{"NotAWebAddress", "", false}
), [](const ::testing::TestParamInfo<FetchCase>& info) { return std::string(info.param.name); });

} // namespace
