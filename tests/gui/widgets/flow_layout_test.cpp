// The tool panel's flow layout: grid arithmetic and item placement.

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QMainWindow>
#include <QPixmap>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "gui/widgets/flow_layout.hpp"
#include "gui/widgets/scalable_button.hpp"

using orvanth::gui::FlowLayout;
using orvanth::gui::ScalableButton;

namespace {

// Checks how FlowLayout splits a rectangle into a grid and where the items land: first with bare
// widgets, then with icon buttons, then inside a real main window. The parameterised suites feed
// rows of numbers to one test body and compare them with do_layout, sizeHint, heightForWidth or
// widget geometry. Outside the dock suite, heap-made layouts have no parent and are deleted at the
// end of their test, while the widgets belong to a host on the stack. The dock suite hands its
// layout to a box layout and lets Qt's event loop do the placing.
struct FlowCase
{
    const char* name;
    int items;
    // QSize(-1, -1) is invalid and leaves the item size to the layout; a valid size is passed to
    // set_fixed_item_size.
    QSize fixed;
    int spacing;
    QRect rect;
    // The extent do_layout must return, gaps included. It can be smaller than rect.
    QSize grid;
    // Geometry of the leading items only, so it may be shorter than the item count but not longer,
    // because the test indexes its widgets with it.
    std::vector<QRect> first_items;
};

class FlowLayoutPass : public testing::TestWithParam<FlowCase>
{};

TEST_P(FlowLayoutPass, PlacesItems)
{
    const FlowCase& row = GetParam();
    QWidget host;
    auto layout = new FlowLayout(3, 32, 80, nullptr);
    // Zero margins let the rectangle and the grid be compared directly; margins taken from the
    // style would shift every number.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(row.spacing);
    std::vector<QWidget*> widgets;
    for ( int i = 0; i < row.items; i++ )
    {
        widgets.push_back(new QWidget(&host));
        layout->addWidget(widgets.back());
    }
    if ( row.fixed.isValid() )
        layout->set_fixed_item_size(row.fixed);

    // With false the call also moves the widgets, which the geometry checks below depend on.
    EXPECT_EQ(layout->do_layout(row.rect, false), row.grid);
    // Read after do_layout on purpose: the hint has to match the grid just laid out.
    EXPECT_EQ(layout->sizeHint(), row.grid);
    for ( size_t i = 0; i < row.first_items.size(); i++ )
        EXPECT_EQ(widgets[i]->geometry(), row.first_items[i]) << "item " << i;
    // The layout was never installed on the host, so nothing else deletes it. The widgets stay
    // with the host.
    delete layout;
}

// Wide: (300 - 2 * 6) / 3 = 96 is cut to 80, so the grid is 3 * 80 + 12 = 252. Flat: a width of 36
// is squared to the height of 20, raised to 32, and gives 3 * 32 + 12 = 108. Fixed: three columns
// take 64 of the 70, a fourth would need 86, and ten items make four rows, 4 * 20 + 3 * 2 = 86.
// Offset: the grid counts the three columns that fit into 30, although there is one item.
INSTANTIATE_TEST_SUITE_P(
    FlowLayout, FlowLayoutPass,
    testing::Values(
        // Wide: items stop growing at the maximum width.
        FlowCase{"WideRowCapsItemWidth", 3, QSize(-1, -1), 6, QRect(0, 0, 300, 100), QSize(252, 100),
                 {QRect(0, 0, 80, 100), QRect(86, 0, 80, 100), QRect(172, 0, 80, 100)}},
        // Flat: items are squared off down to the minimum width.
        FlowCase{"FlatRowSquaresItemsOff", 3, QSize(-1, -1), 6, QRect(0, 0, 120, 20), QSize(108, 20),
                 {QRect(0, 0, 32, 20), QRect(38, 0, 32, 20), QRect(76, 0, 32, 20)}},
        FlowCase{"FixedSizeWraps", 10, QSize(20, 20), 2, QRect(0, 0, 70, 100), QSize(64, 86),
                 {QRect(0, 0, 20, 20), QRect(22, 0, 20, 20), QRect(44, 0, 20, 20), QRect(0, 22, 20, 20)}},
        FlowCase{"OffsetRectangle", 1, QSize(10, 10), 0, QRect(5, 7, 30, 30), QSize(30, 10),
                 {QRect(5, 7, 10, 10)}}),
    [](const testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

// An empty layout must answer with a zero grid and null items instead of reading past its list,
// for an index at the end and for a negative one. Height depends on width in the horizontal
// orientation only.
TEST(FlowLayout, EmptyAndOutOfRange)
{
    FlowLayout layout(3, 32, 80);
    EXPECT_EQ(layout.do_layout(QRect(0, 0, 100, 100), false), QSize(0, 0));
    EXPECT_EQ(layout.itemAt(0), nullptr);
    EXPECT_EQ(layout.takeAt(-1), nullptr);
    EXPECT_TRUE(layout.hasHeightForWidth());
    layout.set_orientation(Qt::Vertical);
    EXPECT_FALSE(layout.hasHeightForWidth());
}

TEST(FlowLayout, VerticalFillsColumnsFirst)
{
    QWidget host;
    auto layout = new FlowLayout(3, 32, 80, nullptr);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->set_orientation(Qt::Vertical);
    layout->set_fixed_item_size(QSize(10, 10));
    std::vector<QWidget*> widgets;
    for ( int i = 0; i < 3; i++ )
    {
        widgets.push_back(new QWidget(&host));
        layout->addWidget(widgets.back());
    }
    // A height of 20 holds two items of 10, so the third starts a second column at x = 10 and the
    // grid is two columns by two rows.
    EXPECT_EQ(layout->do_layout(QRect(0, 0, 100, 20), false), QSize(20, 20));
    EXPECT_EQ(widgets[1]->geometry().topLeft(), QPoint(0, 10));
    EXPECT_EQ(widgets[2]->geometry().topLeft(), QPoint(10, 0));
    delete layout;
}

/// The tool box: buttons that keep their height equal to their width.
struct ButtonFlow
{
    // The host owns the buttons, but the layout is left without an owner: the caller either
    // deletes it or inserts it into another layout.
    explicit ButtonFlow(int buttons, QWidget* host)
    {
        layout = new FlowLayout(3, 32, 80, nullptr);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        for ( int i = 0; i < buttons; i++ )
        {
            auto button = new ScalableButton(host);
            // A solid red icon gives the dock test a colour to look for in the grabbed button.
            QPixmap icon(64, 64);
            icon.fill(Qt::red);
            button->setIcon(QIcon(icon));
            button->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
            layout->addWidget(button);
            // The parameter hides the field of the same name, hence this->.
            this->buttons.push_back(button);
        }
    }

    FlowLayout* layout;
    std::vector<ScalableButton*> buttons;
};

struct HeightCase
{
    const char* name;
    int width;
    // Expected height for zero margins; the test adds the margins itself.
    int height;
};

class FlowLayoutHeight : public testing::TestWithParam<HeightCase>
{};

// Measuring gives the rows square items need, not what a zero-high rectangle holds.
TEST_P(FlowLayoutHeight, FitsSquareRowsOfButtons)
{
    QWidget host;
    ButtonFlow flow(10, &host);
    EXPECT_TRUE(flow.layout->hasHeightForWidth());
    EXPECT_EQ(flow.layout->heightForWidth(GetParam().width), GetParam().height);
    // The margins add 3 + 5 = 8 across and 4 + 6 = 10 down. With the width raised by 8 the columns
    // stay the same, so the height may grow by 10 and no more.
    flow.layout->setContentsMargins(3, 4, 5, 6);
    EXPECT_EQ(flow.layout->heightForWidth(GetParam().width + 8), GetParam().height + 10) << "with margins";
    delete flow.layout;
}

INSTANTIATE_TEST_SUITE_P(
    FlowLayout, FlowLayoutHeight,
    testing::Values(
        // Three columns of 36: four rows.
        HeightCase{"ThreeColumns", 120, 4 * 36 + 3 * 6},
        // Past the widest item: four columns of 70, three rows.
        HeightCase{"WideningAddsColumns", 300, 3 * 70 + 2 * 6},
        // Below three narrowest items: one column of 32.
        HeightCase{"NarrowStacksOneColumn", 60, 10 * 32 + 9 * 6}),
    [](const testing::TestParamInfo<HeightCase>& info) { return std::string(info.param.name); });

TEST(FlowLayout, ButtonsInATallRectangleStaySquare)
{
    QWidget host;
    ButtonFlow flow(10, &host);
    // Three columns would need items of 96, above the limit of 80, so there are four: (300 - 18) /
    // 4 rounds down to 70. The spare height up to 1000 must not stretch the rows.
    EXPECT_EQ(flow.layout->do_layout(QRect(0, 0, 300, 1000), false), QSize(4 * 70 + 3 * 6, 3 * 70 + 2 * 6));
    for ( auto button : flow.buttons )
        EXPECT_EQ(button->size(), QSize(70, 70));
    // Button 4 is the first of the second row, one button and one gap down: 70 + 6.
    EXPECT_EQ(flow.buttons[4]->pos(), QPoint(0, 76));
    delete flow.layout;
}

struct DockCase
{
    const char* name;
    int dock_width;
};

class ToolDock : public testing::TestWithParam<DockCase>
{};

// As in the window: the buttons at the top of a dock that another dock below squeezes
// as far as it may. Every button is square, shows its icon and lies inside the dock.
TEST_P(ToolDock, ButtonsAreSquareAndWhole)
{
    QMainWindow window;
    auto dock = new QDockWidget(QStringLiteral("Tools"), &window);
    auto contents = new QWidget(dock);
    auto box = new QVBoxLayout(contents);
    ButtonFlow flow(10, contents);
    // The box layout takes ownership here, so this test must not delete the flow layout.
    box->insertLayout(0, flow.layout);
    dock->setWidget(contents);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    auto below = new QDockWidget(QStringLiteral("Below"), &window);
    auto filler = new QWidget(below);
    filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    filler->setMinimumHeight(100);
    below->setWidget(filler);
    window.addDockWidget(Qt::LeftDockWidgetArea, below);
    window.setCentralWidget(new QWidget(&window));
    // More height than the window has, so the lower dock takes all it can and the tool dock is
    // pushed to its minimum.
    window.resizeDocks({below}, {2000}, Qt::Vertical);
    window.resize(900, 700);
    window.show();
    // Geometry and grabbed pixels mean little before the window is on screen, so the test ends
    // here if it is not.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    window.resizeDocks({dock}, {GetParam().dock_width}, Qt::Horizontal);
    // The new width reflows the rows, and the dock then takes the height they need.
    for ( int i = 0; i < 5; i++ )
        QCoreApplication::processEvents();

    const QRect inside = contents->rect();
    // Negative until the first button sets the size that the others are compared with.
    int side = -1;
    for ( auto button : flow.buttons )
    {
        const QRect geometry = button->geometry();
        EXPECT_EQ(geometry.width(), geometry.height()) << GetParam().dock_width;
        EXPECT_GE(geometry.width(), 32);
        EXPECT_LE(geometry.width(), 80);
        EXPECT_TRUE(inside.contains(geometry)) << "clipped at " << geometry.y() << " of " << inside.height();
        if ( side < 0 )
            side = geometry.width();
        EXPECT_EQ(geometry.width(), side) << "every button the same size";
    }
    // The icon fills the button but for its frame.
    const QImage image = flow.buttons[0]->grab().toImage();
    // The centre shows that an icon is drawn at all; the pixel at (10, 10) shows that it reaches
    // near the corner.
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::red)) << "a blank button";
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red)) << "an icon smaller than the button";
}

INSTANTIATE_TEST_SUITE_P(
    FlowLayout, ToolDock,
    testing::Values(DockCase{"Narrow", 90}, DockCase{"ThreeColumns", 160}, DockCase{"Wide", 320}),
    [](const testing::TestParamInfo<DockCase>& info) { return std::string(info.param.name); });

} // namespace
