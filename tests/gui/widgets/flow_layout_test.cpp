// The tool panel's flow layout: grid arithmetic and item placement.

#include <gtest/gtest.h>

#include <QWidget>

#include "gui/widgets/flow_layout.hpp"

using orvanth::gui::FlowLayout;

namespace {

struct FlowCase
{
    const char* name;
    int items;
    QSize fixed;
    int spacing;
    QRect rect;
    QSize grid;
    std::vector<QRect> first_items;
};

class FlowLayoutPass : public testing::TestWithParam<FlowCase>
{};

TEST_P(FlowLayoutPass, PlacesItems)
{
    const FlowCase& row = GetParam();
    QWidget host;
    auto layout = new FlowLayout(3, 32, 80, nullptr);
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

    EXPECT_EQ(layout->do_layout(row.rect, false), row.grid);
    EXPECT_EQ(layout->sizeHint(), row.grid);
    for ( size_t i = 0; i < row.first_items.size(); i++ )
        EXPECT_EQ(widgets[i]->geometry(), row.first_items[i]) << "item " << i;
    delete layout;
}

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
    EXPECT_EQ(layout->do_layout(QRect(0, 0, 100, 20), false), QSize(20, 20));
    EXPECT_EQ(widgets[1]->geometry().topLeft(), QPoint(0, 10));
    EXPECT_EQ(widgets[2]->geometry().topLeft(), QPoint(10, 0));
    delete layout;
}

} // namespace
