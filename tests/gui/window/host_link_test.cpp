/*
 * Plays the host application against a real HostLink over a local socket, and checks the replies,
 * the effects on the editor and the painted background. HostServer encodes commands and decodes
 * replies, LinkHost records what the link asks of the editor, and HostLinkTest connects the two
 * before each of its tests. Both ends share one thread, so the tests wait by running the event
 * loop rather than by blocking. Replies form one byte stream and must be read in the order sent.
 * Further tests call the static image functions directly, without a socket.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSharedMemory>
#include <QTest>
#include <QUuid>
#include <QtEndian>

#include "gui/window/document_pause.hpp"
#include "gui/window/host_link.hpp"
#include "log_capture.hpp"
#include "test_formats.hpp"

using namespace orvanth;
using gui::HostLink;

namespace {

/// Stands for the host application: owns the server, talks data-stream version 19.
class HostServer
{
public:
    // A fresh UUID keeps test processes that run side by side from sharing a server name.
    HostServer() : name(QStringLiteral("orvanth-test-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        // On Unix a socket file left by a crashed process would make listen fail. The result is
        // stored because a constructor cannot use ASSERT; SetUp checks it.
        QLocalServer::removeServer(name);
        listening = server.listen(name);
    }

    /// Waits for the editor to connect.
    bool accept()
    {
        if ( !QTest::qWaitFor([this] { return server.hasPendingConnections(); }) )
            return false;
        // The socket stays a child of the server, so it is not deleted here and must not be used
        // after the server is gone.
        peer = server.nextPendingConnection();
        return peer != nullptr;
    }

    void send_raw(const QByteArray& bytes)
    {
        peer->write(bytes);
        // Flushing hands the bytes over at once, so pieces sent separately can also arrive
        // separately.
        peer->flush();
    }

    // QDataStream writes a string as a big-endian 32-bit byte count followed by UTF-16 text:
    // "hello" becomes 4 + 10 = 14 bytes.
    static QByteArray encode(const QString& command)
    {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(HostLink::stream_version);
        stream << command;
        return bytes;
    }

    void send(const QString& command) { send_raw(encode(command)); }

    /// Waits for @p count bytes from the editor and takes them.
    QByteArray receive(qint64 count)
    {
        (void)QTest::qWaitFor([this, count] { return peer->bytesAvailable() >= count; });
        // After a timeout this returns whatever did arrive, so callers check the size.
        return peer->read(count);
    }

    // Takes exactly one string and leaves what follows in the socket. For "version 1" that is 4
    // bytes of length, then 18 bytes of text.
    QString receive_string()
    {
        QByteArray head = receive(4);
        if ( head.size() < 4 )
            return QStringLiteral("<nothing>");
        // The length is put back in front, because the stream operator expects to read it itself.
        QByteArray bytes = head + receive(qFromBigEndian<quint32>(head.constData()));
        QDataStream stream(bytes);
        stream.setVersion(HostLink::stream_version);
        QString text;
        stream >> text;
        return text;
    }

    // A double occupies 8 bytes in the stream. On a timeout the result is -1, a time that none of
    // these tests uses.
    double receive_time()
    {
        QByteArray bytes = receive(8);
        if ( bytes.size() < 8 )
            return -1;
        QDataStream stream(bytes);
        stream.setVersion(HostLink::stream_version);
        double time = 0;
        stream >> time;
        return time;
    }

    bool wait_disconnected()
    {
        return QTest::qWaitFor([this] { return peer->state() == QLocalSocket::UnconnectedState; });
    }

    QString name;
    QLocalServer server;
    // Null until accept has succeeded; owned by the server.
    QLocalSocket* peer = nullptr;
    bool listening = false;
};

class LinkHost : public HostLink::Host
{
public:
    model::Document* document() override { return current->document.get(); }
    model::Composition* composition() override { return current->composition; }
    QWidget* dialog_parent() override { return nullptr; }
    void warning(const QString&, const QString&) override {}
    void open_document(const QString& path) override
    {
        opened.push_back(path);
        // The replaced document is kept alive so that a test can still change its time and see
        // whether the link listens to it.
        previous = std::move(current);
        current = std::make_unique<test::TestDocument>();
        // A time other than the initial one lets tests recognise a reply that comes from the newly
        // opened document.
        current->document->set_current_time(7);
    }
    void repaint_canvas() override { ++repaints; }

    std::unique_ptr<test::TestDocument> current = std::make_unique<test::TestDocument>();
    std::unique_ptr<test::TestDocument> previous;
    QStringList opened;
    int repaints = 0;
};

class HostLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host_side.listening);
        // The server must already be listening when the link connects, and accept then runs the
        // event loop until the connection shows up.
        link.ipc_connect(host_side.name);
        ASSERT_TRUE(host_side.accept());
    }

    /// "hello" and its answer, after which the link is hooked.
    void greet()
    {
        // Reading both replies in full leaves the socket empty, so the next receive sees what was
        // sent after the greeting.
        host_side.send(QStringLiteral("hello"));
        ASSERT_EQ(host_side.receive_string(), QStringLiteral("version 1"));
        ASSERT_EQ(host_side.receive_time(), editor.document()->current_time());
    }

    HostServer host_side;
    LinkHost editor;
    gui::DocumentPause pause;
    // Declared last and so destroyed first, while the editor and the pause it refers to still
    // exist.
    HostLink link{editor, &pause};
};

} // namespace

TEST_F(HostLinkTest, HelloIsAnsweredWithTheVersionThenTimeChangesAreReported)
{
    editor.document()->set_current_time(12);
    greet();
    EXPECT_TRUE(link.hooked());
    editor.document()->set_current_time(20);
    EXPECT_EQ(host_side.receive_time(), 20);
}

TEST_F(HostLinkTest, CommandsAreCaseSensitive)
{
    // The capture has to exist before the command is handled, or the message would be missed.
    test::LogCapture info(app::log::Info);
    host_side.send(QStringLiteral("Hello"));
    // The answer to the next command comes first: "Hello" got none.
    greet();
    EXPECT_TRUE(info.messages.contains(QStringLiteral("IPC server sent unknown command: Hello")));
}

TEST_F(HostLinkTest, AfterClearNoTimeIsSent)
{
    greet();
    host_side.send(QStringLiteral("clear"));
    // The command is handled when the event loop delivers it, so the time must not change before
    // the hook is gone.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !link.hooked(); }));
    editor.document()->set_current_time(30);
    // Had the time gone out, it would come before the version.
    greet();
}

TEST_F(HostLinkTest, OpenOpensTheFileAndSendsItsTime)
{
    // The path contains a space: everything after "open " belongs to it.
    host_side.send(QStringLiteral("open /some/where/a b.rawr"));
    EXPECT_EQ(host_side.receive_time(), 7);
    EXPECT_EQ(editor.opened, QStringList{"/some/where/a b.rawr"});
    // The time hook follows the document opened by the host, not the one it replaced.
    editor.previous->document->set_current_time(3);
    // If the old document were still hooked, its 3 would be read here before the 9.
    editor.document()->set_current_time(9);
    EXPECT_EQ(host_side.receive_time(), 9);
}

TEST_F(HostLinkTest, RedrawRepaintsTheCanvas)
{
    host_side.send(QStringLiteral("redraw"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return editor.repaints == 1; }));
}

TEST_F(HostLinkTest, ACommandSplitOverDeliveriesIsReadWhole)
{
    QByteArray hello = HostServer::encode(QStringLiteral("hello"));
    // The 14 bytes of "hello" are cut inside the length (3 bytes), then after its second letter (5
    // more). The last 6 arrive together with a complete "redraw", so one delivery finishes a
    // command and brings another.
    host_side.send_raw(hello.left(3));
    // Running the event loop between the pieces lets the link read each one before the next is
    // sent.
    QTest::qWait(20);
    host_side.send_raw(hello.mid(3, 5));
    QTest::qWait(20);
    host_side.send_raw(hello.mid(8) + HostServer::encode(QStringLiteral("redraw")));
    EXPECT_EQ(host_side.receive_string(), QStringLiteral("version 1"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return editor.repaints == 1; }));
}

TEST_F(HostLinkTest, ByeDisconnects)
{
    host_side.send(QStringLiteral("bye"));
    EXPECT_TRUE(host_side.wait_disconnected());
}

TEST_F(HostLinkTest, CommandsWaitForASaveReadingTheDocument)
{
    {
        // While the hold lives, an arriving command has to wait; the end of the block releases it.
        gui::DocumentPause::Hold hold(&pause);
        host_side.send(QStringLiteral("open /a.rawr"));
        // Gives the command time to arrive, so that an empty list means it was held back and not
        // merely late.
        QTest::qWait(50);
        EXPECT_TRUE(editor.opened.isEmpty()) << "the document being saved must not be replaced";
    }
    // There is no wait before this check: the pending command has to run as part of releasing the
    // hold.
    EXPECT_EQ(editor.opened, QStringList{"/a.rawr"});
    EXPECT_EQ(host_side.receive_time(), 7);
}

TEST_F(HostLinkTest, AHostThatClosesLeavesTheEditorUnlinked)
{
    greet();
    test::LogCapture info(app::log::Info);
    host_side.peer->disconnectFromServer();
    // The log message is the sign that the link has noticed the closed connection.
    ASSERT_TRUE(QTest::qWaitFor([&info] { return !info.messages.isEmpty(); }));
    EXPECT_TRUE(info.messages[0].startsWith(QStringLiteral("IPC server closed the connection:")));
    // With no host left, a time change and a background paint must both return normally.
    editor.document()->set_current_time(5);
    QImage canvas(16, 16, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    link.ipc_draw_background(&painter);
}

namespace {

struct LyingCase
{
    const char* name;
    // The byte count claimed in front of the command text, whatever really follows.
    quint32 length;
};

class HostLinkLyingTest : public HostLinkTest, public ::testing::WithParamInterface<LyingCase>
{
};

} // namespace

// No framing tells where the next command starts: a length no command has drops the link.
TEST_P(HostLinkLyingTest, ALengthNoCommandHasDropsTheLink)
{
    test::LogCapture warnings(app::log::Warning);
    QByteArray bytes(4, '\0');
    // Big-endian, as QDataStream writes lengths.
    qToBigEndian(GetParam().length, bytes.data());
    // A valid "hello" follows the false length. If the link carried on reading, it could answer,
    // and the check for zero bytes below would fail.
    host_side.send_raw(bytes + HostServer::encode(QStringLiteral("hello")));

    EXPECT_TRUE(host_side.wait_disconnected());
    EXPECT_EQ(host_side.peer->bytesAvailable(), 0) << "nothing after the lie was run";
    ASSERT_EQ(warnings.messages.size(), 1);
    EXPECT_TRUE(warnings.messages[0].startsWith(QStringLiteral("IPC server sent a malformed command:")));
    editor.document()->set_current_time(5);
}

// Text is UTF-16, so a length must be even, which rules out 7. 0x7FFFFFF0 is even and is refused
// for its size alone.
INSTANTIATE_TEST_SUITE_P(Cases, HostLinkLyingTest,
                         ::testing::Values(LyingCase{"OddLength", 7}, LyingCase{"HugeLength", 0x7FFFFFF0},
                                           LyingCase{"JustOverTheLimit", HostLink::max_command_bytes + 2}),
                         [](const ::testing::TestParamInfo<LyingCase>& info) { return std::string(info.param.name); });

namespace {

/// A segment laid out as the host writes it: header, then rows.
QByteArray segment(qint32 width, qint32 height, qint32 format, qint32 bytes_per_line, qint64 pixel_bytes)
{
    // The filler stands for pixels; its first 16 bytes are then overwritten by the four header
    // fields.
    QByteArray data(HostLink::image_header_bytes + pixel_bytes, '\x7f');
    const qint32 header[4] = {width, height, format, bytes_per_line};
    // Copied in the machine's own byte order, unlike the big-endian numbers on the socket.
    std::memcpy(data.data(), header, sizeof(header));
    return data;
}

struct HeaderCase
{
    const char* name;
    qint32 width;
    qint32 height;
    qint32 format;
    qint32 bytes_per_line;
    // How many bytes really follow the header, chosen independently of what the header claims.
    qint64 pixel_bytes;
    bool valid;
};

class HostImageHeaderTest : public ::testing::TestWithParam<HeaderCase>
{
};

} // namespace

TEST_P(HostImageHeaderTest, OnlyAHeaderThatFitsTheSegmentGivesAnImage)
{
    const HeaderCase& row = GetParam();
    QByteArray data = segment(row.width, row.height, row.format, row.bytes_per_line, row.pixel_bytes);
    QImage image = HostLink::image_from_segment(data.constData(), data.size());
    EXPECT_EQ(!image.isNull(), row.valid);
    if ( row.valid )
    {
        EXPECT_EQ(image.size(), QSize(row.width, row.height));
    }
}

constexpr qint32 argb = QImage::Format_ARGB32;

// ARGB32 takes 4 bytes a pixel, so a width of 4 needs rows of at least 16 bytes. Two such rows
// fill 32 bytes exactly, and two padded rows of 20 fill 40. In HugeRowsOverflow, rows times bytes
// per line would wrap to 1 in 32-bit arithmetic and seem to fit into 32 bytes, so the size check
// needs a wider type.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostImageHeaderTest,
    ::testing::Values(HeaderCase{"Fits", 4, 2, argb, 16, 32, true},
                      HeaderCase{"PaddedRowsFit", 4, 2, argb, 20, 40, true},
                      HeaderCase{"MoreRowsThanTheSegment", 4, 1000, argb, 16, 32, false},
                      HeaderCase{"RowsShorterThanTheWidth", 4, 2, argb, 8, 32, false},
                      HeaderCase{"HugeRowsOverflow", 4, 0x7FFFFFFF, argb, 0x7FFFFFFF, 32, false},
                      HeaderCase{"InvalidFormat", 4, 2, QImage::Format_Invalid, 16, 32, false},
                      HeaderCase{"FormatOutOfRange", 4, 2, 999, 16, 32, false},
                      HeaderCase{"NegativeWidth", -4, 2, argb, 16, 32, false},
                      HeaderCase{"ZeroHeight", 4, 0, argb, 16, 32, false}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

TEST(HostImageTest, ASegmentShorterThanItsHeaderGivesNoImage)
{
    QByteArray data = segment(4, 2, argb, 16, 32);
    // The buffer is complete but its stated size is one byte short of a header, so the size must
    // be checked before any field is read.
    EXPECT_TRUE(HostLink::image_from_segment(data.constData(), HostLink::image_header_bytes - 1).isNull());
}

TEST(HostImageTest, AWideImageCoversTheCompositionCentred)
{
    // The larger ratio wins, so no edge stays bare: 512/500 = 1.024 turns 1000 by 500 into 1024 by
    // 512. Half of the extra 512 goes to each side, hence x = -256.
    EXPECT_EQ(HostLink::image_rect(QSizeF(512, 512), QSizeF(1000, 500)), QRectF(-256, 0, 1024, 512));
    EXPECT_EQ(HostLink::image_rect(QSizeF(512, 512), QSizeF(500, 1000)), QRectF(0, -256, 512, 1024));
}

TEST_F(HostLinkTest, TheHostsImageIsPaintedBehindTheCompositionWhileLinked)
{
    // 1000 by 500: red left half, blue right half.
    QImage picture(1000, 500, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    // The temporary painter ends with this statement, so painting is finished before the pixels
    // are copied out.
    QPainter(&picture).fillRect(0, 0, 500, 500, Qt::red);
    // The segment's key is the server name the link connected to. The object has to live until the
    // last paint, as it keeps the segment in existence.
    QSharedMemory memory(host_side.name);
    const qint64 size = HostLink::image_header_bytes + picture.sizeInBytes();
    ASSERT_TRUE(memory.create(int(size))) << memory.errorString().toStdString();
    // Held over both copies, so that a reader taking the same lock cannot see a new header with
    // old pixels.
    memory.lock();
    const qint32 header[4] = {1000, 500, QImage::Format_ARGB32, qint32(picture.bytesPerLine())};
    std::memcpy(memory.data(), header, sizeof(header));
    std::memcpy(static_cast<char*>(memory.data()) + HostLink::image_header_bytes, picture.constBits(),
                picture.sizeInBytes());
    memory.unlock();

    auto paint = [this] {
        QImage canvas(512, 512, QImage::Format_ARGB32);
        // Starting from transparent, an alpha of 0 afterwards means that nothing was painted
        // there.
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        link.ipc_draw_background(&painter);
        return canvas;
    };
    greet();
    QImage canvas = paint();
    // Drawn 1024 wide from x -256: the composition's left edge shows the image's column 250.
    EXPECT_EQ(canvas.pixelColor(0, 256), QColor(Qt::red));
    // The colours meet at canvas column 256, since (256 + 256) / 1.024 = 500. The samples at 250
    // and 262 lie six columns to either side, clear of any blending at the seam.
    EXPECT_EQ(canvas.pixelColor(250, 256), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(262, 256), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(511, 256), QColor(Qt::blue));

    host_side.send(QStringLiteral("clear"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !link.hooked(); }));
    // The segment still exists here, so the empty canvas comes from the link being cleared and not
    // from a lack of picture.
    EXPECT_EQ(paint().pixelColor(0, 256).alpha(), 0);
}

TEST_F(HostLinkTest, ConnectingAgainLeavesTheNewLinkToItself)
{
    HostServer second;
    ASSERT_TRUE(second.listening);
    // Connects while the first link is still open, so the replacement happens without a "bye" or a
    // disconnect from the first host.
    link.ipc_connect(second.name);
    ASSERT_TRUE(second.accept());
    // The first host going away concerns a link that is already replaced.
    host_side.peer->disconnectFromServer();
    // Leaves time for the first socket's disconnection to be delivered; if it were taken for the
    // new link's, the "hello" below would get no answer.
    QTest::qWait(50);
    second.send(QStringLiteral("hello"));
    EXPECT_EQ(second.receive_string(), QStringLiteral("version 1"));
}
