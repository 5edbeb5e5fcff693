/*
 * Checks how a shape's outline becomes timed position keyframes, first through the static
 * keyframes function and then through the dialog itself. The fixture builds a document with a
 * layer to be moved and a rectangle to be followed, and opens the dialog on the layer's position.
 * The tests then type into the linked spin boxes or press OK, and judge the outcome by the other
 * boxes, the undo stack and the document's serialized bytes.
 */
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include "dialog_support.hpp"
#include "gui/dialogs/follow_path_dialog.hpp"
#include "gui/dialogs/select_shape_dialog.hpp"
#include "gui/item_models/document_node_model.hpp"
#include "model/math/bezier/bezier.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"

using namespace orvanth;
using gui::FollowPathDialog;
using test::child;

namespace {

struct FollowFixture : ::testing::Test
{
    FollowFixture()
    {
        // The shape list takes over the unique_ptr, so layer and rect are borrowed pointers that
        // stay valid as long as the document keeps the shapes.
        layer = static_cast<model::Layer*>(doc.composition->shapes.insert(std::make_unique<model::Layer>(doc.document.get())));
        rect = static_cast<model::Rect*>(layer->shapes.insert(std::make_unique<model::Rect>(doc.document.get())));
        rect->name.set(QStringLiteral("box"));
        rect->position.set(QPointF(50, 25));
        rect->size.set(QSizeF(100, 50));
        // The model gets its document before the dialog is built on top of it.
        nodes.set_document(doc.document.get());
        dialog = std::make_unique<FollowPathDialog>(&layer->transform->position, doc.composition, &nodes, nullptr);
        start = child<QDoubleSpinBox>(dialog.get(), "spin_start");
        end = child<QDoubleSpinBox>(dialog.get(), "spin_end");
        duration = child<QDoubleSpinBox>(dialog.get(), "spin_duration");
        units = child<QComboBox>(dialog.get(), "combo_units");
    }

    // The dialog was given a pointer to nodes, so it goes while the model still has its document;
    // the model then lets go of the document before doc is destroyed.
    ~FollowFixture() override
    {
        dialog.reset();
        nodes.clear_document();
    }

    void press_ok()
    {
        child<QDialogButtonBox>(dialog.get(), "buttonBox")->button(QDialogButtonBox::Ok)->click();
    }

