// Every registered exporter, run as a user would: the example animation converted by the
// built program into each format, and back to the native format wherever that format
// can be opened again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "io/io_registry.hpp"
#include "io/registration.hpp"
#include "run_orvanth.hpp"

namespace {

using orvanth::io::ImportExport;
using orvanth::io::IoRegistry;

// Runs the built program as its own process, with an owner-only "runtime" folder ready before it
// starts. A test may call this again with the same scratch folder, since mkpath also succeeds when
// the folder is already there.
orvanth::test::ProgramRun run(const std::vector<std::string>& args, const QTemporaryDir& scratch)
{
    const std::string folder = scratch.path().toStdString();
    QDir(scratch.path()).mkpath("runtime");
    QFile::setPermissions(scratch.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return orvanth::test::run_orvanth(args, folder, orvanth::test::headless_environment(folder));
}

// QFileInfo gives 0 for a file that does not exist, so a check for more than 0 catches both a
// missing output and an empty one.
qint64 size_of(const QString& path)
{
    return QFileInfo(path).size();
}

} // namespace

TEST(FormatPairs, EveryExporterWritesTheExampleAndItsImporterReadsItBack)
{
    // This fills the registry of the test process, which supplies the list of formats to try. The
    // program fills its own when it runs.
    orvanth::io::register_builtin_formats();
    const QString example = QStringLiteral(ORVANTH_EXAMPLES_DIR "/bouncing_ball.rawr");
    ASSERT_TRUE(QFileInfo::exists(example));

    const IoRegistry& registry = IoRegistry::instance();
    // With no exporters the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(registry.exporters().empty());
    for ( ImportExport* format : registry.exporters() )
    {
        // The output's name is built from the first extension, so a format without one cannot be
        // tried this way, and first() needs a list that is not empty.
        if ( format->extensions().isEmpty() )
            continue;
        SCOPED_TRACE(format->slug().toStdString());
        // A new folder for each format, so a back.rawr left by an earlier one cannot pass for this
        // one's result.
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());

        const QString out = scratch.filePath(QStringLiteral("out.") + format->extensions().first());
        // The slug names the exporter outright, so the run does not depend on which format the
        // program would pick for the extension.
        auto exported = run({example.toStdString(), "--export", out.toStdString(),
                             "--export-format", format->slug().toStdString()}, scratch);
        EXPECT_EQ(exported.status, 0) << exported.err;
        EXPECT_GT(size_of(out), 0);

        // No importer claims this file name, so the format is write-only here and the way back is
        // skipped.
        if ( !registry.from_filename(out, ImportExport::Import) )
            continue;
        const QString back = scratch.filePath(QStringLiteral("back.rawr"));
        // No format is named this time: the program has to find the importer from the output's
        // extension and the native exporter from "rawr".
        auto reopened = run({out.toStdString(), "--export", back.toStdString()}, scratch);
        EXPECT_EQ(reopened.status, 0) << reopened.err;
        EXPECT_GT(size_of(back), 0);
    }
}

TEST(FormatPairs, EveryFrameOfTheExampleRendersToPng)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string example = ORVANTH_EXAMPLES_DIR "/bouncing_ball.rawr";
    // With "all", the given name is a pattern: the frame number goes between base name and
    // extension, so frame.png becomes frame00.png and so on.
    auto rendered = run({example, "--render", scratch.filePath("frame.png").toStdString(), "--frame", "all"},
                        scratch);
    EXPECT_EQ(rendered.status, 0) << rendered.err;
    // 24 frames, 0 to 23, named with two digits.
    EXPECT_GT(size_of(scratch.filePath("frame00.png")), 0);
    EXPECT_GT(size_of(scratch.filePath("frame23.png")), 0);
    // The end is exclusive: a 25th file would mean that the frame after the last one was rendered
    // too.
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath("frame24.png")));
}

TEST(FormatPairs, OneFrameOfTheExampleRendersToSvg)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string example = ORVANTH_EXAMPLES_DIR "/bouncing_ball.rawr";
    const QString output = scratch.filePath("frame.svg");
    // A single frame keeps the output name as given, with no number added, which is why the same
    // path is opened below.
    auto rendered = run({example, "--render", output.toStdString(), "--frame", "12"}, scratch);
    EXPECT_EQ(rendered.status, 0) << rendered.err;
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    EXPECT_TRUE(svg.contains("<svg")) << svg.left(200).toStdString();
    // A still frame: no SMIL animation elements.
    EXPECT_FALSE(svg.contains("<animate"));
}

namespace {

/// The first word of each line the program printed: the slugs of a format list.
std::vector<std::string> first_words(const std::string& text)
{
    std::vector<std::string> words;
    // Empty lines are dropped, and SectionSkipEmpty passes over leading spaces, so an indented
    // line "  svg  text" still gives "svg".
    for ( const QString& line : QString::fromStdString(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts) )
        words.push_back(line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toStdString());
    return words;
}

} // namespace

// The formats come from the program's own registry, which a link can leave short while
// the tests, which name the classes, still see them all.
TEST(FormatPairs, TheProgramListsEveryExporterInPriorityOrder)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    auto listed = run({"--export-format-list"}, scratch);
    ASSERT_EQ(listed.status, 0) << listed.err;
    // The whole list is compared, order included, so adding or removing an exporter or changing
    // its priority needs a change here as well.
    const std::vector<std::string> expected{"video", "avd", "svg", "rive", "tgs", "lottie",
                                            "orvanth", "spritesheet"};
    EXPECT_EQ(first_words(listed.out), expected) << listed.out;
}

TEST(FormatPairs, TheProgramOpensEveryImportOnlyFormat)
{
    // Declared outside the loop because the picture has to last until its turn, while each
    // conversion gets a scratch folder of its own.
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    const QString png = pictures.filePath(QStringLiteral("dot.png"));
    QImage dot(4, 4, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so it is filled before it is saved.
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(png));

    const QString seeds = QStringLiteral(ORVANTH_AEP_SEED_DIR "/");
    for ( const QString& input : {seeds + QStringLiteral("small.aep"), seeds + QStringLiteral("small_little_endian.aep"),
                                  seeds + QStringLiteral("small.aepx"), png} )
    {
        SCOPED_TRACE(input.toStdString());
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        // Checked before the run, so that a missing input shows up as such and not as a failed
        // conversion.
        ASSERT_TRUE(QFileInfo::exists(input));
        const QString out = scratch.filePath(QStringLiteral("out.rawr"));
        auto converted = run({input.toStdString(), "--export", out.toStdString()}, scratch);
        EXPECT_EQ(converted.status, 0) << converted.err;
        EXPECT_GT(size_of(out), 0);
    }
}
