// The main window and its document road, driven offscreen: new documents from the
// preferences, the close question, drops, imports, and opening files that must not
// be written over or rewritten with less than they held.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QToolBar>

#include <ostream>

#include "gui/widgets/frame_controls_widget.hpp"
#include "gui/widgets/window_message_widget.hpp"
#include "gui/window/backup_copies.hpp"
#include "io/io_registry.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/rect.hpp"
#include "window_fixture.hpp"

using namespace orvanth;

namespace {

/// A format the tests control: it records what it was asked and reads "broken"
/// files half-way before failing, as a reader meeting a corrupt file does.
class ProbeFormat : public io::ImportExport
{
public:
    QString name() const override { return QStringLiteral("Probe"); }
    QString slug() const override { return QStringLiteral("probe"); }
    // Suffixes are matched exactly, case included; the drop test relies on a file ending in .PROBE
    // being passed over.
    QStringList extensions() const override { return {QStringLiteral("probe")}; }
    bool can_open() const override { return true; }
    // Being read-only, the format can't be the one a save writes back to.
    bool can_save() const override { return false; }

    // Options of the latest read, kept so that a test can check what the window passed to the
    // reader.
    QVariantMap last_settings;

protected:
    // Fills the document whatever the data holds and only then decides on the result, so a failed
    // read leaves a composition and a shape behind. Callers must discard such a document.
    bool on_open(QIODevice& device, const QString&, model::Document* document, const QVariantMap& options) override
    {
        last_settings = options;
        QByteArray data = device.readAll();
        auto comp = document->assets()->add_comp_no_undo();
        comp->name.set(QStringLiteral("Probed"));
        comp->width.set(100);
        comp->height.set(50);
        comp->shapes.insert(std::make_unique<model::Rect>(document));
        return !data.startsWith("broken");
    }
};

class WindowTest : public test::WindowFixture
{
protected:
    // Runs once for each suite built on this fixture, the parameterised ones included, so the
    // format is registered and removed again around each of them. The registry owns the format;
    // probe only borrows it.
    static void SetUpTestSuite()
    {
        test::prepare_window_environment();
        probe = static_cast<ProbeFormat*>(io::IoRegistry::instance().register_object(std::make_unique<ProbeFormat>()));
    }

    static void TearDownTestSuite()
    {
        // Taken out again so that the next suite can register a format of its own without a second
        // one claiming the same suffix.
        io::IoRegistry::instance().unregister(probe);
        probe = nullptr;
    }

    // The file is closed and its data flushed when it goes out of scope, so the returned path can
    // be opened straight away.
    QString write_file(const QString& name, const QByteArray& data)
    {
        QString path = folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(data);
        return path;
    }

