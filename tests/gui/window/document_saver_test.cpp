/*
 * Drives DocumentSaver without a window: a SaverHost takes the window's place, answers the file
 * dialog and records what the saver tells it. The tests set up the host's document, options and
 * answer, call save_document, and then compare its result, the undo stack's clean state, the
 * host's records and the bytes on disk. The first argument of save_document forces the dialog, the
 * second chooses an export over a save. An answer has to be set before the call, since a host
 * without one acts as a cancelled dialog. Scripted formats supply failures, known contents and a
 * save that waits.
 */
#include <gtest/gtest.h>

#include <QSemaphore>
#include <QSignalSpy>
#include <QTimer>

#include "gui/window/document_pause.hpp"
#include "gui/window/document_saver.hpp"
#include "io/io_registry.hpp"
#include "io/registration.hpp"
#include "saver_host.hpp"
#include "support/file_size_limit.hpp"

using namespace orvanth;
using gui::DocumentPause;
using gui::DocumentSaver;
using test::SaverHost;
using test::ScriptedFormat;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The assertion needs a function returning void, and its failure leaves this helper but not the
// calling test. The bytes are on disk once the local QFile is destroyed at the end.
void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

/// The editor's own format, as the registry has it.
io::ImportExport* native_format()
{
    // The lookup by slug can find the format only after it has been registered, so this comes
    // first.
    io::register_builtin_formats();
    return io::IoRegistry::instance().from_slug(QStringLiteral("orvanth"));
}

// An empty name leaves the file name empty, which stands for options that know a folder but no
// file yet. Otherwise the name is made a full path inside the folder.
io::Options options_for(io::ImportExport* format, const QTemporaryDir& dir, const QString& name,
                        QVariantMap settings = {})
{
    io::Options options;
    options.format = format;
    options.path = QDir(dir.path());
    options.filename = name.isEmpty() ? QString() : dir.filePath(name);
    options.settings = std::move(settings);
    return options;
}

// Which format the remembered options hold: the editor's own, one that opens and saves, one that
// can only be opened, or a null pointer.
enum class Kind
{
    Native,
    Foreign,
    ImportOnly,
    NoFormat,
};

// One row: the state before the call and whether the dialog has to open. has_file says whether the
// document has a file of its own, named whether the remembered options carry a file name; the two
// are set independently.
struct AskCase
{
    const char* name;
    Kind kind;
    bool has_file;
    bool force_dialog;
    bool named;
    bool is_export;
    bool asks;
};

class DocumentSaverAskTest : public ::testing::TestWithParam<AskCase>
{
};

} // namespace

TEST_P(DocumentSaverAskTest, AsksOnlyWhenItMust)
{
    const AskCase& row = GetParam();
    QTemporaryDir dir;
    io::ImportExport& native = *native_format();
    ScriptedFormat foreign(QStringLiteral("svg"), true, true);
    ScriptedFormat import_only(QStringLiteral("aep"), true, false);
    io::ImportExport* format = nullptr;
    switch ( row.kind )
    {
        case Kind::Native: format = &native; break;
        case Kind::Foreign: format = &foreign; break;
        case Kind::ImportOnly: format = &import_only; break;
        case Kind::NoFormat: break;
    }

    SaverHost host;
    host.has_file = row.has_file;
    // Without a format there is no extension to take, so the name falls back to "a.x".
    const QString name = QStringLiteral("a.") + (format ? format->extensions()[0] : QStringLiteral("x"));
    io::Options options = options_for(format, dir, row.named ? name : QString(), {{"kept", 3}});
    // Export options are remembered by the host and save options by the document, so the row's
    // options go where the tested call will look for them.
    if ( row.is_export )
        host.exports = options;
    else
        host.doc.document->set_io_options(options);
    // The file the document came from, which a dialog that was cancelled must leave alone.
    if ( row.named )
        write_file(dir.filePath(name), "original");
    // Comes after the options are set, so that the undo stack is certainly not clean when the save
    // starts.
    host.doc.modify();

    DocumentPause pause;
    DocumentSaver saver(host, &pause);
    bool saved = saver.save_document(row.force_dialog, row.is_export);

    EXPECT_EQ(host.asked, row.asks ? 1 : 0);
    EXPECT_EQ(saved, !row.asks) << "every dialog here is cancelled";
    if ( row.asks )
    {
        // An export starts from the remembered options, a save from the native format.
        EXPECT_EQ(host.asked_with.format, row.is_export ? format : &native);
        // A foreign document being saved is left out: its dialog starts from the native format, so
        // the settings remembered for the foreign one are not expected there.
        if ( row.is_export || format == &native )
        {
            EXPECT_EQ(host.asked_with.settings, options.settings);
        }
        EXPECT_FALSE(host.doc.document->undo_stack().isClean());
        EXPECT_TRUE(!row.named || read_file(dir.filePath(name)) == "original");
    }
    else
    {
        EXPECT_NE(read_file(dir.filePath(name)), "original");
        if ( format == &foreign )
        {
            EXPECT_EQ(foreign.last_settings.value("kept"), 3) << "the remembered settings are used";
        }
    }
}

