// The docks as the window sets them up: titles drawn with their icons, the layers dock
// on the shown composition and reporting its rows to the window, the assets dock
// without the colour column, and the status bar's style preview.

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QHeaderView>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include "gui/item_models/document_node_model.hpp"
#include "gui/style/dock_widget_style.hpp"
#include "gui/widgets/fill_style_widget.hpp"
#include "gui/widgets/flow_layout.hpp"
#include "gui/widgets/layer_view.hpp"
#include "gui/widgets/shape_style_preview_widget.hpp"
#include "model/assets/composition.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "window_fixture.hpp"

namespace gui = orvanth::gui;
namespace model = orvanth::model;

namespace {

class WindowDocks : public orvanth::test::WindowFixture
{
};

TEST_F(WindowDocks, DocksAndToolbarsDrawTheirTitlesWithTheDockStyle)
{
    const auto docks = window->findChildren<QDockWidget*>();
    ASSERT_EQ(docks.size(), 16);
    for ( auto dock : docks )
        EXPECT_TRUE(dynamic_cast<gui::style::DockWidgetStyle*>(dock->style())) << dock->objectName().toStdString();
    for ( auto toolbar : window->findChildren<QToolBar*>() )
        EXPECT_TRUE(dynamic_cast<gui::style::DockWidgetStyle*>(toolbar->style()))
            << toolbar->objectName().toStdString();
}

TEST_F(WindowDocks, ToolButtonsFlowInTheToolsDock)
{
    auto parent = child<QVBoxLayout>("dock_tools_layout_parent");
    ASSERT_TRUE(parent);
    ASSERT_GT(parent->count(), 0);
    EXPECT_TRUE(dynamic_cast<gui::FlowLayout*>(parent->itemAt(0)->layout()));
}

TEST_F(WindowDocks, TheLayersDockShowsTheShownCompositionAndReportsItsSelection)
{
    auto view = child<gui::LayerView>("view_document_node");
    auto comp = window->current_composition();
    auto group = static_cast<model::Group*>(comp->shapes.insert(std::make_unique<model::Group>(window->document())));
    auto fill = static_cast<model::Fill*>(group->shapes.insert(std::make_unique<model::Fill>(window->document())));

    ASSERT_EQ(view->model()->rowCount(), 1);
    EXPECT_EQ(view->node(view->model()->index(0, 0)), comp);

    view->replace_selection(group);
    view->set_current_node(group);
    const auto selection = window->cleaned_selection();
    EXPECT_NE(std::find(selection.begin(), selection.end(), group), selection.end());
    EXPECT_EQ(window->current_document_node(), group);
    EXPECT_EQ(child<gui::FillStyleWidget>("fill_style_widget")->current(), fill);
}

// Where no layout is chosen the docks keep the window's own arrangement: there the
// properties of the current object get room for a good part of their rows, and the
// style panels keep theirs.
TEST_F(WindowDocks, TheWindowsOwnArrangementGivesThePropertiesRoomForTheirRows)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->set_current_document_node(window->current_composition());
    auto dock = child<QDockWidget>("dock_properties");
    dock->raise();
    QCoreApplication::processEvents();

    auto view = child<QTreeView>("view_properties");
    ASSERT_GT(view->model()->rowCount(), 0);
    const int row_height = view->visualRect(view->model()->index(0, 0)).height();
    ASSERT_GT(row_height, 0);
    EXPECT_FALSE(view->visibleRegion().isEmpty());
    EXPECT_GE(view->viewport()->height(), 6 * row_height);
    auto fill = child<QWidget>("fill_style_widget");
    EXPECT_GE(fill->height(), fill->minimumSizeHint().height());
    EXPECT_GE(fill->width(), fill->minimumSizeHint().width());
}

TEST_F(WindowDocks, TheAssetsDockHasOneColumnLessThanTheLayerTree)
{
    auto view = child<QTreeView>("view_assets");
    ASSERT_TRUE(view->model());
    EXPECT_EQ(view->model()->columnCount(), window->model()->columnCount() - 1);
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_TRUE(view->header()->isSectionHidden(1));
    EXPECT_TRUE(view->header()->isSectionHidden(2));
    EXPECT_FALSE(view->header()->isSectionHidden(3));
    // The asset lists show at once, below the store's row.
    EXPECT_TRUE(view->isExpanded(view->model()->index(0, 0)));
    EXPECT_GT(view->model()->rowCount(view->model()->index(0, 0)), 0);
}

TEST_F(WindowDocks, TheStatusBarPreviewIsASquareShowingTheFillColour)
{
    // The preview has no meta-object of its own, so it is found by its C++ type.
    gui::ShapeStylePreviewWidget* preview = nullptr;
    for ( auto widget : window->findChild<QStatusBar*>()->findChildren<QWidget*>() )
        if ( auto found = dynamic_cast<gui::ShapeStylePreviewWidget*>(widget) )
            preview = found;
    ASSERT_TRUE(preview);
    EXPECT_GT(preview->width(), 0);
    EXPECT_EQ(preview->width(), preview->height());
    child<gui::FillStyleWidget>("fill_style_widget")->set_current_color(QColor(0, 200, 0));
    QImage picture = preview->grab().toImage();
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(0, 200, 0));
}

} // namespace
