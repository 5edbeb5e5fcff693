/*
 * Checks functions that scan a C string backwards and a tokenizer that takes pieces off its end.
 * Each scan case runs three functions on the same text and set, so one table row ties their
 * results together. Each token case replays its calls in order on one buffer, comparing both the
 * returned token and the string left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trackpull/reverse_scan.hpp"

using namespace trackpull;

struct SpanCase
{
    const char* name;
    const char* text;
    const char* set;
    int last_match;      // offset strrpbrk points at, -1 for null
    std::size_t span;    // strrspn
    std::size_t cspan;   // strrcspn
};

void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.name; }

class ReverseScan : public ::testing::TestWithParam<SpanCase> {};

TEST_P(ReverseScan, ScansFromTheEnd)
{
    const SpanCase& c = GetParam();
    char* match = strrpbrk(c.text, c.set);
    EXPECT_EQ(match ? int(match - c.text) : -1, c.last_match);
    EXPECT_EQ(strrspn(c.text, c.set), c.span);
    EXPECT_EQ(strrcspn(c.text, c.set), c.cspan);
}

// In "a/b/c" the last slash is at offset 3, no slash ends the string (span 0) and one character
// follows that slash (cspan 1). In "abc//" the span is 2 and the cspan 0.
INSTANTIATE_TEST_SUITE_P(
    Strings, ReverseScan,
    ::testing::Values(SpanCase{"TwoSlashes", "a/b/c", "/", 3, 0, 1},
                      SpanCase{"NoSeparator", "abc", "/", -1, 0, 3},
                      SpanCase{"TrailingSeparators", "abc//", "/", 4, 2, 0},
                      SpanCase{"OnlySeparators", "//", "/", 1, 2, 0},
                      SpanCase{"TailAfterSlash", "a/bcd", "/", 1, 0, 3},
                      SpanCase{"Empty", "", "/", -1, 0, 0},
                      SpanCase{"EmptySet", "abcd", "", -1, 0, 0},
                      SpanCase{"BackslashIsNoSeparator", "a\\b", "/", -1, 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReverseScan, NullArgumentsGiveEmptyResults)
{
    EXPECT_EQ(strrpbrk(nullptr, "/"), nullptr);
    EXPECT_EQ(strrpbrk("a/b", nullptr), nullptr);
    EXPECT_EQ(strrspn(nullptr, "/"), 0u);
    EXPECT_EQ(strrcspn("abc", nullptr), 0u);
}

struct TokenCase
{
    const char* name;
    const char* text;
    // Each call's token (null as "(null)") and the string left behind.
    std::vector<std::pair<std::string, std::string>> calls;
};

void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

class ReverseTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(ReverseTokens, TakesTokensFromTheEnd)
{
    std::string text = GetParam().text;
    std::vector<char> buffer(text.begin(), text.end());
    // strrtok shortens the string in place, so it gets a writable copy; the iterators of text
    // leave out the terminator, which is added here.
    buffer.push_back('\0');
    char* str = buffer.data();
    bool first = true;
    for ( const auto& [token, left] : GetParam().calls )
    {
        // Only the first call passes the string. Later calls pass null and go on from the state
        // the previous call left, so the calls must stay consecutive.
        char* result = strrtok(first ? str : nullptr, "/");
        first = false;
        EXPECT_EQ(result ? std::string(result) : std::string("(null)"), token);
        EXPECT_EQ(std::string(str), left);
    }
}

// In "dir//name//" the first call drops both trailing slashes and cuts one before name, leaving
// "dir/"; the second drops that slash and returns dir.
INSTANTIATE_TEST_SUITE_P(
    Paths, ReverseTokens,
    ::testing::Values(
        // A token that is the whole remaining string comes back again: the scan is over.
        TokenCase{"ThreeComponents", "a/b/GH010123.MP4",
                  {{"GH010123.MP4", "a/b"}, {"b", "a"}, {"a", "a"}, {"a", "a"}}},
        TokenCase{"DoubledSeparators", "dir//name//", {{"name", "dir/"}, {"dir", "dir"}}},
        TokenCase{"RootOnly", "/name", {{"name", ""}, {"(null)", ""}}},
        TokenCase{"OnlySeparators", "///", {{"(null)", "///"}}},
        TokenCase{"Empty", "", {{"(null)", ""}}},
        TokenCase{"NoDelimiter", "name", {{"name", "name"}}}),
    [](const auto& info) { return std::string(info.param.name); });