    static QByteArray read_file(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // Looked up on each call, because opening, reloading or starting a document replaces the
    // composition. A test that needs the old one must keep its own pointer.
    model::Composition* comp() const { return window->current_composition(); }

    /// Drags the files over the window and drops them there, answering the question with `answer`.
    QStringList drop_files(const QStringList& paths, const std::function<void(QWidget*)>& answer)
    {
        // Both events only point to this data, so it has to live until the drop has been handled.
        QMimeData data;
        QList<QUrl> urls;
        for ( const auto& path : paths )
            urls.push_back(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Only the drop opens the modal question, so it is sent from inside the dialog helper.
        // Sent outside, it would wait for an answer that nobody gives.
        return test::with_dialogs([&] { QCoreApplication::sendEvent(window.get(), &drop); }, {answer});
    }

    static std::function<void(QWidget*)> click_text(const QString& text)
    {
        return [text](QWidget* modal) {
            for ( auto button : modal->findChildren<QAbstractButton*>() )
                if ( button->text() == text )
                    return button->click();
        };
    }

    static inline ProbeFormat* probe = nullptr;
};

struct NewDocumentCase
{
    const char* name;
    int width;
    int height;
    float fps;
    float duration;
    // The expected length, fps times duration with the fraction cut off.
    int frames;
};

void PrintTo(const NewDocumentCase& c, std::ostream* os) { *os << c.name; }

class WindowNewDocument : public WindowTest, public ::testing::WithParamInterface<NewDocumentCase>
{
};

TEST_P(WindowNewDocument, FollowsTheDefaultsPreferences)
{
    const auto& c = GetParam();
    // Set after the fixture's set-up, which has written its own defaults; the next test's set-up
    // overwrites these again.
    app::settings::set(QStringLiteral("defaults"), QStringLiteral("width"), c.width);
    app::settings::set(QStringLiteral("defaults"), QStringLiteral("height"), c.height);
    app::settings::set(QStringLiteral("defaults"), QStringLiteral("fps"), c.fps);
    app::settings::set(QStringLiteral("defaults"), QStringLiteral("duration"), c.duration);
    action("action_new")->trigger();

    // Fetched only now, because the action has replaced the document the window started with.
    model::Document* document = window->document();
    ASSERT_EQ(document->assets()->compositions->values.size(), 1);
    model::Composition* composition = document->assets()->compositions->values[0];
    EXPECT_EQ(comp(), composition);
    EXPECT_EQ(composition->name.get(), "Composition");
    EXPECT_EQ(composition->width.get(), c.width);
    EXPECT_EQ(composition->height.get(), c.height);
    EXPECT_FLOAT_EQ(composition->fps.get(), c.fps);
    EXPECT_FLOAT_EQ(composition->animation->last_frame.get(), c.frames);

    ASSERT_EQ(composition->shapes.size(), 1);
    auto layer = qobject_cast<model::Layer*>(composition->shapes[0]);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->name.get(), "Layer");
    EXPECT_FLOAT_EQ(layer->animation->last_frame.get(), c.frames);
    // Anchor and position are both the canvas centre, (150, 100) for a canvas of 300 by 200. Being
    // equal they cancel out, so the layer's content is not displaced while rotation and scale turn
    // around the centre.
    QPointF center(c.width / 2.0, c.height / 2.0);
    EXPECT_EQ(layer->transform->anchor_point.get(), center);
    EXPECT_EQ(layer->transform->position.get(), center);

    auto controls = child<gui::FrameControlsWidget>("play_controls");
    EXPECT_EQ(controls->min(), 0);
    // Frames count from 0, so 180 frames end at 179.
    EXPECT_EQ(controls->max() + 1, c.frames);
    // The composition and layer put in by default must not count as changes, or an untouched
    // document would ask before closing.
    EXPECT_TRUE(document->undo_stack().isClean());
    EXPECT_EQ(window->windowTitle(), "New Animation");
    EXPECT_EQ(window->current_document_node(), layer);
}

// In the second case 25 fps for 2.5 seconds makes 62.5 frames, of which 62 are kept; rounding up
// would give 63.
INSTANTIATE_TEST_SUITE_P(Window, WindowNewDocument, ::testing::Values(
    NewDocumentCase{"PreferenceDefaults", 512, 512, 60, 3, 180},
    NewDocumentCase{"FractionalFramesTruncate", 300, 200, 25, 2.5f, 62}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, CloseAnsweredCancelKeepsTheWindowAndTheDocument)
{
    // The window has to be on screen first, or the visibility check after the refused close would
    // mean nothing.
    window->show();
    make_modified();
    model::Document* document = window->document();
    EXPECT_EQ(window->windowTitle(), "New Animation *");

    // close() returns false when the question is cancelled. The call blocks while the dialog is
    // open, so the helper's timer has to answer it.
    QStringList seen = test::with_dialogs([this] { EXPECT_FALSE(window->close()); },
                                          {click(QMessageBox::Cancel)});
    EXPECT_EQ(seen, QStringList{"Closing Animation"});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->document(), document);
    // Still just the rename: neither asking nor cancelling may touch the undo history.
    EXPECT_EQ(document->undo_stack().count(), 1);
    EXPECT_EQ(comp()->name.get(), "Changed");
}

// The close action ends the document, not the window: after Discard the same window holds a new
// document with the default name.
TEST_F(WindowTest, CloseAnsweredDiscardSetsUpTheNextDocumentClean)
{
    make_modified();
    QStringList seen = test::with_dialogs([this] { action("action_close")->trigger(); },
                                          {click(QMessageBox::Discard)});
    EXPECT_EQ(seen, QStringList{"Closing Animation"});
    EXPECT_EQ(comp()->name.get(), "Composition");
    EXPECT_TRUE(window->document()->undo_stack().isClean());
    EXPECT_EQ(window->windowTitle(), "New Animation");
}

TEST_F(WindowTest, SaveChosenAtCloseThenCancelledKeepsTheDocument)
{
    make_modified();
    model::Document* document = window->document();
    // Two dialogs in a row: choosing Save on an unnamed document opens the file dialog, and
    // rejecting that has to call off the new document as well.
    QStringList seen = test::with_dialogs([this] { action("action_new")->trigger(); },
                                          {click(QMessageBox::Save), [](QWidget* modal) {
                                               if ( auto dialog = qobject_cast<QDialog*>(modal) )
                                                   dialog->reject();
                                           }});
    // The extra parentheses keep the comma of the list from splitting the macro's arguments.
    EXPECT_EQ(seen, (QStringList{"Closing Animation", "Save file"}));
    EXPECT_EQ(window->document(), document);
    EXPECT_EQ(comp()->name.get(), "Changed");
}

TEST_F(WindowTest, OpenByNameAnsweredCancelKeepsTheDocumentAndRecordsTheName)
{
    QString path = write_file("other.probe", "x");
    make_modified();
    model::Document* document = window->document();
    // The file is readable, so the question about the open document does come up. Cancel keeps
    // that document, yet the name still goes to the front of the recent files.
    QStringList seen = test::with_dialogs([&] { window->document_open(path); }, {click(QMessageBox::Cancel)});
    EXPECT_EQ(seen, QStringList{"Closing Animation"});
    EXPECT_EQ(window->document(), document);
    EXPECT_EQ(comp()->name.get(), "Changed");
    auto recent = child<QMenu>("menu_open_recent")->actions();
    ASSERT_FALSE(recent.isEmpty());
    EXPECT_EQ(recent.front()->data().toString(), path);
}

TEST_F(WindowTest, ReloadWithoutAFileSaysSo)
{
    action("action_reload")->trigger();
    EXPECT_EQ(child<QStatusBar>("status_bar")->currentMessage(), "No file to reload from");
}

TEST_F(WindowTest, ReloadReadsTheFileAgain)
{
    QString path = write_file("again.probe", "x");
    window->document_open(path);
    model::Document* first = window->document();
    // Set without an undo step, so the document still counts as clean and the reload goes ahead
    // without a question.
    comp()->name.set(QStringLiteral("Edited without undo"));
    action("action_reload")->trigger();
    EXPECT_NE(window->document(), first);
    EXPECT_EQ(comp()->name.get(), "Probed");
}

TEST_F(WindowTest, CleanDocumentClosesWithoutAsking)
{
    // No answers are given, but a dialog would still be recorded and rejected, so the test would
    // fail rather than hang.
    QStringList seen = test::with_dialogs([this] { action("action_new")->trigger(); }, {});
    EXPECT_TRUE(seen.isEmpty());
}

// Names in files are written to the scratch folder and dragged as local URLs, while those in
// remote are dragged as they stand.
struct DragCase
{
    const char* name;
    QStringList files;
    QStringList remote;
    bool accepted;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class WindowDrag : public WindowTest, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(WindowDrag, AcceptsLocalFilesAnOpeningFormatListsExactly)
{
    QList<QUrl> urls;
    // Remote URLs go first, so in the mixed case the one file that qualifies comes last and the
    // window has to look past the others.
    for ( const auto& remote : GetParam().remote )
        urls.push_back(QUrl(remote));
    for ( const auto& name : GetParam().files )
        urls.push_back(QUrl::fromLocalFile(write_file(name, "data")));
    QMimeData data;
    data.setUrls(urls);

    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Cleared beforehand so that an accepted event can only be the window's doing.
    enter.setAccepted(false);
    QCoreApplication::sendEvent(window.get(), &enter);
    EXPECT_EQ(enter.isAccepted(), GetParam().accepted);

    // A drag is judged again while it moves, so the move has to get the same verdict as the entry.
    QDragMoveEvent move(QPoint(12, 12), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    move.setAccepted(false);
    QCoreApplication::sendEvent(window.get(), &move);
    EXPECT_EQ(move.isAccepted(), GetParam().accepted);
}

// A suffix in capitals is refused, and archive.tar.svg is judged by its complete suffix, tar.svg,
// which no format lists. One qualifying local file is enough to accept the whole drag.
INSTANTIATE_TEST_SUITE_P(Window, WindowDrag, ::testing::Values(
    DragCase{"Picture", {"picture.png"}, {}, true},
    DragCase{"PictureUpperCaseSuffix", {"picture.PNG"}, {}, false},
    DragCase{"ArchiveCompleteSuffix", {"archive.tar.svg"}, {}, false},
    DragCase{"RemoteUrl", {}, {"https://example.com/picture.png"}, false},
    DragCase{"NoFormat", {"notes.txt"}, {}, false},
    DragCase{"AnyQualifyingFile", {"notes.txt", "picture.png"}, {"https://example.com/a.svg"}, true}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, DropUsesTheFirstQualifyingFileAndOpensItWhenAsked)
{
    // The first file fails on its capitals and is skipped, the second is opened, and the third,
    // though it qualifies, is ignored.
    QStringList seen = drop_files({write_file("first.PROBE", "x"), write_file("second.probe", "x"),
                                   write_file("third.probe", "x")}, click_text("Open"));
    EXPECT_EQ(seen, QStringList{"Drop File"});
    EXPECT_EQ(window->document()->filename(), folder.filePath("second.probe"));
    EXPECT_EQ(comp()->name.get(), "Probed");
}

TEST_F(WindowTest, DropAsObjectAddsTheShapesInOneUndoStep)
{
    int shapes = comp()->shapes.size();
    drop_files({write_file("shapes.probe", "x")}, click_text("Add as Object"));
    EXPECT_EQ(comp()->shapes.size(), shapes + 1);
    // The count from before the drop is the index of the added shape, as new shapes go to the end.
    EXPECT_NE(qobject_cast<model::Rect*>(comp()->shapes[shapes]), nullptr);
    // Adding the shapes is a single step, so one undo restores the old count.
    EXPECT_EQ(window->document()->undo_stack().count(), 1);
    EXPECT_EQ(window->document()->undo_stack().text(0), "Import File");
    window->document()->undo_stack().undo();
    EXPECT_EQ(comp()->shapes.size(), shapes);
}

TEST_F(WindowTest, ImportArrivesAsANewCompositionTimedToTheShownOne)
{
    // Differs from the default length, so the value the reader gets can only have come from the
    // shown composition.
    comp()->animation->last_frame.set(90);
    QString path = write_file("clip.probe", "x");
    model::Composition* shown = comp();
    int shapes = shown->shapes.size();

    QStringList seen = test::with_dialogs([this] { action("action_import")->trigger(); }, {choose_file(path)});
    EXPECT_EQ(seen, QStringList{"Open file"});
    EXPECT_DOUBLE_EQ(probe->last_settings.value("default_time").toDouble(), 90);

    auto& stack = window->document()->undo_stack();
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.text(0), "Import File");
    // A reference to the live list, so the count after the undo below is up to date.
    auto& comps = window->document()->assets()->compositions->values;
    ASSERT_EQ(comps.size(), 2);
    EXPECT_EQ(comps[1]->name.get(), "Probed");
    ASSERT_EQ(shown->shapes.size(), shapes + 1);
    // The shown composition gets a layer that refers to the imported composition, not copies of
    // its shapes.
    auto layer = qobject_cast<model::PreCompLayer*>(shown->shapes[shapes]);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->composition.get(), comps[1]);

    // The new composition and the layer showing it have to go together; a layer left behind would
    // refer to a composition no longer in the document.
    stack.undo();
    EXPECT_EQ(comps.size(), 1);
    EXPECT_EQ(shown->shapes.size(), shapes);
}

// Follows one picture from the import through tracing to saving, then reads the file back and
// draws it, so that a bitmap lost at any of these stages shows up.
TEST_F(WindowTest, ImportedPictureKeepsItsBitmapForDrawingTracingAndSaving)
{
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(QColor(0, 128, 255));
    QString path = folder.filePath("picture.png");
    ASSERT_TRUE(picture.save(path));

    test::with_dialogs([this] { action("action_import")->trigger(); }, {choose_file(path)});
    auto& images = window->document()->assets()->images->values;
    ASSERT_EQ(images.size(), 1);
    model::Bitmap* bitmap = images[0];
    EXPECT_EQ(bitmap->get_image().size(), QSize(40, 30));
    EXPECT_EQ(bitmap->get_image().pixelColor(20, 15), QColor(0, 128, 255));
    auto& comps = window->document()->assets()->compositions->values;
    ASSERT_EQ(comps.size(), 2);
    // The picture sits in a composition of its own, the second one, and the shown composition only
    // refers to it.
    ASSERT_EQ(comps[1]->shapes.size(), 1);
    auto image = qobject_cast<model::Image*>(comps[1]->shapes[0]);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->image.get(), bitmap);

