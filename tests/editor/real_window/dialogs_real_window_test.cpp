// The editor's dialogs on a real X display, driven by real key presses only: the
// start-up dialog, a corpus picture traced with the flat preset, frames 0 to 10
// exported as an image sequence, the document saved and read back with the model.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "io/io_registry.hpp"
#include "io/registration.hpp"
#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/path.hpp"
#include "real_window_support.hpp"
#include "support/corpus.hpp"
#include "utils/trace/trace_wrapper.hpp"

using namespace orvanth;
using utils::trace::TraceWrapper;

namespace {

/// A corpus picture the trace dialog opens on the flat preset, with what that preset makes of it.
struct FlatPicture
{
    // Empty when no picture qualified; the test checks this before it runs the editor.
    QString path;
    // One per trace result, so also the number of groups expected inside the saved traced group.
    int colors = 0;
    // Bezier curves summed over all results, compared with the paths found in the saved document.
    int curves = 0;
};

// Runs the tracer directly on each corpus picture and returns the first that qualifies, so the
// expected counts are measured here and not written into the test. The document exists only to
// give the tracer a composition to work with. Returns a FlatPicture with an empty path when no
// picture qualifies.
FlatPicture flat_picture()
{
    model::Document document;
    auto comp = document.assets()->add_comp_no_undo();
    for ( const QString& path : test::corpus_files(QStringLiteral("svg/resvg/extra"), {QStringLiteral("*.png")}) )
    {
        QImage image(path);
        // A file that cannot be read gives a null image. A width of exactly 128 is passed over
        // too; 129 is the narrowest taken.
        if ( image.isNull() || image.width() <= 128 )
            continue;
        TraceWrapper trace(comp, image, QStringLiteral("probe"));
        if ( trace.preset_suggestion() != TraceWrapper::FlatPreset )
            continue;
        std::vector<QRgb> colors;
        std::vector<TraceWrapper::TraceResult> results;
        trace.trace_preset(TraceWrapper::FlatPreset, 16, colors, results);
        FlatPicture found{path, int(results.size()), 0};
        // Curves start at zero and add up over the results: two results with 3 and 4 beziers give
        // colors 2 and curves 7.
        for ( const auto& result : results )
            found.curves += result.bezier.size();
        // A picture traced to a single result is passed over, so the saved group must later hold
        // at least two colour groups.
        if ( found.colors > 1 )
            return found;
    }
    return {};
}

// Counts paths at any depth by recursing into child groups; other shapes add nothing. A group
// holding one path and a child group with two paths gives 3.
int count_paths(model::Group* group)
{
    int paths = 0;
    for ( int i = 0; i < group->shapes.size(); i++ )
    {
        if ( qobject_cast<model::Path*>(group->shapes[i]) )
            paths++;
        else if ( auto child = qobject_cast<model::Group*>(group->shapes[i]) )
            paths += count_paths(child);
    }
    return paths;
}

TEST(RealWindowDialogs, TraceWithTheFlatPresetThenExportFramesZeroToTen)
{
    if ( test::x_tools_missing() )
        GTEST_SKIP() << test::x_tools_skip_message;
    // Without the corpus the test is skipped; a corpus that is there but has no suitable picture
    // makes it fail further down.
    if ( !QDir(test::corpus_dir(QStringLiteral("svg/resvg/extra"))).exists() )
        GTEST_SKIP() << "the corpus is not beside the checkout at " << test::corpus_dir().toStdString();

    io::register_builtin_formats();
    FlatPicture picture = flat_picture();
    ASSERT_FALSE(picture.path.isEmpty()) << "no corpus picture opens on the flat preset";

    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // Written before the script starts the editor. The shortcuts put the actions within reach of
    // key presses, and the URL stays on the local machine.
    ASSERT_TRUE(test::write_settings(scratch.path(),
        "[open_save]\nnative_dialog=false\n"
        "[ui]\nstartup_dialog=true\n"
        "[shortcuts]\naction_trace_bitmap=Ctrl+Alt+T\naction_export_sequence=Ctrl+Alt+E\n"
        "action_resize=Ctrl+Alt+R\naction_timing=Ctrl+Alt+M\naction_metadata=Ctrl+Alt+D\n"
        "action_about=Ctrl+Alt+A\naction_open_lottiefiles=Ctrl+Alt+L\n"
        "[internal]\nlottiefiles_graphql_url=http://127.0.0.1:1/\n"));

    // The script gets the same picture the expected counts were measured on.
    test::ScriptRun run = test::run_script("trace_sequence.sh", scratch.path(),
                                           test::screenshot_dir(QStringLiteral("dialogs")), {picture.path});
    const QString& output = run.output;
    ASSERT_TRUE(test::ran_and_printed(run, {"CLOSED 0"}));

    // The sequence: 11 frames numbered with two digits, each the size of the picture.
    QDir frames(scratch.filePath(QStringLiteral("frames")));
    QStringList names = frames.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    QStringList expected;
    // Both ends are included, and the number is padded to two digits: 3 gives "Frame 03.png", 10
    // gives "Frame 10.png". With this padding the name order of the listing is also the frame
    // order.
    for ( int f = 0; f <= 10; f++ )
        expected.push_back(QStringLiteral("Frame %1.png").arg(f, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(names, expected) << output.toStdString();
    QImage first(frames.filePath(QStringLiteral("Frame 00.png")));
    EXPECT_EQ(first.size(), QImage(picture.path).size());

    // The saved document: the picture, then one group of the traced colours after it.
    auto document = test::read_document(scratch.filePath(QStringLiteral("traced.rawr")), "orvanth");
    ASSERT_TRUE(document) << output.toStdString();
    ASSERT_EQ(document->assets()->compositions->values.size(), 1);
    auto comp = document->assets()->compositions->values[0];
    ASSERT_EQ(comp->shapes.size(), 2);
    auto traced = qobject_cast<model::Group*>(comp->shapes[1]);
    ASSERT_TRUE(traced);
    // baseName() stops at the first dot, so a picture called a.b.png would give "Traced a".
    EXPECT_EQ(traced->name.get(), QStringLiteral("Traced %1").arg(QFileInfo(picture.path).baseName()));
    ASSERT_EQ(traced->shapes.size(), picture.colors);
    for ( int i = 0; i < traced->shapes.size(); i++ )
    {
        auto color_group = qobject_cast<model::Group*>(traced->shapes[i]);
        ASSERT_TRUE(color_group) << i;
        // Six lowercase hex digits and nothing else: "#ff0000" matches, "#FF0000" and "#80ff0000"
        // do not.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^#[0-9a-f]{6}$")).match(color_group->name.get()).hasMatch())
            << color_group->name.get().toStdString();
    }
    // Only the total is compared, not how the paths are spread over the colours.
    EXPECT_EQ(count_paths(traced), picture.curves);
}

} // namespace