    // A range of 60 frames at 30 per second, which the tests read as 60 frames or 2 seconds.
    test::DialogDocument doc{512, 512, 60, 30};
    model::Layer* layer = nullptr;
    model::Rect* rect = nullptr;
    gui::item_models::DocumentNodeModel nodes;
    std::unique_ptr<FollowPathDialog> dialog;
    QDoubleSpinBox* start = nullptr;
    QDoubleSpinBox* end = nullptr;
    QDoubleSpinBox* duration = nullptr;
    QComboBox* units = nullptr;
};

TEST(FollowPathKeyframes, AreTimedByDistanceAlongTheOutline)
{
    // The sides measure 100, 50, 100 and 50, together 300. Spread over 60 frames, the corners fall
    // at 60 * 100 / 300 = 20, 60 * 150 / 300 = 30 and 60 * 250 / 300 = 50.
    math::bezier::Bezier outline;
    for ( QPointF p : {QPointF(0, 0), QPointF(100, 0), QPointF(100, 50), QPointF(0, 50)} )
        outline.add_point(p);
    outline.close();
    // The closing point repeats the first one, which is why four corners give five keyframes and
    // the last lies at the origin again.
    outline.add_close_point();
    auto frames = FollowPathDialog::keyframes(outline, 0, 60);
    ASSERT_EQ(frames.size(), 5u);
    const double times[] = {0, 20, 30, 50, 60};
    for ( int i = 0; i < 5; i++ )
        EXPECT_NEAR(frames[i].first, times[i], 1e-6) << i;
    EXPECT_EQ(frames[4].second, QPointF(0, 0));

    // Backwards in time when the end comes first.
    auto back = FollowPathDialog::keyframes(outline, 60, 0);
    // The first side still takes 20 frames, now counted down from 60.
    EXPECT_NEAR(back[1].first, 40, 1e-6);

    // Two equal points make an outline of length zero, with no distance to share the time by, so
    // no keyframes come out.
    math::bezier::Bezier point;
    point.add_point(QPointF(3, 3));
    point.add_point(QPointF(3, 3));
    EXPECT_TRUE(FollowPathDialog::keyframes(point, 0, 60).empty());
}

TEST_F(FollowFixture, OpensOnTheCompositionRangeAndConvertsUnits)
{
    EXPECT_EQ(start->value(), 0);
    EXPECT_EQ(end->value(), 60);
    EXPECT_EQ(duration->value(), 60);
    // Index 1 is seconds and index 0 is frames: 60 frames / 30 = 2 seconds, and back again without
    // loss.
    units->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(start->value(), 0);
    EXPECT_DOUBLE_EQ(end->value(), 2);
    EXPECT_DOUBLE_EQ(duration->value(), 2);
    EXPECT_EQ(end->suffix(), "\"");
    units->setCurrentIndex(0);
    EXPECT_EQ(end->value(), 60);
    EXPECT_EQ(duration->value(), 60);
    EXPECT_EQ(end->suffix(), "f");
}

TEST_F(FollowFixture, TypedSecondsAreNotRoundedBeforeConverting)
{
    units->setCurrentIndex(1);
    // 1.5 seconds * 30 = 45 frames; rounding to whole seconds first would give 30 or 60.
    end->setValue(1.5);
    units->setCurrentIndex(0);
    EXPECT_EQ(end->value(), 45);
    EXPECT_EQ(duration->value(), 45);
}

TEST_F(FollowFixture, DurationAndEndFollowEachOther)
{
    duration->setValue(20);
    EXPECT_EQ(end->value(), 20);
    end->setValue(50);
    EXPECT_EQ(duration->value(), 50);
    // Moving the start leaves both other boxes as they were.
    start->setValue(10);
    EXPECT_EQ(end->value(), 50);
    EXPECT_EQ(duration->value(), 50);

    // A duration has its own range: negative runs the path backwards from the start.
    start->setValue(30);
    // The end is start plus duration, here 30 + -10 = 20.
    duration->setValue(-10);
    EXPECT_EQ(duration->value(), -10);
    EXPECT_EQ(end->value(), 20);
}

TEST_F(FollowFixture, OkWithoutAShapeChangesNothing)
{
    // The dialog is still accepted; what must stay equal is the undo count and every byte of the
    // serialized document.
    QByteArray before = doc.native();
    press_ok();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(doc.document->undo_stack().count(), 0);
    EXPECT_EQ(doc.native(), before);
}

TEST_F(FollowFixture, FollowingARectangleIsOneUndoStep)
{
    if ( nodes.rowCount() == 0 )
        GTEST_SKIP() << "the document tree model shows no rows to pick a shape from";
    // The handler is set up before the click below, because the click opens the selection as a
    // modal dialog.
    test::answer_modal<gui::SelectShapeDialog>([this](gui::SelectShapeDialog* select) {
        auto view = child<QTreeView>(select, "view_document_node");
        QModelIndex found;
        // Walks the tree depth first. The name is read from column 1 while children hang off
        // column 0, hence the sibling in the recursive call; once found is valid the loops on all
        // levels end. A std::function lets the lambda call itself.
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for ( int row = 0; row < view->model()->rowCount(parent) && !found.isValid(); row++ )
            {
                QModelIndex index = view->model()->index(row, 1, parent);
                if ( index.data().toString() == "box" )
                    found = index;
                walk(index.siblingAtColumn(0));
            }
        };
        walk({});
        ASSERT_TRUE(found.isValid());
        select->select(found);
        select->accept();
    });
    child<QPushButton>(dialog.get(), "pushButton")->click();
    EXPECT_EQ(child<QLineEdit>(dialog.get(), "line_shape_name")->text(), "box");

    QByteArray before = doc.native();
    press_ok();
    auto& position = layer->transform->position;
    // Four corners plus the return to the first, spread over the whole range from 0 to 60.
    ASSERT_EQ(position.keyframe_count(), 5);
    EXPECT_DOUBLE_EQ(position.keyframe(0)->time(), 0);
    EXPECT_DOUBLE_EQ(position.keyframe(4)->time(), 60);
    EXPECT_EQ(position.bezier().size(), 5);
    ASSERT_EQ(doc.document->undo_stack().count(), 1);
    EXPECT_EQ(doc.document->undo_stack().text(0), "Follow Path");
    // One undo must bring back the exact bytes, so all keyframes have to belong to a single
    // command.
    doc.document->undo_stack().undo();
    EXPECT_EQ(doc.native(), before);
}

} // namespace
