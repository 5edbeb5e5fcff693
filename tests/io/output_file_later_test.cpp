/*
 * Checks output written in two stages: OutputFile with Sync::Later makes a file appear whole at
 * commit, and FileSync then sees to flushing the committed files, with finish() waiting for them
 * and naming a failure. The order is open, write, commit and then add, because a path that does
 * not exist counts as a failed one. The tests work in a temporary folder and compare its full
 * listing, so stray files are noticed as well as wrong content.
 */
#include "io/output_file.hpp"
#include "io/sync_files.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using orvanth::io::OutputFile;

namespace {

class OutputFileLater : public ::testing::Test
{
protected:
    // A fatal failure during set-up keeps the test body from running, so the tests can rely on the
    // folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Hidden and system entries are included so that temporary files and dangling links show up,
    // and sorting by name lets the result be compared with a fixed list.
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    }

    // The marker keeps a file that cannot be opened distinct from an empty one.
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    void write(const QString& name, const QByteArray& content) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // GoogleTest builds a new fixture object for every test, so tests share no files, and the
    // folder is removed with the object.
    QTemporaryDir dir;
};

// The mask drops the file type and keeps the permission bits: a mode of 0100640 gives 0640. Zero
// stands for a failed stat, which follows links.
mode_t permissions(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace

TEST_F(OutputFileLater, FileAppearsWholeOnlyWhenCommitted)
{
    OutputFile file(path("f0.png"), OutputFile::Sync::Later);
    ASSERT_TRUE(file.open()) << file.reason().toStdString();
    file.device().write("first half, ");
    // As hidden files are listed too, a temporary file beside the target would fail this.
    EXPECT_TRUE(entries().isEmpty());
    file.device().write("second half");
    EXPECT_TRUE(entries().isEmpty());

    ASSERT_TRUE(file.commit()) << file.reason().toStdString();
    EXPECT_EQ(entries(), QStringList{"f0.png"});
    EXPECT_EQ(read("f0.png"), "first half, second half");

    orvanth::io::FileSync synced;
    synced.add(path("f0.png"));
    QString failure;
    EXPECT_TRUE(synced.finish(&failure)) << failure.toStdString();
}

// A run that fails or is stopped half way leaves nothing new behind, and a file
// already there as it was.
TEST_F(OutputFileLater, UncommittedLeavesTheFolderAsItWas)
{
    write("old.png", "old frame");
    for ( const bool cancelled : {true, false} )
    {
        SCOPED_TRACE(cancelled ? "cancelled" : "destroyed");
        for ( const QString name : {"new.png", "old.png"} )
        {
            OutputFile file(path(name), OutputFile::Sync::Later);
            ASSERT_TRUE(file.open());
            file.device().write("half a frame");
            if ( cancelled )
                file.cancel();
        }
        // The OutputFile of each pass is gone by now, so its destructor has had its chance to
        // clean up or do harm.
        EXPECT_EQ(entries(), QStringList{"old.png"});
        EXPECT_EQ(read("old.png"), "old frame");
    }
}

TEST_F(OutputFileLater, ReplacesAnExistingFileWholeAndKeepsItsPermissions)
{
    // The old text has 22 bytes and the new one 9, so writing over it without truncating would
    // leave 13 old bytes at the end.
    write("f1.png", "an older, longer frame");
    // This makes 0640, which differs from the 0644 a new file gets under the common umask of 022,
    // so a replacement that forgot the old permissions would show.
    ASSERT_TRUE(QFile::setPermissions(path("f1.png"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const mode_t before = permissions(path("f1.png"));

    OutputFile file(path("f1.png"), OutputFile::Sync::Later);
    ASSERT_TRUE(file.open());
    file.device().write("new frame");
    EXPECT_EQ(read("f1.png"), "an older, longer frame");
    ASSERT_TRUE(file.commit()) << file.reason().toStdString();

    EXPECT_EQ(read("f1.png"), "new frame");
    EXPECT_EQ(permissions(path("f1.png")), before);
    EXPECT_EQ(entries(), QStringList{"f1.png"});
}

TEST_F(OutputFileLater, ALinkKeepsPointingAtTheNewContent)
{
    write("target.png", "old");
    ASSERT_TRUE(QFile::link(path("target.png"), path("link.png")));

    OutputFile file(path("link.png"), OutputFile::Sync::Later);
    ASSERT_TRUE(file.open());
    file.device().write("new");
    ASSERT_TRUE(file.commit()) << file.reason().toStdString();

    // Renaming a new file over the link would turn it into a plain file and leave the target with
    // its old content.
    EXPECT_TRUE(QFileInfo(path("link.png")).isSymLink());
    EXPECT_EQ(read("target.png"), "new");
    EXPECT_EQ(entries(), (QStringList{"link.png", "target.png"}));
}

// Files added while a run goes on are flushed beside it; finishing tells whether all were.
TEST_F(OutputFileLater, FilesSyncedBesideTheRunAreAllWaitedFor)
{
    orvanth::io::FileSync synced;
    for ( int i = 0; i < 40; i++ )
    {
        const QString name = QStringLiteral("f%1.png").arg(i);
        OutputFile file(path(name), OutputFile::Sync::Later);
        ASSERT_TRUE(file.open());
        file.device().write(QByteArray(1000, char(i)));
        ASSERT_TRUE(file.commit());
        synced.add(path(name));
    }
    // Starts non-empty so that the check below proves a successful finish() clears it.
    QString failure = "not set";
    EXPECT_TRUE(synced.finish(&failure));
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(entries().size(), 40);
}

// Frame files are handed over by the threads that write them, as each is complete, and
// may sit in several folders: all are waited for.
TEST_F(OutputFileLater, FilesAddedFromSeveralThreadsInSeveralFoldersAreAllWaitedFor)
{
    const QStringList folders{QStringLiteral("a"), QStringLiteral("b/c")};
    for ( const QString& folder : folders )
        ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
    orvanth::io::FileSync synced;
    std::vector<std::thread> writers;
    for ( int t = 0; t < 4; t++ )
        writers.emplace_back([&, t] {
            for ( int i = 0; i < 10; i++ )
            {
                // Threads 0 and 2 write to "a", 1 and 3 to "b/c", which makes 20 files in each
                // folder. The thread number in the name keeps them from writing the same file.
                const QString name = folders[t % 2] + QStringLiteral("/f%1_%2.png").arg(t).arg(i);
                OutputFile file(path(name), OutputFile::Sync::Later);
                // A file that fails is skipped here and noticed later, when its folder holds fewer
                // than 20.
                if ( !file.open() )
                    continue;
                file.device().write(QByteArray(1000, char(i)));
                if ( file.commit() )
                    synced.add(path(name));
            }
        });
    // Joining first ensures that no thread is still adding files when finish() is called.
    for ( std::thread& writer : writers )
        writer.join();
    QString failure = "not set";
    EXPECT_TRUE(synced.finish(&failure));
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    for ( const QString& folder : folders )
        EXPECT_EQ(QDir(path(folder)).entryList(QDir::Files).size(), 20) << folder.toStdString();
}

TEST_F(OutputFileLater, FileSyncNamesTheFileThatFailed)
{
    write("f0.png", "frame");
    orvanth::io::FileSync synced;
    synced.add(path("f0.png"));
    // This file is never created. It sits between two good ones, so a later success must not hide
    // the failure.
    synced.add(path("gone.png"));
    write("f2.png", "frame");
    synced.add(path("f2.png"));
    QString failure;
    EXPECT_FALSE(synced.finish(&failure));
    EXPECT_EQ(failure.toStdString(), path("gone.png").toStdString() + ": No such file or directory");
}

// Files are waited for side by side: of several that fail, the first added is named,
// whichever thread fails first.
TEST_F(OutputFileLater, FileSyncNamesTheFirstOfSeveralThatFailed)
{
    for ( const int first_gone : {0, 5, 30} )
    {
        SCOPED_TRACE(first_gone);
        // A folder for each round, because files written in an earlier round would otherwise exist
        // where this one needs them missing.
        const QString folder = QStringLiteral("from%1/").arg(first_gone);
        ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
        orvanth::io::FileSync synced;
        for ( int i = first_gone; i < 40; i++ )
        {
            const QString name = folder + QStringLiteral("f%1.png").arg(i);
            // Leaves out the first file and every one with a remainder of 6: starting from 5,
            // files 5, 6, 13, 20, 27 and 34 are missing, and starting from 30, files 30 and 34.
            // They are still added in rising order, so the expected name is that of the first.
            if ( i != first_gone && i % 7 != 6 )
                write(name, "frame");
            synced.add(path(name));
        }
        QString failure;
        EXPECT_FALSE(synced.finish(&failure));
        EXPECT_EQ(failure.toStdString(),
                  path(folder + QStringLiteral("f%1.png").arg(first_gone)).toStdString() + ": No such file or directory");
    }
}
