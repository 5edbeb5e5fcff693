/*
 * Renders short compositions into temporary folders and checks the file names, formats and
 * pictures that come out. The parameterized cases cover ranges, steps and name patterns; the tests
 * after them cover padding, formats, folders and failures. render runs to its end before it
 * returns, so an answer to a message box has to be queued before the call. The last test hands a
 * hundred files to ffmpeg and is skipped where the tools are not installed.
 */
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTemporaryDir>

#include <QProcess>
#include <QStandardPaths>

#include "dialog_support.hpp"
#include "gui/dialogs/export_image_sequence_dialog.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"

using namespace orvanth;
using gui::ExportImageSequenceDialog;
using test::child;

namespace {

// One export and the files it must leave. first and last bound the composition, while from, to and
// step are typed into the dialog; the frame named by to is not written. name becomes part of the
// test's name, so it may hold only letters and digits.
struct SequenceCase
{
    const char* name;
    int first;
    int last;
    int from;
    int to;
    int step;
    QString pattern;
    QStringList files;
};

class SequenceExport : public ::testing::TestWithParam<SequenceCase> {};

// Stops before to, as the dialog does, and pads with zeros to width: frame 7 at width 2 gives 07.
QStringList frame_range(const QString& format, int from, int to, int width)
{
    QStringList names;
    for ( int f = from; f < to; f++ )
        names.push_back(format.arg(f, width, 10, QLatin1Char('0')));
    return names;
}

TEST_P(SequenceExport, WritesTheNumberedFiles)
{
    const SequenceCase& c = GetParam();
    test::DialogDocument doc(4, 4, c.last);
    doc.composition->animation->first_frame.set(c.first);
    // Stops here if the composition did not take the first frame as given, since the files would
    // then be judged against another range.
    ASSERT_EQ(doc.composition->animation->first_frame.get(), c.first);
    QTemporaryDir dir;
    ExportImageSequenceDialog dialog(doc.composition, QDir(dir.path()), nullptr);
    child<QLineEdit>(&dialog, "input_name")->setText(c.pattern);
    child<QSpinBox>(&dialog, "input_frame_from")->setValue(c.from);
    child<QSpinBox>(&dialog, "input_frame_to")->setValue(c.to);
    child<QSpinBox>(&dialog, "input_frame_step")->setValue(c.step);
    dialog.render();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The whole folder is compared, so a file too many fails as well as one missing. An empty
    // range is accepted too and leaves no files.
    QStringList written = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    QStringList expected = c.files;
    expected.sort();
    EXPECT_EQ(written, expected);
}

// The padding fits the highest frame written, not the end of the range: 0 to 100 ends at frame 99
// and needs two digits, 0 to 101 ends at 100 and needs three. Step 5 up to 12 gives 0, 5 and 10. A
// pattern without the field gets the number at its end, and a field used twice is filled in twice.
INSTANTIATE_TEST_SUITE_P(Cases, SequenceExport, ::testing::Values(
    SequenceCase{"Hundred", 0, 100, 0, 100, 1, "Frame {frame}", frame_range("Frame %1.png", 0, 100, 2)},
    SequenceCase{"HundredAndOne", 0, 101, 0, 101, 1, "Frame {frame}", frame_range("Frame %1.png", 0, 101, 3)},
    SequenceCase{"StepFive", 0, 12, 0, 12, 5, "Frame {frame}", {"Frame 00.png", "Frame 05.png", "Frame 10.png"}},
    SequenceCase{"FromEqualsTo", 0, 12, 5, 5, 1, "Frame {frame}", {}},
    SequenceCase{"FromAboveTo", 0, 12, 8, 3, 1, "Frame {frame}", {}},
    SequenceCase{"PatternWithoutField", 0, 3, 0, 3, 1, "still", {"still0.png", "still1.png", "still2.png"}},
    SequenceCase{"FieldTwice", 0, 2, 0, 2, 1, "{frame}-{frame}", {"0-0.png", "1-1.png"}},
    SequenceCase{"LaterFirstFrame", 20, 30, 20, 23, 1, "f{frame}", {"f20.png", "f21.png", "f22.png"}}
), [](const auto& info) { return std::string(info.param.name); });

// The width counts digits without the sign: -12 has two, and -2 at width 2 becomes -02. A number
// longer than the width is written in full, as 123 is.
TEST(ExportImageSequenceDialog, NegativeFramesKeepTheirSignInFrontOfThePadding)
{
    EXPECT_EQ(ExportImageSequenceDialog::digit_count(-12, 3), 2);
    EXPECT_EQ(ExportImageSequenceDialog::file_name("f{frame}", ".png", -12, 2), "f-12.png");
    EXPECT_EQ(ExportImageSequenceDialog::file_name("f{frame}", ".png", -2, 2), "f-02.png");
    EXPECT_EQ(ExportImageSequenceDialog::file_name("f{frame}", ".png", 123, 2), "f123.png");
}

TEST(ExportImageSequenceDialog, FormatsLeaveOutSvgAndJpegWritesJpeg)
{
    // The range holds frame 0 alone, so the number has one digit and the file is "Frame 0.jpg".
    test::DialogDocument doc(4, 4, 1);
    QTemporaryDir dir;
    ExportImageSequenceDialog dialog(doc.composition, QDir(dir.path()), nullptr);
    auto formats = child<QComboBox>(&dialog, "input_format");
    EXPECT_EQ(formats->currentText(), ".png");
    EXPECT_EQ(formats->findText(".svg"), -1);
    EXPECT_EQ(formats->findText(".svgz"), -1);
    int jpg = formats->findText(".jpg");
    ASSERT_GE(jpg, 0);
    formats->setCurrentIndex(jpg);
    dialog.render();
    QString file = QDir(dir.path()).filePath("Frame 0.jpg");
    ASSERT_TRUE(QFile::exists(file));
    // The reader looks at the content before it names a format, so a PNG saved under a .jpg name
    // would not pass.
    EXPECT_EQ(QImageReader(file).format(), "jpeg");
}

TEST(ExportImageSequenceDialog, CreatesMissingParentFolders)
{
    test::DialogDocument doc(4, 4, 2);
    QTemporaryDir dir;
    QString nested = QDir(dir.path()).filePath("a/b/c");
    ExportImageSequenceDialog dialog(doc.composition, QDir(nested), nullptr);
    // A folder that does not exist yet shows the document's folder instead; the user types the new one.
    child<QLineEdit>(&dialog, "input_path")->setText(nested);
    dialog.render();
    // Frames 0 and 1, as the range ends before 2.
    EXPECT_EQ(QDir(nested).entryList(QDir::Files).size(), 2);
}

TEST(ExportImageSequenceDialog, ReportsFolderAndWriteFailures)
{
    test::DialogDocument doc(4, 4, 3);
    QTemporaryDir dir;
    // A file where the folder should be.
    QFile blocker(QDir(dir.path()).filePath("taken"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    {
        ExportImageSequenceDialog dialog(doc.composition, QDir(dir.path()), nullptr);
        child<QLineEdit>(&dialog, "input_path")->setText(blocker.fileName() + "/sub");
        QString text;
        // Queued before render, which blocks in the message box; the timer then fires in the box's
        // own event loop, and accept lets render go on. It answers one box, so each failing render
        // needs its own.
        test::answer_modal<QMessageBox>([&text](QMessageBox* box) { text = box->text(); box->accept(); });
        dialog.render();
        EXPECT_TRUE(text.startsWith("Could not create directory")) << text.toStdString();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }

    // A folder where frame 1's file should be: that write fails, the others go on.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Frame 1.png"));
    ExportImageSequenceDialog dialog(doc.composition, QDir(dir.path()), nullptr);
    QString text;
    test::answer_modal<QMessageBox>([&text](QMessageBox* box) { text = box->text(); box->accept(); });
    dialog.render();
    EXPECT_TRUE(text.contains("Frame 1.png")) << text.toStdString();
    // One failed file is enough to keep the dialog from being accepted, even though the files
    // around it were written.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath("Frame 0.png")));
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath("Frame 2.png")));
}

/// Runs ffmpeg's tool @p program; its standard output, or nothing when it failed.
QByteArray run_ffmpeg_tool(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    // Lets the arguments name the files relative to the folder, whose own path then cannot upset
    // the %02d pattern.
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // A tool that does not start, runs over two minutes or exits with an error adds a failure
    // without ending the test; the empty result then fails the caller's own comparison.
    if ( !process.waitForFinished(120000) || process.exitCode() != 0 )
    {
        ADD_FAILURE() << program.toStdString() << ": " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

// A reader of our own making is no proof: ffmpeg's image sequence demuxer must find every
// frame of the numbered files, in order, with the picture the composition shows then.
TEST(ExportImageSequenceDialog, AHundredFramesReadBackThroughFfmpeg)
{
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if ( ffprobe.isEmpty() || ffmpeg.isEmpty() )
        GTEST_SKIP() << "ffmpeg and ffprobe are not installed (Debian package ffmpeg)";

    // Frames 0 to 99, which gives the two-digit names that Frame %02d.png expects below.
    test::DialogDocument doc(64, 48, 100);
    auto layer = static_cast<model::Layer*>(doc.composition->shapes.insert(std::make_unique<model::Layer>(doc.document.get())));
    layer->animation->last_frame.set(100);
    // The fill paints the shapes that follow it.
    auto fill = static_cast<model::Fill*>(layer->shapes.insert(std::make_unique<model::Fill>(doc.document.get())));
    fill->color.set(QColor(200, 30, 40));
    auto rect = static_cast<model::Rect*>(layer->shapes.insert(std::make_unique<model::Rect>(doc.document.get())));
    rect->size.set(QSizeF(16, 16));
    rect->position.set_keyframe(0, QPointF(8, 24));
    // Keyed on the last frame written, so the square is in motion over the whole sequence.
    rect->position.set_keyframe(99, QPointF(56, 24));

    QTemporaryDir dir;
    ExportImageSequenceDialog dialog(doc.composition, QDir(dir.path()), nullptr);
    child<QLineEdit>(&dialog, "input_name")->setText(QStringLiteral("Frame {frame}"));
    child<QSpinBox>(&dialog, "input_frame_from")->setValue(0);
    child<QSpinBox>(&dialog, "input_frame_to")->setValue(100);
    dialog.render();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    const QStringList input{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("image2"),
                            QStringLiteral("-start_number"), QStringLiteral("0"),
                            QStringLiteral("-i"), QStringLiteral("Frame %02d.png")};
    QByteArray count = run_ffmpeg_tool(ffprobe, input + QStringList{
        QStringLiteral("-count_frames"), QStringLiteral("-select_streams"), QStringLiteral("v:0"),
        QStringLiteral("-show_entries"), QStringLiteral("stream=nb_read_frames,width,height"),
        QStringLiteral("-of"), QStringLiteral("csv=p=0")}, dir.path());
    // ffprobe prints the fields in its own order, so the frame count comes last although it was
    // asked for first.
    EXPECT_EQ(count.trimmed(), "64,48,100");

    // Frame 30 as ffmpeg decodes it from the sequence, against the composition at that time.
    QByteArray pixels = run_ffmpeg_tool(ffmpeg, input + QStringList{
        QStringLiteral("-vf"), QStringLiteral("select=eq(n\\,30)"), QStringLiteral("-frames:v"), QStringLiteral("1"),
        QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgba"),
        QStringLiteral("-")}, dir.path());
    // The same layout as the rgba output of ffmpeg: four bytes a pixel, red first, alpha not
    // multiplied in. At 64 by 48 both sides hold 12288 bytes.
    QImage expected = doc.composition->render_image(30).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(pixels.size(), expected.sizeInBytes());
    int worst = 0;
    for ( int y = 0; y < expected.height(); y++ )
    {
        const uchar* line = expected.constScanLine(y);
        // ffmpeg writes its rows without padding, so row y starts at y * 64 * 4.
        const char* decoded = pixels.constData() + y * expected.width() * 4;
        // Keeps the largest difference of a single channel. The decoded bytes go through uchar
        // because char may be signed, which would turn 200 into -56.
        for ( int x = 0; x < expected.width() * 4; x++ )
            worst = std::max(worst, std::abs(int(line[x]) - int(uchar(decoded[x]))));
    }
    EXPECT_LE(worst, 2);
    // The square has moved by then: frame 0 would not match.
    EXPECT_NE(doc.composition->render_image(0), doc.composition->render_image(30));
}

} // namespace
