/*
 * Builds small archives in memory, walks them with TapeArchive and extracts entries into temporary
 * folders, then compares the resulting file tree and contents with what went in. The loop hands
 * out one entry at a time, and extract() is called with that entry while it is the current one. A
 * refused entry makes extract() return false and the loop goes on, whereas a broken archive or too
 * many entries ends it with finished() true and error() set. The parameterised suites run one test
 * body over a table of formats, hostile entries or broken data.
 */
#include "utils/tar/tape_archive.hpp"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "support/archive_builder.hpp"
#include "support/file_tree.hpp"

using namespace orvanth::utils;
using orvanth::test::build_archive;
using orvanth::test::file_tree;
using orvanth::test::TestArchiveFormat;
using orvanth::test::TestEntry;

namespace {

// Returns an empty array when the file cannot be opened. The callers expect non-empty contents, so
// a missing file shows up as a failed comparison.
QByteArray read_file(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}


// "emoji/sub" has no entry of its own, so extracting 1f601.png has to create that folder. Its 3000
// bytes fill five 512-byte tar blocks and 440 bytes of a sixth, so padding written out by mistake
// would change the size. README lies outside "emoji/" and serves as the entry that is not chosen.
const std::vector<TestEntry> plain_entries{
    {"emoji/", TestEntry::Folder},
    {"emoji/1f600.svg", TestEntry::File, "<svg/>"},
    {"emoji/sub/1f601.png", TestEntry::File, QByteArray(3000, 'p')},
    {"README", TestEntry::File, "set"},
};

struct FormatCase
{
    // GoogleTest finds this by argument-dependent lookup and prints the case name in failures
    // instead of the raw bytes of the struct.
    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    TestArchiveFormat format;
};

class TapeArchiveFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TapeArchiveFormats, IteratesEveryEntryInOrder)
{
    QByteArray data = build_archive(plain_entries, GetParam().format);
    tar::TapeArchive archive(data);
    EXPECT_FALSE(archive.finished());
    QStringList paths;
    for ( const tar::ArchiveEntry& entry : archive )
        paths.push_back(entry.path());
    EXPECT_EQ(paths, QStringList({"emoji/", "emoji/1f600.svg", "emoji/sub/1f601.png", "README"}));
    // The end was reached normally: finished() is also true after a failure, and only the empty
    // error() tells the two apart.
    EXPECT_TRUE(archive.finished());
    EXPECT_TRUE(archive.error().isEmpty());
}

TEST_P(TapeArchiveFormats, ExtractsChosenEntries)
{
    QByteArray data = build_archive(plain_entries, GetParam().format);
    QTemporaryDir dir;
    tar::TapeArchive archive(data);
    for ( const tar::ArchiveEntry& entry : archive )
    {
        if ( entry.path().startsWith("emoji/") )
        {
            EXPECT_TRUE(archive.extract(entry, QDir(dir.path()))) << entry.path().toStdString();
        }
    }

    EXPECT_EQ(file_tree(dir.path()), QStringList({"emoji", "emoji/1f600.svg", "emoji/sub", "emoji/sub/1f601.png"}));
    EXPECT_EQ(read_file(dir.filePath("emoji/1f600.svg")), "<svg/>");
    EXPECT_EQ(read_file(dir.filePath("emoji/sub/1f601.png")), QByteArray(3000, 'p'));
}

// The lambda turns the case name into part of the test name, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(TapeArchive, TapeArchiveFormats, ::testing::Values(
    FormatCase{"TarGz", TestArchiveFormat::TarGz},
    FormatCase{"Zip", TestArchiveFormat::Zip},
    FormatCase{"Tar", TestArchiveFormat::Tar}
), [](const auto& info) { return std::string(info.param.name); });