    // Selected in its composition, the picture is offered for tracing.
    window->set_current_composition(comps[1]);
    window->set_selection({image});
    // It is enough that the dialog opens, so it is rejected. If it doesn't open, the text in the
    // message bar is printed to show why.
    QStringList seen = test::with_dialogs([this] { action("action_trace_bitmap")->trigger(); },
                                          {[](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); }});
    EXPECT_EQ(seen, QStringList{"Trace Bitmap"}) << message_text().toStdString();
    window->set_current_composition(comps[0]);

    // The saved document draws the picture when opened again.
    QString saved = folder.filePath("with_picture.rawr");
    test::with_dialogs([this] { action("action_save")->trigger(); }, {choose_file(saved)});
    // Read into a document without a window, so nothing from the running editor can supply the
    // picture.
    model::Document reopened(saved);
    QFile file(saved);
    ASSERT_TRUE(io::IoRegistry::instance().from_slug("orvanth")->open(file, saved, &reopened, {}));
    auto& reopened_comps = reopened.assets()->compositions->values;
    ASSERT_EQ(reopened_comps.size(), 2);
    // Drawn from the first composition, which reaches the picture only through its layer, so the
    // links between the assets are checked too. At its own size of 512 by 512, pixel (20, 15)
    // falls in the middle of the 40 by 30 picture.
    QImage drawn = reopened_comps[0]->render_image(0, QSize(512, 512), Qt::white);
    EXPECT_EQ(drawn.pixelColor(20, 15), QColor(0, 128, 255));
}

TEST_F(WindowTest, FailedOpenInstallsNothingThatSaveCouldWriteOverTheFile)
{
    // A native file cut short: the reader gets part of it, then fails.
    QString path = write_file("cut.rawr", R"({"format": {"generator": "orvanth"}, "animation": {"__type__": "Compo)");
    // Kept to show at the end that neither the failed open nor the save after it changed the file.
    QByteArray original = read_file(path);
    model::Document* before = window->document();

    window->document_open(path);
    EXPECT_EQ(window->document(), before);
    // The failed file's name must not be taken over, since a save would then write the default
    // document over it.
    EXPECT_EQ(window->document()->filename(), "New Animation");
    EXPECT_TRUE(message_text().contains(path)) << message_text().toStdString();

    // With no name taken over, the save has to ask for one. No answer is given, so the dialog is
    // rejected and nothing is written.
    QStringList seen = test::with_dialogs([this] { window->document_save(); }, {});
    EXPECT_EQ(seen, QStringList{"Save file"});
    EXPECT_EQ(read_file(path), original);
}

TEST_F(WindowTest, FailedOpenOfAnotherFormatKeepsTheOpenDocument)
{
    QString path = write_file("half.probe", "broken");
    make_modified();
    // The file is read before the question about unsaved changes would come up, so a file that
    // can't be read costs the user neither a dialog nor the document.
    QStringList seen = test::with_dialogs([&] { window->document_open(path); }, {});
    // Nothing was asked: the open document was never at stake.
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(comp()->name.get(), "Changed");
    EXPECT_EQ(window->document()->undo_stack().count(), 1);
}

TEST_F(WindowTest, SaveAfterOpeningAnSvgAsksForANativeFileInsteadOfRewritingIt)
{
    QString path = write_file("drawing.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"><rect width="10" height="10" fill="red"/></svg>)");
    QByteArray original = read_file(path);
    window->document_open(path);
    // The document does carry the SVG's path; the dialog below must appear even though a file name
    // is known.
    ASSERT_EQ(window->document()->filename(), path);

    QString filter;
    QStringList selected;
    // The answer only reads the dialog's state and leaves it open, so the helper rejects it and
    // nothing is saved.
    QStringList seen = test::with_dialogs([this] { action("action_save")->trigger(); }, {[&](QWidget* modal) {
        if ( auto dialog = qobject_cast<QFileDialog*>(modal) )
        {
            filter = dialog->selectedNameFilter();
            selected = dialog->selectedFiles();
        }
    }});
    EXPECT_EQ(seen, QStringList{"Save file"});
    EXPECT_EQ(read_file(path), original);
    EXPECT_TRUE(filter.contains("*.rawr")) << filter.toStdString();
    ASSERT_EQ(selected.size(), 1);
    // The suggestion keeps the folder and base name of the SVG and changes only the suffix.
    EXPECT_EQ(selected[0], folder.filePath("drawing.rawr"));
}

TEST_F(WindowTest, SaveOfANativeFileWritesItInPlaceAndRecordsIt)
{
    QString path = folder.filePath("anim.rawr");
    // The document is new and has no file yet, so the first save asks for one.
    QStringList seen = test::with_dialogs([this] { action("action_save")->trigger(); }, {choose_file(path)});
    EXPECT_EQ(seen, QStringList{"Save file"});
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(window->windowTitle(), path);
    EXPECT_TRUE(action("action_open_last")->isEnabled());
    auto recent = child<QMenu>("menu_open_recent")->actions();
    // The fixture empties the recent files before each test, so the saved file is the only entry.
    ASSERT_EQ(recent.size(), 1);
    EXPECT_EQ(recent[0]->data().toString(), path);
    // The menu shows the bare file name, while the entry's data holds the full path that is
    // opened.
    EXPECT_EQ(recent[0]->text(), "anim.rawr");

    // With a file in place, the second save must write there without asking, and the new name has
    // to reach the disk.
    make_modified();
    seen = test::with_dialogs([this] { action("action_save")->trigger(); }, {});
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(window->document()->undo_stack().isClean());
    EXPECT_TRUE(read_file(path).contains("Changed"));
}

// A full path typed into the save dialog of a new document, whose dialog opened on the
// last folder used: the document, the next dialogs and its backups belong to the folder typed.
TEST_F(WindowTest, SavingWithAFullPathTypedKeepsTheFilesFolder)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath("last"));
    ASSERT_TRUE(QDir(folder.path()).mkpath("saved"));
    // Stored before the new document is made, so that its save dialog opens on this folder and not
    // on the one typed later.
    app::settings::set(QStringLiteral("open_save"), QStringLiteral("path"), folder.filePath("last"));
    action("action_new")->trigger();

    QString path = folder.filePath("saved/typed.rawr");
    QString opened_on;
    test::with_dialogs([this] { action("action_save")->trigger(); }, {[&opened_on, path](QWidget* modal) {
        // Read before the path is typed, while the dialog still shows the folder it opened on.
        if ( auto dialog = qobject_cast<QFileDialog*>(modal) )
            opened_on = dialog->directory().absolutePath();
        choose_file(path)(modal);
    }});
    EXPECT_EQ(opened_on, folder.filePath("last"));
    ASSERT_EQ(window->windowTitle(), path);

    const QString saved = folder.filePath("saved");
    // The folder typed has to replace the earlier one in the document, in the stored path and in
    // the backup's name. Had one of them been missed, it would still say "last".
    EXPECT_EQ(window->document()->io_options().path.absolutePath(), saved);
    EXPECT_EQ(app::settings::get<QString>(QStringLiteral("open_save"), QStringLiteral("path"), {}), saved);
    EXPECT_EQ(gui::BackupCopies::backup_name(*window->document(), QString()), folder.filePath("saved/.typed.rawr.bak.rawr"));
}

