/*
 * Follows records from Log through the process-wide Logger to its listeners, its signal and the
 * LogModel. The logger outlives each test, so the tests share one ListenerStore and pick out their
 * own records by a source name that no other test here uses. The threaded tests check that
 * concurrent records arrive whole and that a model takes records from another thread only through
 * its event queue.
 */
#include <gtest/gtest.h>

#include <thread>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/log/log.hpp"
#include "app/log/log_model.hpp"
#include "app/log/logger.hpp"

using namespace app::log;

namespace {

// The logger is process-wide; one store listener serves every test here.
ListenerStore* shared_store()
{
    // Registered once, on the first call. Records logged earlier are not in the store, so tests
    // that read it call this function before they log.
    static ListenerStore* store = Logger::instance().add_listener<ListenerStore>();
    return store;
}

std::vector<LogLine> lines_from(const QString& source)
{
    std::vector<LogLine> found;
    for ( const LogLine& line : shared_store()->lines() )
        if ( line.source == source )
            found.push_back(line);
    return found;
}

} // namespace

TEST(Logger, ListenersAndSignalGetEachRecord)
{
    shared_store();
    std::vector<LogLine> signalled;
    auto connection = QObject::connect(&Logger::instance(), &Logger::logged,
        [&signalled](const LogLine& line) { signalled.push_back(line); });
    // One second of slack keeps the later comparison valid if the record's time is slightly
    // coarser than this one.
    QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    Log("LoggerTest", "detail").log("written", Warning);
    // The slot writes to a local vector, so the connection must not outlast this test.
    QObject::disconnect(connection);

    auto stored = lines_from("LoggerTest");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].message, "written");
    EXPECT_EQ(stored[0].severity, Warning);
    EXPECT_EQ(stored[0].source_detail, "detail");
    EXPECT_GE(stored[0].time, before);
    ASSERT_EQ(signalled.size(), 1u);
    EXPECT_EQ(signalled[0].message, "written");
}

TEST(Logger, ThreadsLoggingAtOnceLoseNoRecord)
{
    shared_store();
    QTemporaryDir dir;
    QString path = dir.filePath("log.txt");
    Logger::instance().add_listener<ListenerFile>(path);

    constexpr int threads = 8;
    constexpr int per_thread = 300;
    std::vector<std::thread> workers;
    // Each worker numbers its own records from 0, so a loss or a swap within a thread can be seen
    // later.
    for ( int t = 0; t < threads; ++t )
        workers.emplace_back([t] {
            for ( int i = 0; i < per_thread; ++i )
                Log("ThreadTest", QString::number(t)).stream() << "record" << QString::number(i);
        });
    for ( auto& worker : workers )
        worker.join();

    auto stored = lines_from("ThreadTest");
    ASSERT_EQ(stored.size(), size_t(threads * per_thread));
    // Threads may interleave freely, but records of one thread must keep their order: next[t] is
    // the number expected from thread t, 0 to 299.
    std::vector<int> next(threads, 0);
    for ( const LogLine& line : stored )
    {
        int t = line.source_detail.toInt();
        EXPECT_EQ(line.message, "record " + QString::number(next[t]));
        ++next[t];
    }

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int thread_lines = 0;
    // One digit is enough for the thread, since they run from 0 to 7. Two records mixed on one
    // line would break this shape.
    QRegularExpression shape(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d Info ThreadTest \d record \d+$)");
    for ( const QByteArray& line : file.readAll().split('\n') )
    {
        // Skips the empty piece after the last line feed and records from other sources.
        if ( line.contains("ThreadTest") )
        {
            EXPECT_TRUE(shape.match(QString::fromUtf8(line)).hasMatch()) << line.toStdString();
            ++thread_lines;
        }
    }
    EXPECT_EQ(thread_lines, threads * per_thread);
}

TEST(LogModel, ShowsRecordsFromPopulateThenFollowsNewOnes)
{
    shared_store();
    Log("ModelTest").log("before the model");
    LogModel model;
    EXPECT_EQ(model.rowCount(), 0);

    // The model doesn't fetch older records by itself: the first one appears only when it is
    // passed in here.
    model.populate(lines_from("ModelTest"));
    ASSERT_EQ(model.rowCount(), 1);
    Log("ModelTest", "Paint").log("after", Error);
    // The model lives on the logging thread, so the new row is there as soon as log returns,
    // without an event loop.
    ASSERT_EQ(model.rowCount(), 2);

    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.index(0, 3).data().toString(), "before the model");
    EXPECT_EQ(model.index(1, 1).data().toString(), "ModelTest");
    EXPECT_EQ(model.index(1, 2).data().toString(), "Paint");
    EXPECT_EQ(model.index(1, 2).data(Qt::ToolTipRole).toString(), "Paint");
    EXPECT_FALSE(model.index(1, 3).data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Details");
    EXPECT_EQ(model.headerData(1, Qt::Vertical, Qt::ToolTipRole).toString(), "Error");
}

TEST(LogModel, UnknownSeverityHasNoIcon)
{
    LogModel model;
    // Severity(3) is none of the named values, so its row shows "?" and no icon; the warning
    // beside it proves that icons do work.
    model.populate({{Severity(3), "x", "", "odd", QDateTime::currentDateTime()},
                    {Warning, "x", "", "warned", QDateTime::currentDateTime()}});
    EXPECT_FALSE(model.headerData(0, Qt::Vertical, Qt::DecorationRole).isValid());
    EXPECT_EQ(model.headerData(0, Qt::Vertical, Qt::ToolTipRole).toString(), "?");
    EXPECT_TRUE(model.headerData(1, Qt::Vertical, Qt::DecorationRole).isValid());
}

TEST(LogModel, RecordsFromAnotherThreadArriveThroughTheEventQueue)
{
    LogModel model;
    std::thread worker([] { Log("WorkerThread").log("from a worker"); });
    // After the join the record has been logged, but the model belongs to this thread and the call
    // to it is only queued. The row count therefore stays 0 until processEvents delivers it.
    worker.join();
    EXPECT_EQ(model.rowCount(), 0);

    QCoreApplication::processEvents();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, 3).data().toString(), "from a worker");
}
