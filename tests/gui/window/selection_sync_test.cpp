// One selection and one current node, whichever view changes it, never told back to the sender.

#include <functional>
#include <set>

#include <QAbstractProxyModel>
#include <QGraphicsItem>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "gui/item_models/property_model_full.hpp"
#include "gui/timeline/line_item.hpp"
#include "gui/timeline/timeline_widget.hpp"
#include "gui/widgets/compound_timeline_widget.hpp"
#include "gui/widgets/fill_style_widget.hpp"
#include "editing_fixture.hpp"

using namespace orvanth;

namespace {

// Gives each test a window whose composition holds two groups, A and B, with one rectangle each.
// The raw node pointers are borrowed from the document. Tests change the selection through one
// view and then read it back from the scene, the layer view, the timeline's tree and its lines, or
// the style panel.
class SelectionSync : public test::EditingFixture
{
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        a = group_of(add_rect(comp->shapes, {10, 10, 20, 20}, Qt::red, QStringLiteral("A")));
        b = group_of(add_rect(comp->shapes, {40, 10, 20, 20}, Qt::blue, QStringLiteral("B")));
        timeline = child<gui::CompoundTimelineWidget>("timeline_widget");
        // Drops whatever steps the setup left behind, so a test starts with an empty undo history.
        document->undo_stack().clear();
    }

    bool timeline_selects(model::VisualNode* node) const
    {
        // The tree shows the raw model through the composition filter.
        QModelIndex index = timeline->raw_model()->object_index(node);
        // Proxies are gathered from the view inwards: a view on P1, which wraps P2, which wraps
        // the raw model, gives {P1, P2}. The loop ends at the first model that is not a proxy.
        std::vector<const QAbstractProxyModel*> chain;
        const QAbstractItemModel* model = timeline->tree()->model();
        while ( auto proxy = qobject_cast<const QAbstractProxyModel*>(model) )
        {
            chain.push_back(proxy);
            model = proxy->sourceModel();
        }
        // Each proxy maps only from its direct source, so the raw index has to pass the innermost
        // proxy first. With {P1, P2} that is P2, then P1, hence the reverse order.
        for ( auto it = chain.rbegin(); it != chain.rend(); ++it )
            index = (*it)->mapFromSource(index);
        // A row that a proxy filters out maps to an invalid index, which counts as not selected.
        return index.isValid() && timeline->tree()->selectionModel()->isSelected(index);
    }

    /// Whether the timeline's line of @p node, beside the tree, is drawn selected.
    bool timeline_line_selected(model::VisualNode* node) const
    {
        // Lines are matched by the internal id of the raw model's index. An index mapped through a
        // proxy carries that proxy's own id and would not match.
        const quintptr row = timeline->raw_model()->object_index(node).internalId();
        // Plain graphics items give a null graphics object, and qobject_cast turns null or another
        // type into null, so both are passed over.
        for ( QGraphicsItem* item : timeline->timeline()->scene()->items() )
            if ( auto line = qobject_cast<gui::timeline::LineItem*>(item->toGraphicsObject()) )
                if ( line->id() == row )
                    return line->isSelected();
        // A missing line must fail here: the false returned below would otherwise satisfy a test
        // that expects the line to be unselected.
        ADD_FAILURE() << "no timeline line for " << node->object_name().toStdString();
        return false;
    }

    model::Group* a = nullptr;
    model::Group* b = nullptr;
    gui::CompoundTimelineWidget* timeline = nullptr;
};

TEST_F(SelectionSync, CanvasSelectionReachesLayerViewAndTimelineAndMakesTheLastCurrent)
{
    scene->user_select({a, b}, gui::graphics::DocumentScene::Replace);

    auto rows = layer_view_selection();
    // The size together with the two searches proves that the selection is exactly A and B,
    // without fixing their order.
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_NE(std::find(rows.begin(), rows.end(), a), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), b), rows.end());
    // Making the last node current in the timeline keeps the whole selection there.
    EXPECT_TRUE(timeline_selects(a));
    EXPECT_TRUE(timeline_selects(b));
    // The scene reports in its own order; the last it reports becomes current.
    EXPECT_TRUE(window->current_document_node() == a || window->current_document_node() == b);
    EXPECT_EQ(window->cleaned_selection().size(), 2u);
}

