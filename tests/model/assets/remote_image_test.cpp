/*
 * Checks that remote images are fetched only on request: giving a bitmap an address leaves it
 * pending, and load_remote_images starts the download. Each test gets a fresh server and document
 * from the fixture. That nothing was sent is shown in two ways, by the downloader's pending count
 * and by the server's request count after a sentinel request has made the round trip.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/png.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/document.hpp"

#include "support/local_http_server.hpp"

using namespace orvanth::model;
using orvanth::test::LocalHttpServer;

namespace {

constexpr int wait_ms = 10000;

/// Fetches @p url through its own downloader, so that every request sent before it has
/// had its turn at the server when this returns.
void round_trip(LocalHttpServer& /*server*/, const QUrl& url)
{
    // A separate downloader keeps this request out of the document's own pending count.
    NetworkDownloader downloader;
    QSignalSpy finished(&downloader, &NetworkDownloader::download_finished);
    QObject receiver;
    downloader.get(url, [](const QByteArray&) {}, &receiver, [](const QString&) {});
    finished.wait(wait_ms);
}

} // namespace

// The server is declared before the document and so destroyed after it: requests still running at
// the end of a test never outlive the server's address.
class RemoteImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.add("/image.png", {200, orvanth::test::png_bytes(4, 3, Qt::green)});
        server.add("/sentinel", {200, "done"});
    }

    /// A bitmap whose address is set the way readers set it: a plain property change.
    Bitmap* add_remote_bitmap()
    {
        // The list takes ownership on insertion, so the plain pointer is kept aside for the tests.
        auto bitmap = std::make_unique<Bitmap>(&document);
        Bitmap* raw = bitmap.get();
        document.assets()->images->values.insert(std::move(bitmap));
        raw->url.set(server.url("/image.png").toString());
        return raw;
    }

    LocalHttpServer server;
    Document document;
};

TEST_F(RemoteImageTest, SettingTheAddressFetchesNothing)
{
    Bitmap* bitmap = add_remote_bitmap();
    // A started request would be pending at once.
    EXPECT_EQ(document.assets()->network_downloader.pending_count(), 0);
    round_trip(server, server.url("/sentinel"));
    // The sentinel was sent last, so an image request sent earlier would have made this count 2.
    EXPECT_EQ(server.requests, 1) << "only the sentinel reached the server";
    EXPECT_TRUE(bitmap->get_image().isNull());
    EXPECT_TRUE(bitmap->remote_pending());
    ASSERT_EQ(document.assets()->pending_remote_images().size(), 1u);
}

TEST_F(RemoteImageTest, FromUrlFetchesNothingEither)
{
    Bitmap bitmap(&document);
    QSignalSpy blocked(&bitmap, &Bitmap::remote_blocked);
    // The address is accepted, hence true, while remote_blocked tells that the image itself was
    // not fetched.
    EXPECT_TRUE(bitmap.from_url(server.url("/image.png")));
    EXPECT_EQ(blocked.count(), 1);
    EXPECT_EQ(document.assets()->network_downloader.pending_count(), 0);
}

TEST_F(RemoteImageTest, LoadsWhenTheUserAsks)
{
    Bitmap* bitmap = add_remote_bitmap();
    QSignalSpy loaded(bitmap, &Bitmap::loaded);

    // Returns how many downloads were started, here the one pending bitmap.
    EXPECT_EQ(document.assets()->load_remote_images(), 1);
    ASSERT_TRUE(loaded.wait(wait_ms));
    EXPECT_EQ(server.requests, 1);
    EXPECT_EQ(bitmap->size(), QSize(4, 3));
    EXPECT_FALSE(bitmap->remote_pending());
    EXPECT_TRUE(document.assets()->pending_remote_images().empty());
}

TEST_F(RemoteImageTest, EmbeddedAndLinkedImagesAreNotPending)
{
    Bitmap* bitmap = add_remote_bitmap();
    // Once the bitmap has image data of its own it no longer counts as pending, although an
    // address was set first, so there is nothing left to load.
    ASSERT_TRUE(bitmap->from_raw_data(orvanth::test::png_bytes(2, 2, Qt::red)));
    EXPECT_FALSE(bitmap->remote_pending());
    EXPECT_EQ(document.assets()->load_remote_images(), 0);
    EXPECT_EQ(document.assets()->network_downloader.pending_count(), 0);
}
