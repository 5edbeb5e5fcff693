// Fonts a file carries itself, as a data: address: the command line draws and converts
// texts in them, as the window does once it has opened the file.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "run_orvanth.hpp"

namespace {

/// A font that setup installs, so that the same face can also be named as installed.
const char* const serif_file = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

/// One text in the font the file calls "Carried", whose family is @p family; with
/// @p font_data, the font's bytes are in the file as a data: address.
QByteArray text_document(const QString& family, const QByteArray& font_data)
{
    QJsonObject font{{"fName", "Carried"}, {"fFamily", family}, {"fStyle", "Book"}};
    if ( !font_data.isEmpty() )
    {
        // Origin 3: the font is at the address fPath gives.
        font["origin"] = 3;
        font["fPath"] = QString("data:font/ttf;base64," + QString::fromLatin1(font_data.toBase64()));
    }

    QJsonObject style{{"f", "Carried"}, {"s", 40}, {"t", "Serif"}, {"fc", QJsonArray{0, 0, 0}},
                      {"j", 0}, {"tr", 0}, {"lh", 48}, {"ls", 0}};
    QJsonObject text{{"d", QJsonObject{{"k", QJsonArray{QJsonObject{{"t", 0}, {"s", style}}}}}},
                     {"p", QJsonObject{}},
                     {"m", QJsonObject{{"g", 1}, {"a", QJsonObject{{"a", 0}, {"k", QJsonArray{0, 0}}}}}},
                     {"a", QJsonArray{}}};
    QJsonObject layer{{"ty", 5}, {"ip", 0}, {"op", 1}, {"st", 0},
                      {"ks", QJsonObject{{"p", QJsonObject{{"a", 0}, {"k", QJsonArray{10, 70}}}}}},
                      {"t", text}};
    QJsonObject document{{"v", "5.7.0"}, {"fr", 30}, {"ip", 0}, {"op", 1}, {"w", 200}, {"h", 100},
                         {"fonts", QJsonObject{{"list", QJsonArray{font}}}}, {"layers", QJsonArray{layer}}};
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

class CarriedFonts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile font(serif_file);
        if ( !font.open(QIODevice::ReadOnly) )
            GTEST_SKIP() << serif_file << " is not installed (scripts/setup.sh installs it); skipping";
        serif = font.readAll();
        ASSERT_TRUE(scratch.isValid());
        QDir(scratch.path()).mkpath("runtime");
        QFile::setPermissions(scratch.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString write(const QString& name, const QByteArray& content) const
    {
        const QString path = scratch.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    /// Runs the program on @p args; the output it names must have been written.
    void run(const std::vector<std::string>& args) const
    {
        const std::string folder = scratch.path().toStdString();
        auto done = orvanth::test::run_orvanth(args, folder, orvanth::test::headless_environment(folder));
        ASSERT_EQ(done.status, 0) << done.err;
    }

    QImage rendered(const QString& name, const QByteArray& document) const
    {
        const QString png = scratch.filePath(name + ".png");
        run({write(name + ".json", document).toStdString(), "--render", png.toStdString(), "--frame", "0"});
        return QImage(png);
    }

    QByteArray serif;
    QTemporaryDir scratch;
};

} // namespace

TEST_F(CarriedFonts, FramesDrawTheTextInTheCarriedFont)
{
    const QImage carried = rendered("carried", text_document("Carried", serif));
    const QImage installed = rendered("installed", text_document("DejaVu Serif", {}));
    const QImage fallback = rendered("fallback", text_document("Carried", {}));
    ASSERT_FALSE(carried.isNull());
    EXPECT_EQ(carried, installed);
    EXPECT_NE(carried, fallback);
}

TEST_F(CarriedFonts, ConversionsKeepTheTextInTheCarriedFont)
{
    // An SVG holds the font only where the font was there to write: drawn again, its text
    // is the carried font's.
    const QString svg = scratch.filePath("converted.svg");
    run({write("carried.json", text_document("Carried", serif)).toStdString(), "--export", svg.toStdString()});
    const QString png = scratch.filePath("converted.png");
    run({svg.toStdString(), "--render", png.toStdString(), "--frame", "0"});
    EXPECT_EQ(QImage(png), rendered("installed", text_document("DejaVu Serif", {})));
}