TEST_F(WindowTest, RecentEntryReopensTheFile)
{
    QString path = folder.filePath("again.rawr");
    test::with_dialogs([this] { action("action_save")->trigger(); }, {choose_file(path)});
    // Moves the window off the saved file, so the title below can only come from opening the
    // recent entry.
    action("action_new")->trigger();
    ASSERT_EQ(window->windowTitle(), "New Animation");

    child<QMenu>("menu_open_recent")->actions().front()->trigger();
    EXPECT_EQ(window->document()->filename(), path);
    EXPECT_EQ(window->windowTitle(), path);
}

class WindowOpenMostRecent : public WindowTest, public ::testing::WithParamInterface<int>
{
};

// Saved files, newest first, in a window started without a file: the shortcut opens
// the newest and the list (on screen and in the settings) keeps every name intact.
TEST_P(WindowOpenMostRecent, OpensTheNewestAndKeepsTheList)
{
    QStringList saved;
    for ( int i = 0; i < GetParam(); i++ )
    {
        QString path = folder.filePath(QStringLiteral("recent_%1.rawr").arg(i));
        test::with_dialogs([this] { action("action_save")->trigger(); }, {choose_file(path)});
        // A new document each time, as a second save of the same one would write in place without
        // asking for a name.
        action("action_new")->trigger();
        // Put at the front to match the menu's order: after two rounds the list is recent_1,
        // recent_0.
        saved.push_front(path);
    }
    // Closing and making a new window stands for a restart, so the list below has been through the
    // settings.
    ASSERT_TRUE(window->close());
    window = std::make_unique<gui::OrvanthWindow>(false, false);
    ASSERT_EQ(window->windowTitle(), "New Animation");

    action("action_open_last")->trigger();
    EXPECT_EQ(window->document()->filename(), saved.front());
    QStringList listed;
    for ( auto entry : child<QMenu>("menu_open_recent")->actions() )
        listed.push_back(entry->data().toString());
    // Opening the newest file must not list it twice or change the order.
    EXPECT_EQ(listed, saved);

    ASSERT_TRUE(window->close());
    // Closed again first, because the list is compared as it stands in the settings after the
    // second window has ended.
    EXPECT_EQ(app::settings::get<QStringList>(QStringLiteral("open_save"), QStringLiteral("recent_files"), {}), saved);
}

