// A picture imported into the real window with File > Import: drawn on the canvas and
// saved with its image node pointing at its bitmap, read back with the model.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "io/io_registry.hpp"
#include "io/registration.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/composition.hpp"
#include "model/shapes/image.hpp"
#include "real_window_support.hpp"

using namespace orvanth;

namespace {

// The script imports the picture, prints the box it takes on the canvas and saves. The test checks
// that box first, then the saved document's structure, and last what the model renders from it.
TEST(RealWindow, ImportedPictureIsDrawnAndSavedWithItsBitmap)
{
    if ( const char* missing = test::square_tools_missing() )
        GTEST_SKIP() << missing;

    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    ASSERT_TRUE(test::write_settings(scratch.path(), "[open_save]\nnative_dialog=false\n"));
    // One solid colour and a known size, so the bitmap and the rendered pixel below can be
    // compared exactly.
    QImage picture(80, 80, QImage::Format_ARGB32);
    picture.fill(QColor(255, 0, 0));
    ASSERT_TRUE(picture.save(scratch.filePath(QStringLiteral("picture.png"))));

    test::ScriptRun run = test::run_script("import_picture.sh", scratch.path(),
                                           test::screenshot_dir(QStringLiteral("import_picture")));
    const std::string output = run.output.toStdString();
    ASSERT_TRUE(test::ran_and_printed(run, {"SAVED", "CLOSED 0"}));
    QList<double> box = test::tagged_numbers(run.output, QStringLiteral("DRAWN"));
    ASSERT_EQ(box.size(), 4) << output;
    // Square on screen, whatever the zoom.
    EXPECT_GT(box[2] - box[0], 20) << output;
    // The numbers are used as left, top, right, bottom, in screen pixels: 10 20 89 100 gives 79 by
    // 80, within the tolerance of 2.
    EXPECT_NEAR(box[2] - box[0], box[3] - box[1], 2) << output;

    auto saved = test::read_document(scratch.filePath(QStringLiteral("imported.rawr")), "orvanth");
    ASSERT_TRUE(saved) << output;
    auto& comps = saved->assets()->compositions->values;
    // Both compositions are indexed below: the second holds the image node alone, the first is the
    // one rendered.
    ASSERT_EQ(comps.size(), 2) << output;
    ASSERT_EQ(comps[1]->shapes.size(), 1) << output;
    auto image = qobject_cast<model::Image*>(comps[1]->shapes[0]);
    ASSERT_TRUE(image) << output;
    ASSERT_EQ(saved->assets()->images->values.size(), 1) << output;
    model::Bitmap* bitmap = saved->assets()->images->values[0];
    // Compares pointers: the node must refer to the very bitmap in the document's assets, not to
    // an equal copy.
    EXPECT_EQ(image->image.get(), bitmap) << output;
    EXPECT_EQ(bitmap->get_image().size(), QSize(80, 80)) << output;
    QImage drawn = comps[0]->render_image(0, QSize(comps[0]->width.get(), comps[0]->height.get()), Qt::white);
    // Rendered over white at frame 0, so the pixel stays white if the first composition does not
    // show the imported picture there.
    EXPECT_EQ(drawn.pixelColor(40, 40), QColor(255, 0, 0)) << output;
}

} // namespace
