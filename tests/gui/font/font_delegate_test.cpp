/*
 * Paints single rows with FontDelegate into an image and measures where the dark pixels begin and
 * end. These ends are compared with the width of the family name to tell whether a writing sample
 * follows the name, and on which side. The checks rest on positions, not on exact pixels, so glyph
 * shapes do not matter.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include "font_test_support.hpp"
#include "gui/font/font_delegate.hpp"
#include "gui/font/writing_system_sample.hpp"

using namespace orvanth::gui::font;
using namespace orvanth::gui::font::test;

namespace {

/// Left and right ends of the ink of one row painted by the delegate.
std::pair<int, int> painted_ink(const QString& family, Qt::LayoutDirection direction)
{
    QStandardItemModel model;
    model.appendRow(new QStandardItem(family));
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 800, 60);
    option.font = QFont(QStringLiteral("Noto Sans"), 12);
    option.direction = direction;
    // Stays left for both directions, so only the layout direction can move the name to the other
    // side.
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.palette.setColor(QPalette::Text, Qt::black);

    QImage image(option.rect.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        FontDelegate().paint(&painter, option, model.index(0, 0));
    }
    // A row without ink returns {800, -1}, which fails the checks on where the name starts.
    int left = image.width(), right = -1;
    for ( int y = 0; y < image.height(); y++ )
        for ( int x = 0; x < image.width(); x++ )
            if ( qGray(image.pixel(x, y)) < 128 )
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

int name_width(const QString& family)
{
    QFont font(family);
    // Measured at one and a half times the row's size: 12 points give 12 * 3 / 2 = 18.
    font.setPointSize(QFontInfo(QFont(QStringLiteral("Noto Sans"), 12)).pointSize() * 3 / 2);
    return QFontMetrics(font).horizontalAdvance(family);
}

} // namespace

TEST(FontDelegate, SampleFollowsTheNameOnTheReadingSide)
{
    ORVANTH_REQUIRE_FONTS();
    const QString family = QStringLiteral("Amiri");
    // Without an Arabic sample for this family, the distances below would say nothing about its
    // place.
    ASSERT_EQ(sample_writing_system(QFontDatabase::writingSystems(family), ui_writing_system()).system, QFontDatabase::Arabic);
    const int name = name_width(family);

    const auto [ltr_left, ltr_right] = painted_ink(family, Qt::LeftToRight);
    EXPECT_LT(ltr_left, 10);
    // The Arabic sample comes after the name and two spaces.
    EXPECT_GT(ltr_right, name + 20);

    const auto [rtl_left, rtl_right] = painted_ink(family, Qt::RightToLeft);
    EXPECT_GT(rtl_right, 790);
    // The mirrored case: for a name 60 pixels wide, ink has to reach left of 800 - 60 - 20 = 720.
    EXPECT_LT(rtl_left, 800 - name - 20);
}

TEST(FontDelegate, LatinOnlyFamilyGetsNoSample)
{
    ORVANTH_REQUIRE_FONTS();
    const QString family = QStringLiteral("Noto Mono");
    ASSERT_EQ(sample_writing_system(QFontDatabase::writingSystems(family), ui_writing_system()).system, QFontDatabase::Any);
    const auto [left, right] = painted_ink(family, Qt::LeftToRight);
    EXPECT_LT(left, 10);
    // Ink may pass the advance width of the name by 2 pixels at most, which leaves no room for a
    // sample.
    EXPECT_LE(right, name_width(family) + 2);
}
