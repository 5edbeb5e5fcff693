// The gradients dock's model: rows follow the document's stop lists, cells follow their assets.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "gui/item_models/gradient_list_model.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"

using orvanth::gui::item_models::GradientListModel;
namespace model = orvanth::model;

namespace {

// The fixture fills the document with stop lists A, B and C, and the model shows them in list
// order, not reversed. All have two stops, so a later count of three proves that an edit arrived.
class GradientListModelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for ( const char* name : {"A", "B", "C"} )
        {
            auto colors = std::make_unique<model::GradientColors>(&document);
            colors->name.set(name);
            colors->colors.set(QGradientStops{{0, Qt::red}, {1, Qt::blue}});
            list().insert(std::move(colors));
        }
        gradients.set_defs(document.assets());
    }

    // This is the very list the model watches. Changing it directly notifies the model but leaves
    // the undo stack alone.
    model::ObjectListProperty<model::GradientColors>& list() { return document.assets()->gradient_colors->values; }

    model::Document document;
    GradientListModel gradients;
    QAbstractItemModelTester tester{&gradients, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(GradientListModelTest, ShowsEachStopListWithNameAndUsers)
{
    ASSERT_EQ(gradients.rowCount(), 3);
    EXPECT_EQ(gradients.columnCount(), 3);
    EXPECT_EQ(gradients.index(1, 1).data().toString(), "B");
    auto brush = gradients.index(0, 0).data(Qt::EditRole).value<QBrush>();
    // A brush without a gradient returns null here, so the test stops before the next line would
    // dereference it.
    ASSERT_TRUE(brush.gradient());
    EXPECT_EQ(brush.gradient()->stops().size(), 2);
    EXPECT_EQ(gradients.index(0, 0).data(Qt::SizeHintRole).toSize(), QSize(128, 32));
    EXPECT_EQ(gradients.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), "Number of users");
    EXPECT_EQ(gradients.headerData(2, Qt::Horizontal).toString(), "#");
    EXPECT_FALSE(gradients.flags(gradients.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(gradients.flags(gradients.index(0, 1)) & Qt::ItemIsEditable);

    // The gradient is not put into the document's assets; setting its reference is enough to count
    // as a user of C.
    model::Gradient gradient(&document);
    gradient.colors.set_ref(list()[2]);
    EXPECT_EQ(gradients.index(2, 2).data().toInt(), 1);
}

TEST_F(GradientListModelTest, RenameUpdatesOnlyTheNameCell)
{
    QSignalSpy changed(&gradients, &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(gradients.setData(gradients.index(1, 1), "Sunset"));
    EXPECT_EQ(list()[1]->name.get(), "Sunset");
    EXPECT_EQ(document.undo_stack().count(), 1);
    // The number of signals is left open, but whichever arrive must name the edited cell.
    ASSERT_GE(changed.count(), 1);
    for ( const auto& signal : changed )
        EXPECT_EQ(signal.at(0).toModelIndex(), gradients.index(1, 1));
}

TEST_F(GradientListModelTest, PreviewEditsSetTheStopsAndPlainBrushesAreRefused)
{
    QLinearGradient edited(0, 0, 1, 0);
    edited.setStops({{0, Qt::green}, {0.5, Qt::white}, {1, Qt::black}});
    ASSERT_TRUE(gradients.setData(gradients.index(0, 0), QBrush(edited)));
    EXPECT_EQ(list()[0]->colors.get().size(), 3);
    // A plain colour brush carries no stops, and the users column is not editable. Both refusals
    // add no undo step, so the count below stays at one.
    EXPECT_FALSE(gradients.setData(gradients.index(0, 0), QBrush(Qt::red)));
    EXPECT_FALSE(gradients.setData(gradients.index(0, 2), 5));
    EXPECT_EQ(document.undo_stack().count(), 1);
}

TEST_F(GradientListModelTest, RowsFollowAddRemoveMoveAndUndo)
{
    QSignalSpy moved(&gradients, &QAbstractItemModel::rowsAboutToBeMoved);
    list().move(0, 2);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(1).toInt(), 0);
    // A moves down from row 0 to row 2, and Qt counts the destination before the row is taken out,
    // so it is 3. The move back up reports plain row 0.
    EXPECT_EQ(moved.at(0).at(4).toInt(), 3);
    EXPECT_EQ(gradients.index(2, 1).data().toString(), "A");
    list().move(2, 0);
    EXPECT_EQ(moved.at(1).at(4).toInt(), 0);

    // The two moves cancelled out, so this is B at row 1. Undoing the removal must bring back the
    // same object at the same row, not a copy.
    model::GradientColors* middle = list()[1];
    document.push_command(new orvanth::command::RemoveObject<model::GradientColors>(middle, &list()));
    EXPECT_EQ(gradients.rowCount(), 2);
    document.undo_stack().undo();
    ASSERT_EQ(gradients.rowCount(), 3);
    EXPECT_EQ(gradients.gradient(gradients.index(1, 0)), middle);
    EXPECT_EQ(gradients.gradient_to_index(middle).row(), 1);

    // Null detaches the model: its rows go, and a gradient that still exists no longer has an
    // index.
    gradients.set_defs(nullptr);
    EXPECT_EQ(gradients.rowCount(), 0);
    EXPECT_FALSE(gradients.gradient_to_index(middle).isValid());
}

} // namespace
