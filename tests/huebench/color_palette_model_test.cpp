#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "huebench/color_palette_model.hpp"

using huebench::ColorPalette;
using huebench::ColorPaletteModel;

namespace {

void write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(data);
}

TEST(ColorPaletteModel, LoadsEveryGimpPaletteOfTheSearchPaths)
{
    QTemporaryDir installed;
    QTemporaryDir user;
    write(QDir(installed.path()).filePath("tango.gpl"),
          "GIMP Palette\nName: Tango\nColumns: 3\n#\n252 233  79\tButter 1\n 0 0 0 Black\n999 0 0 Clamped\n");
    write(QDir(installed.path()).filePath("notes.gpl"), "not a palette\n");
    write(QDir(installed.path()).filePath("other.txt"), "GIMP Palette\nName: Ignored\n");

    ColorPaletteModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setSearchPaths({installed.path(), QDir(user.path()).filePath("missing"), user.path()});
    model.setSavePath(user.path());
    model.load();

    ASSERT_EQ(model.count(), 1);
    const ColorPalette& tango = model.palette(0);
    EXPECT_EQ(tango.name(), "Tango");
    ASSERT_EQ(tango.count(), 3);
    EXPECT_EQ(tango.colorAt(0), QColor(252, 233, 79));
    EXPECT_EQ(tango.nameAt(0), "Butter 1");
    EXPECT_EQ(tango.nameAt(1), "Black");
    EXPECT_EQ(tango.colorAt(2), QColor(255, 0, 0));
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "Tango");
}

TEST(ColorPaletteModel, SavedPalettesAreFoundAgainAfterARestart)
{
    QTemporaryDir user;
    ColorPalette palette;
    palette.setName("Mine/../escape");
    palette.appendColor(QColor(1, 2, 3), "First");
    palette.insertColor(0, QColor(4, 5, 6), "Zeroth");

    {
        ColorPaletteModel model;
        model.setSearchPaths({user.path()});
        model.setSavePath(user.path());
        model.load();
        ASSERT_TRUE(model.addPalette(palette, true));
        EXPECT_EQ(model.count(), 1);
    }
    // The name cannot lead the file out of the save folder.
    EXPECT_EQ(QDir(user.path()).entryList({"*.gpl"}, QDir::Files), QStringList{"Mine____escape.gpl"});

    ColorPaletteModel again;
    again.setSearchPaths({user.path()});
    again.load();
    ASSERT_EQ(again.count(), 1);
    EXPECT_EQ(again.palette(0).name(), "Mine/../escape");
    ASSERT_EQ(again.palette(0).count(), 2);
    EXPECT_EQ(again.palette(0).colorAt(0), QColor(4, 5, 6));
    EXPECT_EQ(again.palette(0).nameAt(1), "First");
}

} // namespace
