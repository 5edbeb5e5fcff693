/*
 * Imports drawings that refer to pictures and checks which references load, where the picture
 * lands and how it looks when enlarged. A temporary folder tree provides one picture beside the
 * drawing and one outside it, and the import gets the drawing's path so that relative references
 * can be resolved. Loading is judged by both the picture in the image asset and the warnings. The
 * last test embeds its picture in the markup and needs no files.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "support/png.hpp"
#include "model/assets/bitmap.hpp"
#include "model/shapes/image.hpp"
#include "svg_import_support.hpp"

using namespace orvanth;
using test::import_svg;
using test::svg_doc;

namespace {

QByteArray png_bytes(int width, int height)
{
    return test::png_bytes(width, height, Qt::red);
}

/// An SVG file in a folder of its own, beside a picture; another picture lies outside the folder.
struct ImageFolder
{
    // Must stay the first member: the two paths below are initialised from it, in order of
    // declaration. Its destructor deletes the tree, so the object has to live through the import.
    QTemporaryDir root;
    QString folder = root.filePath("drawing");
    // No file is written at this path. The markup is passed to the import as bytes, and the path
    // only says where the drawing would be.
    QString svg_path = folder + "/drawing.svg";

    ImageFolder()
    {
        QDir().mkpath(folder);
        write(folder + "/inside.png", png_bytes(4, 2));
        write(root.filePath("outside.png"), png_bytes(4, 2));
        // A drawing that shows itself.
        write(folder + "/self.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><image href=\"self.svg\" width=\"4\" height=\"4\"/></svg>");
    }

    static void write(const QString& path, const QByteArray& data)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(data);
    }

    // Returns null when the shape at that index is not an image, so callers check the result. The
    // index itself must exist.
    model::Image* image(test::ImportedSvg& svg, int index = 0)
    {
        return qobject_cast<model::Image*>(svg.root()->shapes[index]);
    }
};

struct HrefCase
{
    const char* name;
    QString href;
    bool loads;
    /// What the warning says of why a picture that is there was not loaded.
    const char* refused = nullptr;
};

void PrintTo(const HrefCase& c, std::ostream* os) { *os << c.name; }


class ImageHref : public ::testing::TestWithParam<HrefCase>
{
};

TEST_P(ImageHref, LoadsOnlyFromTheDrawingsFolder)
{
    ImageFolder files;
    QString href = GetParam().href;
    // The temporary folder gets its name at run time, after the table of cases has been built, so
    // absolute references carry a marker that is replaced here.
    href.replace("$ROOT", files.root.path());
    auto svg = import_svg(svg_doc("<image width=\"4\" height=\"2\" xlink:href=\"" + href.toUtf8() + "\"/>"), {}, files.svg_path);
    auto image = files.image(*svg);
    ASSERT_TRUE(image);
    // The image shape and its asset must exist even when the reference is refused; only the
    // picture inside the asset is then empty.
    ASSERT_TRUE(image->image.get());
    EXPECT_EQ(!image->image.get()->get_image().isNull(), GetParam().loads);
    // A picture that loads gives no such warning and one that does not gives at least one, so a
    // failure is never silent.
    EXPECT_EQ(svg->warnings.filter("Could not load image").isEmpty(), GetParam().loads);
    if ( GetParam().refused )
    {
        EXPECT_EQ(svg->warnings.filter(GetParam().refused).size(), 1) << svg->warnings.join('\n').toStdString();
    }
}

// The wrapped case breaks the base64 text after 12 characters as well as before its start, so
// white space inside the data must be ignored. Missing names no reason, because the reason field
// is for pictures that exist but are refused.
INSTANTIATE_TEST_SUITE_P(References, ImageHref, ::testing::Values(
    HrefCase{"DataUrl", "data:image/png;base64," + png_bytes(4, 2).toBase64(), true},
    HrefCase{"DataUrlWrappedOverLines", "data:image/png;base64,\n    " + png_bytes(4, 2).toBase64().insert(12, "\n    "), true},
    HrefCase{"Relative", "inside.png", true},
    HrefCase{"ParentFolder", "../outside.png", false, "it lies outside the folder of the drawing"},
    HrefCase{"AbsoluteOutside", "$ROOT/outside.png", false, "it lies outside the folder of the drawing"},
    HrefCase{"FileUrlOutside", "file://$ROOT/outside.png", false, "it lies outside the folder of the drawing"},
    HrefCase{"Missing", "absent.png", false},
    HrefCase{"Remote", "https://example.com/picture.png", false, "pictures on the web are not fetched"},
    HrefCase{"SvgPicture", "self.svg", false, "pictures that are SVG drawings are not loaded"},
    HrefCase{"SvgDataUrl", "data:image/svg+xml;base64," + QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>").toBase64(), false,
             "pictures that are SVG drawings are not loaded"}
), [](const auto& info) { return std::string(info.param.name); });

TEST(SvgImage, FitsTheBoxAndTransform)
{
    ImageFolder files;
    // A 4x2 picture in a 40x40 box: meet scales by 10 and centres it vertically.
    auto svg = import_svg(svg_doc("<image x=\"10\" y=\"20\" width=\"40\" height=\"40\" transform=\"scale(2)\" "
                                  "xlink:href=\"inside.png\"/>"), {}, files.svg_path);
    auto image = files.image(*svg);
    ASSERT_TRUE(image);
    QTransform matrix = image->transform->transform_matrix(0);
    // The scaled picture is 40 by 20, which leaves 20 of height and puts 10 above it. Its corner
    // is then at (10, 20 + 10), and the outer scale of 2 takes that to (20, 60). The right edge, 4
    // pixels times 10, goes from x = 50 to 100.
    EXPECT_EQ(matrix.map(QPointF(0, 0)), QPointF(20, 60));
    EXPECT_EQ(matrix.map(QPointF(4, 0)), QPointF(100, 60));
}

} // namespace

namespace {

// A two-pixel picture, black beside white, drawn ten times as large: filtered, the pixels
// around the middle blend into greys instead of a hard step.
TEST(SvgImage, ScaledPictureIsFiltered)
{
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixelColor(0, 0, Qt::black);
    picture.setPixelColor(1, 0, Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");

    // With preserveAspectRatio none the picture fills the box, 2 by 1 pixels becoming 20 by 10, so
    // the border between black and white falls at x = 10.
    auto svg = import_svg(svg_doc("<image width=\"20\" height=\"10\" preserveAspectRatio=\"none\" "
                                  "xlink:href=\"data:image/png;base64," + png.toBase64() + "\"/>",
                                  "width=\"20\" height=\"10\""));
    ASSERT_TRUE(svg->ok);
    QImage image = svg->composition()->render_image(0, QSize(20, 10));
    int greys = 0;
    // Scans one row through the middle and counts pixels that are clearly neither black nor white.
    // Copying the nearest pixel would give none; the bounds of 40 and 215 leave out values close
    // to the two ends.
    for ( int x = 0; x < 20; x++ )
    {
        int level = qGray(image.pixel(x, 5));
        greys += level > 40 && level < 215;
    }
    EXPECT_GE(greys, 2);
}

} // namespace
