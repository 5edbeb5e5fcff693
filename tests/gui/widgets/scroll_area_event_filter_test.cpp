// The kinetic scroll filter: short clicks become `clicked`, and a locked direction snaps.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScroller>
#include <QSignalSpy>

#include "gui/widgets/scroll_area_event_filter.hpp"

using orvanth::gui::ScrollAreaEventFilter;

namespace {

// Sends one left-button event to the target. Only a release reports no held button.
void send(QWidget* target, QEvent::Type type, QPoint position)
{
    QMouseEvent event(type, position, target->mapToGlobal(position), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

struct ClickCase
{
    const char* name;
    // Where the button is released, relative to the press.
    QPoint release_offset;
    bool clicked;
};

class ScrollAreaClicks : public testing::TestWithParam<ClickCase>
{};

// Sends a press and a release with no move between them, so the distance between the two points
// alone decides whether it is a click.
TEST_P(ScrollAreaClicks, ShortMovesAreClicks)
{
    QScrollArea area;
    area.resize(100, 100);
    ScrollAreaEventFilter filter(&area);
    QSignalSpy clicked(&filter, &ScrollAreaEventFilter::clicked);
    const QPoint press(20, 20);
    send(area.viewport(), QEvent::MouseButtonPress, press);
    send(area.viewport(), QEvent::MouseButtonRelease, press + GetParam().release_offset);
    // Stops the test on a wrong count, because reading the first signal below needs one to be
    // there.
    ASSERT_EQ(clicked.count(), GetParam().clicked ? 1 : 0);
    if ( GetParam().clicked )
    {
        // The signal carries the point of release, not that of the press.
        EXPECT_EQ(clicked.at(0).at(0).toPoint(), press + GetParam().release_offset);
    }
}

// An offset of (4, 2) is about 4.47 pixels long and still a click. One of (3, 4) is exactly 5 and
// is not, so the limit itself is already outside.
INSTANTIATE_TEST_SUITE_P(ScrollAreaEventFilter, ScrollAreaClicks,
                         testing::Values(ClickCase{"Still", QPoint(0, 0), true},
                                         ClickCase{"FourRightTwoDown", QPoint(4, 2), true},
                                         ClickCase{"DistanceFiveIsADrag", QPoint(3, 4), false}),
                         [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// A filter without a target must accept both calls and do nothing. A lookup of the target without
// a null check would crash here.
TEST(ScrollAreaEventFilter, NoTargetIsHarmless)
{
    ScrollAreaEventFilter filter;
    filter.set_target(nullptr);
    filter.scroll_to(QPointF(10, 10));
    EXPECT_EQ(filter.target(), nullptr);
}

} // namespace
