#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "huebench/color_dialog.hpp"
#include "huebench/color_selector.hpp"

using huebench::ColorSelector;

namespace {

huebench::ColorDialog* open_dialog(ColorSelector& selector)
{
    QTest::mouseClick(&selector, Qt::LeftButton);
    return selector.findChild<huebench::ColorDialog*>();
}

} // namespace

TEST(ColorSelectorTest, ClickOpensDialogAndAcceptingSetsTheColour)
{
    ColorSelector selector;
    selector.setColor(Qt::red);
    selector.show();
    QSignalSpy changed(&selector, &ColorSelector::colorChanged);

    huebench::ColorDialog* dialog = open_dialog(selector);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->color(), QColor(Qt::red));

    const QColor picked(10, 20, 30, 40);
    dialog->setColor(picked);
    dialog->accept();

    EXPECT_EQ(selector.color(), picked);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QColor>(), picked);
}

TEST(ColorSelectorTest, RejectingTheDialogKeepsTheColour)
{
    ColorSelector selector;
    selector.setColor(Qt::blue);
    selector.show();
    QSignalSpy changed(&selector, &ColorSelector::colorChanged);
    QSignalSpy rejected(&selector, &ColorSelector::dialogRejected);

    huebench::ColorDialog* dialog = open_dialog(selector);
    ASSERT_NE(dialog, nullptr);
    dialog->setColor(Qt::green);
    dialog->reject();

    EXPECT_EQ(selector.color(), QColor(Qt::blue));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(rejected.count(), 1);
}

TEST(ColorSelectorTest, SecondClickReusesTheOpenDialog)
{
    ColorSelector selector;
    selector.show();
    huebench::ColorDialog* first = open_dialog(selector);
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(&selector, Qt::LeftButton);
    EXPECT_EQ(selector.findChildren<huebench::ColorDialog*>().size(), 1);
    first->reject();
}

TEST(ColorSelectorTest, SettingTheSameColourAnnouncesNothing)
{
    ColorSelector selector;
    selector.setColor(Qt::red);
    QSignalSpy changed(&selector, &ColorSelector::colorChanged);
    selector.setColor(QColor(255, 0, 0));
    EXPECT_EQ(changed.count(), 0);
    selector.setColor(QColor(255, 0, 0, 128));
    EXPECT_EQ(changed.count(), 1);
}

TEST(ColorPreviewTest, TranslucentColoursShowTheBundledCheckerboard)
{
    const QBrush background = huebench::ColorPreview::alphaBackground();
    EXPECT_FALSE(background.texture().isNull());
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/huebench/alphaback.png")));

    QImage image(20, 20, QImage::Format_ARGB32);
    QPainter painter(&image);
    huebench::ColorPreview::paintSwatch(painter, image.rect(), QColor(0, 0, 0, 0));
    painter.end();
    // Light and darker squares both show through a fully transparent colour.
    EXPECT_NE(image.pixelColor(0, 0), image.pixelColor(10, 0));
}