INSTANTIATE_TEST_SUITE_P(Window, WindowOpenMostRecent, ::testing::Values(1, 2));

class WindowSequenceFolder : public WindowTest, public ::testing::WithParamInterface<const char*>
{
};

// Without a folder of an earlier export (or with a relative one older versions kept),
// the frames go beside the document, not to the folder the editor was started from.
TEST_P(WindowSequenceFolder, StartsFromTheDocumentsFolder)
{
    // An empty value stands for no earlier export and "." for a relative folder; neither may be
    // used as the starting point.
    app::settings::set(QStringLiteral("open_save"), QStringLiteral("render_path"), QString::fromLatin1(GetParam()));
    ASSERT_TRUE(QDir(folder.path()).mkpath("drawings"));
    QString path = folder.filePath("drawings/walk.rawr");
    // Saving gives the document a folder of its own, which the export dialog is then expected to
    // start from.
    test::with_dialogs([this] { action("action_save")->trigger(); }, {choose_file(path)});
    ASSERT_EQ(window->windowTitle(), path);

    QString shown;
    // The path is only read. The helper then rejects the dialog, so no frames are written.
    QStringList seen = test::with_dialogs([this] { action("action_export_sequence")->trigger(); }, {[&shown](QWidget* modal) {
        if ( auto input = modal->findChild<QLineEdit*>("input_path") )
            shown = input->text();
    }});
    EXPECT_EQ(seen, QStringList{"Export as Image Sequence"});
    // Compared as directories, so a trailing slash or another way of writing the same path makes
    // no difference.
    EXPECT_EQ(QDir(shown), QDir(folder.filePath("drawings"))) << shown.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Window, WindowSequenceFolder, ::testing::Values("", "."),
                         [](const auto& info) { return info.index == 0 ? std::string("NoEarlierExport") : std::string("RelativeFolder"); });

