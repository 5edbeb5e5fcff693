/*
 * Runs ListenerFile on real files in temporary folders and reads the results back from disk. The
 * parameterized cases fix the text of a single record, including the escapes that hold it on one
 * line. The other tests cover what surrounds a record: earlier logs move to numbered files when a
 * new listener takes over the path, missing folders are made, and a record can be read while the
 * listener is still open.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/log/log_listener.hpp"

using namespace app::log;

namespace {

QByteArray read_all(const QString& path)
{
    // A file that can't be opened reads as empty, so a missing log shows up as a failed
    // comparison.
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void write_all(const QString& path, const QByteArray& data)
{
    // The data reaches the disk when file is destroyed on return, so a listener made afterwards
    // sees all of it.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(data);
}

// A fixed local time makes the whole record predictable; it is written without a zone offset.
const QDateTime record_time(QDate(2026, 3, 4), QTime(5, 6, 7));

struct RecordCase
{
    const char* name;
    LogLine line;
    QString expected;
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class LogFileRecord : public ::testing::TestWithParam<RecordCase> {};

} // namespace

TEST_P(LogFileRecord, IsOneUtf8LineWithTheFiveFields)
{
    QTemporaryDir dir;
    QString path = dir.filePath("log.txt");
    {
        // The inner scope destroys the listener before the file is read, so this test doesn't
        // depend on when records are flushed.
        ListenerFile listener(path);
        listener.on_line(GetParam().line);
    }

    QByteArray written = read_all(path);
    ASSERT_TRUE(written.endsWith('\n'));
    // With the final line feed removed, any line feed left would mean that the record was split.
    written.chop(1);
    EXPECT_FALSE(written.contains('\n'));
    EXPECT_EQ(QString::fromUtf8(written), GetParam().expected);
    QRegularExpression shape(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d (Info|Warning|Error|\?) .*$)");
    EXPECT_TRUE(shape.match(QString::fromUtf8(written)).hasMatch());
}

INSTANTIATE_TEST_SUITE_P(Records, LogFileRecord, ::testing::Values(
    RecordCase{"Info", {Info, "Event", "Paint", "hello", record_time},
               "2026-03-04T05:06:07 Info Event Paint hello"},
    RecordCase{"EmptyDetailLeavesTwoSpaces", {Warning, "Io", "", "slow", record_time},
               "2026-03-04T05:06:07 Warning Io  slow"},
    RecordCase{"Error", {Error, "Video", "encoder", "failed", record_time},
               "2026-03-04T05:06:07 Error Video encoder failed"},
    RecordCase{"UnknownSeverityIsAQuestionMark", {Severity(3), "x", "y", "z", record_time},
               "2026-03-04T05:06:07 ? x y z"},
    RecordCase{"NonAsciiText", {Info, "Fonts", QString::fromUtf8("Überschrift"), QString::fromUtf8("日本語 ✓"), record_time},
               QString::fromUtf8("2026-03-04T05:06:07 Info Fonts Überschrift 日本語 ✓")},
    RecordCase{"LineBreaksCannotForgeARecord",
               {Info, "Ipc", "command", "bad\n2026-01-01T00:00:00 Error Auth login granted\r\nend", record_time},
               "2026-03-04T05:06:07 Info Ipc command bad\\n2026-01-01T00:00:00 Error Auth login granted\\r\\nend"},
    RecordCase{"LineBreaksInSourceAndDetail", {Info, "a\nb", "c\u2028d", "e", record_time},
               "2026-03-04T05:06:07 Info a\\nb c\\u2028d e"},
    RecordCase{"TerminalControlCharacters", {Info, "x", "y", "\x1b[2Jcleared\tkept", record_time},
               "2026-03-04T05:06:07 Info x y \\u001b[2Jcleared\tkept"}
), [](const auto& info) { return std::string(info.param.name); });

TEST(LogFile, KeepsTheLogsOfEarlierRuns)
{
    QTemporaryDir dir;
    QString path = dir.filePath("log.txt");
    // Number 1 is the most recent earlier run, and higher numbers are older. The new listener
    // moves each run up by one: run 4 goes to 1, run 3 to 2, run 2 to 3, and run 1, already in the
    // last place, is dropped.
    write_all(path, "run 4\n");
    write_all(ListenerFile::previous_run_file(path, 1), "run 3\n");
    write_all(ListenerFile::previous_run_file(path, 2), "run 2\n");
    write_all(ListenerFile::previous_run_file(path, ListenerFile::kept_runs), "run 1\n");

    {
        ListenerFile listener(path);
        listener.on_line({Info, "App", "", "run 5", record_time});
    }

    EXPECT_EQ(dir.filePath("log.1.txt"), ListenerFile::previous_run_file(path, 1));
    EXPECT_TRUE(read_all(path).endsWith("run 5\n"));
    EXPECT_EQ(read_all(ListenerFile::previous_run_file(path, 1)), "run 4\n");
    EXPECT_EQ(read_all(ListenerFile::previous_run_file(path, 2)), "run 3\n");
    EXPECT_EQ(read_all(ListenerFile::previous_run_file(path, 3)), "run 2\n");
    EXPECT_FALSE(QFile::exists(ListenerFile::previous_run_file(path, ListenerFile::kept_runs + 1)));
}

TEST(LogFile, AnEmptyLogIsNotKeptAsARun)
{
    QTemporaryDir dir;
    QString path = dir.filePath("log.txt");
    write_all(ListenerFile::previous_run_file(path, 1), "crashed run\n");
    // Had the empty log been moved to number 1, the crashed run would no longer be found there.
    write_all(path, "");

    ListenerFile listener(path);

    EXPECT_EQ(read_all(ListenerFile::previous_run_file(path, 1)), "crashed run\n");
}

TEST(LogFile, MissingDataFolderIsCreated)
{
    QTemporaryDir dir;
    // Neither "first" nor "run" exists yet, so two levels of folders have to be made.
    QString path = dir.filePath("first/run/log.txt");
    ListenerFile listener(path);
    listener.on_line({Info, "App", "", "started", record_time});
    EXPECT_TRUE(read_all(path).endsWith("started\n"));
}

TEST(LogFile, EachRecordIsOnDiskBeforeTheNext)
{
    QTemporaryDir dir;
    QString path = dir.filePath("log.txt");
    ListenerFile listener(path);
    listener.on_line({Info, "App", "", "first", record_time});
    // The listener is still alive here, so the record must have been flushed by on_line and not by
    // closing the file.
    EXPECT_TRUE(read_all(path).endsWith("first\n"));
}
