// The composition tab bar: one tab per composition, kept in step through undo, renames and copies.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>

#include "gui/widgets/composition_tab_bar.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/precomp_layer.hpp"

using orvanth::gui::CompositionTabBar;
namespace model = orvanth::model;

namespace {

// Checks that the tab bar mirrors the document's list of compositions, whether the change comes
// from the bar, the model or an undo. The fixture fills a document with K, L and M and shows an
// unbound bar; each test prepares the model as it needs and then calls set_document(). Tabs and
// compositions are compared by index, so both must stay in the same order.
class CompositionTabBarTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for ( const char* name : {"K", "L", "M"} )
            document.assets()->add_comp_no_undo()->name.set(name);
        tabs.resize(400, 30);
        // Being shown gives the tabs real rectangles to click and makes isVisible() meaningful.
        tabs.show();
        // Lets QSignalSpy record the pointer that switch_composition carries.
        qRegisterMetaType<model::Composition*>();
    }

    // Looks the index up in the current list: once L is removed, comp(1) is M.
    model::Composition* comp(int index) { return document.assets()->compositions->values[index]; }
    QStringList texts() const
    {
        QStringList names;
        for ( int i = 0; i < tabs.count(); i++ )
            names.push_back(tabs.tabText(i));
        return names;
    }
    // Sends both press and release, as a real click does.
    void middle_click(int index)
    {
        const QPoint at = tabs.tabRect(index).center();
        for ( auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease} )
        {
            QMouseEvent event(type, at, tabs.mapToGlobal(at), Qt::MiddleButton,
                              type == QEvent::MouseButtonPress ? Qt::MiddleButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&tabs, &event);
        }
    }

    model::Document document;
    // Declared after the document, so it is destroyed while the document still exists.
    CompositionTabBar tabs;
};

TEST_F(CompositionTabBarTest, BindingShowsEveryCompositionWithoutSwitching)
{
    QSignalSpy switched(&tabs, &CompositionTabBar::switch_composition);
    tabs.set_document(&document);
    EXPECT_EQ(texts(), (QStringList{"K", "L", "M"}));
    // Filling the bar selects a first tab, which must not be reported as a switch by the user.
    EXPECT_EQ(switched.count(), 0);
    tabs.setCurrentIndex(2);
    ASSERT_EQ(switched.count(), 1);
    EXPECT_EQ(switched.at(0).at(0).value<model::Composition*>(), comp(2));
}

TEST_F(CompositionTabBarTest, MiddleClickRemovesAndUndoRestoresInPlace)
{
    tabs.set_document(&document);
    middle_click(1);
    EXPECT_EQ(texts(), (QStringList{"K", "M"}));
    EXPECT_EQ(document.undo_stack().count(), 1);
    document.undo_stack().undo();
    // L returns to its place in the middle, not to the end.
    EXPECT_EQ(texts(), (QStringList{"K", "L", "M"}));

    // The first tab is never closed.
    middle_click(0);
    EXPECT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(tabs.count(), 3);
}

TEST_F(CompositionTabBarTest, RenamesReachTheRightTabAfterEarlierTabsGo)
{
    tabs.set_document(&document);
    middle_click(1);
    // This is M, whose tab slid from index 2 to 1, so a tab index remembered from binding would be
    // out of date.
    comp(1)->name.set("Moved");
    EXPECT_EQ(texts(), (QStringList{"K", "Moved"}));
}

TEST_F(CompositionTabBarTest, GroupColourGivesOpaqueText)
{
    comp(1)->group_color.set(QColor(255, 0, 0, 128));
    tabs.set_document(&document);
    // The group colour's alpha of 128 is dropped, so the text stays readable. A composition
    // without a group colour uses the palette's text colour.
    EXPECT_EQ(tabs.tabTextColor(1), QColor(255, 0, 0));
    EXPECT_EQ(tabs.tabTextColor(0), tabs.palette().color(QPalette::Text));
}

TEST_F(CompositionTabBarTest, OneCompositionHidesTheBar)
{
    model::Document single;
    single.assets()->add_comp_no_undo();
    tabs.set_document(&single);
    EXPECT_FALSE(tabs.isVisible());
    // The bar reappears as soon as a second composition arrives, with no new binding.
    single.assets()->add_comp_no_undo();
    EXPECT_TRUE(tabs.isVisible());
    // The bar outlives this local document, so it has to let go of it first.
    tabs.set_document(nullptr);
}

TEST_F(CompositionTabBarTest, DuplicateHasFreshUuidsAndPointsInsideItself)
{
    auto first = static_cast<model::Layer*>(comp(0)->shapes.insert(std::make_unique<model::Layer>(&document)));
    auto second = static_cast<model::Layer*>(comp(0)->shapes.insert(std::make_unique<model::Layer>(&document)));
    // A reference inside the composition: in the copy it must lead to the copied layer, not to
    // this one.
    second->parent.set_ref(first);
    tabs.set_document(&document);

    tabs.duplicate(comp(0));
    ASSERT_EQ(tabs.count(), 4);
    model::Composition* copy = comp(3);
    EXPECT_EQ(document.undo_stack().text(0), "Duplicate K");
    EXPECT_NE(copy->uuid.get(), comp(0)->uuid.get());
    auto copied_first = static_cast<model::Layer*>(copy->shapes[0]);
    auto copied_second = static_cast<model::Layer*>(copy->shapes[1]);
    EXPECT_NE(copied_first->uuid.get(), first->uuid.get());
    // The original's UUID still finds the original, so the copy has not taken it over.
    EXPECT_EQ(document.assets()->find_by_uuid(first->uuid.get()), first);
    EXPECT_EQ(copied_second->parent.get(), copied_first);
    EXPECT_EQ(second->parent.get(), first);
    EXPECT_NE(copy->name.get(), "K");
}

TEST_F(CompositionTabBarTest, CompositionShownByALayerIsNotDeleted)
{
    auto layer = static_cast<model::PreCompLayer*>(comp(0)->shapes.insert(std::make_unique<model::PreCompLayer>(&document)));
    layer->composition.set_ref(comp(2));
    tabs.set_document(&document);
    // Queued before the click because the refusal opens a modal box that blocks inside
    // middle_click(); the timer fires in the box's own event loop and closes it.
    QTimer::singleShot(0, [] {
        if ( auto box = QApplication::activeModalWidget() )
            box->close();
    });
    middle_click(2);
    EXPECT_EQ(tabs.count(), 3);
    // The refusal leaves no undo step behind.
    EXPECT_EQ(document.undo_stack().count(), 0);
    EXPECT_EQ(layer->composition.get(), comp(2));
}

} // namespace
