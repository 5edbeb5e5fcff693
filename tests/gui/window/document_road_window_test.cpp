// The save, backup, frame, sticker and host-link roads reached through the window itself.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDataStream>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPushButton>
#include <QCloseEvent>
#include <QSemaphore>
#include <QStatusBar>
#include <QTest>
#include <QUuid>

#include "gui/dialogs/io_status_dialog.hpp"
#include "gui/widgets/window_message_widget.hpp"
#include "io/io_registry.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "test_formats.hpp"
#include "window_fixture.hpp"

using namespace orvanth;

namespace {

// Adds the status bar's current text to the window fixture, because a save or export reports its
// outcome there.
class DocumentRoadWindowTest : public test::WindowFixture
{
protected:
    QString status_text() const { return window->statusBar()->currentMessage(); }
};

} // namespace

TEST_F(DocumentRoadWindowTest, ARefusedWriteIsReportedAndNeverShownAsSaved)
{
    // A socket stands where the file would go: nothing can be saved there.
    QLocalServer blocker;
    const QString path = folder.filePath("taken.rawr");
    ASSERT_TRUE(blocker.listen(path));
    make_modified();
    // Taken after the document was modified, so the comparison at the end shows that the failed
    // save changed neither the name nor any modified mark in the title.
    const QString title = window->windowTitle();

    auto overwrite = [path](QWidget* modal) {
        auto dialog = qobject_cast<QFileDialog*>(modal);
        if ( !dialog )
            return;
        // The file dialog asks before replacing what is there, inside its own accept.
        QTimer::singleShot(50, [] {
            // The timer has to be started before accept is invoked, because accept does not return
            // until the question is answered. When it fires 50 ms later, the active modal widget
            // is the question box and no longer the file dialog.
            if ( auto box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) )
                box->button(QMessageBox::Yes)->click();
        });
        dialog->selectFile(path);
        // QFileDialog makes accept protected, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    };
    test::with_dialogs([this] { action("action_save_as")->trigger(); }, {overwrite});

    EXPECT_EQ(status_text(), QStringLiteral("Could not save file"));
    QStringList reasons;
    // The reasons stay empty when no dialog has this title, and the size assertion below then ends
    // the test before reasons[0] is read.
    for ( auto dialog : window->findChildren<gui::IoStatusDialog*>() )
        if ( dialog->windowTitle() == QStringLiteral("Save File") )
            reasons = dialog->messages();
    ASSERT_EQ(reasons.size(), 1) << "the save file dialog tells why";
    EXPECT_TRUE(reasons[0].contains(path)) << reasons[0].toStdString();
    EXPECT_FALSE(window->document()->undo_stack().isClean());
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_NE(window->document()->io_options().filename, path);
}