// Neighbouring rows differ in few fields, which shows what decides. ExportAgainWritesTheSameFile
// and ExportOfNeverSavedDocumentAsks differ only in has_file, and true means no dialog while false
// means one. OpenedForeignFileAsks differs from ExportAgainWritesTheSameFile only in is_export: a
// foreign file is written again without asking by an export, but not by a save.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentSaverAskTest,
    ::testing::Values(
        AskCase{"NeverSavedDocument", Kind::Native, false, false, false, false, true},
        AskCase{"OwnNativeFileIsWrittenAgain", Kind::Native, true, false, true, false, false},
        // An opened SVG or Lottie file written back would lose whatever the import dropped.
        AskCase{"OpenedForeignFileAsks", Kind::Foreign, true, false, true, false, true},
        AskCase{"ImportOnlyFormatAsks", Kind::ImportOnly, true, false, true, false, true},
        AskCase{"NoFormatAsks", Kind::NoFormat, true, false, true, false, true},
        AskCase{"SaveAsAlwaysAsks", Kind::Native, true, true, true, false, true},
        AskCase{"ExportAfterOpeningAsks", Kind::Foreign, true, false, false, true, true},
        AskCase{"ExportAgainWritesTheSameFile", Kind::Foreign, true, false, true, true, false},
        AskCase{"ExportOfNeverSavedDocumentAsks", Kind::Foreign, false, false, true, true, true},
        AskCase{"ExportAsAlwaysAsks", Kind::Foreign, true, true, true, true, true}),
    [](const ::testing::TestParamInfo<AskCase>& info) { return std::string(info.param.name); });

TEST(DocumentSaverTest, SaveMarksCleanRecordsTheFileAndRemembersTheOptions)
{
    QTemporaryDir dir;
    io::ImportExport& native = *native_format();
    SaverHost host;
    host.doc.modify();
    // The document has no file yet, so save_document asks even without being forced and gets this
    // answer.
    host.answer_with(options_for(&native, dir, QStringLiteral("a.rawr")));
    DocumentSaver saver(host, nullptr);

    ASSERT_TRUE(saver.save_document(false, false));
    EXPECT_TRUE(host.doc.document->undo_stack().isClean());
    EXPECT_TRUE(host.has_file);
    EXPECT_EQ(host.recent, QStringList{dir.filePath("a.rawr")});
    EXPECT_EQ(host.doc.document->io_options().filename, dir.filePath("a.rawr"));
    EXPECT_EQ(host.doc.document->io_options().format, &native);
    EXPECT_EQ(host.exports.path, QDir(dir.path())) << "the first export dialog opens where the file was saved";
    EXPECT_EQ(host.followed, &native);

    // Reading the file back into a second document shows that the native format really wrote it.
    test::TestDocument reopened;
    QFile file(dir.filePath("a.rawr"));
    EXPECT_TRUE(native.open(file, file.fileName(), reopened.document.get(), {}));
}

TEST(DocumentSaverTest, SaveOnlyFormatMarksCleanButAddsNoRecentFile)
{
    QTemporaryDir dir;
    ScriptedFormat save_only(QStringLiteral("html"), false, true);
    SaverHost host;
    host.doc.modify();
    host.answer_with(options_for(&save_only, dir, QStringLiteral("a.html")));
    DocumentSaver saver(host, nullptr);

    ASSERT_TRUE(saver.save_document(true, false));
    EXPECT_TRUE(host.doc.document->undo_stack().isClean());
    // A format that cannot open files would leave a recent entry that could not be opened again.
    EXPECT_TRUE(host.recent.isEmpty());
}

TEST(DocumentSaverTest, ExportNamesTheActionAndTouchesNeitherUndoNorRecentFiles)
{
    QTemporaryDir dir;
    ScriptedFormat lottie(QStringLiteral("json"), true, true);
    SaverHost host;
    host.doc.modify();
    host.answer_with(options_for(&lottie, dir, QStringLiteral("b.json")));
    DocumentSaver saver(host, nullptr);

    ASSERT_TRUE(saver.save_document(false, true));
    EXPECT_EQ(host.export_text, QStringLiteral("Export to b.json"));
    EXPECT_EQ(host.exports.filename, dir.filePath("b.json"));
    EXPECT_EQ(read_file(dir.filePath("b.json")), "saved");
    EXPECT_FALSE(host.doc.document->undo_stack().isClean());
    EXPECT_TRUE(host.recent.isEmpty());
    EXPECT_FALSE(host.has_file);
}

