/*
 * Runs the built program as a child process with chosen arguments and environment, then judges it
 * by its exit code, its two output streams and the files it leaves. Three parameterised suites
 * share this pattern: one for command line answers and errors, one for the libraries a run loads,
 * and one for help and version texts. Tables of cases feed them, and "@" in an argument is
 * replaced by the scratch folder, whose path is known only once the test runs.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "run_orvanth.hpp"

using orvanth::test::ProgramRun;

namespace {

struct PlatformCase
{
    const char* label;
    const char* platform; // "" leaves it unset
};

// Every ProgramCase runs under both entries and must give the same result, whether or not a
// platform is named.
const PlatformCase platforms[] = {
    {"no_platform_no_display", ""},
    {"offscreen", "offscreen"},
};

// One command line and what it must lead to. An empty out_starts or err_has matches any text, so
// it leaves that stream unchecked.
struct ProgramCase
{
    const char* label;
    std::vector<std::string> args; // "@" stands for the scratch folder
    int status;
    const char* out_starts;
    const char* err_has;
    const char* must_not_exist; // relative to the scratch folder, or nullptr
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ProgramCase. Without it, a failure would print the case as raw bytes.
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.label; }

class Program : public ::testing::TestWithParam<ProgramCase> {};

// With the folder "/tmp/a", "@/x.svg" becomes "/tmp/a/x.svg". The search resumes after the
// inserted text, here at index 6, so an "@" in the folder's own name is not expanded again, which
// would never end.
std::string expand(const std::string& word, const std::string& folder)
{
    std::string result = word;
    for ( auto at = result.find('@'); at != std::string::npos; at = result.find('@', at + folder.size()) )
        result.replace(at, 1, folder);
    return result;
}

} // namespace

TEST_P(Program, EndsWithoutAWindowWithTheRightOutputAndCode)
{
    const ProgramCase& c = GetParam();
    for ( const PlatformCase& platform : platforms )
    {
        SCOPED_TRACE(platform.label);
        // Made anew for each platform, so files left by the first run cannot affect the checks of
        // the second.
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        std::string folder = scratch.path().toStdString();
        QDir(scratch.path()).mkpath("runtime");
        QFile::setPermissions(scratch.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        {
            // The enclosing block closes the file, so its content is written out before the
            // program starts.
            QFile input(scratch.filePath("in.rawr"));
            ASSERT_TRUE(input.open(QIODevice::WriteOnly));
            input.write("{}");
        }

        std::vector<std::string> args;
        for ( const std::string& word : c.args )
            args.push_back(expand(word, folder));
        ProgramRun run = orvanth::test::run_orvanth(args, folder,
            orvanth::test::headless_environment(folder, platform.platform));

        EXPECT_EQ(run.status, c.status) << run.err;
        // A search backwards from position 0 can match only at the very start, so this tests for a
        // prefix without scanning the rest.
        EXPECT_EQ(run.out.rfind(c.out_starts, 0), 0u) << run.out;
        EXPECT_NE(run.err.find(c.err_has), std::string::npos) << run.err;
        // A run that ends in an error must not leave an output file behind, not even an empty one.
        if ( c.must_not_exist )
        {
            EXPECT_FALSE(QFile::exists(scratch.filePath(c.must_not_exist)));
        }

        // Headless runs never save the settings.
        QDirIterator files(scratch.path() + "/data", {"settings.ini"}, QDir::Files, QDirIterator::Subdirectories);
        // The streamed part is evaluated only when the check fails, so next() is called just when
        // there is a file to name.
        EXPECT_FALSE(files.hasNext()) << files.next().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Program, ::testing::Values(
    ProgramCase{"help", {"--help"}, 0, "Usage: ", "", nullptr},
    ProgramCase{"short_help", {"-h"}, 0, "Usage: ", "", nullptr},
    ProgramCase{"version", {"--version"}, 0, "orvanth ", "", nullptr},
    ProgramCase{"bad_window_size", {"--window-size", "800"}, 1, "",
                "800 is not a valid value for --window-size\n", nullptr},
    ProgramCase{"unknown_option", {"--bogus"}, 1, "", "Unknown argument --bogus\n", nullptr},
    ProgramCase{"two_files", {"a.rawr", "b.rawr"}, 1, "", "Too many arguments\n", nullptr},
    ProgramCase{"export_without_file", {"-o", "@/x.svg"}, 1, "", "You need to specify a file to export\n", "x.svg"},
    ProgramCase{"argument_error_writes_nothing", {"@/in.rawr", "-o", "@/out.svg", "--bogus"}, 1, "",
                "Unknown argument --bogus\n", "out.svg"},
    ProgramCase{"unknown_exporter", {"@/in.rawr", "-o", "@/out.xyz"}, 1, "",
                "Unknown exporter. use --export-format-list for a list of available formats\n", "out.xyz"},
    ProgramCase{"render_unknown_importer", {"@/in.unknownformat", "-r", "@/f.png"}, 1, "", "Unknown importer\n", "f.png"},
    ProgramCase{"render_without_file", {"-r", "@/f.png"}, 1, "", "You need to specify a file to render\n", "f.png"},
    ProgramCase{"render_format_list", {"--render-format-list"}, 0, "svg\n", "", nullptr},
    ProgramCase{"export_format_list", {"--export-format-list"}, 0, "", "", nullptr},
    ProgramCase{"no_display_no_window", {}, 0, "", "No display is available", nullptr}
), [](const auto& info) { return std::string(info.param.label); });

namespace {

// A command line and whether it may bring in FFmpeg. The flag is checked both ways, so a video
// export that does not load it fails too.
struct LibraryCase
{
    const char* label;
    std::vector<std::string> args; // "@" stands for the scratch folder
    bool loads_ffmpeg;
};

void PrintTo(const LibraryCase& c, std::ostream* os) { *os << c.label; }

class ProgramLibraries : public ::testing::TestWithParam<LibraryCase> {};

} // namespace

// FFmpeg and the hundred libraries it pulls in were most of every run's start-up: only
// a video export may load them.
TEST_P(ProgramLibraries, LoadsFfmpegOnlyForVideo)
{
    const LibraryCase& c = GetParam();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string folder = scratch.path().toStdString();
    {
        QFile input(scratch.filePath("in.json"));
        ASSERT_TRUE(input.open(QIODevice::WriteOnly));
        // A small valid Lottie file: frames 0 to 3 at 10 per second, 64 × 64, without layers. That
        // keeps even the video export short.
        input.write(R"({"v":"5.7.0","fr":10,"ip":0,"op":4,"w":64,"h":64,"layers":[]})");
    }
    std::vector<std::string> args;
    for ( const std::string& word : c.args )
        args.push_back(expand(word, folder));
    auto environment = orvanth::test::headless_environment(folder);
    // Makes the glibc loader report on standard error each library file it handles, including
    // those opened while the program runs. The check below searches that report.
    environment["LD_DEBUG"] = "files";
    ProgramRun run = orvanth::test::run_orvanth(args, folder, environment);

    // The loader's report is long, so a failure shows its last 2000 characters: of 5000, those
    // from 3000 on. The sizes are unsigned, so without the comparison a shorter text would wrap
    // around to a huge offset.
    EXPECT_EQ(run.status, 0) << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
    EXPECT_EQ(run.err.find("file=libavformat.so") != std::string::npos, c.loads_ffmpeg);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramLibraries, ::testing::Values(
    LibraryCase{"version", {"--version"}, false},
    LibraryCase{"lottie_to_native", {"@/in.json", "-o", "@/out.rawr"}, false},
    LibraryCase{"lottie_to_svg", {"@/in.json", "-o", "@/out.svg"}, false},
    LibraryCase{"render_frame", {"@/in.json", "-r", "@/frame.png"}, false},
    LibraryCase{"video", {"@/in.json", "-o", "@/out.mp4"}, true}
), [](const auto& info) { return std::string(info.param.label); });

namespace {

class InformationalAnswer : public ::testing::TestWithParam<const char*> {};

} // namespace

// A lone --help or --version is answered before the application starts: the text must be
// the one the started application gives (a Qt option in front makes the program start it),
// and no display is needed, even one named but out of reach.
TEST_P(InformationalAnswer, MatchesTheStartedApplicationsAndNeedsNoDisplay)
{
    const std::string word = GetParam();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string folder = scratch.path().toStdString();
    QDir(scratch.path()).mkpath("runtime");
    QFile::setPermissions(scratch.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Qt takes "-platform offscreen" for itself, so the program is left with the same single word
    // as in the second run.
    ProgramRun started = orvanth::test::run_orvanth({"-platform", "offscreen", word}, folder,
                                                   orvanth::test::headless_environment(folder, ""));
    ASSERT_EQ(started.status, 0) << started.err;
    // Two empty texts would be equal, so the reference must hold something for the comparison to
    // mean anything.
    ASSERT_FALSE(started.out.empty());

    auto unreachable = orvanth::test::headless_environment(folder, "");
    // Set after the environment is built, so it replaces any display that is already there.
    unreachable["DISPLAY"] = ":32767";
    ProgramRun answered = orvanth::test::run_orvanth({word}, folder, unreachable);
    EXPECT_EQ(answered.status, 0) << answered.err;
    EXPECT_EQ(answered.out, started.out);
    // Standard error must be fully empty: even a warning about the display would show that the
    // answer was not given early enough.
    EXPECT_EQ(answered.err, "");
}

INSTANTIATE_TEST_SUITE_P(Words, InformationalAnswer, ::testing::Values("--help", "-h", "--version", "-v"),
                         [](const auto& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so the
                             // dashes go: "--help" becomes "help" and "-h" becomes "h". The four
                             // names stay distinct, as GoogleTest requires.
                             for ( char c : std::string(info.param) )
                                 if ( c != '-' )
                                     name += c;
                             return name;
                         });