TEST_F(DocumentRoadWindowTest, ACrashCopyIsOfferedLoadedAsModifiedAndSavedToItsFile)
{
    const QString own = folder.filePath("a.rawr");
    // The copy lies beside the file under a hidden name: a dot, the full file name, then
    // ".bak.rawr". The widths 512 and 777 tell later which of the two files was loaded.
    const QString copy = folder.filePath(".a.rawr.bak.rawr");
    ASSERT_TRUE(test::write_native_file(own, 512));
    ASSERT_TRUE(test::write_native_file(copy, 777));

    window->document_open(own);
    EXPECT_TRUE(message_text().startsWith(QStringLiteral("Looks like this file is being edited")))
        << message_text().toStdString();
    ASSERT_NE(message_button(QStringLiteral("Close Document")), nullptr);
    QPushButton* load = message_button(QStringLiteral("Load Backup"));
    ASSERT_NE(load, nullptr);

    load->click();
    EXPECT_EQ(window->current_composition()->width.get(), 777);
    EXPECT_EQ(window->document()->io_options().filename, own);
    EXPECT_FALSE(window->document()->undo_stack().isClean()) << "the recovered changes are not in the file yet";
    // Loading must not remove the copy: until the save below, width 777 is on disk in this file
    // alone.
    EXPECT_TRUE(QFile::exists(copy));

    // No handler is passed and no dialog may appear. The recovered document has kept a.rawr as its
    // file name, so the save goes there without asking.
    QStringList seen = test::with_dialogs([this] { action("action_save")->trigger(); }, {});
    EXPECT_TRUE(seen.isEmpty()) << seen.join(", ").toStdString();
    EXPECT_EQ(status_text(), QStringLiteral("File saved"));
    EXPECT_EQ(test::native_file_width(own), 777);

    // Closed for good: the copy goes.
    window->document_open(own);
    EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(DocumentRoadWindowTest, OpeningAFileWithoutACopyOffersNothingAndMakesNoFile)
{
    const QString own = folder.filePath("a.rawr");
    ASSERT_TRUE(test::write_native_file(own, 512));
    window->document_open(own);

    EXPECT_TRUE(message_text().isEmpty()) << message_text().toStdString();
    // QDir::Hidden is needed for this check, since a backup's name starts with a dot and a plain
    // listing would pass over it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.rawr"});
}

TEST_F(DocumentRoadWindowTest, ACancelledCloseKeepsTheBackup)
{
    const QString own = folder.filePath("a.rawr");
    const QString copy = folder.filePath(".a.rawr.bak.rawr");
    ASSERT_TRUE(test::write_native_file(own, 512));
    window->document_open(own);
    make_modified();
    // What the last autosave wrote.
    ASSERT_TRUE(test::write_native_file(copy, 600));

    // The document is modified, so closing asks first. Cancel leaves the window open with its
    // changes, which is why the same window can be closed again below with Discard.
    test::with_dialogs([this] { window->close(); }, {click(QMessageBox::Cancel)});
    EXPECT_TRUE(QFile::exists(copy));

    test::with_dialogs([this] { window->close(); }, {click(QMessageBox::Discard)});
    EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(DocumentRoadWindowTest, SvgFrameThroughTheMenu)
{
    const QString path = folder.filePath("frame.svg");
    QStringList seen = test::with_dialogs([this] { action("action_render_frame_svg")->trigger(); }, {choose_file(path)});
    EXPECT_EQ(seen, QStringList{"Save Frame Image"});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<svg"));
}

TEST_F(DocumentRoadWindowTest, TheNewDocumentIsAValidSticker)
{
    QString result;
    QStringList seen = test::with_dialogs([this] { action("action_validate_tgs")->trigger(); }, {[&result](QWidget* modal) {
        if ( auto label = modal->findChild<QLabel*>(QStringLiteral("sticker_result")) )
            result = label->text();
    }});
    EXPECT_EQ(seen, QStringList{"Validate Telegram Sticker"});
    EXPECT_EQ(result, QStringLiteral("No issues found"));
}

TEST_F(DocumentRoadWindowTest, AHostLinksThroughTheWindowAndOpensFiles)
{
    // The random part keeps test runs on the same machine from competing for one server name.
    const QString name = QStringLiteral("orvanth-window-test-") + QUuid::createUuid().toString(QUuid::Id128);
    QLocalServer server;
    ASSERT_TRUE(server.listen(name));
    const QString own = folder.filePath("hosted.rawr");
    ASSERT_TRUE(test::write_native_file(own, 300));

    window->ipc_connect(name);
    // Both ends of the link live on this thread, so waiting has to run the event loop; a blocking
    // wait would keep the window's end from making progress.
    ASSERT_TRUE(QTest::qWaitFor([&server] { return server.hasPendingConnections(); }));
    QLocalSocket* host = server.nextPendingConnection();
    QDataStream stream(host);
    // The stream version settles how values are laid out in bytes, so both ends have to use the
    // same one.
    stream.setVersion(19);
    // QDataStream does not wait for data, and a read that comes too early puts the stream in an
    // error state. The full size is therefore awaited before each read.
    auto receive = [host](qint64 bytes) {
        return QTest::qWaitFor([host, bytes] { return host->bytesAvailable() >= bytes; });
    };

    stream << QStringLiteral("hello");
    host->flush();
    // "version 1" is 4 + 18 bytes, then the time's 8.
    ASSERT_TRUE(receive(30));
    QString version;
    double time = -1;
    stream >> version >> time;
    EXPECT_EQ(version, QStringLiteral("version 1"));
    EXPECT_EQ(time, 0);

    stream << QStringLiteral("open ") + own;
    host->flush();
    ASSERT_TRUE(receive(8));
    // Opening a file makes the window send the time again. These 8 bytes must be read here, or the
    // read after set_current_time would get them instead of 15.
    stream >> time;
    EXPECT_EQ(window->document()->filename(), own);
    EXPECT_EQ(window->current_composition()->width.get(), 300);

    window->document()->set_current_time(15);
    ASSERT_TRUE(receive(8));
    stream >> time;
    EXPECT_EQ(time, 15);
}

namespace {

/// Saves only once the test lets it, so that the test can act while a save runs.
class GateFormat : public io::ImportExport
{
public:
    QString name() const override { return QStringLiteral("Gate"); }
    QString slug() const override { return QStringLiteral("gate"); }
    QStringList extensions() const override { return {QStringLiteral("gate")}; }
    bool can_open() const override { return false; }
    bool can_save() const override { return true; }

    // Starts with no permits, so the save blocks until the test releases one.
    QSemaphore open_gate;
    /// Run on the GUI thread while the save waits at the gate.
    std::function<void()> during_save;

protected:
    bool on_save(QIODevice& device, const QString&, model::Composition*, const QVariantMap&) override
    {
        // The save runs on a pool thread, and the queued call hands during_save to the GUI thread,
        // where qApp lives. Run on the GUI thread itself, this would hang: acquire would block the
        // very loop that has to deliver the call.
        QMetaObject::invokeMethod(qApp, during_save, Qt::QueuedConnection);
        open_gate.acquire();
        return device.write("gate") == 4;
    }
};

} // namespace

// The save on the thread pool reads the document: the window must not close and free it.
TEST_F(DocumentRoadWindowTest, TheWindowStaysOpenWhileASaveReadsTheDocument)
{
    // The registry takes ownership and the test keeps a plain pointer. The format is unregistered
    // after the save, as during_save refers to locals of this test; the pointer must not be used
    // after that.
    auto gate = static_cast<GateFormat*>(io::IoRegistry::instance().register_object(std::make_unique<GateFormat>()));
    const QString path = folder.filePath("still.gate");
    // Starts as true so that the test also fails if the close event was never sent.
    bool close_accepted = true;
    // A close arriving while the export runs (the window manager's, say); then the save may end.
    gate->during_save = [&] {
        // Sent directly and not posted, so the window's answer can be read from the event right
        // away. The gate is released last, which keeps the save running during the whole attempt
        // to close.
        QCloseEvent close;
        QCoreApplication::sendEvent(window.get(), &close);
        close_accepted = close.isAccepted();
        gate->open_gate.release();
    };
    auto export_and_close = [&](QWidget* modal) {
        // The filter is selected before the file, so that the dialog's answer carries the gate
        // format.
        if ( auto dialog = qobject_cast<QFileDialog*>(modal) )
            dialog->selectNameFilter(gate->name_filter());
        choose_file(path)(modal);
    };
    test::with_dialogs([this] { action("action_export_as")->trigger(); }, {export_and_close});
    io::IoRegistry::instance().unregister(gate);

    EXPECT_FALSE(close_accepted);
    EXPECT_EQ(status_text(), QStringLiteral("File exported"));
    ASSERT_NE(window->document(), nullptr);
    EXPECT_TRUE(QFile::exists(path));
}
