// The console unit's line helpers and the raw-mode guard.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <unistd.h>

#include "caprun/console.hpp"

namespace {

// One call of a line helper. The helpers share one signature, so a function pointer lets a single
// table cover the three of them.
struct TextCase
{
    const char* name;
    char* (*function)(char*);
    const char* input;
    const char* expected;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << '"' << c.input << '"';
}

class LineHelper : public ::testing::TestWithParam<TextCase>
{
};

} // namespace

TEST_P(LineHelper, EditsInPlace)
{
    const auto& c = GetParam();
    // The helpers write into their argument, so they get a copy: the string literal in the table
    // must not be changed.
    std::string buffer = c.input;
    char* result = c.function(buffer.data());
    // The result has to be the start of the buffer even when leading characters go. The rest must
    // move to the front: " \t a b \n" ends as "a b" at position 0, not as a pointer into the
    // middle.
    EXPECT_EQ(result, buffer.data());
    EXPECT_STREQ(result, c.expected);
}

// chomp takes off one line end at most, so "ab\n\n" keeps a line feed. A carriage return just
// before the last character ends the text whatever that character is, while one in last place
// stays. strip_quotes cuts at the last quote, so "ab\"cd" becomes "ab"; in "\"abc" the leading
// quote is also the last one and nothing remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineHelper,
    ::testing::Values(TextCase{"ChompCarriageReturnAndLineFeed", chomp, "abc\r\n", "abc"},
                      TextCase{"ChompLoneLineFeed", chomp, "\n", ""},
                      TextCase{"ChompCarriageReturnBeforeLastCharacter", chomp, "ab\rc", "ab"},
                      TextCase{"ChompKeepsSingleTrailingCarriageReturn", chomp, "ab\r", "ab\r"},
                      TextCase{"ChompOnlyLastOfTwoLineFeeds", chomp, "ab\n\n", "ab\n"},
                      TextCase{"ChompEmpty", chomp, "", ""},
                      TextCase{"TrimBothEnds", trim, " \t a b \n", "a b"},
                      TextCase{"TrimWhiteSpaceOnly", trim, " \t\n ", ""},
                      TextCase{"StripQuotesBoth", strip_quotes, "\"quoted\"", "quoted"},
                      TextCase{"StripQuotesDropsTextAfterLast", strip_quotes, "ab\"cd", "ab"},
                      TextCase{"StripQuotesOnlyLeading", strip_quotes, "\"abc", ""},
                      TextCase{"StripQuotesNone", strip_quotes, "abc", "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineHelper, NullStaysNull)
{
    EXPECT_EQ(chomp(nullptr), nullptr);
    EXPECT_EQ(trim(nullptr), nullptr);
    EXPECT_EQ(strip_quotes(nullptr), nullptr);
}

namespace {

// read tells whether get_int must return a pointer or null; expected is the value left behind in
// both cases.
struct IntCase
{
    const char* name;
    const char* input;
    bool read;
    int expected;
};

void PrintTo(const IntCase& c, std::ostream* os)
{
    *os << '"' << c.input << '"';
}

class GetInt : public ::testing::TestWithParam<IntCase>
{
};

/// Puts `text` on standard input for the length of a test.
class StandardInput
{
public:
    explicit StandardInput(const std::string& text)
    {
        std::fflush(stdin);
        // Keeps the real standard input open under another number, so that the destructor can put
        // it back.
        saved = dup(STDIN_FILENO);
        char name[] = "/tmp/caprun_stdin_XXXXXX";
        // The name is removed right after the file is made. The file itself lives on until its
        // last descriptor is closed, so nothing stays in the folder even if the test dies.
        const int fd = mkstemp(name);
        ::unlink(name);
        if ( ::write(fd, text.data(), text.size()) != ssize_t(text.size()) )
            ADD_FAILURE() << "cannot prepare standard input";
        ::lseek(fd, 0, SEEK_SET);
        // Both descriptors share one file position, so the rewind above holds for standard input
        // too. Without it a read would start behind the text just written.
        dup2(fd, STDIN_FILENO);
        ::close(fd);
        // An end-of-file mark left by an earlier case would otherwise stay on the stream and could
        // end the next read at once.
        std::clearerr(stdin);
    }
    ~StandardInput()
    {
        dup2(saved, STDIN_FILENO);
        ::close(saved);
        std::clearerr(stdin);
    }

private:
    int saved;
};

} // namespace

TEST_P(GetInt, ReadsOneLineWithDefault)
{
    const auto& c = GetParam();
    StandardInput input(c.input);
    // Neither the default nor an expected value, so a get_int that stores nothing is noticed. At
    // the end of input it returns null but must still have stored the default 7.
    int value = -1;
    int* result = get_int(&value, 7);
    EXPECT_EQ(result != nullptr, c.read);
    EXPECT_EQ(value, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, GetInt,
                         ::testing::Values(IntCase{"Number", "42\n", true, 42},
                                           IntCase{"BlankLineKeepsDefault", "   \n", true, 7},
                                           IntCase{"EmptyLineKeepsDefault", "\n", true, 7},
                                           IntCase{"NotANumberStoresZero", "abc\n", true, 0},
                                           IntCase{"NumberThenText", " 12abc\n", true, 12},
                                           IntCase{"EndOfInputKeepsDefault", "", false, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GetInt, LongLineLeavesTheRestForTheNextRead)
{
    // The first call has to take exactly the 131 ones and leave "5\n" for the second. If it took
    // one character fewer or more, the second value would not be 5. The first value isn't checked,
    // as 131 digits do not fit an int.
    StandardInput input(std::string(131, '1') + "5\n");
    int value = 0;
    ASSERT_NE(get_int(&value, 0), nullptr);
    ASSERT_NE(get_int(&value, 0), nullptr);
    EXPECT_EQ(value, 5);
}

TEST(TermExit, OutsideRawModeChangesNothing)
{
    // No terminal here, and no raw mode entered: both calls must be harmless.
    term_exit();
    term_exit();
    SUCCEED();
}
