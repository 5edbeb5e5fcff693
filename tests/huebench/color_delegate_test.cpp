#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include "huebench/color_dialog.hpp"
#include "huebench/color_delegate.hpp"
#include "huebench/color_selector.hpp"

using huebench::ColorDelegate;
using huebench::ColorSelector;

namespace {

// A one-row table: a colour cell and a text cell, both served by the delegate.
class ColorDelegateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.setRowCount(1);
        table.setColumnCount(2);
        table.setItemDelegate(&delegate);
        auto color_item = new QTableWidgetItem;
        color_item->setData(Qt::DisplayRole, QColor(Qt::red));
        table.setItem(0, 0, color_item);
        table.setItem(0, 1, new QTableWidgetItem(QStringLiteral("text")));
        table.show();
    }

    // Starts editing a cell and lets the editor open its dialog.
    void start_edit(int column)
    {
        table.edit(table.model()->index(0, column));
        QCoreApplication::processEvents();
    }

    // Whether the view still shows an editor once closed editors are gone.
    bool editor_open()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return table.viewport()->findChild<ColorSelector*>() != nullptr;
    }

    ColorDelegate delegate;
    QTableWidget table;
};

} // namespace

TEST_F(ColorDelegateTest, PickedColourBecomesTheCellData)
{
    QSignalSpy cell_changed(&table, &QTableWidget::cellChanged);
    auto selector = table.viewport()->findChild<ColorSelector*>();
    EXPECT_EQ(selector, nullptr);

    start_edit(0);
    selector = table.viewport()->findChild<ColorSelector*>();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->color(), QColor(Qt::red));
    auto dialog = selector->findChild<huebench::ColorDialog*>();
    ASSERT_NE(dialog, nullptr) << "starting an edit shows the colour dialog";

    const QColor picked(1, 2, 3, 4);
    dialog->setColor(picked);
    dialog->accept();

    EXPECT_EQ(table.item(0, 0)->data(Qt::DisplayRole).value<QColor>(), picked);
    ASSERT_EQ(cell_changed.count(), 1);
    EXPECT_EQ(cell_changed.at(0).at(0).toInt(), 0);
    EXPECT_EQ(cell_changed.at(0).at(1).toInt(), 0);
    EXPECT_FALSE(editor_open()) << "the edit has ended";
}

TEST_F(ColorDelegateTest, RejectedDialogLeavesTheCellAlone)
{
    QSignalSpy cell_changed(&table, &QTableWidget::cellChanged);
    start_edit(0);
    auto selector = table.viewport()->findChild<ColorSelector*>();
    ASSERT_NE(selector, nullptr);
    auto dialog = selector->findChild<huebench::ColorDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->setColor(Qt::green);
    dialog->reject();

    EXPECT_EQ(table.item(0, 0)->data(Qt::DisplayRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(cell_changed.count(), 0);
    EXPECT_FALSE(editor_open());
}

TEST_F(ColorDelegateTest, OtherCellsKeepTheStandardEditor)
{
    start_edit(1);
    EXPECT_EQ(table.viewport()->findChild<ColorSelector*>(), nullptr);
    EXPECT_NE(table.viewport()->findChild<QLineEdit*>(), nullptr);
}
