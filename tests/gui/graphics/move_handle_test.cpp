// A handle keeps its picture between paints: whatever changes its look or its place
// shows on the next paint all the same.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include <QGraphicsScene>
#include <QGuiApplication>
#include <QGraphicsView>

#include "gui/graphics/move_handle.hpp"

using namespace orvanth;
using gui::graphics::MoveHandle;

namespace {

const QColor background(0, 0, 120);

/// A 200 by 200 view whose scene coordinates are its pixels, with a square handle at (50, 50).
struct HandleView
{
    HandleView()
    {
        scene.setSceneRect(0, 0, 200, 200);
        scene.setBackgroundBrush(background);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setRenderHint(QPainter::Antialiasing);
        view.resize(200, 200);
        handle = new MoveHandle(nullptr, MoveHandle::Any, MoveHandle::Square, 6);
        scene.addItem(handle);
        handle->setPos(50, 50);
    }

    QColor at(int x, int y) { return view.viewport()->grab().toImage().pixelColor(x, y); }

    QGraphicsScene scene;
    QGraphicsView view{&scene};
    MoveHandle* handle = nullptr;
};

struct HandleChange
{
    const char* name;
    std::function<void(MoveHandle*)> change;
    /// A pixel of the view and the colour it shows once the change is made.
    QPoint pixel;
    QColor after;
    /// Done before the first paint.
    std::function<void(MoveHandle*)> prepare = [](MoveHandle*) {};
};

void PrintTo(const HandleChange& change, std::ostream* os)
{
    *os << change.name;
}

class MoveHandleRepaint : public ::testing::TestWithParam<HandleChange>
{
};

TEST_P(MoveHandleRepaint, ShowsOnTheNextPaint)
{
    ASSERT_EQ(HandleView().at(50, 50), QColor(Qt::white));
    HandleView shown;
    const HandleChange& c = GetParam();
    c.prepare(shown.handle);
    // The first paint makes the picture the change must not leave behind.
    ASSERT_NE(shown.at(c.pixel.x(), c.pixel.y()), c.after);

    c.change(shown.handle);

    EXPECT_EQ(shown.at(c.pixel.x(), c.pixel.y()), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveHandleRepaint, ::testing::Values(
    HandleChange{"NewColours", [](MoveHandle* h) { h->set_colors(Qt::green, Qt::yellow, Qt::cyan, Qt::black); },
                 {50, 50}, Qt::green},
    HandleChange{"Selected", [](MoveHandle* h) { h->setSelected(true); }, {50, 50}, QColor(255, 255, 64)},
    HandleChange{"Moved", [](MoveHandle* h) { h->setPos(120, 90); }, {120, 90}, Qt::white},
    HandleChange{"MovedAway", [](MoveHandle* h) { h->setPos(120, 90); }, {50, 50}, background},
    HandleChange{"Grown", [](MoveHandle* h) { h->set_radius(12); }, {59, 50}, Qt::white},
    HandleChange{"Reshaped", [](MoveHandle* h) { h->change_shape(MoveHandle::Circle, 6); }, {44, 44}, background},
    HandleChange{"StandingOff", [](MoveHandle* h) { h->set_offset(QPointF(40, 0)); }, {90, 50}, Qt::white},
    // The line to a handle standing off takes whole pixels of the point's row.
    HandleChange{"StandingOffLine", [](MoveHandle* h) { h->set_offset(QPointF(40, 0)); }, {70, 50},
                 QGuiApplication::palette().color(QPalette::Highlight)},
    HandleChange{"StandingOffUpwards", [](MoveHandle* h) { h->set_offset(QPointF(0, -40)); }, {50, 30},
                 QGuiApplication::palette().color(QPalette::Highlight)},
    HandleChange{"BackOnItsPoint", [](MoveHandle* h) { h->set_offset(QPointF()); }, {90, 50}, background,
                 [](MoveHandle* h) { h->set_offset(QPointF(40, 0)); }}
), [](const ::testing::TestParamInfo<HandleChange>& info) { return std::string(info.param.name); });

} // namespace
