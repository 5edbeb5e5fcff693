#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "gui/cli/cli_main.hpp"
#include "gui/cli/frame_files.hpp"
#include "gui/cli/parse_cli.hpp"
#include "gui/orvanth_app.hpp"
#include "io/io_registry.hpp"
#include "test_document_format.hpp"

using orvanth::io::IoRegistry;
using orvanth::test::RangeFormat;

namespace {

struct CliRun
{
    int code = -1;
    bool settled = false;
    std::string out;
    std::string err;
};

/// Start-up may log to standard error first (missing translations, no secret store).
::testing::AssertionResult ends_with(const std::string& text, const std::string& end)
{
    if ( text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0 )
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" does not end with \"" << end << "\"";
}

/// The formats these tests convert with, registered once for the whole run.
void register_test_formats()
{
    static bool done = false;
    if ( done )
        return;
    done = true;
    IoRegistry& registry = IoRegistry::instance();
    registry.register_object(std::make_unique<RangeFormat>("range"));
    registry.register_object(std::make_unique<RangeFormat>("broken", false));
    registry.register_object(std::make_unique<RangeFormat>("readonly", true, false));
}

class CliMain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        register_test_formats();
        ASSERT_TRUE(dir.isValid());
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    void write(const QString& name, const QByteArray& content) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    CliRun run(QStringList words)
    {
        words.prepend("orvanth");
        CliRun result;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        app::cli::ParsedArguments args = orvanth::gui::parse_cli(words);
        orvanth::gui::cli_main(*orvanth::gui::OrvanthApp::instance(), args);
        result.out = testing::internal::GetCapturedStdout();
        result.err = testing::internal::GetCapturedStderr();
        result.code = args.return_value;
        result.settled = args.finish;
        return result;
    }

