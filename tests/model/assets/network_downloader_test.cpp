/*
 * Runs downloads against a local HTTP server and checks what reaches the caller when they succeed,
 * fail, overlap or lose their receiver midway. Requests start through Bitmap::load_remote or
 * directly through NetworkDownloader::get, and waiting on a spy runs the event loop that delivers
 * the answers. A downloader's byte sums and pending count belong to all its running requests
 * together, so the cases expect them back at zero once nothing is running, and one
 * download_finished for the whole batch.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <memory>

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>

#include "support/png.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/network_downloader.hpp"
#include "model/document.hpp"

#include "support/local_http_server.hpp"

using namespace orvanth::model;
using orvanth::test::LocalHttpServer;

namespace {

// Upper limit for a wait, in milliseconds. A wait returns as soon as its signal arrives, so the
// full ten seconds are spent only when the signal stays away.
constexpr int wait_ms = 10000;


} // namespace

TEST(NetworkDownloaderTest, RemoteImageLoadsFromTheServer)
{
    LocalHttpServer server;
    // Width and height differ so that swapping them would be noticed.
    server.add("/image.png", {200, orvanth::test::png_bytes(6, 5, Qt::green)});
    Document document;
    Bitmap bitmap(&document);
    QSignalSpy loaded(&bitmap, &Bitmap::loaded);
    QSignalSpy invalidated(&document, &Document::graphics_invalidated);
    QSignalSpy finished(&document.assets()->network_downloader, &NetworkDownloader::download_finished);

    // Setting the address and fetching are two steps: from_url only accepts the address, and
    // load_remote sends the request.
    ASSERT_TRUE(bitmap.from_url(server.url("/image.png")));
    bitmap.load_remote();
    // Nothing can have arrived yet, because the answer is delivered by the event loop, which first
    // runs in the wait below.
    EXPECT_EQ(loaded.count(), 0);
    ASSERT_TRUE(loaded.wait(wait_ms));

    EXPECT_EQ(bitmap.size(), QSize(6, 5));
    EXPECT_EQ(bitmap.format.get(), "png");
    EXPECT_FALSE(bitmap.embedded());
    EXPECT_GE(invalidated.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(document.assets()->network_downloader.pending_count(), 0);
}

// One way for a request to fail. The members are filled in order, so a case that sets the timeout
// has to spell out the size limit before it, as StalledServerTimesOut does with the default.
struct FailedDownload
{
    const char* name;
    LocalHttpServer::Route route;
    /// Limits set on the downloader before the request.
    qint64 size_limit = NetworkDownloader::default_size_limit;
    // A case that relies on the timeout needs a value well below wait_ms, or the test gives up
    // before the downloader does.
    int timeout_ms = NetworkDownloader::default_timeout_ms;
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const FailedDownload& c, std::ostream* os)
{
    *os << c.name;
}

class NetworkDownloaderFailureTest : public ::testing::TestWithParam<FailedDownload> {};

TEST_P(NetworkDownloaderFailureTest, IsReportedAndChangesNothing)
{
    const FailedDownload& param = GetParam();
    LocalHttpServer server;
    server.add("/image.png", param.route);
    Document document;
    NetworkDownloader& downloader = document.assets()->network_downloader;
    // Both limits have to be in place before load_remote, since they are meant to govern that
    // request.
    downloader.set_size_limit(param.size_limit);
    downloader.set_timeout(param.timeout_ms);

    QSignalSpy finished(&downloader, &NetworkDownloader::download_finished);

    Bitmap remote(&document);
    QSignalSpy remote_failed(&remote, &Bitmap::load_failed);
    QSignalSpy remote_loaded(&remote, &Bitmap::loaded);
    ASSERT_TRUE(remote.from_url(server.url("/image.png")));
    remote.load_remote();
    ASSERT_TRUE(remote_failed.wait(wait_ms));

    EXPECT_EQ(remote_loaded.count(), 0);
    // A width and height of -1 is Qt's invalid size, the same as a default QSize: no part of the
    // answer became an image.
    EXPECT_EQ(remote.size(), QSize(-1, -1));
    // A failed request also ends in download_finished, so code waiting for the downloader to
    // become idle is not left hanging.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(downloader.pending_count(), 0);
    EXPECT_EQ(downloader.bytes_received(), 0);
    EXPECT_EQ(downloader.bytes_total(), 0);
}

// Both oversized bodies hold 4096 bytes against a limit of 1024. An announced length can be
// refused from the header, while an unannounced one shows itself only as the bytes come in, so
// each needs its own case. The stalled route never completes its answer and has to be ended by the
// 200 ms timeout.
INSTANTIATE_TEST_SUITE_P(Failures, NetworkDownloaderFailureTest, ::testing::Values(
    FailedDownload{"NotFound", {404, "no such image"}},
    FailedDownload{"AnnouncedSizeOverTheLimit", {200, QByteArray(4096, 'x')}, 1024},
    FailedDownload{"UnannouncedSizeOverTheLimit", {200, QByteArray(4096, 'x'), false}, 1024},
    FailedDownload{"StalledServerTimesOut", {200, {}, true, true}, NetworkDownloader::default_size_limit, 200}
), [](const auto& info) { return std::string(info.param.name); });

TEST(NetworkDownloaderTest, ProgressSumsCoverEveryRequest)
{
    LocalHttpServer server;
    server.add("/a", {200, QByteArray(100, 'a')});
    server.add("/b", {200, QByteArray(300, 'b')});
    NetworkDownloader downloader;
    QSignalSpy progress(&downloader, &NetworkDownloader::download_progress);
    QSignalSpy finished(&downloader, &NetworkDownloader::download_finished);
    QObject receiver;
    QList<QByteArray> bodies;

    // Both requests are started before the event loop runs, so they overlap and the downloader
    // becomes idle once, not twice.
    downloader.get(server.url("/a"), [&](const QByteArray& body) { bodies.push_back(body); }, &receiver);
    downloader.get(server.url("/b"), [&](const QByteArray& body) { bodies.push_back(body); }, &receiver);
    ASSERT_TRUE(finished.wait(wait_ms));

    EXPECT_EQ(finished.count(), 1);
    ASSERT_EQ(bodies.size(), 2);
    // The two answers may arrive in either order, so only their sum is compared: 100 + 300 = 400.
    EXPECT_EQ(bodies[0].size() + bodies[1].size(), 400);
    // Each report carries the bytes received and the bytes expected over all requests; the first
    // must not pass the second.
    for ( const auto& report : progress )
        EXPECT_LE(report[0].toLongLong(), report[1].toLongLong());
    EXPECT_FALSE(progress.isEmpty());
    EXPECT_EQ(downloader.bytes_received(), 0);
    EXPECT_EQ(downloader.bytes_total(), 0);
}

TEST(NetworkDownloaderTest, UnannouncedSizeReportsNoProgress)
{
    LocalHttpServer server;
    server.add("/a", {200, QByteArray(100, 'a'), false});
    NetworkDownloader downloader;
    QSignalSpy progress(&downloader, &NetworkDownloader::download_progress);
    QSignalSpy finished(&downloader, &NetworkDownloader::download_finished);
    QObject receiver;
    QByteArray received;

    downloader.get(server.url("/a"), [&](const QByteArray& body) { received = body; }, &receiver);
    ASSERT_TRUE(finished.wait(wait_ms));
    EXPECT_EQ(received, QByteArray(100, 'a'));
    // Without an announced length there is no total to measure against, so progress stays silent
    // although the body arrives whole.
    EXPECT_TRUE(progress.isEmpty());
}

TEST(NetworkDownloaderTest, DestroyedReceiverAbandonsItsRequest)
{
    LocalHttpServer server;
    server.add("/stall", {200, {}, true, true});
    NetworkDownloader downloader;
    QSignalSpy finished(&downloader, &NetworkDownloader::download_finished);
    bool called = false;

    // The receiver lives on the heap so that the test can choose the moment it is destroyed.
    auto receiver = std::make_unique<QObject>();
    downloader.get(server.url("/stall"), [&](const QByteArray&) { called = true; }, receiver.get(),
                   [&](const QString&) { called = true; });
    EXPECT_EQ(downloader.pending_count(), 1);
    receiver.reset();

    // No event loop runs between the reset and these checks, so the request must be dropped during
    // the receiver's destruction itself. That still counts as finishing, but neither the success
    // nor the failure callback may run.
    EXPECT_EQ(downloader.pending_count(), 0);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(downloader.bytes_total(), 0);
    EXPECT_FALSE(called);
}

TEST(NetworkDownloaderTest, DocumentClosedDuringADownload)
{
    LocalHttpServer server;
    server.add("/stall", {200, {}, true, true});
    // Declared outside both blocks because the callbacks write to it by reference and could still
    // be called while the blocks are torn down.
    bool reported = false;
    {
        Document document;
        auto bitmap = new Bitmap(&document);
        QObject::connect(bitmap, &Bitmap::load_failed, [&] { reported = true; });
        ASSERT_TRUE(bitmap->from_url(server.url("/stall")));
        bitmap->load_remote();
        // The spied signal is not expected to come; waiting for it merely runs the event loop for
        // 50 ms a turn, at most 20 turns or one second.
        QSignalSpy requested(&server, &QObject::objectNameChanged);
        // Let the request reach the server before the document goes.
        for ( int i = 0; i < 20 && server.requests == 0; i++ )
            requested.wait(50);
        // The bitmap goes while its request is still stalled, and must not emit load_failed on the
        // way out.
        delete bitmap;
    }
    {
        Document document;
        NetworkDownloader& downloader = document.assets()->network_downloader;
        QObject receiver;
        downloader.get(server.url("/stall"), [&](const QByteArray&) { reported = true; }, &receiver,
                       [&](const QString&) { reported = true; });
        // The downloader goes first with the request still running: aborting it must not call back.
    }
    EXPECT_FALSE(reported);
}
