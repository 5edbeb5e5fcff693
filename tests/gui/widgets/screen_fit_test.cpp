// Windows sized for a large screen keep to the screen they open on.

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "gui/widgets/screen_fit.hpp"

namespace {

using namespace orvanth;

struct FitCase
{
    const char* name;
    /// The wanted size, as a multiple of the screen's free area.
    double width_factor;
    double height_factor;
    /// Where the shown window starts, as a part of the free area's size.
    double left;
    double top;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class ResizeWithinScreen : public ::testing::TestWithParam<FitCase> {};

TEST_P(ResizeWithinScreen, TheWholeFrameStaysOnTheScreen)
{
    const FitCase& c = GetParam();
    QWidget window;
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    window.move(area.left() + int(area.width() * c.left), area.top() + int(area.height() * c.top));
    window.resize(100, 100);
    window.show();
    QApplication::processEvents();

    const QSize wanted(int(area.width() * c.width_factor), int(area.height() * c.height_factor));
    gui::resize_within_screen(&window, wanted);
    QApplication::processEvents();
    // Frame and all: as wanted where that fits, else as large as the screen.
    const QRect frame = window.frameGeometry();
    const QSize frame_extra = frame.size() - window.size();
    EXPECT_EQ(frame.width(), std::min(wanted.width() + frame_extra.width(), area.width()));
    EXPECT_EQ(frame.height(), std::min(wanted.height() + frame_extra.height(), area.height()));
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y();
}

INSTANTIATE_TEST_SUITE_P(Cases, ResizeWithinScreen, ::testing::Values(
    FitCase{"small_stays_where_it_is", 0.5, 0.5, 0.1, 0.1},
    FitCase{"too_wide_and_tall_takes_the_screen", 1.5, 1.2, 0, 0},
    FitCase{"too_tall_only", 0.5, 1.1, 0.2, 0.2},
    FitCase{"fits_but_would_reach_past_the_corner", 0.8, 0.8, 0.5, 0.5}
), [](const auto& info) { return std::string(info.param.name); });

TEST(ResizeWithinScreen, ADialogNotYetShownTakesItsParentsScreen)
{
    QWidget parent;
    parent.show();
    QWidget dialog(&parent, Qt::Dialog);
    const QSize available = parent.screen()->availableGeometry().size();
    gui::resize_within_screen(&dialog, available * 2);
    EXPECT_EQ(dialog.size(), available);
}

} // namespace
