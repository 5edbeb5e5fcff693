/*
 * Checks where a backup copy is placed, when the autosave timer writes it and how it is loaded
 * back. RecoveryHost plays the window that owns the current document, and TimerOwner is the object
 * that receives the Qt timer events and passes them to BackupCopies. The composition's width
 * serves as a marker: reading it back from a file tells whose content that file holds, such as 512
 * for the user's file and 777 for its copy. Each test declares the host and the timer owner before
 * the BackupCopies, so both outlive it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <QRegularExpression>
#include <QTest>
#include <QTimerEvent>

#include "gui/window/backup_copies.hpp"
#include "gui/window/document_pause.hpp"
#include "gui/window/document_saver.hpp"
#include "io/io_registry.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "io/registration.hpp"
#include "log_capture.hpp"
#include "support/file_size_limit.hpp"
#include "test_formats.hpp"

using namespace orvanth;
using gui::BackupCopies;

namespace {

// Registers the built-in formats before the lookup, since the result is dereferenced without a
// check. Several hosts and tests do this in one process, so registering has to bear being
// repeated.
io::ImportExport& native_format()
{
    io::register_builtin_formats();
    return *io::IoRegistry::instance().from_slug(QStringLiteral("orvanth"));
}

/// Hands its timer events to the backup, as the window does.
class TimerOwner : public QObject
{
public:
    // Stays null until the test has built its BackupCopies; events that arrive before then count
    // as foreign.
    BackupCopies* backups = nullptr;
    int foreign_events = 0;

protected:
    void timerEvent(QTimerEvent* event) override
    {
        // The null test must come first. An event is foreign when timer_event() returns false,
        // that is, when it belongs to another timer.
        if ( !backups || !backups->timer_event(event) )
            ++foreign_events;
    }
};

/// The window side of backups and saves over one current document, opened with the native format.
class RecoveryHost : public BackupCopies::Host, public gui::DocumentSaver::Host
{
public:
    // The native member is initialised before this body runs, so the formats are registered by the
    // time the first document is made.
    RecoveryHost() { install(std::make_unique<model::Document>()); }

    model::Document* document() override { return current.get(); }
    model::Composition* composition() override { return shown; }
    QWidget* dialog_parent() override { return nullptr; }
    // Follows the window's steps: close the old document, then read the copy into a fresh one and
    // make that current. The new document is installed even when reading fails, so a false result
    // can mean either that nothing changed (the close was cancelled) or that a partly read
    // document is now current.
    bool open_backup(QIODevice& file, const io::Options& options) override
    {
        ++opened;
        // The close step of the open road: the copy being loaded must survive it.
        if ( backups )
            backups->remove_backup();
        if ( cancel_close )
            return false;
        // The copy is read into a separate document, so the old one is not touched while reading.
        auto read = std::make_unique<model::Document>();
        io::orvanth::OrvanthFormat format;
        bool ok = format.open(file, options.filename, read.get(), {});
        // The options given here belong to the copy being opened. After a good load the tests
        // expect the document to point to its own file again, which is left to load_backup().
        read->set_io_options(options);
        install(std::move(read));
        return ok;
    }
    void warning(const QString& title, const QString& text) override { warnings.push_back(title + ": " + text); }

    bool document_has_file() const override { return true; }
    void set_document_has_file(bool) override {}
    io::Options& export_options() override { return exports; }
    // Counts the question and answers it with a refusal, so a save that had to ask could not go
    // through unnoticed.
    bool ask_save_options(io::Options&) override
    {
        ++asked;
        return false;
    }
    void follow_format(io::ImportExport*, const QString&) override {}
    void add_recent_file(const QString&) override {}
    void set_export_action_text(const QString&) override {}

    // Makes a document current and shows its first composition, adding one without an undo step if
    // it has none. The new document therefore still starts with a clean stack.
    void install(std::unique_ptr<model::Document> document)
    {
        // The old document is kept instead of destroyed. Tests hold plain pointers to it and
        // compare them with the new one, and a freed address could be used again.
        if ( current )
            closed.push_back(std::move(current));
        current = std::move(document);
        shown = current->assets()->compositions->values.empty() ? current->assets()->add_comp_no_undo()
                                                                : current->assets()->compositions->values[0];
    }

    // Gives the current document the options of a file saved under this path, without reading the
    // file. The width in memory therefore stays that of the new document.
    void open_as_own_file(const QString& path)
    {
        io::Options options;
        options.format = &native;
        options.path = QFileInfo(path).dir();
        options.filename = path;
        current->set_io_options(options);
    }

    // Pushes one undoable step, which makes the document count as changed. A new composition is
    // 512 wide, so one call gives 513 and a copy written afterwards can be recognised.
    void modify() { shown->width.set_undoable(QVariant(shown->width.get() + 1)); }

    io::ImportExport& native = native_format();
    std::unique_ptr<model::Document> current;
    std::vector<std::unique_ptr<model::Document>> closed;
    model::Composition* shown = nullptr;
    // Set only by tests that need the close step in open_backup() to call remove_backup() in the
    // middle of a load.
    BackupCopies* backups = nullptr;
    bool cancel_close = false;
    int opened = 0;
    int asked = 0;
    io::Options exports;
    QStringList warnings;
};

// The name expected for a document with no usable place of its own. Id128 writes the uuid as 32
// hex digits without braces or dashes.
QString uuid_name(const model::Document& document, const QTemporaryDir& backup_folder)
{
    return backup_folder.filePath(document.uuid().toString(QUuid::Id128) + ".bak.rawr");
}

QStringList entries(const QString& folder)
{
    // Hidden entries must be listed, because a copy beside its file has a name that starts with a
    // dot.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Processes come and go in /proc while the test runs; only what the lookup could leave counts.
    static const QRegularExpression process_entry(QStringLiteral("^[0-9]+$"));
    names.removeIf([](const QString& name) { return process_entry.match(name).hasMatch(); });
    return names;
}

// The states a document's file can be in when a backup name is wanted. In the first three the file
// exists in a writable folder; in the other three no copy can go beside it.
enum class Place
{
    FullPath,
    FullPathFromAnotherFolder,
    BareName,
    NeverSaved,
    FileGone,
    ReadOnlyFolder,
};

struct NameCase
{
    const char* name;
    Place place;
    bool beside;
};

class BackupNameTest : public ::testing::TestWithParam<NameCase>
{
};

} // namespace

TEST_P(BackupNameTest, BesideAWritableFileElseInTheBackupFolder)
{
    const NameCase& row = GetParam();
    QTemporaryDir folder;
    QTemporaryDir backup_folder;
    QTemporaryDir other_folder;
    test::TestDocument doc;
    io::orvanth::OrvanthFormat native;
    io::Options options;
    options.format = &native;
    options.path = QDir(folder.path());
    QString own = folder.filePath("a.rawr");

    switch ( row.place )
    {
        case Place::FullPath:
            ASSERT_TRUE(test::write_native_file(own, 512));
            options.filename = own;
            break;
        case Place::FullPathFromAnotherFolder:
            // Typed whole into a file dialog that stayed in another folder.
            ASSERT_TRUE(test::write_native_file(own, 512));
            options.filename = own;
            options.path = QDir(other_folder.path());
            break;
        case Place::BareName:
            ASSERT_TRUE(test::write_native_file(own, 512));
            // The name alone does not say where the file is; it has to be combined with
            // options.path, which is the folder it was written to.
            options.filename = QStringLiteral("a.rawr");
            break;
        case Place::NeverSaved:
            break;
        case Place::FileGone:
            // The name is set but no file was written, so a known path alone is not enough to
            // place a copy there.
            options.filename = own;
            break;
        case Place::ReadOnlyFolder:
            if ( ::geteuid() == 0 )
            {
                // Permissions do not stop root; a folder of the kernel's refuses new files to anyone.
                options.path = QDir(QStringLiteral("/proc"));
                // The file named here has to exist, or this row would merely repeat FileGone.
                options.filename = QStringLiteral("/proc/version");
                break;
            }
            ASSERT_TRUE(test::write_native_file(own, 512));
            options.filename = own;
            // Taking away write permission stops new files, while read and execute still let the
            // folder be listed and its file be found.
            QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            break;
    }
    doc.document->set_io_options(options);
    // Taken after the switch, since a row may have replaced the folder in the options.
    const QStringList before = entries(options.path.path());

    QString name = BackupCopies::backup_name(*doc.document, backup_folder.path());

    EXPECT_EQ(name, row.beside ? folder.filePath(".a.rawr.bak.rawr") : uuid_name(*doc.document, backup_folder));
    // Finding out whether a folder is writable may involve creating a file there, so the listing
    // must be the same before and after.
    EXPECT_EQ(entries(options.path.path()), before) << "looking for the name leaves no file behind";
    EXPECT_TRUE(entries(backup_folder.path()).isEmpty());
    // Gives back write permission, without which QTemporaryDir could not delete the file inside
    // the folder.
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(Cases, BackupNameTest,
                         ::testing::Values(NameCase{"SavedWithFullPath", Place::FullPath, true},
                                           NameCase{"SavedWithFullPathFromAnotherFolder", Place::FullPathFromAnotherFolder, true},
                                           NameCase{"SavedWithBareName", Place::BareName, true},
                                           NameCase{"NeverSaved", Place::NeverSaved, false},
                                           NameCase{"FileGone", Place::FileGone, false},
                                           NameCase{"ReadOnlyFolder", Place::ReadOnlyFolder, false}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

namespace {

// One change of the autosave period. The periods from and to are in minutes with 0 for off, and
// the expected interval is in milliseconds: 5 minutes are 5 * 60000 = 300000.
struct PeriodCase
{
    const char* name;
    int from;
    int to;
    bool keeps_timer;
    int interval_ms;
};

class AutosavePeriodTest : public ::testing::TestWithParam<PeriodCase>
{
};

} // namespace

TEST_P(AutosavePeriodTest, ChangingThePeriod)
{
    const PeriodCase& row = GetParam();
    RecoveryHost host;
    TimerOwner owner;
    QTemporaryDir backup_folder;
    BackupCopies backups(host, &owner, nullptr, backup_folder.path());

    backups.autosave_timer_start(row.from);
    const int first_id = backups.timer_id();
    // An id of 0 stands for no running timer, so a start with period 0 must leave it at 0.
    EXPECT_EQ(first_id != 0, row.from != 0);
    backups.apply_period(row.to);

    EXPECT_EQ(backups.interval_ms(), row.interval_ms);
    EXPECT_EQ(backups.timer_id() != 0, row.to != 0);
    // Only the kept timer has its id compared. A restarted timer may be handed the same number
    // again, so a different id is not demanded of the other rows.
    if ( row.keeps_timer )
    {
        EXPECT_EQ(backups.timer_id(), first_id);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AutosavePeriodTest,
                         ::testing::Values(PeriodCase{"SamePeriodKeepsTheTimer", 5, 5, true, 300000},
                                           PeriodCase{"LongerPeriodRestarts", 5, 10, false, 600000},
                                           PeriodCase{"ZeroStops", 5, 0, false, 0},
                                           PeriodCase{"OffStaysOff", 0, 0, true, 0},
                                           PeriodCase{"FromOffStarts", 0, 5, false, 300000}),
                         [](const ::testing::TestParamInfo<PeriodCase>& info) { return std::string(info.param.name); });

TEST(AutosaveTest, TickWritesACopyOnlyOfUnsavedChanges)
{
    RecoveryHost host;
    TimerOwner owner;
    QTemporaryDir backup_folder;
    gui::DocumentPause pause;
    BackupCopies backups(host, &owner, &pause, backup_folder.path());
    // The new document has no file, so its copy belongs in the backup folder under its uuid.
    const QString copy = uuid_name(*host.current, backup_folder);

    backups.autosave_timer_tick();
    EXPECT_FALSE(QFile::exists(copy)) << "nothing to back up in a clean document";

    host.modify();
    {
        // The pause lasts until the closing brace. The document has changes by now, so the hold is
        // the only thing that keeps this tick from writing.
        gui::DocumentPause::Hold hold(&pause);
        backups.autosave_timer_tick();
        EXPECT_FALSE(QFile::exists(copy)) << "a save on the thread pool is reading the document";
    }

    backups.autosave_timer_tick();
    // This tick differs from the last one only in that the hold is gone. The width is the default
    // 512 plus the 1 added by modify().
    EXPECT_EQ(test::native_file_width(copy), 513);
    EXPECT_TRUE(backups.backup_exists());
    backups.remove_backup();
    EXPECT_FALSE(QFile::exists(copy));
}

TEST(AutosaveTest, TheWindowsOtherTimersWriteNothing)
{
    RecoveryHost host;
    TimerOwner owner;
    QTemporaryDir backup_folder;
    BackupCopies backups(host, &owner, nullptr, backup_folder.path());
    owner.backups = &backups;
    // Five minutes is far longer than the test runs, so the real timer does not fire and the
    // events made by hand are the only ones.
    backups.autosave_timer_start(5);
    host.modify();

    // Adding 1 gives an id that cannot be the backup's own. The document is already modified, so a
    // mix-up of the ids would leave a file in the folder.
    QTimerEvent other(backups.timer_id() + 1);
    EXPECT_FALSE(backups.timer_event(&other));
    EXPECT_TRUE(entries(backup_folder.path()).isEmpty());

    QTimerEvent own(backups.timer_id());
    // The same document and folder with the right id: the event is claimed and the copy written.
    EXPECT_TRUE(backups.timer_event(&own));
    EXPECT_TRUE(backups.backup_exists());
}

TEST(AutosaveTest, TheRunningTimerWritesTheCopy)
{
    RecoveryHost host;
    TimerOwner owner;
    QTemporaryDir backup_folder;
    // A "minute" of a few milliseconds, so the real timer fires during the test.
    BackupCopies backups(host, &owner, nullptr, backup_folder.path(), 5);
    owner.backups = &backups;
    host.modify();
    // One "minute" of 5 ms gives an interval of 5 ms. The change is made before the start, so the
    // first tick already has something to write.
    backups.autosave_timer_start(1);

    // Runs the event loop while waiting, which the timer needs to deliver its events, and fails if
    // no copy appears before the timeout.
    EXPECT_TRUE(QTest::qWaitFor([&backups] { return backups.backup_exists(); }));
}

TEST(AutosaveTest, AFailedCopyIsLogged)
{
    RecoveryHost host;
    TimerOwner owner;
    QTemporaryDir backup_folder;
    BackupCopies backups(host, &owner, nullptr, backup_folder.path());
    // A folder where the copy should go: nothing can be written there.
    ASSERT_TRUE(QDir().mkpath(uuid_name(*host.current, backup_folder)));
    // Set up just before the tick, so that the one message counted below comes from the failed
    // write.
    test::LogCapture warnings(app::log::Warning);
    host.modify();
    backups.autosave_timer_tick();

    // Must be an ASSERT, because the next line reads the first message.
    ASSERT_EQ(warnings.messages.size(), 1);
    EXPECT_TRUE(warnings.messages[0].contains(uuid_name(*host.current, backup_folder)));
}

TEST(LoadBackupTest, ACrashCopyLoadedThenSavedWritesTheOwnFile)
{
    io::register_builtin_formats();
    QTemporaryDir folder;
    QTemporaryDir backup_folder;
    const QString own = folder.filePath("a.rawr");
    const QString copy = folder.filePath(".a.rawr.bak.rawr");
    // The user's file is 512 wide and the copy 777, so the width shows at each later step which of
    // the two was read or written.
    ASSERT_TRUE(test::write_native_file(own, 512));
    ASSERT_TRUE(test::write_native_file(copy, 777));

    RecoveryHost host;
    TimerOwner owner;
    BackupCopies backups(host, &owner, nullptr, backup_folder.path());
    // From here on the host's close step calls remove_backup() during the load, just when the copy
    // is about to be read.
    host.backups = &backups;
    host.open_as_own_file(own);
    // The host keeps closed documents, so this pointer can still be compared after the load.
    model::Document* opened = host.current.get();
    ASSERT_TRUE(backups.backup_exists()) << "the copy is offered on opening";

    backups.load_backup(opened);
    ASSERT_EQ(host.opened, 1);
    ASSERT_NE(host.current.get(), opened);
    EXPECT_EQ(host.shown->width.get(), 777);
    // The content is the copy's but the file name is the user's, so the save below goes to a.rawr
    // and not to the hidden copy.
    EXPECT_EQ(host.current->io_options().filename, own);
    EXPECT_TRUE(QFile::exists(copy)) << "closing the document to load its copy kept the copy";
    // The recovered changes are not in the file yet: closing must ask, and keep the copy.
    EXPECT_FALSE(host.current->undo_stack().isClean());

    gui::DocumentSaver saver(host, nullptr);
    // The save must find the file by itself. The host refuses all questions about options, and the
    // count of 0 shows none was put.
    ASSERT_TRUE(saver.save_document(false, false));
    EXPECT_EQ(host.asked, 0);
    EXPECT_EQ(test::native_file_width(own), 777);
    EXPECT_EQ(test::native_file_width(copy), 777) << "the copy goes only when the document is closed";
    // This is the close of the document, the point at which the copy has done its work.
    backups.remove_backup();
    EXPECT_FALSE(QFile::exists(copy));
}

TEST(LoadBackupTest, CancelledCloseKeepsTheDocumentAsItWas)
{
    QTemporaryDir folder;
    QTemporaryDir backup_folder;
    const QString own = folder.filePath("a.rawr");
    ASSERT_TRUE(test::write_native_file(own, 512));
    ASSERT_TRUE(test::write_native_file(folder.filePath(".a.rawr.bak.rawr"), 777));
    RecoveryHost host;
    TimerOwner owner;
    BackupCopies backups(host, &owner, nullptr, backup_folder.path());
    host.open_as_own_file(own);
    // The host now returns false before it reads anything, as when the user cancels closing the
    // old document.
    host.cancel_close = true;
    model::Document* opened = host.current.get();

    backups.load_backup(opened);
    EXPECT_EQ(host.current.get(), opened);
    EXPECT_EQ(host.current->io_options().filename, own);
    // The mark for recovered changes belongs to a loaded copy. Had it been set before the close
    // was settled, the unchanged document would ask to be saved.
    EXPECT_TRUE(host.current->undo_stack().isClean());
}

TEST(LoadBackupTest, AnUnreadableCopyDoesNotTakeTheFilesOptions)
{
    QTemporaryDir folder;
    QTemporaryDir backup_folder;
    const QString own = folder.filePath("a.rawr");
    ASSERT_TRUE(test::write_native_file(own, 512));
    QFile broken(folder.filePath(".a.rawr.bak.rawr"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The JSON ends after the first key, so the copy exists but cannot be parsed.
    broken.write("{\"format\": ");
    broken.close();
    RecoveryHost host;
    TimerOwner owner;
    BackupCopies backups(host, &owner, nullptr, backup_folder.path());
    host.open_as_own_file(own);

    // The host makes the new document current although the reading failed, so the checks below
    // look at that one and not at the document opened first.
    backups.load_backup(host.current.get());
    // Save must not write what little was read over the file.
    EXPECT_NE(host.current->io_options().filename, own);
    EXPECT_EQ(test::native_file_width(own), 512);
}

TEST(LoadBackupTest, ABackupOfAClosedDocumentIsRefused)
{
    QTemporaryDir backup_folder;
    RecoveryHost host;
    TimerOwner owner;
    BackupCopies backups(host, &owner, nullptr, backup_folder.path());
    // This document was never installed in the host, so it is not the current one.
    test::TestDocument other;

    backups.load_backup(other.document.get());
    // The refusal has to come before the host is asked to open anything, because opening would
    // close the current document.
    EXPECT_EQ(host.opened, 0);
    EXPECT_EQ(host.warnings, QStringList{"Backup: Cannot load backup of a closed file"});
}

TEST(AutosaveTest, WithoutABackupFolderACopyOfANewDocumentGoesNowhere)
{
    RecoveryHost host;
    TimerOwner owner;
    // The document has no file and there is no backup folder, so neither of the two places for a
    // copy is available.
    BackupCopies backups(host, &owner, nullptr, QString());
    const QStringList before = entries(QDir::currentPath());
    host.modify();
    backups.autosave_timer_tick();

    // The name has to be empty as a whole. A bare uuid name would be a relative path and end up in
    // the working folder, which is why that folder is compared too.
    EXPECT_TRUE(backups.backup_name().isEmpty());
    EXPECT_EQ(entries(QDir::currentPath()), before) << "nothing lands in the working folder";
}

// On a full disk the copy from the last tick stays whole instead of being truncated.
TEST(AutosaveTest, AFullDiskKeepsThePreviousCopy)
{
    RecoveryHost host;
    TimerOwner owner;
    QTemporaryDir backup_folder;
    BackupCopies backups(host, &owner, nullptr, backup_folder.path());
    const QString copy = uuid_name(*host.current, backup_folder);
    // The earlier copy is 400 wide, unlike the 513 of the changed document, so the width tells
    // whether it was replaced.
    ASSERT_TRUE(test::write_native_file(copy, 400));
    test::LogCapture warnings(app::log::Warning);
    host.modify();
    {
        // The limit is smaller than the document's serialised form, so the write fails part of the
        // way. It ends with the block, before the checks.
        test::FileSizeLimit limit(64);
        // Without a working limit the tick would succeed and replace the copy, so the checks below
        // would say nothing about a full disk.
        ASSERT_TRUE(limit.active);
        backups.autosave_timer_tick();
    }

    EXPECT_EQ(test::native_file_width(copy), 400);
    // The old copy must be the only entry: a partly written file must not stay beside it.
    EXPECT_EQ(entries(backup_folder.path()), QStringList{QFileInfo(copy).fileName()});
    EXPECT_EQ(warnings.messages.size(), 1);
}
