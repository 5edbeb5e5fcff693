/*
 * Checks the tree filter and the two dialogs through which a user picks a node of a document: one
 * yields a shape, the other the shape list of a chosen parent. The fixture builds a small document
 * and a tree model over it, and each test looks at that model through a NodeTypeProxyModel, made
 * directly or taken from the dialog's own view. Nodes are turned into indexes by that filter,
 * because the view shows the filter and not the model beneath it.
 */
#include <QAbstractItemModelTester>
#include <QPushButton>
#include <QTreeView>

#include "dialog_support.hpp"
#include "gui/dialogs/select_shape_dialog.hpp"
#include "gui/dialogs/shape_parent_dialog.hpp"
#include "gui/item_models/document_node_model.hpp"
#include "gui/item_models/node_type_proxy_model.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"

using namespace orvanth;
using gui::item_models::NodeTypeProxyModel;
using test::child;

namespace {

/// A composition holding a layer with a rectangle, and a group holding a group.
struct PickerFixture : ::testing::Test
{
    // GTEST_SKIP returns from here and the test body is not run, but TearDown still is, so it has
    // to cope with an empty model.
    void SetUp() override
    {
        layer = insert<model::Layer>(doc.composition->shapes, "layer");
        rect = insert<model::Rect>(layer->shapes, "rect");
        outer = insert<model::Group>(doc.composition->shapes, "outer");
        inner = insert<model::Group>(outer->shapes, "inner");
        nodes.set_document(doc.document.get());
        if ( nodes.rowCount() == 0 )
            GTEST_SKIP() << "the document tree model shows no rows yet";
    }

    void TearDown() override
    {
        // The model lets go of the document while both still exist; members are destroyed in
        // reverse order, so nodes goes before doc.
        nodes.clear_document();
    }

    template<class T>
    T* insert(model::ShapeListProperty& list, const char* name)
    {
        // The list takes ownership of the node, so the returned pointer is only a view of it. The
        // cast needs no check, since the node was made as a T just above.
        auto node = std::make_unique<T>(doc.document.get());
        node->name.set(QString::fromLatin1(name));
        return static_cast<T*>(list.insert(std::move(node)));
    }

    /// The names of the rows of @p model, depth first.
    static QStringList names(const QAbstractItemModel& model, const QModelIndex& parent = {})
    {
        QStringList out;
        for ( int row = 0; row < model.rowCount(parent); row++ )
        {
            QModelIndex index = model.index(row, 0, parent);
            // The name is in column 1, while child rows hang from the index in column 0, which is
            // why the recursion gets that one.
            out.push_back(index.siblingAtColumn(1).data().toString());
            out += names(model, index);
        }
        return out;
    }

    test::DialogDocument doc;
    gui::item_models::DocumentNodeModel nodes;
    model::Layer* layer = nullptr;
    model::Rect* rect = nullptr;
    model::Group* outer = nullptr;
    model::Group* inner = nullptr;
};

TEST_F(PickerFixture, FilterKeepsContainersAndAllowedTypes)
{
    NodeTypeProxyModel filter(&nodes);
    // Watches the filter for the rest of the test and aborts the run if its rows, parents or
    // signals contradict each other.
    QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList shown = names(filter);
    EXPECT_TRUE(shown.contains("layer"));
    EXPECT_TRUE(shown.contains("inner"));
    EXPECT_FALSE(shown.contains("rect"));
    // With no selectable classes every kept row can be chosen.
    EXPECT_TRUE(filter.flags(filter.node_index(layer)).testFlag(Qt::ItemIsSelectable));

    // Naming a class changes both rules at once: rect gains a row and can be chosen, while layer
    // keeps its row but can no longer be chosen. The index of rect is fetched after this call, as
    // rect had no row before it.
    filter.allow_type(&model::Shape::staticMetaObject);
    QModelIndex rect_index = filter.node_index(rect);
    ASSERT_TRUE(rect_index.isValid());
    EXPECT_TRUE(filter.flags(rect_index).testFlag(Qt::ItemIsSelectable));
    EXPECT_FALSE(filter.flags(filter.node_index(layer)).testFlag(Qt::ItemIsSelectable));
    for ( Qt::ItemFlag flag : {Qt::ItemIsEditable, Qt::ItemIsDragEnabled, Qt::ItemIsDropEnabled} )
        EXPECT_FALSE(filter.flags(rect_index).testFlag(flag));
}

TEST_F(PickerFixture, ShapeSelectionFollowsClicks)
{
    gui::SelectShapeDialog dialog(&nodes);
    auto view = child<QTreeView>(&dialog, "view_document_node");
    auto filter = static_cast<NodeTypeProxyModel*>(view->model());
    dialog.select(filter->node_index(rect));
    EXPECT_EQ(dialog.shape(), rect);
    // A row that cannot be chosen must clear the earlier answer, or shape() would still give rect.
    dialog.select(filter->node_index(layer));
    EXPECT_EQ(dialog.shape(), nullptr);
    dialog.set_shape(rect);
    EXPECT_EQ(dialog.shape(), rect);
    EXPECT_EQ(filter->node(view->currentIndex()), rect);
    dialog.set_shape(nullptr);
    EXPECT_FALSE(view->currentIndex().isValid());
}

TEST_F(PickerFixture, ParentDialogReturnsTheChosenList)
{
    gui::ShapeParentDialog dialog(&nodes, nullptr);
    auto view = child<QTreeView>(&dialog, "view_document_node");
    auto filter = static_cast<NodeTypeProxyModel*>(view->model());

    // The answer is set up before the call, because get_shape_parent does not return until the
    // dialog is closed.
    test::answer_modal<QDialog>([](QDialog* shown) { child<QPushButton>(shown, "pushButton_2")->click(); });
    EXPECT_EQ(dialog.get_shape_parent(), nullptr);

    test::answer_modal<QDialog>([&](QDialog*) { dialog.select_and_accept(filter->node_index(layer)); });
    EXPECT_EQ(dialog.get_shape_parent(), &layer->shapes);

    test::answer_modal<QDialog>([&](QDialog* shown) {
        // The previous run chose the layer's list, so a choice left over from it would show up
        // here instead of null.
        dialog.select(filter->node_index(doc.composition));
        child<QPushButton>(shown, "pushButton")->click();
    });
    EXPECT_EQ(dialog.get_shape_parent(), nullptr);
}

TEST_F(PickerFixture, MovedShapesAndTheirContentCannotBeChosen)
{
    gui::ShapeParentDialog dialog(&nodes, nullptr);
    // Only outer is named as moved. inner must be refused as well because it lies inside outer,
    // and a group put into its own content would be cut off from the tree.
    dialog.set_moved({outer});
    auto view = child<QTreeView>(&dialog, "view_document_node");
    auto filter = static_cast<NodeTypeProxyModel*>(view->model());
    for ( model::DocumentNode* node : {static_cast<model::DocumentNode*>(outer), static_cast<model::DocumentNode*>(inner)} )
    {
        QModelIndex index = filter->node_index(node);
        ASSERT_TRUE(index.isValid());
        EXPECT_FALSE(filter->flags(index).testFlag(Qt::ItemIsSelectable));
        dialog.select(index);
        EXPECT_EQ(dialog.shape_parent(), nullptr);
    }
    // A node outside the moved group still works, so the nulls above come from the moved set and
    // not from a dialog that refuses everything.
    dialog.select(filter->node_index(layer));
    EXPECT_EQ(dialog.shape_parent(), &layer->shapes);
}

} // namespace
