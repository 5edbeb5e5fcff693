/*
 * Exports an animation as a sheet of frames and checks which frame landed in which cell. The
 * fixture paints the whole composition in a red that encodes the frame number, so frame_in_cell()
 * can read the number back from one pixel of the sheet. save() exports into a temporary folder,
 * records the result in saved and reloads the picture, while the format's messages are collected
 * in errors and warnings for the tests of bad or excessive options. The rest checks the default
 * settings and the extensions.
 */
#include "io/raster/spritesheet_format.hpp"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/rect.hpp"

using namespace orvanth;
using io::raster::SpritesheetFormat;

namespace {

/// A 200 x 100 composition filled with a red that rises by 4 every frame.
class SpritesheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        comp = document.assets()->add_comp_no_undo();
        comp->width.set(200);
        comp->height.set(100);
        comp->animation->last_frame.set(60);
        auto fill = std::make_unique<model::Fill>(&document);
        fill->color.set_keyframe(0, QColor(0, 0, 0));
        fill->color.set_keyframe(60, QColor(240, 0, 0));
        comp->shapes.insert(std::move(fill));
        auto rect = std::make_unique<model::Rect>(&document);
        // Centred on (100, 50), the rect covers the composition exactly, so a transparent pixel in
        // the sheet means an empty cell.
        rect->position.set(QPointF(100, 50));
        rect->size.set(QSizeF(200, 100));
        comp->shapes.insert(std::move(rect));
        QObject::connect(&format, &SpritesheetFormat::message, [this](const QString& text, app::log::Severity severity) {
            if ( severity == app::log::Error )
                errors.push_back(text);
            else if ( severity == app::log::Warning )
                warnings.push_back(text);
        });
    }

    QImage save(QVariantMap options, const QString& suffix = "png")
    {
        QString path = dir.filePath("sheet." + suffix);
        QFile file(path);
        saved = format.save(file, path, comp, options);
        // Closed before the picture is reloaded, so that all bytes are on disk. The returned image
        // is null when the file can't be read as a picture; tests of failure look at saved
        // instead.
        file.close();
        return QImage(path);
    }

    static QVariantMap options(int width, int height, int columns, int step)
    {
        return {{"frame_width", width}, {"frame_height", height}, {"columns", columns}, {"frame_step", step}};
    }

    /// The frame drawn in the cell at (column, row), from its red channel.
    static int frame_in_cell(const QImage& sheet, int column, int row, int width, int height)
    {
        // Looks at the middle of the cell, away from its neighbours. Rounding forgives an error of
        // one level: red 27, 28 and 29 all give frame 7. A channel ends at 255, so only frames up
        // to 63 can be told apart.
        QColor color = sheet.pixelColor(column * width + width / 2, row * height + height / 2);
        return color.alpha() == 0 ? -1 : qRound(color.red() / 4.0);
    }

    model::Document document;
    model::Composition* comp = nullptr;
    SpritesheetFormat format;
    QTemporaryDir dir;
    bool saved = false;
    QStringList errors;
    QStringList warnings;
};

TEST_F(SpritesheetTest, FramesFillTheGridRowByRow)
{
    QImage sheet = save(options(100, 50, 8, 1));
    ASSERT_TRUE(saved);
    // Both ends of the range count, so 0 to 60 is 61 frames: 8 columns need 8 rows, the last
    // holding 5 frames.
    ASSERT_EQ(sheet.size(), QSize(800, 400));
    EXPECT_EQ(frame_in_cell(sheet, 0, 0, 100, 50), 0);
    EXPECT_EQ(frame_in_cell(sheet, 7, 0, 100, 50), 7);
    EXPECT_EQ(frame_in_cell(sheet, 0, 1, 100, 50), 8);
    EXPECT_EQ(frame_in_cell(sheet, 4, 7, 100, 50), 60);
    for ( int column = 5; column < 8; column++ )
        EXPECT_EQ(frame_in_cell(sheet, column, 7, 100, 50), -1) << "cells after the last frame stay transparent";

    // Every cell is covered exactly: the scaled composition neither overlaps nor leaves gaps.
    EXPECT_EQ(sheet.pixelColor(99, 0).alpha(), 255);
    EXPECT_EQ(sheet.pixelColor(99, 0).red() / 4, 0);
    // Column 100 opens the second cell, frame 1 with red 4; row 50 opens the second row, frame 8
    // with red 32.
    EXPECT_EQ(qRound(sheet.pixelColor(100, 0).red() / 4.0), 1);
    EXPECT_EQ(qRound(sheet.pixelColor(0, 49).red() / 4.0), 0);
    EXPECT_EQ(qRound(sheet.pixelColor(0, 50).red() / 4.0), 8);
}

TEST_F(SpritesheetTest, StepSkipsFrames)
{
    comp->animation->last_frame.set(10);
    QImage sheet = save(options(20, 10, 2, 3));
    // Steps of 3 up to 10 give frames 0, 3, 6 and 9, a grid of 2 x 2. Frame 10 is not on a step
    // and is left out.
    ASSERT_EQ(sheet.size(), QSize(40, 20));
    EXPECT_EQ(frame_in_cell(sheet, 0, 0, 20, 10), 0);
    EXPECT_EQ(frame_in_cell(sheet, 1, 0, 20, 10), 3);
    EXPECT_EQ(frame_in_cell(sheet, 0, 1, 20, 10), 6);
    EXPECT_EQ(frame_in_cell(sheet, 1, 1, 20, 10), 9);
}