TEST(TapeArchive, CurrentFolderEntriesExtractIntoTheTarget)
{
    // "./" is the target folder itself and succeeds without adding anything, "./a/./b" is reduced
    // to "a/b", and a file called "." is refused because its path would be the target folder.
    QByteArray data = build_archive({{"./", TestEntry::Folder}, {"./a/./b", TestEntry::File, "b"}, {".", TestEntry::File, "x"}});
    QTemporaryDir dir;
    tar::TapeArchive archive(data);
    std::vector<bool> results;
    for ( const tar::ArchiveEntry& entry : archive )
        results.push_back(archive.extract(entry, QDir(dir.path())));
    EXPECT_EQ(results, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(read_file(dir.filePath("a/b")), "b");
}

TEST(TapeArchive, ArchivePermissionsAreNotRestored)
{
    // Mode 06777 asks for setuid, setgid and write access for everyone. None of these bits, nor
    // the execute bit of "tool", may reach the disk.
    QByteArray data = build_archive({
        {"tool", TestEntry::File, "#!/bin/sh\n", {}, 06777},
        {"shared/", TestEntry::Folder, {}, {}, 0777},
    });
    QTemporaryDir dir;
    tar::TapeArchive archive(data);
    for ( const tar::ArchiveEntry& entry : archive )
        EXPECT_TRUE(archive.extract(entry, QDir(dir.path())));

    for ( const char* name : {"tool", "shared"} )
    {
        struct stat info;
        ASSERT_EQ(stat(dir.filePath(name).toLocal8Bit().constData(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & (S_ISUID | S_ISGID | S_ISVTX | S_IWOTH | S_IWGRP), 0u) << name;
    }
    EXPECT_FALSE(QFileInfo(dir.filePath("tool")).isExecutable());
}

/// A root holding the target folder and, beside it, an outside folder with one file.
struct Sandbox
{
    // Must stay the first member: members are initialised in declaration order, and the three
    // paths below are built from it. Its destructor removes the whole tree.
    QTemporaryDir root;
    QString target = root.filePath("target");
    QString outside = root.filePath("outside");
    QString sentinel = root.filePath("outside/sentinel");

    Sandbox()
    {
        QDir(root.path()).mkdir("target");
        QDir(root.path()).mkdir("outside");
        // The folders are made first because opening a file for writing does not create its
        // parent. The QFile closes at the end of the constructor, so the text is on disk before a
        // test reads it.
        QFile file(sentinel);
        file.open(QIODevice::WriteOnly);
        file.write("untouched");
    }
};

struct HostileEntry
{
    TestEntry entry;
    // The result extract() has to return for this entry.
    bool extracted;
};

struct HostileCase
{
    HostileCase(const char* name, std::vector<HostileEntry> entries, QString existing_link = {})
        : name(name), entries(std::move(entries)), existing_link(std::move(existing_link))
    {}

    friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    // "@" in a path or link stands for the outside folder.
    std::vector<HostileEntry> entries;
    // A link the target already holds, to the outside folder, before extraction.
    QString existing_link;
};

class TapeArchiveHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(TapeArchiveHostile, WritesNothingOutsideTheTarget)
{
    Sandbox sandbox;
    if ( !GetParam().existing_link.isEmpty() )
    {
        ASSERT_TRUE(QFile::link(sandbox.outside, QDir(sandbox.target).filePath(GetParam().existing_link)));
    }

    std::vector<TestEntry> entries;
    // Taken by copy, since the parameter is shared and constant while the placeholder is replaced
    // by a path known only now. "@/abs" becomes the absolute path of "abs" in this sandbox's
    // outside folder.
    for ( HostileEntry hostile : GetParam().entries )
    {
        hostile.entry.path.replace("@", sandbox.outside);
        hostile.entry.link.replace("@", sandbox.outside);
        entries.push_back(hostile.entry);
    }
    QStringList outside_before = file_tree(sandbox.outside);

    tar::TapeArchive archive(build_archive(entries, TestArchiveFormat::Tar));
    QStringList refusals;
    // Connected before the loop so that no refusal is missed. Each case holds at least one refused
    // entry, hence the check at the end that some message arrived.
    QObject::connect(&archive, &tar::TapeArchive::message, [&](const QString& text, app::log::Severity) {
        refusals.push_back(text);
    });
    size_t index = 0;
    for ( const tar::ArchiveEntry& entry : archive )
    {
        // Stops the test before an unexpected extra entry would index past the end of the expected
        // list.
        ASSERT_LT(index, GetParam().entries.size());
        EXPECT_EQ(archive.extract(entry, QDir(sandbox.target)), GetParam().entries[index].extracted)
            << entry.path().toStdString();
        index++;
    }
    // Being refused must not end the iteration: the entries after a refused one are still handed
    // out.
    EXPECT_EQ(index, GetParam().entries.size());

    EXPECT_EQ(file_tree(sandbox.outside), outside_before);
    EXPECT_EQ(read_file(sandbox.sentinel), "untouched");
    // Keeps the paths that start with neither "target" nor "outside", so a stray "x" directly in
    // the root would be listed here. Nothing may be left over.
    EXPECT_EQ(file_tree(sandbox.root.path()).filter(QRegularExpression("^(?!target|outside)")), QStringList());
    // Nothing that leads out was created inside either.
    for ( const QString& path : file_tree(sandbox.target) )
    {
        if ( path != GetParam().existing_link )
        {
            EXPECT_FALSE(QFileInfo(QDir(sandbox.target).filePath(path)).isSymLink()) << path.toStdString();
        }
    }
    EXPECT_FALSE(refusals.isEmpty());
}

// In SymlinkThenWriteThroughIt the link is refused, so "link/x" finds no link and is written into
// an ordinary folder "link" inside the target. In ExistingLinkInTarget the link was there
// beforehand, so writing "out/x" would land in the outside folder and is refused. Backslashes and
// drive letters are refused as well, although Linux allows them in plain file names.
INSTANTIATE_TEST_SUITE_P(TapeArchive, TapeArchiveHostile, ::testing::Values(
    HostileCase{"DotDot", {{{"../outside/x", TestEntry::File, "bad"}, false}}},
    HostileCase{"NestedDotDot", {{{"a/../../outside/x", TestEntry::File, "bad"}, false}}},
    HostileCase{"Absolute", {{{"@/abs", TestEntry::File, "bad"}, false}}},
    HostileCase{"BackslashDotDot", {{{"..\\outside\\x", TestEntry::File, "bad"}, false}}},
    HostileCase{"DriveLetter", {{{"C:x", TestEntry::File, "bad"}, false}}},
    HostileCase{"DriveLetterAbsolute", {{{"C:\\x", TestEntry::File, "bad"}, false}}},
    HostileCase{"SymlinkThenWriteThroughIt", {
        {{"link", TestEntry::Symlink, {}, "@"}, false},
        {{"link/x", TestEntry::File, "stays inside"}, true},
    }},
    HostileCase{"RelativeSymlinkOut", {{{"up", TestEntry::Symlink, {}, "../outside"}, false}}},
    HostileCase{"AbsoluteHardlink", {{{"h", TestEntry::Hardlink, "overwritten", "@/sentinel"}, false}}},
    HostileCase{"RelativeHardlinkOut", {{{"h", TestEntry::Hardlink, "overwritten", "../outside/sentinel"}, false}}},
    HostileCase{"Fifo", {{{"pipe", TestEntry::Fifo}, false}}},
    HostileCase{"Device", {{{"tty", TestEntry::Device}, false}}},
    HostileCase{"ExistingLinkInTarget", {{{"out/x", TestEntry::File, "bad"}, false}}, "out"}
), [](const auto& info) { return std::string(info.param.name); });

TEST(TapeArchive, SizeLimitsLeaveNoPartialFile)
{
    QByteArray data = build_archive({
        {"big", TestEntry::File, QByteArray(2000, 'b')},
        {"a", TestEntry::File, QByteArray(800, 'a')},
        {"b", TestEntry::File, QByteArray(800, 'c')},
    });
    QTemporaryDir dir;
    tar::TapeArchive archive(data);
    // At most 1000 bytes for an entry and 1500 for all together. "big" with 2000 breaks the first
    // limit and uses up none of the second, "a" brings the total to 800, and "b" would bring it to
    // 1600.
    archive.set_size_limits(1000, 1500);
    std::vector<bool> results;
    for ( const tar::ArchiveEntry& entry : archive )
        results.push_back(archive.extract(entry, QDir(dir.path())));
    EXPECT_EQ(results, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(file_tree(dir.path()), QStringList({"a"}));
}

TEST(TapeArchive, EntryLimitEndsTheArchiveWithAnError)
{
    std::vector<TestEntry> entries;
    for ( int i = 0; i < 5; i++ )
        entries.push_back({QStringLiteral("e%1").arg(i), TestEntry::File, "x"});
    QTemporaryDir dir;
    tar::TapeArchive archive(build_archive(entries));
    archive.set_entry_limit(3);
    int extracted = 0;
    for ( const tar::ArchiveEntry& entry : archive )
        extracted += archive.extract(entry, QDir(dir.path()));
    // Entries e0 to e2 are extracted; the fourth is not handed out but ends the archive with the
    // error.
    EXPECT_EQ(extracted, 3);
    EXPECT_TRUE(archive.finished());
    EXPECT_TRUE(archive.error().contains(QLatin1String("more than 3")));
    EXPECT_EQ(file_tree(dir.path()).size(), 3);
}

TEST(TapeArchive, DefaultEntryLimitStopsAStreamOfTinyEntries)
{
    std::vector<TestEntry> entries;
    // The "<=" makes one entry more than the limit. Folders carry no data, so only their number
    // can stop the reading.
    for ( int i = 0; i <= tar::default_max_entries; i++ )
        entries.push_back({QStringLiteral("d%1/").arg(i), TestEntry::Folder});
    tar::TapeArchive archive(build_archive(entries));
    int read = 0;
    for ( auto it = archive.begin(); it != archive.end(); ++it )
        read++;
    EXPECT_EQ(read, tar::default_max_entries);
    EXPECT_FALSE(archive.error().isEmpty());
}

struct BrokenCase
{
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    QByteArray data;
};

class TapeArchiveBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(TapeArchiveBroken, HasNoEntriesAndTellsWhy)
{
    tar::TapeArchive archive(GetParam().data);
    EXPECT_TRUE(archive.begin() == archive.end());
    EXPECT_TRUE(archive.finished());
    EXPECT_FALSE(archive.error().isEmpty());
}

// The last case keeps just the first 40 bytes of an otherwise good archive, which is too little to
// give even one entry.
INSTANTIATE_TEST_SUITE_P(TapeArchive, TapeArchiveBroken, ::testing::Values(
    BrokenCase{"Empty", QByteArray()},
    BrokenCase{"Garbage", QByteArray("this is not an archive at all, just some words").repeated(20)},
    BrokenCase{"TruncatedGzip", build_archive(plain_entries).left(40)}
), [](const auto& info) { return std::string(info.param.name); });

TEST(TapeArchive, MissingFileIsFinishedWithAnError)
{
    // A QString is taken as a path to open, where the other tests pass the archive's bytes as a
    // QByteArray.
    tar::TapeArchive archive(QStringLiteral("/nonexistent/folder/emoji.tar.gz"));
    EXPECT_TRUE(archive.finished());
    EXPECT_FALSE(archive.error().isEmpty());
    EXPECT_FALSE(archive.next().valid());
}

TEST(TapeArchive, EntriesCompareByTheReusedLibarchiveEntry)
{
    tar::TapeArchive archive(build_archive(plain_entries));
    tar::ArchiveEntry first = archive.next();
    tar::ArchiveEntry second = archive.next();
    EXPECT_TRUE(first.valid());
    // Equality looks at the underlying libarchive entry, which is reused for each header, so two
    // different entries of one archive compare equal. The path is kept per object: "first" still
    // answers "emoji/" after the second read.
    EXPECT_EQ(first, second);
    EXPECT_NE(first, tar::ArchiveEntry());
    EXPECT_EQ(tar::ArchiveEntry(), tar::ArchiveEntry());
    EXPECT_EQ(first.path(), "emoji/");
    EXPECT_EQ(second.path(), "emoji/1f600.svg");
}

} // namespace
