/*
 * Feeds word lists to the command line parser and compares the recorded values, the exit code and
 * the exact text on each output stream. Parsing tests mostly share one sample parser and go
 * through run(), which captures stdout and stderr around a single parse() call. Tables hold the
 * command lines that end the program and the layouts of wrapped text, while single tests cover
 * recorded values, argument names and the help text. The expected help strings take the program
 * name from the running application, as it depends on how the tests were started.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSize>

#include "app/cli/parser.hpp"

using app::cli::Argument;
using app::cli::ParsedArguments;
using app::cli::Parser;

namespace {

// Covers the kinds of argument the tests need: options that finish the program, a plain flag, an
// Int and a Size with defaults, and a positional without one. The expected messages and defaults
// further down depend on these names and values.
Parser editor_like_parser()
{
    Parser parser("Simple vector animation program");
    parser.add_group("Options");
    parser.add_argument({{"--help", "-h"}, "Show this help and exit", Argument::ShowHelp});
    parser.add_argument({{"--version", "-v"}, "Show the version and exit", Argument::ShowVersion});
    parser.add_argument({{"--debug"}, "Enable debugging menus"});
    parser.add_argument({{"--frame", "-f"}, "Frame to render", Argument::Int, 0});
    parser.add_argument({{"--window-size"}, "Size of the main window", Argument::Size, QSize(800, 600)});
    parser.add_group("Files");
    parser.add_argument({{"file"}, "File to open"});
    return parser;
}

// run() fills this by position, so the order of the members matters.
struct Outcome
{
    ParsedArguments result;
    std::string out;
    std::string err;
};

// Puts a program name in front and parses from index 1, so only the given words are looked at.
// Both captures must be ended before the next call, because GoogleTest allows one active capture
// per stream.
Outcome run(const Parser& parser, const QStringList& words)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Outcome outcome{parser.parse(QStringList{"orvanth"} + words, 1), {}, {}};
    outcome.err = ::testing::internal::GetCapturedStderr();
    outcome.out = ::testing::internal::GetCapturedStdout();
    return outcome;
}

// None also means that parsing did not ask the program to finish; the test derives the expected
// finish flag from it.
enum class Stream { None, Out, Err };

// The text "<help>" is a marker that the test replaces with the parser's real help text.
struct ParseCase
{
    const char* name;
    QStringList words;
    Stream stream;
    int code;
    std::string text;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParserExit : public ::testing::TestWithParam<ParseCase> {};

} // namespace

TEST_P(ParserExit, WritesTheMessageOnItsStreamWithTheExitCode)
{
    const auto& param = GetParam();
    // The version line is made from these two values, giving "orvanth 1.2.3-4-gabcdef0".
    QCoreApplication::setApplicationName("orvanth");
    QCoreApplication::setApplicationVersion("1.2.3-4-gabcdef0");
    Parser parser = editor_like_parser();
    Outcome outcome = run(parser, param.words);

    std::string expected = param.text;
    // The help text contains the path of the test program, so it cannot be written into the table.
    // One more line feed follows it when printed.
    if ( expected == "<help>" )
        expected = parser.help_text().toStdString() + "\n";

    EXPECT_EQ(outcome.result.finish, param.stream != Stream::None);
    EXPECT_EQ(outcome.result.return_value, param.code);
    // Both streams are compared in every case, so text on the wrong stream fails as well as
    // missing text.
    EXPECT_EQ(outcome.out, param.stream == Stream::Out ? expected : "");
    EXPECT_EQ(outcome.err, param.stream == Stream::Err ? expected : "");
}

// The first failing word ends parsing, which is why --help after --bogus prints no help. Messages
// name an option by its first name, so "-f" is reported as --frame. An option takes the next word
// as its value even with a dash: "--frame -5" is accepted, while "-5" alone is an unknown option.
// 2147483648 is one above the largest 32-bit int. A size needs a number on both sides of a single
// lower-case x.
INSTANTIATE_TEST_SUITE_P(Words, ParserExit, ::testing::Values(
    ParseCase{"Nothing", {}, Stream::None, 0, ""},
    ParseCase{"Help", {"--help"}, Stream::Out, 0, "<help>"},
    ParseCase{"HelpShortName", {"-h"}, Stream::Out, 0, "<help>"},
    ParseCase{"Version", {"--version"}, Stream::Out, 0, "orvanth 1.2.3-4-gabcdef0\n\n"},
    ParseCase{"UnknownOption", {"--bogus"}, Stream::Err, 1, "Unknown argument --bogus\n"},
    ParseCase{"HelpAfterAFailingWordIsNotReached", {"--bogus", "--help"}, Stream::Err, 1, "Unknown argument --bogus\n"},
    ParseCase{"ValueMissing", {"--frame"}, Stream::Err, 1, "Not enough arguments for --frame: needs 1, has 0\n"},
    ParseCase{"ValueMissingReportsTheFirstName", {"-f"}, Stream::Err, 1, "Not enough arguments for --frame: needs 1, has 0\n"},
    ParseCase{"IntNotANumber", {"--frame", "x"}, Stream::Err, 1, "x is not a valid value for --frame\n"},
    ParseCase{"IntBeyondRange", {"--frame", "2147483648"}, Stream::Err, 1, "2147483648 is not a valid value for --frame\n"},
    ParseCase{"SizeUpperCaseX", {"--window-size", "10X20"}, Stream::Err, 1, "10X20 is not a valid value for --window-size\n"},
    ParseCase{"SizeNoHeight", {"--window-size", "10x"}, Stream::Err, 1, "10x is not a valid value for --window-size\n"},
    ParseCase{"SizeNoWidth", {"--window-size", "x20"}, Stream::Err, 1, "x20 is not a valid value for --window-size\n"},
    ParseCase{"SizeTwoSeparators", {"--window-size", "1x2x3"}, Stream::Err, 1, "1x2x3 is not a valid value for --window-size\n"},
    ParseCase{"SizeNotANumber", {"--window-size", "ax20"}, Stream::Err, 1, "ax20 is not a valid value for --window-size\n"},
    ParseCase{"NegativeValueOfAnOption", {"--frame", "-5"}, Stream::None, 0, ""},
    ParseCase{"NegativeNumberAloneIsAnOption", {"-5"}, Stream::Err, 1, "Unknown argument -5\n"},
    ParseCase{"EqualsFormIsNotAnOption", {"--frame=5"}, Stream::Err, 1, "Unknown argument --frame=5\n"},
    ParseCase{"TooManyPositionals", {"a.rawr", "b.rawr"}, Stream::Err, 1, "Too many arguments\n"},
    ParseCase{"NonAsciiWordIsWrittenAsUtf8", {"--frame", QString::fromUtf8("dré")}, Stream::Err, 1, "dré is not a valid value for --frame\n"}
), [](const auto& info) { return std::string(info.param.name); });

// Defaults appear among the values but not in "defined", which tells a default from a value the
// user typed.
TEST(Parser, NoWordsGivesTheDefaultsAndNothingDefined)
{
    Outcome outcome = run(editor_like_parser(), {});
    EXPECT_FALSE(outcome.result.finish);
    EXPECT_TRUE(outcome.result.defined.isEmpty());
    EXPECT_TRUE(outcome.result.flags.isEmpty());
    EXPECT_EQ(outcome.result.values["frame"].toInt(), 0);
    EXPECT_EQ(outcome.result.values["window-size"].toSize(), QSize(800, 600));
    EXPECT_EQ(outcome.result.values["debug"].toBool(), false);
    // Asked with contains(), since reading the value would not tell a missing entry from an empty
    // one. The positional has no default and so gets no entry.
    EXPECT_FALSE(outcome.result.values.contains("file"));
}

// "--frame 3" and "-f -5" write to the same entry "frame", so the later -5 wins and "defined"
// holds the name once. The positional may stand between options. Only "debug" counts as a flag,
// though all four are defined.
TEST(Parser, ValuesFlagsAndPositionalsAreRecorded)
{
    Outcome outcome = run(editor_like_parser(),
        {"--frame", "3", "drawing.rawr", "--debug", "--window-size", "10x20", "-f", "-5"});
    ASSERT_FALSE(outcome.result.finish) << outcome.err;
    EXPECT_EQ(outcome.result.values["frame"].toInt(), -5);
    EXPECT_EQ(outcome.result.values["window-size"].toSize(), QSize(10, 20));
    EXPECT_EQ(outcome.result.values["file"].toString(), "drawing.rawr");
    EXPECT_EQ(outcome.result.defined, (QSet<QString>{"frame", "file", "debug", "window-size"}));
    EXPECT_EQ(outcome.result.flags, (QSet<QString>{"debug"}));
}

TEST(Parser, SeveralValuesComeAsAList)
{
    Parser parser("");
    // The final 2 is how many words the option takes. With more than one, the value is a list,
    // here 1 and 9, and the help name ends in "...".
    parser.add_argument({{"--range"}, "First and last frame", Argument::Int, {}, "frame", {}, 2});
    Outcome outcome = run(parser, {"--range", "1", "9"});
    EXPECT_EQ(outcome.result.values["range"].toList(), (QVariantList{1, 9}));
    EXPECT_EQ(parser.options[0].help_text_name(), "--range <frame>...");

    // The count in the message is of the words left after the option: one here, where two are
    // needed.
    Outcome short_of_words = run(parser, {"--range", "1"});
    EXPECT_EQ(short_of_words.err, "Not enough arguments for --range: needs 2, has 1\n");
}

// The slug is the key under which values are stored. It comes from "--debug" even though "-d"
// stands first, and from the first of two long names of equal length. No names, or dashes alone,
// give an empty slug.
TEST(Argument, SlugAndHelpNameComeFromTheNames)
{
    Argument flag({"-d", "--debug"}, "Debug");
    EXPECT_EQ(flag.slug, "debug");
    EXPECT_EQ(flag.type, Argument::Flag);
    EXPECT_FALSE(flag.is_positional());
    EXPECT_EQ(flag.help_text_name(), "-d, --debug");

    Argument file({"file"}, "File");
    EXPECT_TRUE(file.is_positional());
    EXPECT_EQ(file.help_text_name(), "file <file>");

    // For --range the fifth argument "frame" is shown in the brackets; here the fifth is empty and
    // the sixth, "out", is shown.
    Argument typed({"--export", "-o"}, "Export", Argument::String, {}, {}, "out");
    EXPECT_EQ(typed.help_text_name(), "--export, -o <out>");
    EXPECT_EQ(Argument::get_slug({"--ab", "--cd"}), "ab");
    EXPECT_EQ(Argument::get_slug({"--"}), "");
    EXPECT_EQ(Argument::get_slug({}), "");
}

// "[options]" depends on there being an argument that is not positional. The "Options:" heading is
// there in any case, even when no such argument was added.
TEST(ParserHelp, UsageNamesOptionsOnlyWhenThereAreSome)
{
    Parser without_options("Converts things");
    without_options.add_argument({{"input"}, "The input"});
    QString program = QCoreApplication::arguments().value(0);
    EXPECT_TRUE(without_options.help_text().startsWith("Usage: " + program + " input\n\nConverts things\n\nOptions:\n"));

    Parser with_options = editor_like_parser();
    EXPECT_TRUE(with_options.help_text().startsWith("Usage: " + program + " [options] file\n"));
}

// Arguments added before any add_group() land under "Options:". The name column is as wide as the
// longest name of all groups: "--scale <factor>" has 16 characters, so "--quiet, -q" with 11 gets
// 5 spaces of padding plus the one between the columns. The second empty line before "Output:"
// separates the groups.
TEST(ParserHelp, GroupsListTheirArgumentsEachFollowedByAnEmptyLine)
{
    Parser parser("Converts things");
    parser.add_argument({{"--quiet", "-q"}, "Print nothing"});
    parser.add_group("Output");
    parser.add_argument({{"--scale"}, "Scale factor", Argument::Int, 1, "factor"});
    parser.add_argument({{"input"}, "File to read"});

    QString program = QCoreApplication::arguments().value(0);
    EXPECT_EQ(parser.help_text().toStdString(), ("Usage: " + program + " [options] input\n"
        "\n"
        "Converts things\n"
        "\n"
        "Options:\n"
        "  --quiet, -q      Print nothing\n"
        "\n"
        "\n"
        "Output:\n"
        "  --scale <factor> Scale factor\n"
        "\n"
        "  input <input>    File to read\n"
        "\n").toStdString());
}

TEST(ParserHelp, ArgumentLinesFitTheTerminal)
{
    Parser parser = editor_like_parser();
    // Hard cases for the wrapping: a very long option name, a word of 120 characters amid normal
    // text and, below, a description of 200 characters without a single space.
    parser.add_argument({{"--an-option-with-a-very-long-name-indeed", "-l"},
        "A description long enough to need several lines, with words of every size and "
        "one word far longer than the column: " + QString(120, 'w') + " and the end."});
    parser.add_argument({{"--short"}, QString(200, 'x')});

    QStringList lines = parser.help_text().split('\n');
    lines.removeFirst();  // the usage line holds the program path as it was invoked
    for ( const QString& line : lines )
        EXPECT_LE(line.size(), Parser::terminal_width) << line.toStdString();
}

// The width is that of the names column alone; two spaces of indent come before it and one space
// after it.
struct WrapCase
{
    const char* name;
    QString names;
    int width;
    QString description;
    QString expected;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class ParserWrap : public ::testing::TestWithParam<WrapCase> {};

// A parser without arguments is enough, as names, width and description are all passed in.
TEST_P(ParserWrap, LaysOutNamesAndDescription)
{
    EXPECT_EQ(Parser("").wrap_text(GetParam().names, GetParam().width, GetParam().description).toStdString(),
              GetParam().expected.toStdString());
}

// With a names column of 70, the description starts after 2 + 70 + 1 = 73 characters and gets 6
// per line: "aaa bbb" needs 7 and breaks at the space, and "abcdefghij" is cut into "abcdef" and
// "ghij". Names wrap by the same idea: at width 12 "-a, --bb <c>" fits exactly and "<ddd>" moves
// down, while at width 4 "--long" is cut into "--lo" and "ng". Lines without description text get
// no padding.
INSTANTIATE_TEST_SUITE_P(Layouts, ParserWrap, ::testing::Values(
    WrapCase{"OneLine", "--a", 5, "does a", "  --a   does a\n"},
    WrapCase{"NoDescription", "--a", 5, "", "  --a\n"},
    WrapCase{"NamesLongerThanTheColumnContinueBelow", "-x, --long", 4, "one two",
             "  -x,  one two\n  --lo\n  ng\n"},
    WrapCase{"NamesBreakBetweenWords", "--export-format, -f <EXPORT-FORMAT>", 32, "Format",
             "  --export-format, -f" + QString(13, ' ') + " Format\n  <EXPORT-FORMAT>\n"},
    WrapCase{"NamesFillTheColumnWithWholeWords", "-a, --bb <c> <ddd>", 12, "x\ny\nz",
             "  -a, --bb <c> x\n  <ddd>        y\n               z\n"},
    WrapCase{"LineFeedStartsANewLine", "-a", 2, "first\nsecond", "  -a first\n     second\n"},
    WrapCase{"BreaksAtTheLastSpaceThatFits", "-a", 70, "aaa bbb ccc",
             "  -a" + QString(68, ' ') + " aaa\n" + QString(73, ' ') + "bbb\n" + QString(73, ' ') + "ccc\n"},
    WrapCase{"CutsAWordLongerThanTheColumn", "-a", 70, "abcdefghij",
             "  -a" + QString(68, ' ') + " abcdef\n" + QString(73, ' ') + "ghij\n"}
), [](const auto& info) { return std::string(info.param.name); });