TEST_F(WindowTest, OpeningAMissingFileWarnsAndLeavesTheRecentFilesAlone)
{
    // Nothing was written under this name. Unlike an open that is cancelled, a missing file must
    // not enter the recent files, so the shortcut for the last one stays disabled.
    window->document_open(folder.filePath("gone.rawr"));
    EXPECT_TRUE(message_text().startsWith("The file might have been moved or deleted")) << message_text().toStdString();
    EXPECT_TRUE(child<QMenu>("menu_open_recent")->actions().isEmpty());
    EXPECT_FALSE(action("action_open_last")->isEnabled());
}

TEST_F(WindowTest, WarningWithoutTitleGoesToTheMessageBar)
{
    // No dialog helper is needed, as a warning without a title appears in the window and does not
    // block.
    window->warning("Something odd");
    EXPECT_EQ(message_text(), "Something odd");
}

TEST_F(WindowTest, RecordActionSwitchesTheDocumentsRecordMode)
{
    action("action_record")->trigger();
    EXPECT_TRUE(window->document()->record_to_keyframe());
    EXPECT_TRUE(child<gui::FrameControlsWidget>("play_controls")->record_enabled());
    EXPECT_TRUE(child<gui::FrameControlsWidget>("play_controls_2")->record_enabled());
    // The action toggles, so a second trigger switches recording off again.
    action("action_record")->trigger();
    EXPECT_FALSE(window->document()->record_to_keyframe());
}