TEST_F(SelectionSync, LayerViewSelectionReachesTheSceneOnceAndIsNotEchoedBack)
{
    // Both spies are attached before the change. One signal on each side then means that the
    // scene's update did not return to the layer view as a second change.
    QSignalSpy layer_changes(layer_view->selectionModel(), &QItemSelectionModel::selectionChanged);
    QSignalSpy scene_changes(scene, &gui::graphics::DocumentScene::node_user_selected);

    // Select without Clear adds to what is already selected, so the exact match with {b} below
    // also relies on an empty selection at the start.
    layer_view->selectionModel()->select(window->model()->node_index(b),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);

    EXPECT_EQ(scene->selection(), std::vector<model::VisualNode*>{b});
    EXPECT_EQ(layer_changes.count(), 1);
    EXPECT_EQ(scene_changes.count(), 1);
    EXPECT_TRUE(timeline_selects(b));
    EXPECT_FALSE(timeline_selects(a));
}

// A click on a row's eye selects the row as a click on its name does, and every view
// shows that selection, the lines beside the timeline's tree too.
TEST_F(SelectionSync, ALayerViewClickOnTheEyeSelectsTheNodeInEveryView)
{
    // The click is aimed at a pixel position, so the window needs a real size and has to be on
    // screen before the row's rectangle is read.
    window->resize(1400, 900);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // A is selected first so that the click has to replace a selection: A must drop out of each
    // view checked below, and B must come in.
    scene->user_select({a}, gui::graphics::DocumentScene::Replace);
    ASSERT_TRUE(timeline_line_selected(a));

    using Column = gui::item_models::DocumentNodeModel::Column;
    const QModelIndex eye = layer_view->view_index(b).siblingAtColumn(Column::ColumnVisible);
    // visualRect answers in viewport coordinates, which is why the click goes to the viewport and
    // not to the view itself.
    const QRect cell = layer_view->visualRect(eye);
    // A hidden or invalid index gives an empty rectangle, whose centre would send the click to a
    // meaningless position.
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(layer_view->viewport(), Qt::LeftButton, {}, cell.center());

    // The eye keeps its own effect: the same click that selects B also hides it.
    EXPECT_FALSE(b->visible.get());
    EXPECT_EQ(layer_view_selection(), std::vector<model::VisualNode*>{b});
    EXPECT_EQ(scene->selection(), std::vector<model::VisualNode*>{b});
    EXPECT_TRUE(timeline_selects(b));
    EXPECT_FALSE(timeline_selects(a));
    EXPECT_TRUE(timeline_line_selected(b));
    EXPECT_FALSE(timeline_line_selected(a));
}

TEST_F(SelectionSync, DeselectingOnTheCanvasClearsACurrentRowThatIsNoLongerSelected)
{
    scene->user_select({b}, gui::graphics::DocumentScene::Replace);
    ASSERT_EQ(window->current_document_node(), b);

    // B is both the whole selection and the current node here, so taking it out has to clear the
    // current row as well.
    scene->user_select({b}, gui::graphics::DocumentScene::Remove);

    EXPECT_TRUE(layer_view_selection().empty());
    // No current row left: the shown composition stands in.
    EXPECT_EQ(window->current_document_node(), comp);
}

TEST_F(SelectionSync, DirectSelectionGivesEveryFillInsideItToThePanelAndFollowsDeselection)
{
    auto fill_panel = child<gui::FillStyleWidget>("fill_style_widget");
    // The first list holds nodes that join the selection, the second those that leave it. The
    // nodes are groups, and the panel is expected to find the fill inside each, so two groups give
    // two targets.
    window->update_selection({a, b}, {});
    EXPECT_EQ(fill_panel->targets().size(), 2u);
    EXPECT_EQ(scene->selection().size(), 2u);
    EXPECT_EQ(layer_view_selection().size(), 2u);

    // {a, b} without a leaves b, so the panel must go from two fills to the one in B.
    window->update_selection({}, {a});
    EXPECT_EQ(fill_panel->targets(), (std::vector<model::Styler*>{static_cast<model::Styler*>(fill_in(b))}));
    EXPECT_EQ(layer_view_selection(), std::vector<model::VisualNode*>{b});
}

TEST_F(SelectionSync, RemovingARowAboveTheSelectionKeepsItEverywhere)
{
    auto c = group_of(add_rect(comp->shapes, {70, 10, 20, 20}, Qt::green, QStringLiteral("C")));
    auto fill_panel = child<gui::FillStyleWidget>("fill_style_widget");
    window->update_selection({a, b}, {});
    ASSERT_EQ(fill_panel->targets().size(), 2u);

    // C, the newest, is the top row in the layer view and the timeline.
    ASSERT_EQ(comp->shapes[2], c);
    // With the newest on top, the rows C, B, A become B, A, so both selected nodes move up by one.
    // A selection tied to row numbers would slip to the wrong node or lose one.
    auto removed = comp->shapes.remove(2);

    auto rows = layer_view_selection();
    // Compared as sets, because the order of the rows does not matter here.
    EXPECT_EQ(std::set<model::VisualNode*>(rows.begin(), rows.end()), (std::set<model::VisualNode*>{a, b}));
    EXPECT_TRUE(timeline_selects(a));
    EXPECT_TRUE(timeline_selects(b));
    EXPECT_EQ(scene->selection().size(), 2u);
    EXPECT_EQ(fill_panel->targets().size(), 2u);
}

