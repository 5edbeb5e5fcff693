// The preview page must play in a real browser: headless Chromium, with the player
// served from the loopback interface by the test (no test reaches the internet).

#include <gtest/gtest.h>

#include <unistd.h>

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "support/local_http_server.hpp"
#include "io/lottie/lottie_html_format.hpp"
#include "lottie_scene.hpp"
#include "lottie_tools.hpp"

using namespace orvanth;
using io::lottie::LottieHtmlFormat;

namespace {

/// Restores the player address after the test.
struct PlayerAddress
{
    // The address is read when the object is built, so it must exist before the test calls
    // set_player_base_url. The destructor puts the address back even when an ASSERT leaves the
    // test early.
    QString saved = LottieHtmlFormat::player_base_url();
    ~PlayerAddress() { LottieHtmlFormat::set_player_base_url(saved); }
};

} // namespace

TEST(LottieHtmlBrowser, PagePlaysTheAnimationWithoutErrors)
{
    QString chromium = test::find_tool(QStringLiteral("chromium"));
    if ( chromium.isEmpty() )
        GTEST_SKIP() << "chromium is not installed (scripts/setup.sh installs it); skipping";
    // The player is read from the local npm module, so a machine without it skips the test and
    // does not fail it.
    QFile player(test::npm_module_file(QStringLiteral("lottie-web/build/player/lottie.js")));
    if ( !player.open(QIODevice::ReadOnly) )
        GTEST_SKIP() << "the lottie-web player is not at " << player.fileName().toStdString()
                     << " (scripts/setup.sh installs it); skipping";

    test::LocalHttpServer server;
    // This path must be the one the page asks for after the base address, or the server has no
    // player to give it.
    server.add(QStringLiteral("/ajax/libs/bodymovin/5.7.1/lottie.js"), {200, player.readAll()});
    PlayerAddress restore;
    // The player's path begins with a slash, so one left at the end of the base could double it.
    LottieHtmlFormat::set_player_base_url(server.url({}).toString(QUrl::StripTrailingSlash));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::LottieScene scene;
    // The closing tag in the name is deliberate: copied unescaped into the page's inline script,
    // it would end that script early and nothing would play.
    scene.comp->name.set(QStringLiteral("Browser </script> check"));
    LottieHtmlFormat format;
    QString page = dir.filePath(QStringLiteral("page.html"));
    QFile file(page);
    ASSERT_TRUE(format.save(file, page, scene.comp, {{"renderer", "svg"}}));
    // Closing writes out what QFile still buffers, so the browser reads a whole page.
    file.close();

    // The test reads two of the browser's outputs: --dump-dom prints the final DOM to standard
    // output, and --enable-logging=stderr sends console messages to standard error. The virtual
    // time budget lets the page's timers run for 3000 ms before the dump. The profile goes in the
    // temporary directory and is removed with it.
    QStringList args = {
        QStringLiteral("--headless"), QStringLiteral("--disable-gpu"), QStringLiteral("--disable-quic"),
        QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
        QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
        QStringLiteral("--user-data-dir=") + dir.filePath(QStringLiteral("profile")),
        QStringLiteral("--enable-logging=stderr"), QStringLiteral("--v=0"),
        QStringLiteral("--virtual-time-budget=3000"), QStringLiteral("--dump-dom"),
    };
    // Chromium refuses to start as root while its sandbox is on.
    if ( geteuid() == 0 )
        args.push_back(QStringLiteral("--no-sandbox"));
    args.push_back(QUrl::fromLocalFile(page).toString());

    // The browser runs while this thread's event loop serves the player.
    QProcess browser;
    QEventLoop loop;
    // A browser that cannot start emits errorOccurred but not finished, so both signals end the
    // loop. The timer bounds the wait at 90 seconds.
    QObject::connect(&browser, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&browser, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(90000, &loop, &QEventLoop::quit);
    browser.start(chromium, args);
    loop.exec();
    if ( browser.state() != QProcess::NotRunning )
    {
        browser.kill();
        browser.waitForFinished();
        FAIL() << "chromium did not finish";
    }

    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    const QString log = QString::fromUtf8(browser.readAllStandardError());
    // At least one request shows that the page fetched its player from this server.
    EXPECT_GE(server.requests, 1);

    // lottie-web's SVG renderer puts an svg element with the composition's size in the box.
    int box = dom.indexOf(QStringLiteral("<div id=\"animation\""));
    ASSERT_GE(box, 0) << dom.toStdString();
    // The search starts at the box, so an svg element earlier in the page does not count.
    int svg = dom.indexOf(QStringLiteral("<svg"), box);
    ASSERT_GT(svg, box) << "no animation drawn:\n" << log.toStdString();
    EXPECT_TRUE(dom.mid(svg, 400).contains(QStringLiteral("viewBox=\"0 0 200 160\""))) << dom.mid(svg, 400).toStdString();
    EXPECT_TRUE(dom.contains(QStringLiteral("<path"))) << "no shapes drawn";

    QStringList console;
    // Any console line fails the test, whether it is an error or a plain message.
    for ( const QString& line : log.split('\n') )
        if ( line.contains(QStringLiteral("CONSOLE")) )
            console.push_back(line);
    EXPECT_TRUE(console.isEmpty()) << console.join('\n').toStdString();
}