// Undo is disabled on an untouched document, takes its text from the next step to undo, and
// enables redo once used.
TEST_F(WindowTest, UndoActionsFollowTheDocumentsStack)
{
    QAction* undo = action("action_undo");
    EXPECT_FALSE(undo->isEnabled());
    make_modified();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "&Undo " + window->document()->undo_stack().undoText());
    undo->trigger();
    EXPECT_EQ(comp()->name.get(), "Composition");
    EXPECT_TRUE(action("action_redo")->isEnabled());
}

TEST_F(WindowTest, CompactControlsMirrorTheMainOnes)
{
    auto main = child<gui::FrameControlsWidget>("play_controls");
    auto compact = child<gui::FrameControlsWidget>("play_controls_2");
    auto slider = child<QSlider>("scroll_time");
    EXPECT_EQ(compact->max(), main->max());
    EXPECT_EQ(slider->maximum(), main->max());

    // A single move of the slider has to reach both sets of controls and the document's time.
    slider->setValue(42);
    EXPECT_EQ(main->frame(), 42);
    EXPECT_EQ(compact->frame(), 42);
    EXPECT_DOUBLE_EQ(window->document()->current_time(), 42);

    // Started from the compact controls and paused from the main ones, so the link is checked in
    // both directions, and the action's text has to follow.
    compact->play();
    EXPECT_TRUE(main->is_playing());
    EXPECT_EQ(action("action_play")->text(), "Pause");
    main->pause();
    EXPECT_FALSE(compact->is_playing());
    EXPECT_EQ(action("action_play")->text(), "Play");
}

/// A file that links content at `url`; returns its name in `folder`.
using LinkingFile = QString (*)(const QTemporaryDir& folder, const QString& url);

struct RemoteCase
{
    const char* name;
    // A function and not a ready file, because the address holds a port that is known only once
    // the server is listening.
    LinkingFile write;
    const char* offer;
};

void PrintTo(const RemoteCase& c, std::ostream* os) { *os << c.name; }

// Returns the full path. The file closes on return, so the window can read it right after.
QString save_to(const QTemporaryDir& folder, const QString& name, const QByteArray& data)
{
    QFile file(folder.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(data);
    return file.fileName();
}

/// A native file whose image lives at the address.
QString linked_image(const QTemporaryDir& folder, const QString& url)
{
    // Built apart from the window's document. The composition is there because the format saves
    // from one.
    model::Document linked;
    linked.assets()->add_comp_no_undo();
    auto bitmap = linked.assets()->images->values.insert(std::make_unique<model::Bitmap>(&linked));
    // The bitmap gets an address and no pixel data, so it can't be drawn until the address is
    // fetched.
    bitmap->url.set(url + QStringLiteral("picture.png"));
    return save_to(folder, QStringLiteral("linked.rawr"),
                   io::IoRegistry::instance().from_slug("orvanth")->save(linked.assets()->compositions->values[0]));
}

/// A Lottie file whose font is to be fetched from the address.
QString linked_font(const QTemporaryDir& folder, const QString& url)
{
    // The address already ends in a slash, so %1font.ttf becomes a complete URL.
    return save_to(folder, QStringLiteral("linked.json"), QStringLiteral(
        R"({"v":"5.7.1","ip":0,"op":60,"fr":60,"w":100,"h":100,"layers":[],)"
        R"("fonts":{"list":[{"fName":"Web","fFamily":"Web","fStyle":"Regular","origin":1,"fPath":"%1font.ttf"}]}})")
        .arg(url).toUtf8());
}

class WindowRemoteContent : public WindowTest, public ::testing::WithParamInterface<RemoteCase>
{
};

TEST_P(WindowRemoteContent, IsFetchedOnlyWhenTheUserAsks)
{
    QTcpServer server;
    // A port the system picks on the local machine, so the test needs no network. Any connection
    // to it means the window tried to fetch the content.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QString url = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    QString path = GetParam().write(folder, url);

    window->document_open(path);
    ASSERT_EQ(window->document()->filename(), path);
    // Opening alone must not connect. The wait gives an unasked request 300 ms to show itself.
    EXPECT_FALSE(server.waitForNewConnection(300));
    EXPECT_TRUE(message_text().contains(GetParam().offer)) << message_text().toStdString();
    EXPECT_TRUE(message_text().endsWith("Load them?")) << message_text().toStdString();

    QPushButton* load = nullptr;
    for ( auto button : child<gui::WindowMessageWidget>("message_widget")->findChildren<QPushButton*>() )
        if ( button->text() == "Load" )
            load = button;
    ASSERT_NE(load, nullptr);
    load->click();
    bool connected = false;
    // Up to 100 rounds: running the event loop lets the request go out, and the short wait gives
    // it time to arrive. The pending check is needed because the event loop may already have taken
    // the connection in. The server never answers; the attempt is all that counts.
    for ( int i = 0; i < 100 && !connected; i++ )
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        connected = server.hasPendingConnections() || server.waitForNewConnection(20);
    }
    EXPECT_TRUE(connected);
}