TEST_F(SelectionSync, SetCurrentDocumentNodeMakesItTheWholeSelection)
{
    // Starting from {a} shows that the call replaces the selection: the result must be {b}, not
    // {a, b}.
    scene->user_select({a}, gui::graphics::DocumentScene::Replace);
    window->set_current_document_node(b);
    EXPECT_EQ(window->current_document_node(), b);
    EXPECT_EQ(scene->selection(), std::vector<model::VisualNode*>{b});
}

struct PointerCase
{
    const char* name;
    QPointF point;
    QString text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PointerCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

// The window fixture is not a parameterised test, so the parameter interface is mixed in beside
// it.
class PointerLabel : public test::WindowFixture, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerLabel, WritesFixedWidthCoordinates)
{
    auto canvas = child<gui::Canvas>("canvas");
    // Emitting the signal directly feeds the label an exact point, with no view transform or pixel
    // rounding in between.
    Q_EMIT canvas->mouse_moved(GetParam().point);
    EXPECT_EQ(child<QLabel>("label_mouse_pos")->text(), GetParam().text);
}

// Each number has three decimals and is right-aligned in eight characters: 12.5 gives two spaces
// and 12.500, while -300.000 fills the field exactly. 12345.678 needs nine characters and widens
// the text instead of being cut.
INSTANTIATE_TEST_SUITE_P(Cases, PointerLabel, ::testing::Values(
    PointerCase{"zero", {0, 0}, QStringLiteral("X:    0.000 Y:    0.000")},
    PointerCase{"negative", {-300, 12.5}, QStringLiteral("X: -300.000 Y:   12.500")},
    PointerCase{"wider_than_the_field", {12345.678, -999.999}, QStringLiteral("X: 12345.678 Y: -999.999")}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The properties dock lists the current object's properties, and empties with it.
TEST_F(SelectionSync, ThePropertiesDockShowsTheCurrentObject)
{
    auto view = child<QTreeView>("view_properties");
    ASSERT_TRUE(view);
    scene->user_select({a}, gui::graphics::DocumentScene::Replace);
    ASSERT_EQ(window->current_document_node(), a);
    ASSERT_TRUE(view->model());
    ASSERT_GT(view->model()->rowCount(), 0);
    // The rows under the object's own: its properties, the name among them.
    QStringList names;
    // A std::function and not auto, because the lambda has to call itself by name. It walks depth
    // first from the invalid root index and reads column 0.
    std::function<void(const QModelIndex&)> gather = [&](const QModelIndex& parent) {
        for ( int row = 0; row < view->model()->rowCount(parent); row++ )
        {
            QModelIndex index = view->model()->index(row, 0, parent);
            names.push_back(index.data().toString());
            gather(index);
        }
    };
    gather({});
    EXPECT_TRUE(names.contains(QStringLiteral("name"), Qt::CaseInsensitive)) << names.join(QLatin1Char(',')).toStdString();

    // With no object there is nothing to list, so the model must fall to zero rows rather than
    // keep those of A.
    window->set_current_document_node(nullptr);
    EXPECT_EQ(view->model()->rowCount(), 0);
}

// Every row of the current object's properties is open, the nested ones too.
TEST_F(SelectionSync, ThePropertiesDockOpensEveryRowOfTheCurrentObject)
{
    auto view = child<QTreeView>("view_properties");
    ASSERT_TRUE(view);
    window->set_current_document_node(a);
    // Counts the rows that were really checked. An empty model would otherwise pass, because the
    // loop would have nothing to test.
    int parents = 0;
    std::function<void(const QModelIndex&)> check = [&](const QModelIndex& parent) {
        for ( int row = 0; row < view->model()->rowCount(parent); row++ )
        {
            QModelIndex index = view->model()->index(row, 0, parent);
            // A leaf has nothing to open, so its expanded state says nothing.
            if ( view->model()->rowCount(index) == 0 )
                continue;
            parents++;
            EXPECT_TRUE(view->isExpanded(index)) << index.data().toString().toStdString();
            check(index);
        }
    };
    check({});
    // The object's own row and its transform at least.
    EXPECT_GE(parents, 2);

    // Another current object opens its rows as well.
    window->set_current_document_node(b);
    // Starts over, so that B has to reach the minimum by itself and not on top of A's count.
    parents = 0;
    check({});
    EXPECT_GE(parents, 2);
}

} // namespace
