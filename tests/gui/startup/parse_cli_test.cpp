/*
 * Checks what the command line parser returns and prints for a given list of words. Each test goes
 * through parse(), which captures both output streams around the call, so parsed values, exit code
 * and messages can be compared together. The cases cover defaults, values mixed with a file name,
 * words that end the program early, and the layout of the help text.
 */
#include <gtest/gtest.h>

#include <QSize>

#include "gui/cli/parse_cli.hpp"

namespace {

struct Parsed
{
    app::cli::ParsedArguments args;
    std::string out;
    std::string err;
};

// Puts a program name first, as in a real argument list, so tests pass just the words after it.
// The list is taken by value, so the caller's copy is not changed.
Parsed parse(QStringList words)
{
    words.prepend("orvanth");
    Parsed result;
    // GoogleTest allows one capture per stream at a time, so both must be collected again before
    // the next call.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    result.args = orvanth::gui::parse_cli(words);
    result.out = testing::internal::GetCapturedStdout();
    result.err = testing::internal::GetCapturedStderr();
    return result;
}

} // namespace

// Options not given differ by kind: switches hold a valid false, frame holds "0", the other value
// options hold an invalid variant, and file has no key at all. None of these defaults counts as
// defined.
TEST(ParseCli, NoArgumentsLeavesDefaultsAndGoesOn)
{
    Parsed p = parse({});
    EXPECT_FALSE(p.args.finish);
    for ( const char* flag : {"trace", "default-ui", "window-id", "debug"} )
    {
        EXPECT_TRUE(p.args.values.value(flag).isValid()) << flag;
        EXPECT_FALSE(p.args.values.value(flag).toBool()) << flag;
    }
    EXPECT_EQ(p.args.values.value("frame").toString(), "0");
    for ( const char* empty : {"ipc", "window-size", "export", "export-format", "render", "render-format",
                               "export-format-list", "render-format-list"} )
        EXPECT_FALSE(p.args.values.value(empty).isValid()) << empty;
    EXPECT_FALSE(p.args.values.contains("file"));
    EXPECT_TRUE(p.args.defined.isEmpty());
}

// The file may stand between options. A lone "-" after --frame is taken as its value and not as an
// option, and "640x480" arrives as QSize(640, 480). Both switches and values given by the user
// appear in defined.
TEST(ParseCli, ValuesAreTakenVerbatimAroundTheFile)
{
    Parsed p = parse({"-o", "out.svg", "in.rawr", "--frame", "-", "--window-size", "640x480", "--debug"});
    ASSERT_FALSE(p.args.finish) << p.err;
    EXPECT_EQ(p.args.values.value("file").toString(), "in.rawr");
    EXPECT_EQ(p.args.values.value("export").toString(), "out.svg");
    EXPECT_EQ(p.args.values.value("frame").toString(), "-");
    EXPECT_EQ(p.args.values.value("window-size").toSize(), QSize(640, 480));
    EXPECT_TRUE(p.args.flags.contains("debug"));
    EXPECT_FALSE(p.args.flags.contains("trace"));
    EXPECT_EQ(p.args.defined, (QSet<QString>{"export", "file", "frame", "window-size", "debug"}));
}

// Standard output is searched for a fragment, while standard error must match in full, down to the
// line break.
struct EndCase
{
    const char* label;
    QStringList words;
    int code;
    const char* out_contains;
    const char* err_is;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.label; }

class ParseCliEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(ParseCliEnds, SettlesTheExitCodeWithTheRightMessage)
{
    const EndCase& c = GetParam();
    Parsed p = parse(c.words);
    EXPECT_TRUE(p.args.finish);
    EXPECT_EQ(p.args.return_value, c.code);
    EXPECT_NE(p.out.find(c.out_contains), std::string::npos) << p.out;
    EXPECT_EQ(p.err, c.err_is);
}

// Help and version end with code 0, errors with 1. "800" lacks the x and "axb" has one but no
// numbers, yet both give the same kind of message. The last field of each case is compared
// exactly, so rewording a message means changing it here.
INSTANTIATE_TEST_SUITE_P(Cases, ParseCliEnds, ::testing::Values(
    EndCase{"help", {"--help"}, 0, "Informational Options:\n  --help, -h <help> ", ""},
    EndCase{"short_help", {"-h"}, 0, "Render Frame Options:\n  --render, -r <RENDER-FILENAME> ", ""},
    EndCase{"version", {"--version"}, 0, " ", ""},
    EndCase{"unknown_option", {"in.rawr", "--bogus"}, 1, "", "Unknown argument --bogus\n"},
    EndCase{"two_files", {"a.rawr", "b.rawr"}, 1, "", "Too many arguments\n"},
    EndCase{"frame_without_value", {"in.rawr", "--frame"}, 1, "",
            "Not enough arguments for --frame: needs 1, has 0\n"},
    EndCase{"size_without_x", {"--window-size", "800"}, 1, "", "800 is not a valid value for --window-size\n"},
    EndCase{"size_not_numbers", {"--window-size", "axb"}, 1, "", "axb is not a valid value for --window-size\n"},
    EndCase{"render_format_has_no_short_name", {"-R", "png"}, 1, "", "Unknown argument -R\n"}
), [](const auto& info) { return std::string(info.param.label); });

// A placeholder cut or wrapped at the column's edge would leave a "<" on a line without its ">",
// so the two are counted line by line.
TEST(ParseCli, HelpNeverCutsANameOrItsPlaceholder)
{
    Parsed p = parse({"--help"});
    EXPECT_NE(p.out.find("<EXPORT-FORMAT>"), std::string::npos) << p.out;
    for ( const QString& line : QString::fromStdString(p.out).split('\n') )
        EXPECT_EQ(line.count('<'), line.count('>')) << line.toStdString();
}
