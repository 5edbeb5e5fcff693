/*
 * Makes saving fail on a full device, in a folder that takes no files and at a file size limit,
 * and expects save() or the commit to report it. The first test also expects the completed signal
 * to carry the failure. The last one checks that the old file survives until a later save is
 * committed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include "io/orvanth/orvanth_format.hpp"
#include "support/file_size_limit.hpp"
#include "rich_document.hpp"

using namespace orvanth;
using io::orvanth::OrvanthFormat;

namespace {

QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(OrvanthSaveFailureTest, FullDeviceIsAFailure)
{
    if ( !QFile::exists(QStringLiteral("/dev/full")) )
        GTEST_SKIP() << "no /dev/full on this system";
    test::RichDocument rich;
    QFile file(QStringLiteral("/dev/full"));
    OrvanthFormat format;
    // Starts true, so a signal that never arrives fails the test too.
    bool completed = true;
    QObject::connect(&format, &io::ImportExport::completed, [&completed](bool success) { completed = success; });
    EXPECT_FALSE(format.save(file, file.fileName(), rich.main, {}));
    EXPECT_FALSE(completed);
}

TEST(OrvanthSaveFailureTest, FolderWhereNothingCanBeCreatedIsAFailure)
{
    test::RichDocument rich;
    // Not even the superuser creates files here.
    QSaveFile file(QStringLiteral("/proc/orvanth-save-test.rawr"));
    OrvanthFormat format;
    EXPECT_FALSE(format.save(file, file.fileName(), rich.main, {}));
}

TEST(OrvanthSaveFailureTest, AnInterruptedSaveLeavesTheOldFileInPlace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("document.rawr"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }

    test::RichDocument rich;
    OrvanthFormat format;
    {
        // The rich document must need more than these 4096 bytes, or nothing would interrupt the
        // save.
        test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.active);
        QSaveFile file(path);
        // Buffered data may reach the disk as late as the commit, so either step may be the one
        // that fails.
        const bool saved = format.save(file, path, rich.main, {}) && file.commit();
        EXPECT_FALSE(saved);
    }
    EXPECT_EQ(read_file(path), QByteArray("old content"));
    // Hidden files are listed so that a leftover temporary file would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("document.rawr")});

    QSaveFile file(path);
    ASSERT_TRUE(format.save(file, path, rich.main, {}) && file.commit());
    EXPECT_EQ(read_file(path), format.save(rich.main));
}
