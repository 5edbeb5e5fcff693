/*
 * Runs the command line inside the test process, through parse_cli and cli_main, and checks the
 * exit code, the printed text and the files left in a scratch folder. The CliMain fixture
 * registers test formats before a test and takes them out after it, and its run() returns what one
 * call printed and decided. Inputs are mostly short texts such as "0 30", a first frame and the
 * end of the range. Table-driven suites derive from the fixture, while the frame naming and PNG
 * detection helpers are called directly. Later tests aim the output at devices, fifos and folders,
 * and the last one compares written PNGs with the composition's own rendering.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <future>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include "gui/cli/cli_main.hpp"
#include "gui/cli/frame_files.hpp"
#include "gui/cli/parse_cli.hpp"
#include "gui/orvanth_app.hpp"
#include "io/io_registry.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "io/registration.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "test_document_format.hpp"

using orvanth::io::IoRegistry;
using orvanth::test::RangeFormat;

namespace {

// What one run left behind. The code starts at -1, which no test expects, so a result that was
// never filled in cannot pass for a success or an ordinary failure.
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
    // The length is compared first: the sizes are unsigned, so subtracting a longer end would wrap
    // round to a huge offset and compare() would throw.
    if ( text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0 )
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" does not end with \"" << end << "\"";
}

// Gives each test a fresh scratch folder and the formats "range", "broken", whose export fails,
// and "readonly". A file's extension selects the format, so "in.range" is read by the first one.
class CliMain : public ::testing::Test
{
protected:
    // The formats these tests convert with, for each test only: left in the registry,
    // later tests that walk every format would meet formats the program does not have.
    void SetUp() override
    {
        // The registry is shared by the whole process. The pointers it returns are kept because
        // TearDown needs them to remove exactly these formats. They are stored before the folder
        // is checked: GoogleTest calls TearDown even after a fatal failure here, and it then finds
        // them all.
        IoRegistry& registry = IoRegistry::instance();
        test_formats = {
            registry.register_object(std::make_unique<RangeFormat>("range")),
            registry.register_object(std::make_unique<RangeFormat>("broken", false)),
            registry.register_object(std::make_unique<RangeFormat>("readonly", true, false)),
        };
        ASSERT_TRUE(dir.isValid());
    }

    void TearDown() override
    {
        for ( auto format : test_formats )
            IoRegistry::instance().unregister(format);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    void write(const QString& name, const QByteArray& content) const
    {
        QFile file(path(name));
        // ASSERT leaves only this helper, not the test that called it; the test goes on with its
        // failure already recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        // A file that cannot be opened reads as empty, so comparing with the expected content
        // fails for a missing file too.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Parses and runs one command line. Parsing happens while output is captured, since a bad
    // argument such as --bogus is reported on standard error too. Both captures are ended before
    // the result is returned: GoogleTest allows one capturer per stream at a time, and a failing
    // check in the test must print to the real output.
    CliRun run(QStringList words)
    {
        // The parser expects the program's name as the first word, as in argv; tests pass only
        // what follows it.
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

    // Regular files directly in the scratch folder, sorted by name so that whole lists can be
    // compared. Without QDir::System, Qt leaves out devices and fifos, and subfolders are not
    // listed either.
    QStringList files() const
    {
        return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir dir;
    std::vector<orvanth::io::ImportExport*> test_formats;
};

} // namespace

// The importer's own message must reach standard output with its severity in front, even though
// the run succeeds: a warning alone does not change the exit code.
TEST_F(CliMain, ExportConvertsAndPrintsFormatMessages)
{
    write("in.range", "0 30");
    CliRun r = run({path("in.range"), "-o", path("out.range")});
    EXPECT_TRUE(r.settled);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(read("out.range"), "exported");
    EXPECT_NE(r.out.find("Warning: read 0 30\n"), std::string::npos) << r.out;
}

// The target exists before the run and the exporter fails, so the old content must survive the
// attempt. The general error goes to standard error, the format's own message to standard output.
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
    // Text to put in in.range; null means that no input file is made.
    const char* input;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; without it, failures would show the case as raw bytes.
void PrintTo(const ExportErrorCase& c, std::ostream* os) { *os << c.label; }

class CliMainExportErrors : public CliMain, public ::testing::WithParamInterface<ExportErrorCase> {};

TEST_P(CliMainExportErrors, EndWithCodeOneAndWriteNothing)
{
    const ExportErrorCase& c = GetParam();
    if ( c.input )
        write("in.range", c.input);
    // The scratch folder's path is known only once the fixture exists, long after the case table
    // was built, so "@" is replaced here. "@/out.range" becomes out.range inside this test's
    // folder.
    QStringList words;
    for ( const QString& word : c.words )
        words.push_back(QString(word).replace("@", dir.path()));
    // Taken after the input is written, so the later comparison finds only what the run itself
    // added or removed.
    QStringList before = files();
    CliRun r = run(words);
    EXPECT_TRUE(r.settled);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(ends_with(r.err, c.message));
    EXPECT_EQ(files(), before);
}

// Cases differ in how far a run gets. "in.nothing" is never created, yet the error is about the
// importer, so the format is chosen before the file is opened. "out.RANGE" shows that export
// extensions are matched by case, and "nope" that an explicit slug is not replaced by a fitting
// extension. The --bogus case is otherwise a complete export, which must not start.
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

// No format here goes by "data", the extension of the output, so only the slug given with -f can
// select the exporter.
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
    // First frame and end of the range. The end itself is not written: "5 8" gives frames 5, 6 and
    // 7, a count of 3.
    const char* range;
    QStringList first_files;
    int count;
};

void PrintTo(const AllFramesCase& c, std::ostream* os) { *os << c.label; }

class CliMainAllFrames : public CliMain, public ::testing::WithParamInterface<AllFramesCase> {};

// Neither "frames" nor "frames/sub" exists beforehand, so the run has to create both levels before
// it writes the first frame.
TEST_P(CliMainAllFrames, WritesNumberedFilesInANewFolder)
{
    const AllFramesCase& c = GetParam();
    write("in.range", c.range);
    CliRun r = run({path("in.range"), "-r", path("frames/sub/f.png"), "--frame", "all"});
    EXPECT_EQ(r.code, 0) << r.err;
    QStringList written = QDir(path("frames/sub")).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(written.size(), c.count);
    // Bounded by both lists: the count check above does not stop the test, and a run that wrote
    // too little must not lead to an index past the end.
    for ( int i = 0; i < c.first_files.size() && i < written.size(); ++i )
        EXPECT_EQ(written[i], c.first_files[i]);
    // value(0) gives an empty name when nothing was written; the image is then null, with size 0 ×
    // 0, and the check fails without a crash.
    QImage image(path("frames/sub/" + written.value(0)));
    EXPECT_EQ(image.size(), QSize(8, 8));
}

// The width of the number follows the end of the range, not the last frame written: "0 10" writes
// frames 0 to 9 but names them f00 to f09, because 10 has two digits. "5 8" needs one digit and
// starts at f5, not f0.
INSTANTIATE_TEST_SUITE_P(Cases, CliMainAllFrames, ::testing::Values(
    AllFramesCase{"three_digits", "0 180", {"f000.png", "f001.png"}, 180},
    AllFramesCase{"two_digits_for_ten", "0 10", {"f00.png", "f01.png"}, 10},
    AllFramesCase{"starts_at_first_frame", "5 8", {"f5.png", "f6.png", "f7.png"}, 3},
    // The first two frames are drawn before any is drawn ahead: none, or only those.
    AllFramesCase{"single_frame", "4 5", {"f4.png"}, 1},
    AllFramesCase{"two_frames", "4 6", {"f4.png", "f5.png"}, 2}
), [](const auto& info) { return std::string(info.param.label); });

// Frames of other formats are written by Qt's writers, which take the format from the name.
TEST_F(CliMain, AllFramesOfOtherFormatsTakeTheirFormatFromTheName)
{
    write("in.range", "0 3");
    for ( const QString suffix : {"jpg", "bmp", "JPG"} )
    {
        SCOPED_TRACE(suffix.toStdString());
        // One folder per suffix keeps each listing to the three files of its own run; "frames_jpg"
        // and "frames_JPG" are different folders on a case-sensitive file system.
        const QString folder = "frames_" + suffix;
        CliRun r = run({path("in.range"), "-r", path(folder + "/f." + suffix), "--frame", "all"});
        EXPECT_EQ(r.code, 0) << r.err;
        const QStringList written = QDir(path(folder)).entryList(QDir::Files, QDir::Name);
        ASSERT_EQ(written, (QStringList{"f0." + suffix, "f1." + suffix, "f2." + suffix}));
        for ( const QString& name : written )
        {
            QImageReader reader(path(folder + "/" + name));
            // The reader looks at the bytes, so a PNG merely named .jpg would be noticed. Qt calls
            // the format "jpeg", which both "jpg" and "JPG" must give; "bmp" keeps its name. The
            // format is asked for before read() moves the device on.
            EXPECT_EQ(reader.format(), suffix.toLower() == "jpg" ? "jpeg" : suffix.toLower().toLatin1()) << name.toStdString();
            EXPECT_EQ(reader.read().size(), QSize(8, 8)) << name.toStdString();
        }
    }
}

// Anything but "all" renders one picture under the exact name given, without a frame number. That
// holds for a fraction, for a word that is no number and for something that looks like a range;
// none of them is an error.
TEST_F(CliMain, SingleFrameGoesToTheOutputItself)
{
    write("in.range", "0 60");
    for ( const char* frame : {"12.5", "abc", "1-10"} )
    {
        CliRun r = run({path("in.range"), "-r", path("frame.png"), "--frame", frame});
        EXPECT_EQ(r.code, 0) << frame << r.err;
        EXPECT_EQ(files(), (QStringList{"frame.png", "in.range"})) << frame;
        // Removed so that the next round has to write the file itself and cannot pass on this
        // one's.
        QFile::remove(path("frame.png"));
    }
}

// One failing frame turns the exit code to 1 but does not stop the series: f0 and f2 are still
// written around the blocked f1, and the error names the numbered file, not the name on the
// command line.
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

// Export and render both take place in one run. The export fails and the render succeeds; the exit
// code must stay 1 whatever the second step returns.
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
    // in.unknown is never created; as with exports, the extension is judged before the file is
    // looked for.
    CliRun unknown = run({path("in.unknown"), "-r", path("f.png")});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_TRUE(ends_with(unknown.err, "Unknown importer\n"));
    EXPECT_TRUE(files().isEmpty());
}

// Slugs are padded to a common width: "range" gets four spaces and "broken" three, so their colons
// line up with that of "readonly". Asking for the list ends the run, so the export on the same
// command line writes nothing.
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

// With only a file to open, cli_main must leave the finish flag unset and print nothing to
// standard output; the flag is how the caller learns that there is still work to do.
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

// Zero and negative ends have no usable logarithm and must still give one digit. Powers of ten are
// the delicate inputs, since a logarithm rounded slightly low would lose a digit. Test names may
// not contain a minus sign, so they carry the value plus one: -1 becomes last_0 and 180 becomes
// last_181.
INSTANTIATE_TEST_SUITE_P(Cases, FrameDigits, ::testing::Values(
    DigitsCase{0, 1}, DigitsCase{-1, 1}, DigitsCase{9, 1}, DigitsCase{10, 2}, DigitsCase{60, 2},
    DigitsCase{100, 3}, DigitsCase{180, 3}, DigitsCase{1000, 4}
), [](const auto& info) { return "last_" + std::to_string(int(info.param.last) + 1); });

// The number goes before the first dot of the file name and is filled up with zeros: 7 at width 3
// turns anim.final.png into anim007.final.png. Dots further on belong to the suffix and stay
// together.
TEST(FrameFileName, KeepsFolderBaseAndCompleteSuffix)
{
    EXPECT_EQ(orvanth::gui::frame_file_name("/tmp/out/anim.final.png", 7, 3), "/tmp/out/anim007.final.png");
    EXPECT_EQ(orvanth::gui::frame_file_name("frames/f.png", 12, 2), "frames/f12.png");
}

// Only PNGs go to the fast writer: the format given wins over the name.
TEST(FrameWriter, FastCompressionOnlyForPng)
{
    // Two rows set the format against the name, once each way. F.PNG counts as a PNG, so this
    // check ignores case, unlike the choice of an exporter by extension.
    struct { const char* format; const char* path; bool png; } cases[] = {
        {"", "frames/f.png", true},
        {"", "frames/F.PNG", true},
        {"PNG", "frames/f.jpg", true},
        {"JPG", "frames/f.png", false},
        {"", "frames/f.jpg", false},
        {"", "frames/f.webp", false},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(std::string(c.format) + " " + c.path);
        EXPECT_EQ(orvanth::gui::is_png(c.format, c.path), c.png);
    }
}

// Output paths that are not regular files. The tests run as root on build machines:
// device nodes are made in the scratch folder, never taken from /dev, so a failure
// cannot replace a real device.

namespace {

// The kind of node at the path, with the permission bits masked off so that it can be compared
// with S_IFCHR or S_IFIFO. A path that cannot be examined gives 0, which equals neither.
mode_t file_type(const QString& path)
{
    struct stat info;
    if ( ::stat(QFile::encodeName(path).constData(), &info) != 0 )
        return 0;
    return info.st_mode & S_IFMT;
}

/// A character device node like /dev/null (1, 3) or /dev/full (1, 7); false without the right to make one.
bool make_device(const QString& path, unsigned minor)
{
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, minor)) == 0;
}

} // namespace

// Writing a temporary file and renaming it over the target would also end with code 0, but would
// leave a regular file where the device was. The type check at the end tells the two apart.
TEST_F(CliMain, ADeviceIsWrittenInPlaceAndStaysADevice)
{
    write("in.range", "0 2");
    if ( !make_device(path("null.range"), 3) )
        GTEST_SKIP() << "cannot make device nodes here (needs root)";
    CliRun r = run({path("in.range"), "-o", path("null.range")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(file_type(path("null.range")), mode_t(S_IFCHR));
}

// A node with these numbers opens normally and refuses the data with "no space left", so the
// failure comes from writing, not from opening.
TEST_F(CliMain, AFullDeviceNamesTheFileAndTheReason)
{
    write("in.range", "0 2");
    if ( !make_device(path("full.range"), 7) )
        GTEST_SKIP() << "cannot make device nodes here (needs root)";
    CliRun r = run({path("in.range"), "-o", path("full.range")});
    EXPECT_EQ(r.code, 1);
    // The format's own message names the file and the system's reason.
    EXPECT_NE(r.out.find("Could not write " + path("full.range").toStdString() + ": No space left on device"),
              std::string::npos) << r.out;
    EXPECT_EQ(file_type(path("full.range")), mode_t(S_IFCHR));
}

TEST_F(CliMain, AFifoIsWrittenInPlaceForItsReader)
{
    write("in.range", "0 2");
    const QString fifo = path("pipe.range");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening a fifo blocks until its other end is opened too, so the reader needs its own thread
    // before the run starts. std::launch::async is required: a deferred task would begin only at
    // get(), after a run that was waiting for it.
    auto received = std::async(std::launch::async, [fifo] {
        QFile reader(fifo);
        return reader.open(QIODevice::ReadOnly) ? reader.readAll() : QByteArray("not opened");
    });
    CliRun r = run({path("in.range"), "-o", fifo});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(received.get(), "exported");
    EXPECT_EQ(file_type(fifo), mode_t(S_IFIFO));
}

struct SeriesTargetCase
{
    friend void PrintTo(const SeriesTargetCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    const char* format;
    /// Makes the target; false when this machine does not allow it.
    bool (*make)(const QString& path);
    const char* reason;
};

class CliSeriesTarget : public CliMain, public ::testing::WithParamInterface<SeriesTargetCase> {};

// A numbered series names new files beside its target: beside /dev/null it filled /dev.
TEST_P(CliSeriesTarget, IsRefusedAndNothingIsWrittenBesideIt)
{
    const SeriesTargetCase& c = GetParam();
    write("in.range", "0 3");
    const QString target = path("frame." + QString(c.format));
    if ( !c.make(target) )
        GTEST_SKIP() << "cannot make a " << c.name << " here";
    // Remembered before the run so that the final check can show the target is still the kind of
    // node it was.
    const mode_t type = file_type(target);
    CliRun r = run({path("in.range"), "-r", target, "--render-format", c.format, "--frame", "all"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(("Could not save to " + target + ": ").toStdString() + c.reason), std::string::npos) << r.err;
    // The target itself never appears in files(), being a device, a fifo or a folder; any numbered
    // frame written beside it would.
    EXPECT_EQ(files(), QStringList{"in.range"});
    EXPECT_EQ(file_type(target), type);
}

INSTANTIATE_TEST_SUITE_P(Targets, CliSeriesTarget, ::testing::Values(
    SeriesTargetCase{"NullDevicePng", "png", [](const QString& p) { return make_device(p, 3); }, "it is a device or a fifo"},
    SeriesTargetCase{"NullDeviceSvg", "svg", [](const QString& p) { return make_device(p, 3); }, "it is a device or a fifo"},
    // Never opened: a fifo without a reader would hold the run.
    SeriesTargetCase{"Fifo", "png", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
                     "it is a device or a fifo"},
    SeriesTargetCase{"Folder", "png", [](const QString& p) { return QDir().mkpath(p); }, "it is a folder"}
), [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase
{
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    QStringList words; // "@" stands for the folder's path
};

class CliOutputFolder : public CliMain, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(CliOutputFolder, IsRefusedAndLeftAlone)
{
    write("in.range", "0 2");
    // The name ends in a known extension so that the export case gets past choosing a format and
    // is refused for being a folder.
    const QString folder = path("folder.range");
    // The subfolder shows whether the folder was replaced or emptied: it must still be there after
    // the run.
    ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
    QStringList words{path("in.range")};
    for ( const QString& word : GetParam().words )
        words.push_back(word == "@" ? folder : word);
    CliRun r = run(words);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(folder.toStdString() + ": it is a folder"), std::string::npos) << r.err;
    EXPECT_TRUE(QFileInfo(folder + "/inside").isDir());
}

INSTANTIATE_TEST_SUITE_P(Runs, CliOutputFolder, ::testing::Values(
    RefusedCase{"Export", {"-o", "@"}},
    RefusedCase{"RenderSvg", {"-r", "@", "--render-format", "svg"}},
    RefusedCase{"RenderImage", {"-r", "@", "--render-format", "png"}}
), [](const auto& info) { return std::string(info.param.name); });

// The range holds two thousand million frames. The limit has to be applied before the first file
// is written, not on reaching it; the listing is empty whether or not the folder was made.
TEST_F(CliMain, AnEndlessRangeWritesNoFrameFiles)
{
    write("endless.range", "0 2e9");
    CliRun r = run({path("endless.range"), "-r", path("frames/f.svg"), "--frame", "all"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("more than the 216000 allowed"), std::string::npos) << r.err;
    EXPECT_TRUE(QDir(path("frames")).entryList(QDir::Files).isEmpty());
}

namespace {

/// A half-transparent disc crossing a 24 × 24 composition over frames 0 to 6.
std::unique_ptr<orvanth::model::Document> translucent_disc()
{
    using namespace orvanth::model;
    // The caller owns the document, and the composition belongs to it, so the document has to
    // outlive any use of the composition's pointer.
    auto document = std::make_unique<Document>();
    Composition* comp = document->assets()->add_comp_no_undo();
    comp->width.set(24);
    comp->height.set(24);
    comp->animation->last_frame.set(6);
    auto fill = std::make_unique<Fill>(document.get());
    // Partial alpha is what puts the conversion to the test: premultiplying scales the color
    // channels by alpha and rounds them, so a wrong way back shows up in the decoded values. With
    // an opaque disc only the edges could reveal it.
    fill->color.set(QColor(200, 40, 90, 150));
    fill->opacity.set(0.7f);
    comp->shapes.insert(std::move(fill));
    auto disc = std::make_unique<Ellipse>(document.get());
    disc->size.set(QSizeF(13, 13));
    disc->position.set_keyframe(0, QPointF(4, 12));
    disc->position.set_keyframe(6, QPointF(20, 12));
    comp->shapes.insert(std::move(disc));
    return document;
}

} // namespace

// PNG frames are written from the premultiplied picture at a faster compression: what
// they decode to must still be exactly what the composition renders, edges included.
TEST_F(CliMain, PngFramesDecodeToTheRenderedPixels)
{
    // The fixture registers only its test formats, so the program's own must be added before the
    // run can read the .rawr file. TearDown does not take these out again.
    orvanth::io::register_builtin_formats();
    auto document = translucent_disc();
    orvanth::model::Composition* comp = document->assets()->compositions->values[0];
    {
        // The block destroys the QFile before the command line opens the same path, so nothing is
        // left in its buffer.
        QFile file(path("disc.rawr"));
        orvanth::io::orvanth::OrvanthFormat format;
        ASSERT_TRUE(format.save(file, file.fileName(), comp, {}));
    }

    CliRun all = run({path("disc.rawr"), "-r", path("frames/f.png"), "--frame", "all"});
    ASSERT_EQ(all.code, 0) << all.err;
    // A single frame is rendered as well, so its pixels can be held to the same standard as those
    // of the series.
    CliRun one = run({path("disc.rawr"), "-r", path("one.png"), "--frame", "3"});
    ASSERT_EQ(one.code, 0) << one.err;

    // The range ends at 6, so frames 0 to 5 are written, with one digit each.
    for ( int frame = 0; frame < 6; frame++ )
    {
        SCOPED_TRACE(frame);
        const QImage written(path(QStringLiteral("frames/f%1.png").arg(frame)));
        ASSERT_FALSE(written.isNull());
        // QImage treats pictures of different pixel formats as unequal, so the decoded one is
        // first converted to RGBA8888. The comparison is exact: a channel that is off by one
        // fails.
        EXPECT_EQ(written.convertToFormat(QImage::Format_RGBA8888), comp->render_image(float(frame)));
    }
    EXPECT_EQ(QImage(path("one.png")).convertToFormat(QImage::Format_RGBA8888), comp->render_image(3));
}
