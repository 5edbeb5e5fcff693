/*
 * Checks the exact bytes written to an in-memory stream, carriage returns and final newline
 * included.
 */
#include "gui/cli/terminal_progress.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using orvanth::gui::TerminalProgress;

namespace {

/// What a progress over a memory stream wrote.
std::string run(bool terminal, int maximum, std::initializer_list<int> values)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    {
        TerminalProgress progress(stream, terminal, QStringLiteral("Tracing"));
        progress.set_maximum(maximum);
        for ( int value : values )
            progress.set_value(value);
    }
    // The progress has left its scope before its stream closes; closing settles buffer and size,
    // and the buffer is then ours to free.
    std::fclose(stream);
    std::string text(buffer, size);
    free(buffer);
    return text;
}

} // namespace

TEST(TerminalProgress, RewritesTheLineOnEachNewPercentage)
{
    // Of 200, value 1 is still 0% and 101 still 50%, so neither writes again.
    EXPECT_EQ(run(true, 200, {0, 1, 2, 100, 101, 200}), "\rTracing 0%\rTracing 1%\rTracing 50%\rTracing 100%\n");
}

TEST(TerminalProgress, PrintsNothingOffATerminal)
{
    EXPECT_EQ(run(false, 200, {0, 100, 200}), "");
}

TEST(TerminalProgress, PrintsNothingWithoutAMaximum)
{
    EXPECT_EQ(run(true, 0, {5, 10}), "");
}