    QStringList files() const
    {
        return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(CliMain, ExportConvertsAndPrintsFormatMessages)
{
    write("in.range", "0 30");
    CliRun r = run({path("in.range"), "-o", path("out.range")});
    EXPECT_TRUE(r.settled);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(read("out.range"), "exported");
    EXPECT_NE(r.out.find("Warning: read 0 30\n"), std::string::npos) << r.out;
}

TEST_F(CliMain, FailedConversionKeepsTheOldFile)
{
    write("in.range", "0 30");
    write("out.broken", "precious");
    CliRun r = run({path("in.range"), "-o", path("out.broken")});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Error converting to the output format\n"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("Error: cannot\n"), std::string::npos) << r.out;
    EXPECT_EQ(read("out.broken"), "precious");
}

struct ExportErrorCase
{
    const char* label;
    QStringList words; // "@" stands for the scratch folder
    const char* input;
    const char* message;
};

void PrintTo(const ExportErrorCase& c, std::ostream* os) { *os << c.label; }

class CliMainExportErrors : public CliMain, public ::testing::WithParamInterface<ExportErrorCase> {};

TEST_P(CliMainExportErrors, EndWithCodeOneAndWriteNothing)
{
    const ExportErrorCase& c = GetParam();
    if ( c.input )
        write("in.range", c.input);
    QStringList words;
    for ( const QString& word : c.words )
        words.push_back(QString(word).replace("@", dir.path()));
    QStringList before = files();
    CliRun r = run(words);
    EXPECT_TRUE(r.settled);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(ends_with(r.err, c.message));
    EXPECT_EQ(files(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliMainExportErrors, ::testing::Values(
    ExportErrorCase{"no_input", {"-o", "@/out.range"}, nullptr, "You need to specify a file to export\n"},
    ExportErrorCase{"unknown_extension", {"@/in.range", "-o", "@/out.xyz"}, "0 1",
        "Unknown exporter. use --export-format-list for a list of available formats\n"},
    ExportErrorCase{"upper_case_extension", {"@/in.range", "-o", "@/out.RANGE"}, "0 1",
        "Unknown exporter. use --export-format-list for a list of available formats\n"},
    ExportErrorCase{"unknown_slug", {"@/in.range", "-o", "@/out.range", "-f", "nope"}, "0 1",
        "Unknown exporter. use --export-format-list for a list of available formats\n"},
    ExportErrorCase{"unknown_importer", {"@/in.nothing", "-o", "@/out.range"}, "0 1", "Unknown importer\n"},
    ExportErrorCase{"missing_input", {"@/missing.range", "-o", "@/out.range"}, "0 1",
        "Could not open input file for reading\n"},
    ExportErrorCase{"no_composition", {"@/in.range", "-o", "@/out.range"}, "empty", ""},
    ExportErrorCase{"argument_error_after_options", {"@/in.range", "-o", "@/out.range", "--bogus"}, "0 1",
        "Unknown argument --bogus\n"},
    ExportErrorCase{"unwritable_output", {"@/in.range", "-o", "@/no/such/folder/out.range"}, "0 1",
        "Could not open output file for writing\n"}
), [](const auto& info) { return std::string(info.param.label); });

TEST_F(CliMain, ExportByExplicitFormatIgnoresTheName)
{
    write("in.range", "0 1");
    CliRun r = run({path("in.range"), "-o", path("out.v2.data"), "-f", "range"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(read("out.v2.data"), "exported");
}

struct AllFramesCase
{
    const char* label;
    const char* range;
    QStringList first_files;
    int count;
};

void PrintTo(const AllFramesCase& c, std::ostream* os) { *os << c.label; }

class CliMainAllFrames : public CliMain, public ::testing::WithParamInterface<AllFramesCase> {};

TEST_P(CliMainAllFrames, WritesNumberedFilesInANewFolder)
{
    const AllFramesCase& c = GetParam();
    write("in.range", c.range);
    CliRun r = run({path("in.range"), "-r", path("frames/sub/f.png"), "--frame", "all"});
    EXPECT_EQ(r.code, 0) << r.err;
    QStringList written = QDir(path("frames/sub")).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(written.size(), c.count);
    for ( int i = 0; i < c.first_files.size() && i < written.size(); ++i )
        EXPECT_EQ(written[i], c.first_files[i]);
    QImage image(path("frames/sub/" + written.value(0)));
    EXPECT_EQ(image.size(), QSize(8, 8));
}

INSTANTIATE_TEST_SUITE_P(Cases, CliMainAllFrames, ::testing::Values(
    AllFramesCase{"three_digits", "0 180", {"f000.png", "f001.png"}, 180},
    AllFramesCase{"two_digits_for_ten", "0 10", {"f00.png", "f01.png"}, 10},
    AllFramesCase{"starts_at_first_frame", "5 8", {"f5.png", "f6.png", "f7.png"}, 3}
), [](const auto& info) { return std::string(info.param.label); });

TEST_F(CliMain, SingleFrameGoesToTheOutputItself)
{
    write("in.range", "0 60");
    for ( const char* frame : {"12.5", "abc", "1-10"} )
    {
        CliRun r = run({path("in.range"), "-r", path("frame.png"), "--frame", frame});
        EXPECT_EQ(r.code, 0) << frame << r.err;
        EXPECT_EQ(files(), (QStringList{"frame.png", "in.range"})) << frame;
        QFile::remove(path("frame.png"));
    }
}

TEST_F(CliMain, FrameThatCannotBeWrittenFailsTheRun)
{
    write("in.range", "0 3");
    // A folder where the second frame file should go.
    QDir(dir.path()).mkpath("out/f1.png");
    CliRun r = run({path("in.range"), "-r", path("out/f.png"), "--frame", "all"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(("Could not save to " + path("out/f1.png")).toStdString()), std::string::npos) << r.err;
    EXPECT_TRUE(QFileInfo(path("out/f0.png")).isFile());
    EXPECT_TRUE(QFileInfo(path("out/f2.png")).isFile());
}

TEST_F(CliMain, FailedExportIsNotHiddenByASuccessfulRender)
{
    write("in.range", "0 1");
    CliRun r = run({path("in.range"), "-o", path("out.broken"), "-r", path("f.png")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(QFileInfo(path("f.png")).isFile());
    EXPECT_FALSE(QFileInfo::exists(path("out.broken")));
}

TEST_F(CliMain, RenderNeedsAFileAndAReadableOne)
{
    CliRun missing = run({"-r", path("f.png")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(ends_with(missing.err, "You need to specify a file to render\n"));
    CliRun unknown = run({path("in.unknown"), "-r", path("f.png")});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_TRUE(ends_with(unknown.err, "Unknown importer\n"));
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(CliMain, ExportFormatListAlignsSlugsAndWinsOverExport)
{
    write("in.range", "0 1");
    CliRun r = run({"--export-format-list", path("in.range"), "-o", path("out.range")});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("range    : Range range\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("broken   : Range broken\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("readonly : Range readonly\n"), std::string::npos) << r.out;
    EXPECT_FALSE(QFileInfo::exists(path("out.range")));
}

TEST_F(CliMain, NoHeadlessOptionLeavesTheRunToTheWindow)
{
    CliRun r = run({path("in.range")});
    EXPECT_FALSE(r.settled);
    EXPECT_EQ(r.out, "");
}

struct DigitsCase
{
    float last;
    int digits;
};

void PrintTo(const DigitsCase& c, std::ostream* os) { *os << "last frame " << c.last; }

class FrameDigits : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(FrameDigits, FollowTheSinglePrecisionLogarithm)
{
    EXPECT_EQ(orvanth::gui::frame_digits(GetParam().last), GetParam().digits);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameDigits, ::testing::Values(
    DigitsCase{0, 1}, DigitsCase{-1, 1}, DigitsCase{9, 1}, DigitsCase{10, 2}, DigitsCase{60, 2},
    DigitsCase{100, 3}, DigitsCase{180, 3}, DigitsCase{1000, 4}
), [](const auto& info) { return "last_" + std::to_string(int(info.param.last) + 1); });

TEST(FrameFileName, KeepsFolderBaseAndCompleteSuffix)
{
    EXPECT_EQ(orvanth::gui::frame_file_name("/tmp/out/anim.final.png", 7, 3), "/tmp/out/anim007.final.png");
    EXPECT_EQ(orvanth::gui::frame_file_name("frames/f.png", 12, 2), "frames/f12.png");
}
