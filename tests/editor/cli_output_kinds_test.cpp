// What the headless export and render do with an output path that is not a regular
// file. The program runs as root on build machines: a device node is made in the
// scratch folder, never taken from /dev, so a failure cannot replace a real device.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <future>

#include "gui/cli/cli_main.hpp"
#include "gui/cli/parse_cli.hpp"
#include "gui/orvanth_app.hpp"
#include "io/io_registry.hpp"
#include "test_document_format.hpp"

namespace {

// Only the exit code and standard error are kept; the tests below do not look at standard output.
struct CliRun
{
    int code = -1;
    std::string err;
};

/// The range format, registered once for the whole run under a slug of its own.
void register_range_format()
{
    // The registration outlives each fixture, so the flag keeps later calls of SetUp from adding
    // another copy of the format.
    static bool done = false;
    if ( done )
        return;
    done = true;
    orvanth::io::IoRegistry::instance().register_object(std::make_unique<orvanth::test::RangeFormat>("kinds"));
}

mode_t file_type(const QString& path)
{
    struct stat info;
    // stat follows symbolic links and fails for a missing path; the 0 returned then matches no
    // file type.
    if ( ::stat(QFile::encodeName(path).constData(), &info) != 0 )
        return 0;
    return info.st_mode & S_IFMT;
}

// Each test starts with a valid two-frame input, in.kinds, in its own scratch folder, so the
// output path is what decides how the run ends.
class CliOutputKinds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        register_range_format();
        ASSERT_TRUE(dir.isValid());
        QFile input(path("in.kinds"));
        ASSERT_TRUE(input.open(QIODevice::WriteOnly));
        // The text may still be in the file's buffer here; it reaches the disk when the QFile is
        // destroyed at the end of SetUp, before the test body runs.
        input.write("0 2");
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    /// A character device node like /dev/null (1, 3) or /dev/full (1, 7); skips without the right to make one.
    bool make_device(const QString& name, unsigned minor)
    {
        // Only reports the result. The skip itself belongs in the test body, because GTEST_SKIP
        // returns from the function it stands in.
        return ::mknod(QFile::encodeName(path(name)).constData(), S_IFCHR | 0666, makedev(1, minor)) == 0;
    }

    CliRun run(QStringList words)
    {
        words.prepend("orvanth");
        CliRun result;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        app::cli::ParsedArguments args = orvanth::gui::parse_cli(words);
        orvanth::gui::cli_main(*orvanth::gui::OrvanthApp::instance(), args);
        // The text is dropped, but the call is needed: it ends the capture, and GoogleTest aborts
        // if a second one starts on the same stream.
        testing::internal::GetCapturedStdout();
        result.err = testing::internal::GetCapturedStderr();
        result.code = args.return_value;
        return result;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(CliOutputKinds, ADeviceIsWrittenInPlaceAndStaysADevice)
{
    if ( !make_device("null.kinds", 3) )
        GTEST_SKIP() << "cannot make device nodes here (needs root)";
    CliRun r = run({path("in.kinds"), "-o", path("null.kinds")});
    EXPECT_EQ(r.code, 0) << r.err;
    // Still a character device: the output was not put in its place as a new file.
    EXPECT_EQ(file_type(path("null.kinds")), mode_t(S_IFCHR));
}

TEST_F(CliOutputKinds, AFullDeviceNamesTheFileAndTheReason)
{
    if ( !make_device("full.kinds", 7) )
        GTEST_SKIP() << "cannot make device nodes here (needs root)";
    CliRun r = run({path("in.kinds"), "-o", path("full.kinds")});
    EXPECT_EQ(r.code, 1);
    // Path and system reason must stand together on standard error, so the user learns which
    // output failed and why.
    EXPECT_NE(r.err.find(path("full.kinds").toStdString() + ": No space left on device"), std::string::npos) << r.err;
    EXPECT_EQ(file_type(path("full.kinds")), mode_t(S_IFCHR));
}

TEST_F(CliOutputKinds, AFifoIsWrittenInPlaceForItsReader)
{
    const QString fifo = path("pipe.kinds");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The reader runs beside the command line because each side's open waits for the other. It
    // reads until the writer closes the fifo, and get() below waits for that.
    auto received = std::async(std::launch::async, [fifo] {
        QFile reader(fifo);
        return reader.open(QIODevice::ReadOnly) ? reader.readAll() : QByteArray("not opened");
    });
    CliRun r = run({path("in.kinds"), "-o", fifo});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(received.get(), "exported");
    EXPECT_EQ(file_type(fifo), mode_t(S_IFIFO));
}

struct RefusedCase
{
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    QStringList words; // "@" stands for the folder's path
};

class CliOutputFolder : public CliOutputKinds, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(CliOutputFolder, IsRefusedAndLeftAlone)
{
    const QString folder = path("folder.kinds");
    ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
    QStringList words{path("in.kinds")};
    for ( const QString& word : GetParam().words )
        words.push_back(word == "@" ? folder : word);
    CliRun r = run(words);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(folder.toStdString() + ": it is a folder"), std::string::npos) << r.err;
    // A non-empty folder shows more than its own existence: the content must have survived the
    // refused run as well.
    EXPECT_TRUE(QFileInfo(folder + "/inside").isDir());
}

// Export and the two kinds of render are listed separately so that each has to refuse the folder
// with the same message.
INSTANTIATE_TEST_SUITE_P(Runs, CliOutputFolder, ::testing::Values(
    RefusedCase{"Export", {"-o", "@"}},
    RefusedCase{"RenderSvg", {"-r", "@", "--render-format", "svg"}},
    RefusedCase{"RenderImage", {"-r", "@", "--render-format", "png"}}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliOutputKinds, AnEndlessRangeWritesNoFrameFiles)
{
    QFile input(path("endless.kinds"));
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    input.write("0 2e9");
    // Closed by hand because the run follows in the same scope; otherwise it could open the file
    // while the text was still in the buffer.
    input.close();
    CliRun r = run({path("endless.kinds"), "-r", path("frames/f.svg"), "--frame", "all"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("more than the 216000 allowed"), std::string::npos) << r.err;
    // Refused as a whole: no frames up to the limit are written either.
    EXPECT_TRUE(QDir(path("frames")).entryList(QDir::Files).isEmpty());
}
