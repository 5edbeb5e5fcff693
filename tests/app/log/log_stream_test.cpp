/*
 * Checks how pieces streamed into a Log become one record, by collecting what the Logger signal
 * delivers while a callback runs. The stream is a temporary, so its record is complete when the
 * callback's statement ends.
 */
#include <gtest/gtest.h>

#include "app/log/log.hpp"
#include "app/log/logger.hpp"

using namespace app::log;

namespace {

std::vector<LogLine> capture(const std::function<void()>& writer)
{
    std::vector<LogLine> lines;
    auto connection = QObject::connect(&Logger::instance(), &Logger::logged,
        [&lines](const LogLine& line) { lines.push_back(line); });
    writer();
    // The slot refers to the local lines, so it must be disconnected before this function returns.
    QObject::disconnect(connection);
    return lines;
}

} // namespace

TEST(LogStream, JoinsPiecesWithSingleSpaces)
{
    auto lines = capture([] { Log("Event", "Paint").stream(Warning) << "Exception:" << QString("boom"); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message, "Exception: boom");
    EXPECT_EQ(lines[0].severity, Warning);
    EXPECT_EQ(lines[0].source, "Event");
    EXPECT_EQ(lines[0].source_detail, "Paint");
}

TEST(LogStream, EmptyStreamLogsNothing)
{
    auto lines = capture([] { Log("Event").stream(Info); });
    EXPECT_TRUE(lines.empty());
}

TEST(LogStream, EmptyPieceAfterWordLeavesTrailingSpace)
{
    // The separator goes in before the second piece even though that piece is empty.
    auto lines = capture([] { Log("x").stream() << "word" << QString(); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message, "word ");
}