TEST_F(SpritesheetTest, RangeStartsAtTheFirstFrame)
{
    comp->animation->last_frame.set(14);
    comp->animation->first_frame.set(10);
    QImage sheet = save(options(20, 10, 5, 1));
    ASSERT_EQ(sheet.size(), QSize(100, 10));
    for ( int column = 0; column < 5; column++ )
        EXPECT_EQ(frame_in_cell(sheet, column, 0, 20, 10), 10 + column);
}

TEST_F(SpritesheetTest, SuffixChoosesThePictureFormat)
{
    save(options(20, 10, 8, 1), "bmp");
    ASSERT_TRUE(saved);
    QFile file(dir.filePath("sheet.bmp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The leading bytes are read raw, because QImage can detect a format by content and may load
    // the sheet whatever was written.
    EXPECT_EQ(file.read(2), "BM");

    save(options(20, 10, 8, 1), "png");
    QFile png(dir.filePath("sheet.png"));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    EXPECT_EQ(png.read(4), "\x89PNG");
}

struct BadOptionCase
{
    friend void PrintTo(const BadOptionCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    QString key;
    QVariant value;
};

class SpritesheetBadOptions : public SpritesheetTest, public ::testing::WithParamInterface<BadOptionCase> {};

TEST_P(SpritesheetBadOptions, FailWithAnError)
{
    // Starts from options that work, so the one changed key is the cause of the failure. An
    // invalid value means that the key is removed.
    QVariantMap opts = options(20, 10, 8, 1);
    if ( GetParam().value.isValid() )
        opts[GetParam().key] = GetParam().value;
    else
        opts.remove(GetParam().key);
    save(opts);
    EXPECT_FALSE(saved);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("sheet.png")) && QFileInfo(dir.filePath("sheet.png")).size() > 0);
}

// In HugeSheet the frame height still fits a 32-bit int but the sheet's does not: 61 frames in 8
// columns make 8 rows, each 999999999 pixels high.
INSTANTIATE_TEST_SUITE_P(Spritesheet, SpritesheetBadOptions, ::testing::Values(
    BadOptionCase{"MissingColumns", "columns", {}},
    BadOptionCase{"ZeroWidth", "frame_width", 0},
    BadOptionCase{"NegativeStep", "frame_step", -1},
    BadOptionCase{"HugeSheet", "frame_height", 999999999}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpritesheetTest, ColumnsAboveTheRangeAreClampedToIt)
{
    comp->animation->last_frame.set(199);
    // A million columns of 2 pixels would make a sheet two million pixels wide.
    QImage sheet = save(options(2, 1, 1000000, 1));
    ASSERT_TRUE(saved);
    // 200 frames in the 64 columns left after clamping take 4 rows, 3 full ones and one with 8
    // frames.
    EXPECT_EQ(sheet.size(), QSize(64 * 2, 4));
    EXPECT_EQ(warnings.size(), 1);
}

TEST_F(SpritesheetTest, DefaultColumnsStayInTheRange)
{
    comp->animation->last_frame.set(100000);
    // Entry 2 of the settings is the column count. A square grid for 100001 frames would need over
    // 300 columns, so the limit has to hold for the default too.
    EXPECT_EQ(format.save_settings(comp)->settings[2].default_value.toInt(), 64);
}

TEST_F(SpritesheetTest, AnEndlessRangeIsRefused)
{
    // 2e9 still fits a 32-bit int and the other options are valid, so what is refused is the
    // number of frames, which the error text has to mention.
    comp->animation->last_frame.set(2e9f);
    save(options(1, 1, 64, 1));
    EXPECT_FALSE(saved);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QLatin1String("frames")));
}

TEST_F(SpritesheetTest, UnknownSuffixReportsTheWriterError)
{
    save(options(20, 10, 8, 1), "nosuchformat");
    EXPECT_FALSE(saved);
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(SpritesheetTest, SettingsDefaults)
{
    comp->animation->last_frame.set(180);
    auto settings = format.save_settings(comp);
    ASSERT_EQ(settings->settings.size(), 4u);
    EXPECT_EQ(settings->settings[0].default_value.toInt(), 200);
    EXPECT_EQ(settings->settings[1].default_value.toInt(), 100);
    // 181 frames in 14 columns fill 13 rows, close to a square.
    EXPECT_EQ(settings->settings[2].default_value.toInt(), 14);
    EXPECT_EQ(settings->settings[3].default_value.toInt(), 1);

    // Without a range (a new composition ends at -1) the sheet still gets a usable column count.
    model::Composition* fresh = document.assets()->add_comp_no_undo();
    EXPECT_EQ(format.save_settings(fresh)->settings[2].default_value.toInt(), 1);
}

TEST(Spritesheet, ExtensionsStartWithPngAndSkipJpgAndSvg)
{
    SpritesheetFormat format;
    QStringList extensions = format.extensions();
    ASSERT_FALSE(extensions.isEmpty());
    EXPECT_EQ(extensions.front(), "png");
    EXPECT_FALSE(extensions.contains("jpg"));
    EXPECT_FALSE(extensions.contains("svg"));
    // png is put in front in addition to its own entry in Qt's list, hence the 1. Only the
    // spelling jpg is dropped; jpeg stays.
    EXPECT_EQ(extensions.size(), 1 + QImageWriter::supportedImageFormats().size()
                                     - QImageWriter::supportedImageFormats().count("jpg")
                                     - QImageWriter::supportedImageFormats().count("svg"));
    if ( QImageWriter::supportedImageFormats().contains("jpeg") )
    {
        EXPECT_TRUE(extensions.contains("jpeg"));
    }
}

} // namespace
