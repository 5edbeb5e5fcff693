/*
 * Checks how the native reader treats bitmaps that a document only points to. A relative file name
 * must be resolved against the folder of the opened file, and a web address must be kept as
 * pending without any request being sent. Both tests write minimal native JSON by hand and use a
 * temporary folder or a local server, so they need nothing from outside.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>

#include "io/orvanth/orvanth_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/document.hpp"

#include "support/local_http_server.hpp"

using namespace orvanth;

TEST(LinkedBitmapTest, RelativeFileNamesAreFoundBesideTheDocument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir folder(dir.path());
    // The sides differ and neither is zero, so a picture that was not loaded, or was turned, could
    // not pass as 3 by 2.
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("picture.png"))));

    const QString path = folder.filePath(QStringLiteral("linked.rawr"));
    {
        // The block ends the QFile's life, which closes and flushes it before the same path is
        // read below.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"format": {"format_version": 8}, "assets": {"__type__": "Assets",
            "images": {"__type__": "BitmapList", "values": [{"__type__": "Bitmap", "filename": "picture.png"}]},
            "compositions": {"__type__": "CompositionList", "values": [{"__type__": "Composition"}]}}})");
    }

    // Opened from elsewhere: the working folder holds no such picture.
    ASSERT_FALSE(QFile::exists(QStringLiteral("picture.png")));
    model::Document document(path);
    QFile file(path);
    io::orvanth::OrvanthFormat format;
    ASSERT_TRUE(format.open(file, path, &document, {}));
    ASSERT_EQ(document.assets()->images->values.size(), 1);
    EXPECT_EQ(document.assets()->images->values[0]->get_image().size(), QSize(3, 2));
    EXPECT_EQ(QDir(document.io_options().path).absolutePath(), folder.absolutePath());
}

TEST(LinkedBitmapTest, RemoteAddressesAreNotFetchedWhileOpening)
{
    test::LocalHttpServer server;
    server.add(QStringLiteral("/sentinel"), {200, "done"});
    const QByteArray address = server.url(QStringLiteral("/tracker.png")).toEncoded();
    const QByteArray text = R"({"format": {"format_version": 8}, "assets": {"__type__": "Assets",
        "images": {"__type__": "BitmapList", "values": [{"__type__": "Bitmap", "url": ")" + address + R"("}]},
        "compositions": {"__type__": "CompositionList", "values": [{"__type__": "Composition"}]}}})";

    model::Document document;
    io::orvanth::OrvanthFormat format;
    ASSERT_TRUE(format.load(&document, text));
    ASSERT_EQ(document.assets()->images->values.size(), 1);
    // Shows that nothing is queued on the document's own downloader. The request count at the end
    // covers what could already have been sent.
    EXPECT_EQ(document.assets()->network_downloader.pending_count(), 0);

    // Anything the open had sent reaches the server before this request is answered.
    model::NetworkDownloader downloader;
    QEventLoop loop;
    bool finished = false;
    // Connected before get() is called, so that the signal cannot be missed.
    QObject::connect(&downloader, &model::NetworkDownloader::download_finished, [&] { finished = true; loop.quit(); });
    // Ends the wait after ten seconds. finished is then still false, and the test fails instead of
    // hanging.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    QObject receiver;
    downloader.get(server.url(QStringLiteral("/sentinel")), [](const QByteArray&) {}, &receiver);
    loop.exec();
    ASSERT_TRUE(finished);
    // The one request is the sentinel; a fetch of /tracker.png would have made it 2.
    EXPECT_EQ(server.requests, 1);
    EXPECT_TRUE(document.assets()->images->values[0]->remote_pending());
}
