/*
 * Checks how a Bitmap takes in a picture, from base64 text, raw bytes, a file name or a URL, and
 * what it shows and stores afterwards. Content is judged by the bytes, not by the declared type,
 * and input that is refused must leave the earlier state alone. Two signals report the outcome,
 * loaded and load_failed, so many tests attach spies first and then count emissions. Tests that
 * need files share a fixture whose document is set up in a temporary folder, while URL tests also
 * look at the asset store's downloader to see that nothing was queued.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "support/png.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/document.hpp"

using namespace orvanth::model;
using orvanth::test::png_bytes;

namespace {

// The fill is needed because a new QImage holds uninitialised pixels. With one colour throughout,
// any single pixel can stand for the whole picture in the checks.
QImage solid_image(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Leaves out the "data:" prefix, as this is the form from_base64 reads; tests that need a full URL
// put the prefix in front.
QString png_data_url_text(const QImage& image)
{
    return "image/png;base64," + QString::fromLatin1(png_bytes(image).toBase64());
}

/// A document saved in a temporary folder that holds one 3x2 PNG, "red.png".
class BitmapFileTest : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running, so no test works on a folder or
    // picture that is not there.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(solid_image(3, 2, Qt::red).save(folder.filePath("red.png")));
        orvanth::io::Options options;
        // Relative file names are looked up from this path, so it has to be set before a test
        // loads "red.png" by its bare name.
        options.path = QDir(folder.path());
        options.filename = folder.filePath("doc.rawr");
        document.set_io_options(options);
    }

    // Declared before the document and therefore destroyed after it, so the files outlast
    // everything that may refer to them.
    QTemporaryDir folder;
    Document document;
};

} // namespace

TEST(BitmapTest, PngDataUrlRoundTrip)
{
    Document document;
    Bitmap bitmap(&document);
    const QImage image = solid_image(5, 4, Qt::blue);

    ASSERT_TRUE(bitmap.from_base64(png_data_url_text(image)));
    EXPECT_EQ(bitmap.format.get(), "png");
    EXPECT_EQ(bitmap.size(), QSize(5, 4));
    EXPECT_TRUE(bitmap.embedded());
    // The text matches the input exactly, so embedding keeps the given bytes and does not encode
    // the picture again.
    EXPECT_EQ(bitmap.to_url().toString(), "data:" + png_data_url_text(image));

    Bitmap copy(&document);
    // from_url must recognise the data scheme and end up with the same stored bytes as
    // from_base64.
    ASSERT_TRUE(copy.from_url(bitmap.to_url()));
    EXPECT_EQ(copy.data.get(), bitmap.data.get());
    EXPECT_EQ(copy.get_image().pixelColor(0, 0), QColor(Qt::blue));
}

struct TypedBase64
{
    const char* name;
    const char* type;
};

void PrintTo(const TypedBase64& c, std::ostream* os)
{
    *os << c.name;
}

class BitmapImageTypeTest : public ::testing::TestWithParam<TypedBase64> {};

// Types no reader names, or none, still embed the image their bytes hold.
TEST_P(BitmapImageTypeTest, EmbedsTheImageOfTheBytes)
{
    Document document;
    Bitmap bitmap(&document);
    // For the first case the text starts with "image/jpg;base64,".
    ASSERT_TRUE(bitmap.from_base64(QString::fromLatin1(GetParam().type) + ";base64," +
                                   QString::fromLatin1(png_bytes(solid_image(3, 2, Qt::red)).toBase64())));
    // The format is found from the bytes: a PNG declared as "image/jpg" is stored as "png".
    EXPECT_EQ(bitmap.format.get(), "png");
    EXPECT_EQ(bitmap.size(), QSize(3, 2));
    // Pixel (2, 1) is the last one of a 3x2 picture, so reading it shows that the picture was
    // decoded to its end.
    EXPECT_EQ(bitmap.get_image().pixelColor(2, 1), QColor(Qt::red));
}

INSTANTIATE_TEST_SUITE_P(Types, BitmapImageTypeTest, ::testing::Values(
    TypedBase64{"Jpg", "image/jpg"},
    TypedBase64{"UnknownImageType", "image/x-png"},
    TypedBase64{"NoType", ""}
), [](const auto& info) { return std::string(info.param.name); });

// The parameter serves twice, as the format name QImage writes with and as the second half of the
// MIME type: "webp" gives "image/webp".
class BitmapPluginFormatTest : public ::testing::TestWithParam<const char*> {};

// Files made by other tools embed WebP and TIFF pictures, which Qt reads through its image
// format plugins, a package of their own.
TEST_P(BitmapPluginFormatTest, EmbedsThePicture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before the image is saved into it; what is written lands
    // in bytes.
    buffer.open(QIODevice::WriteOnly);
    // At the highest quality WebP is written without loss.
    ASSERT_TRUE(solid_image(3, 2, Qt::red).save(&buffer, GetParam(), 100))
        << "no " << GetParam() << " image plugin: scripts/setup.sh installs Qt's image format plugins";

    Document document;
    Bitmap bitmap(&document);
    ASSERT_TRUE(bitmap.from_base64(QStringLiteral("image/%1;base64,").arg(QLatin1String(GetParam())) +
                                   QString::fromLatin1(bytes.toBase64())));
    EXPECT_EQ(bitmap.size(), QSize(3, 2));
    EXPECT_EQ(bitmap.get_image().pixelColor(2, 1), QColor(Qt::red));
}

INSTANTIATE_TEST_SUITE_P(Formats, BitmapPluginFormatTest, ::testing::Values("webp", "tiff"),
                         [](const auto& info) { return std::string(info.param); });

struct RefusedBase64
{
    const char* name;
    QString text;
};

void PrintTo(const RefusedBase64& c, std::ostream* os)
{
    *os << c.name;
}

class BitmapRefusedBase64Test : public ::testing::TestWithParam<RefusedBase64> {};

// The checks on the input must finish before any property is set, otherwise a refused text would
// leave a format without data or send loaded. QSize(-1, -1) is Qt's invalid size, meaning that
// there is no picture.
TEST_P(BitmapRefusedBase64Test, ChangesNothing)
{
    Document document;
    Bitmap bitmap(&document);
    QSignalSpy loaded(&bitmap, &Bitmap::loaded);

    EXPECT_FALSE(bitmap.from_base64(GetParam().text));
    EXPECT_TRUE(bitmap.data.get().isEmpty());
    EXPECT_TRUE(bitmap.format.get().isEmpty());
    EXPECT_EQ(bitmap.size(), QSize(-1, -1));
    EXPECT_EQ(loaded.count(), 0);
}

// Each text breaks one condition. The first three carry a real PNG and fail on the text around it:
// no base64 marker, a third comma-separated part, a type that is not an image. '@' is outside the
// base64 alphabet, and the last two decode well but hold no picture.
INSTANTIATE_TEST_SUITE_P(Inputs, BitmapRefusedBase64Test, ::testing::Values(
    RefusedBase64{"NoSemicolonPart", "image/png," + QString::fromLatin1(png_bytes(solid_image(2, 2, Qt::red)).toBase64())},
    RefusedBase64{"SecondComma", png_data_url_text(solid_image(2, 2, Qt::red)) + ",AAAA"},
    RefusedBase64{"UnknownMimeType", "text/x-nothing;base64," + QString::fromLatin1(png_bytes(solid_image(2, 2, Qt::red)).toBase64())},
    RefusedBase64{"NotBase64", "image/png;base64,@@@@"},
    RefusedBase64{"BytesThatAreNoImage", "image/png;base64," + QString::fromLatin1(QByteArray("not a png at all").toBase64())},
    RefusedBase64{"UntypedBytesThatAreNoImage", ";base64," + QString::fromLatin1(QByteArray("not a png at all").toBase64())}
), [](const auto& info) { return std::string(info.param.name); });

// An SVG picture showing itself by a file of the working directory overflowed the stack
// in Qt's SVG image plugin: SVG pictures are not read as images, embedded or linked.
TEST(BitmapTest, SvgPicturesAreNotRead)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
        width="20" height="20"><rect width="10" height="10" fill="red"/>
        <image xlink:href="self.svg" width="20" height="20"/></svg>)";
    QFile file(folder.filePath("self.svg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(svg);
    file.close();
    // Remembered because the working directory belongs to the whole process. It is switched so
    // that the relative link "self.svg" inside the picture really leads back to the picture.
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));

    Document document;
    Bitmap embedded(&document);
    const bool typed = embedded.from_base64("image/svg+xml;base64," + QString::fromLatin1(svg.toBase64()));
    // Without a type only the content can show that this is SVG, so the refusal cannot rest on the
    // MIME type alone.
    const bool untyped = embedded.from_base64(";base64," + QString::fromLatin1(svg.toBase64()));
    Bitmap linked(&document);
    QSignalSpy failed(&linked, &Bitmap::load_failed);
    linked.from_file(folder.filePath("self.svg"));
    // Restored before the first check below, because a failing ASSERT returns at once and would
    // leave later tests in a folder that is being deleted.
    QDir::setCurrent(working);

    EXPECT_FALSE(typed);
    EXPECT_FALSE(untyped);
    EXPECT_TRUE(embedded.data.get().isEmpty());
    EXPECT_TRUE(linked.get_image().isNull());
    // An ASSERT, since the next line reads the first emission and needs it to exist.
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed[0][0].toString(), "Could not decode the image: SVG pictures are not read as images");
}

TEST(BitmapTest, RawDataThatIsNoImageChangesNothing)
{
    Document document;
    Bitmap bitmap(&document);
    QByteArray truncated = png_bytes(solid_image(4, 4, Qt::red));
    // A PNG opens with an 8-byte signature and a 25-byte header chunk. Thirty bytes therefore
    // still look like a PNG at the start but contain no pixels, so recognising the signature is
    // not enough to accept them.
    truncated.truncate(30);

    EXPECT_FALSE(bitmap.from_raw_data(truncated));
    EXPECT_TRUE(bitmap.data.get().isEmpty());

    // The earlier refusal must not block the object: the same bitmap takes complete bytes
    // afterwards.
    EXPECT_TRUE(bitmap.from_raw_data(png_bytes(solid_image(4, 4, Qt::red))));
    EXPECT_EQ(bitmap.size(), QSize(4, 4));
}

TEST_F(BitmapFileTest, RelativeNameResolvesAgainstTheDocumentFolder)
{
    Bitmap bitmap(&document);
    QSignalSpy loaded(&bitmap, &Bitmap::loaded);

    ASSERT_TRUE(bitmap.from_file("red.png"));
    // One load sends one signal, even though loading a file changes several things about the
    // bitmap.
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(bitmap.size(), QSize(3, 2));
    EXPECT_EQ(bitmap.object_name(), "red.png");
    // The relative name comes back as an absolute file URL, so it can be used without knowing the
    // document's folder.
    EXPECT_EQ(bitmap.to_url(), QUrl::fromLocalFile(QDir(folder.path()).absoluteFilePath("red.png")));
}

TEST_F(BitmapFileTest, MissingFileKeepsThePreviousImage)
{
    Bitmap bitmap(&document);
    ASSERT_TRUE(bitmap.from_file("red.png"));
    // The spies are attached after the first load, so they count only what the missing file
    // causes.
    QSignalSpy loaded(&bitmap, &Bitmap::loaded);
    QSignalSpy failed(&bitmap, &Bitmap::load_failed);

    // The result is true although nothing was loaded; a caller learns of the missing file through
    // load_failed, not through the return value.
    EXPECT_TRUE(bitmap.from_file("absent.png"));
    EXPECT_EQ(bitmap.size(), QSize(3, 2));
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_EQ(failed.count(), 1);
}

TEST_F(BitmapFileTest, EmbedIsOneUndoableStep)
{
    Bitmap bitmap(&document);
    ASSERT_TRUE(bitmap.from_file("red.png"));

    bitmap.embed(true);
    EXPECT_TRUE(bitmap.embedded());
    EXPECT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(document.undo_stack().text(0), "Update data");

    // Embedding what is already embedded must not push a second command that would undo to the
    // same state.
    bitmap.embed(true);
    EXPECT_EQ(document.undo_stack().count(), 1);

    // The file changes under the embedded copy: undo goes back to reading the file.
    ASSERT_TRUE(solid_image(7, 7, Qt::green).save(folder.filePath("red.png")));
    // Undo empties the embedded data, and the bitmap then reads the file again. The new 7x7 size
    // shows that no old 3x2 copy was kept.
    document.undo_stack().undo();
    EXPECT_FALSE(bitmap.embedded());
    EXPECT_EQ(bitmap.size(), QSize(7, 7));
}

// The URL is made by a function because the temporary folder has no path yet when the cases are
// listed.
struct LocalSource
{
    const char* name;
    /// Built with the folder that holds "red.png".
    std::function<QUrl(const QString& folder)> url;
};

void PrintTo(const LocalSource& c, std::ostream* os)
{
    *os << c.name;
}

// Uses WithParamInterface because the fixture already derives from ::testing::Test, and
// TestWithParam would bring in that base a second time.
class BitmapLocalUrlTest : public BitmapFileTest, public ::testing::WithParamInterface<LocalSource> {};

TEST_P(BitmapLocalUrlTest, LoadsWithoutTheNetwork)
{
    Bitmap bitmap(&document);
    EXPECT_TRUE(bitmap.from_url(GetParam().url(folder.path())));
    EXPECT_EQ(bitmap.size(), QSize(3, 2));
    // The url property stays empty for local sources; what was loaded lives in the file name or in
    // the embedded data.
    EXPECT_TRUE(bitmap.url.get().isEmpty());
    EXPECT_EQ(document.assets()->network_downloader.pending_count(), 0);
}

// All four must give the same 3x2 picture. The data URL carries its own copy of that size, so the
// one size check fits every case.
INSTANTIATE_TEST_SUITE_P(Sources, BitmapLocalUrlTest, ::testing::Values(
    LocalSource{"NoScheme", [](const QString& dir) { return QUrl(dir + "/red.png"); }},
    LocalSource{"FileScheme", [](const QString& dir) { return QUrl::fromLocalFile(dir + "/red.png"); }},
    LocalSource{"RelativeNoScheme", [](const QString&) { return QUrl("red.png"); }},
    LocalSource{"DataScheme", [](const QString&) { return QUrl("data:" + png_data_url_text(solid_image(3, 2, Qt::red))); }}
), [](const auto& info) { return std::string(info.param.name); });

class BitmapRefusedPathTest : public BitmapFileTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BitmapRefusedPathTest, NetworkAndDevicePathsAreNeverOpened)
{
    Bitmap bitmap(&document);
    // A good picture is loaded first, so the test can tell a refusal that keeps the old image from
    // one that clears it.
    ASSERT_TRUE(bitmap.from_file("red.png"));
    QSignalSpy loaded(&bitmap, &Bitmap::loaded);
    QSignalSpy failed(&bitmap, &Bitmap::load_failed);

    // Set through the property and not through from_file, so the refusal has to sit in the loading
    // that a changed name starts.
    bitmap.filename.set(QString::fromUtf8(GetParam()));
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(bitmap.size(), QSize(3, 2));
}

namespace {

// Names of the paths below, in their order.
std::string refused_path_name(const ::testing::TestParamInfo<const char*>& info)
{
    // GoogleTest allows only letters, digits and underscores in these names, so the paths cannot
    // name themselves. The array is read by index: a path added below needs its name here at the
    // same position, or the read goes past the end.
    static const char* const names[] = {"UncShare", "ForwardSlashShare", "ExtendedLength", "Device", "MixedSlashShare"};
    return names[info.index];
}

} // namespace

// Each backslash is written twice in the source, so the third path is \\?\C:\image.png at run
// time. The first, second and last differ only in which slashes they mix, so a check for one
// spelling of the prefix would let the others through.
INSTANTIATE_TEST_SUITE_P(Paths, BitmapRefusedPathTest, ::testing::Values(
    "\\\\attacker\\share\\image.png",
    "//attacker/share/image.png",
    "\\\\?\\C:\\image.png",
    "\\\\.\\PhysicalDrive0",
    "/\\attacker/share/image.png"
), refused_path_name);

struct RefusedScheme
{
    const char* name;
    const char* url;
};

void PrintTo(const RefusedScheme& c, std::ostream* os)
{
    *os << c.name;
}

class BitmapRefusedSchemeTest : public ::testing::TestWithParam<RefusedScheme> {};

TEST_P(BitmapRefusedSchemeTest, FetchesNothingAndReportsIt)
{
    Document document;
    Bitmap bitmap(&document);
    QSignalSpy failed(&bitmap, &Bitmap::load_failed);

    // Unlike a missing file, a refused scheme returns false, and it also reports load_failed once.
    EXPECT_FALSE(bitmap.from_url(QUrl(GetParam().url)));
    // The refused address is not kept, so it cannot be fetched later or written out with the
    // bitmap.
    EXPECT_TRUE(bitmap.url.get().isEmpty());
    EXPECT_EQ(document.assets()->network_downloader.pending_count(), 0);
    EXPECT_EQ(failed.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Schemes, BitmapRefusedSchemeTest, ::testing::Values(
    RefusedScheme{"Ftp", "ftp://127.0.0.1/image.png"},
    RefusedScheme{"Smb", "smb://host/share/image.png"},
    RefusedScheme{"Javascript", "javascript:alert(1)"},
    RefusedScheme{"QtResource", "qrc:/image.png"}
), [](const auto& info) { return std::string(info.param.name); });

TEST(BitmapTest, UrlSetFromADocumentWithAnotherSchemeDownloadsNothing)
{
    Document document;
    Bitmap bitmap(&document);
    QSignalSpy failed(&bitmap, &Bitmap::load_failed);

    // Setting the property starts loading by itself and does not pass through from_url, so the
    // scheme has to be checked on this way in as well.
    bitmap.url.set("ftp://127.0.0.1/image.png");
    EXPECT_EQ(document.assets()->network_downloader.pending_count(), 0);
    EXPECT_EQ(failed.count(), 1);
}

TEST(BitmapTest, RemoteImageKeepsItsAddress)
{
    Document document;
    Bitmap bitmap(&document);
    bitmap.url.set("http://127.0.0.1:1/image.png");
    // Read before any event loop runs, so the address must be there without waiting for an answer
    // from the network.
    EXPECT_EQ(bitmap.to_url(), QUrl("http://127.0.0.1:1/image.png"));
}

TEST(BitmapTest, WindowsDrivePathIsAFileNotAnAddress)
{
    Document document;
    Bitmap bitmap(&document);
    // QUrl reads the drive letter as a scheme "c" with the path /images/photo.png. The drive has
    // to be recognised before schemes are judged, or the path would be refused like an unknown
    // scheme.
    bitmap.from_url(QUrl("C:/images/photo.png"));
    EXPECT_EQ(bitmap.filename.get(), "C:/images/photo.png");
    EXPECT_TRUE(bitmap.url.get().isEmpty());
    EXPECT_EQ(document.assets()->network_downloader.pending_count(), 0);
}

// The bytes checked while embedding are decoded once; the image and format shown are
// always those of the bytes embedded now, whatever came before.
TEST(BitmapTest, EmbeddedBytesShowTheirOwnImageAndFormat)
{
    Document document;
    Bitmap bitmap(&document);

    // A data URL whose type names another format than its bytes hold.
    ASSERT_TRUE(bitmap.from_base64("image/jpeg;base64," + QString::fromLatin1(png_bytes(solid_image(3, 1, Qt::red)).toBase64())));
    EXPECT_EQ(bitmap.format.get(), "png");
    EXPECT_EQ(bitmap.size(), QSize(3, 1));
    EXPECT_EQ(bitmap.get_image().pixelColor(2, 0), QColor(Qt::red));

    // Size and colour differ from the picture before, so a decoded image left over from it would
    // show at once.
    ASSERT_TRUE(bitmap.from_raw_data(png_bytes(solid_image(2, 5, Qt::green))));
    EXPECT_EQ(bitmap.size(), QSize(2, 5));
    EXPECT_EQ(bitmap.get_image().pixelColor(1, 4), QColor(Qt::green));

    // Bytes set directly afterwards are decoded themselves.
    bitmap.data.set(png_bytes(solid_image(4, 4, Qt::blue)));
    // This change did not go through from_raw_data, so no image decoded in advance belongs to it.
    // Reusing the previous one would show 2x5 here.
    EXPECT_EQ(bitmap.size(), QSize(4, 4));
    EXPECT_EQ(bitmap.get_image().pixelColor(3, 3), QColor(Qt::blue));
}

// A picture with a colour profile of its own is shown in its colours, converted to sRGB as
// browsers show it: After Effects writes its PNGs in Apple RGB, whose grey of 128 (gamma 1.8)
// is sRGB's 146. Untagged and sRGB pictures keep their values.
TEST(BitmapTest, PictureWithAProfileIsShownInSrgb)
{
    // The gamma 1.8 value can be worked out: 128/255 is 0.502, which raised to 1.8 gives 0.289
    // linear light. The sRGB curve turns that into 0.574, and times 255 this is about 146.
    const struct
    {
        const char* name;
        QColorSpace space;
        int shown;
    } cases[] = {
        {"untagged", QColorSpace(), 128},
        {"sRGB", QColorSpace(QColorSpace::SRgb), 128},
        {"gamma 1.8", QColorSpace(QColorSpace::Primaries::SRgb, 1.8f), 146},
    };
    for ( const auto& c : cases )
    {
        QImage image = solid_image(4, 4, QColor(128, 128, 128));
        // A default QColorSpace is invalid, so the first case is saved without a profile.
        if ( c.space.isValid() )
            image.setColorSpace(c.space);
        Document document;
        Bitmap bitmap(&document);
        ASSERT_TRUE(bitmap.from_base64(png_data_url_text(image))) << c.name;
        const QColor shown = bitmap.get_image().pixelColor(1, 1);
        // One step of tolerance allows for rounding in the colour conversion, while alpha takes no
        // part in it and must stay exact.
        EXPECT_NEAR(shown.red(), c.shown, 1) << c.name;
        EXPECT_NEAR(shown.green(), c.shown, 1) << c.name;
        EXPECT_EQ(shown.alpha(), 255) << c.name;
    }
}

// Embedding a linked picture with a profile of its own keeps its stored values and profile,
// though it is drawn in sRGB: a wide-gamut picture converted before it was encoded again
// would lose what sRGB cannot hold.
TEST_F(BitmapFileTest, EmbeddingKeepsThePicturesOwnColours)
{
    QImage tagged = solid_image(4, 4, QColor(128, 128, 128));
    const QColorSpace space(QColorSpace::Primaries::SRgb, 1.8f);
    tagged.setColorSpace(space);
    ASSERT_TRUE(tagged.save(folder.filePath("tagged.png")));
    Bitmap bitmap(&document);
    ASSERT_TRUE(bitmap.from_file("tagged.png"));
    EXPECT_NEAR(bitmap.get_image().pixelColor(1, 1).red(), 146, 1);

    bitmap.embed(true);
    ASSERT_TRUE(bitmap.embedded());
    // Decoded by Qt directly, so the stored values are seen without the conversion that get_image
    // applies.
    const QImage embedded = QImage::fromData(bitmap.data.get());
    EXPECT_EQ(embedded.pixelColor(1, 1).red(), 128);
    EXPECT_EQ(embedded.colorSpace(), space);
    // The same 146 as before embedding means one conversion. Had the stored values been converted
    // and kept their gamma 1.8 profile, a second pass would show about 163.
    EXPECT_NEAR(bitmap.get_image().pixelColor(1, 1).red(), 146, 1);
}