// A save file: the format's failure leaves the file as it was, not truncated or half written.
TEST(DocumentSaverTest, FailingSaveKeepsTheOldFileAndEverythingStored)
{
    QTemporaryDir dir;
    io::ImportExport& native = *native_format();
    ScriptedFormat failing(QStringLiteral("svg"), true, true);
    failing.succeeds = false;
    SaverHost host;
    io::Options own = options_for(&native, dir, QStringLiteral("a.rawr"));
    // The document's own file is a.rawr while the dialog's answer is a.svg. The dialog has to be
    // forced below, because a document with a native file is otherwise written again without
    // asking.
    host.doc.document->set_io_options(own);
    host.has_file = true;
    write_file(dir.filePath("a.svg"), "old picture");
    host.doc.modify();
    host.answer_with(options_for(&failing, dir, QStringLiteral("a.svg")));
    DocumentSaver saver(host, nullptr);

    EXPECT_FALSE(saver.save_document(true, false));
    EXPECT_EQ(read_file(dir.filePath("a.svg")), "old picture");
    EXPECT_FALSE(host.doc.document->undo_stack().isClean());
    EXPECT_EQ(host.doc.document->io_options().filename, own.filename);
    EXPECT_EQ(host.doc.document->io_options().format, &native);
    EXPECT_TRUE(host.recent.isEmpty());
}

// A full disk half-way through: the file from before stays whole and the save fails.
TEST(DocumentSaverTest, AFullDiskKeepsTheOldFile)
{
    QTemporaryDir dir;
    ScriptedFormat lottie(QStringLiteral("json"), true, true);
    // Four times the 1024 bytes allowed below, so the write must fail part of the way through.
    lottie.bytes = QByteArray(4096, 'x');
    SaverHost host;
    host.doc.modify();
    const QString path = dir.filePath("a.json");
    write_file(path, "old picture");
    host.answer_with(options_for(&lottie, dir, QStringLiteral("a.json")));
    DocumentSaver saver(host, nullptr);
    bool saved = true;
    {
        // The limit holds for this block only, so the checks after it run without one. If it could
        // not be set, all 4096 bytes would be written and the test would prove nothing, hence the
        // assertion.
        test::FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active);
        saved = saver.save_document(false, true);
    }

    EXPECT_FALSE(saved);
    EXPECT_EQ(read_file(path), "old picture");
    // Hidden files are listed too, so a temporary file left behind by the failed save would show
    // up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.json"});
    EXPECT_TRUE(host.export_text.isEmpty());
}

// A place that refuses the file is told through the format's messages, and the save fails.
TEST(DocumentSaverTest, RefusedWriteIsReportedAndNotShownAsSaved)
{
    QTemporaryDir dir;
    // A directory under the chosen name cannot be opened as a file for writing.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.json")));
    ScriptedFormat lottie(QStringLiteral("json"), true, true);
    QSignalSpy messages(&lottie, &io::ImportExport::message);
    SaverHost host;
    host.doc.modify();
    host.answer_with(options_for(&lottie, dir, QStringLiteral("taken.json")));
    DocumentSaver saver(host, nullptr);

    EXPECT_FALSE(saver.save_document(false, false));
    // The refusal comes before the format's own save is run, so the message has to come from the
    // code around it.
    EXPECT_EQ(lottie.saves_run, 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0][0].toString().contains(dir.filePath("taken.json")));
    EXPECT_EQ(messages[0][1].value<app::log::Severity>(), app::log::Error);
    EXPECT_FALSE(host.doc.document->undo_stack().isClean());
    EXPECT_FALSE(host.has_file);
}

namespace {

/// Saves the composition's width as it is when the save reads it, after the GUI thread
/// had the chance to run a timer.
class WaitingFormat : public ScriptedFormat
{
public:
    WaitingFormat() : ScriptedFormat(QStringLiteral("json"), true, true) {}

    QSemaphore go;

protected:
    // Waits for the timer's release before reading the width. If the change to 100 were not held
    // back, this would write 100 and not 512.
    bool on_save(QIODevice& device, const QString&, model::Composition* composition, const QVariantMap&) override
    {
        go.acquire();
        device.write(QByteArray::number(composition->width.get()));
        return true;
    }
};

} // namespace

TEST(DocumentSaverTest, WhatWouldChangeTheDocumentWaitsForThePooledSave)
{
    QTemporaryDir dir;
    WaitingFormat format;
    SaverHost host;
    host.answer_with(options_for(&format, dir, QStringLiteral("a.json")));
    DocumentPause pause;
    DocumentSaver saver(host, &pause);
    bool paused_meanwhile = false;
    // Stands for playback, a font download or a host command arriving during the save.
    QTimer::singleShot(0, [&] {
        paused_meanwhile = pause.paused();
        // The change is requested before the release, so it is already pending when the save reads
        // the width. Releasing first would let the save finish early and leave the order to
        // chance.
        pause.when_resumed(host.doc.document.get(), [&host] { host.doc.composition->width.set(100); });
        format.go.release();
    });

    // The timer can fire only if save_document keeps the event loop running while it waits for the
    // pool thread; otherwise go would never be released.
    ASSERT_TRUE(saver.save_document(false, true));
    EXPECT_TRUE(paused_meanwhile);
    EXPECT_EQ(read_file(dir.filePath("a.json")), "512") << "the save read the document as it was";
    EXPECT_EQ(host.doc.composition->width.get(), 100) << "the held change ran after the save";
}