// Each case holds one kind of content, so a count credited to the wrong kind would change the
// offer's text.
INSTANTIATE_TEST_SUITE_P(Window, WindowRemoteContent, ::testing::Values(
    RemoteCase{"Image", &linked_image, "1 image(s) and 0 font(s)"},
    RemoteCase{"Font", &linked_font, "0 image(s) and 1 font(s)"}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, ClosingStoresTheStateTheNextWindowRestores)
{
    QString path = folder.filePath("kept.rawr");
    // Gives the window a recent file, which has to survive the restart along with the dock state.
    test::with_dialogs([this] { action("action_save")->trigger(); }, {choose_file(path)});
    window->show();
    // Hidden by hand, since the form shows this dock; its absence later can only come from the
    // stored state.
    child<QDockWidget>("dock_logs")->hide();
    ASSERT_TRUE(window->close());
    window.reset();

    // The first argument asks for the stored state; the other windows in these tests pass false.
    gui::OrvanthWindow restored(true, false);
    restored.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(restored.findChild<QDockWidget*>("dock_logs")->isHidden());
    EXPECT_TRUE(restored.findChild<QDockWidget*>("dock_layers")->isVisible());
    auto recent = restored.findChild<QMenu*>("menu_open_recent")->actions();
    ASSERT_EQ(recent.size(), 1);
    EXPECT_EQ(recent[0]->data().toString(), path);
    EXPECT_TRUE(restored.findChild<QAction*>("action_open_last")->isEnabled());

    // Without restoring (the "--default-ui" start) the docks come as the form puts them.
    gui::OrvanthWindow fresh(false, false);
    fresh.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(fresh.findChild<QDockWidget*>("dock_logs")->isHidden());
    // TearDown uses the fixture's window, which was reset above, so it needs a new one.
    window = std::make_unique<gui::OrvanthWindow>(false, false);
    // The state with the hidden dock would otherwise stay in the settings for whichever window
    // restores it next.
    app::settings::set(QStringLiteral("ui"), QStringLiteral("window_state"), QByteArray());
}

TEST_F(WindowTest, EveryNamedObjectOfTheFormIsInTheWindow)
{
    int actions = 0;
    // Only direct children count, which leaves out actions that belong to menus, toolbars and
    // other widgets. Adding or removing an action in the form means changing the total below.
    for ( auto found : window->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly) )
        if ( found->objectName().startsWith("action_") || found->objectName().startsWith("separator_align") )
            actions++;
    EXPECT_EQ(actions, 108);
    EXPECT_EQ(window->findChildren<QDockWidget*>().size(), 16);
    EXPECT_EQ(window->findChildren<QToolBar*>().size(), 3);
    QStringList menus;
    for ( auto menu : window->findChildren<QMenu*>() )
        if ( menu->objectName().startsWith("menu_") )
            menus.push_back(menu->objectName());
    EXPECT_EQ(menus.size(), 22);
    // The window's set-up fills the view menus with one toggle per dock and toolbar.
    EXPECT_EQ(child<QMenu>("menu_views")->actions().size(), 1 + 16);
    EXPECT_EQ(child<QMenu>("menu_toolbars")->actions().size(), 3);
    // The alignment separators count among the actions above, so one is checked to be a real
    // separator and not an empty entry.
    EXPECT_TRUE(action("separator_align_horizontal")->isSeparator());
}

} // namespace
