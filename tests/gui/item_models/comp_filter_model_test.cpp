// The one-composition proxy: its single top row, its rows below, and a valid model
// (checked by Qt's tester) through changes inside and outside the shown composition.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "gui/item_models/comp_filter_model.hpp"
#include "gui/item_models/document_node_model.hpp"
#include "gui/item_models/property_model_full.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"
#include "model_rows.hpp"

namespace {

using namespace orvanth;
using gui::item_models::CompFilterModel;
using gui::item_models::DocumentNodeModel;

// Puts the one-composition proxy over the node tree and over the property tree, each time with one
// composition to show and another to keep out. Most tests change the document and follow the
// change through the source model to the proxy's rows and signals. add_layer() names a layer
// before inserting it, so a spy sees the insertion without a rename. By default it appends, and
// the node tree lists shapes in reverse, so the newest layer takes row 0. A fatal model tester
// watches the proxy in both fixtures.
model::Layer* add_layer(model::ShapeListProperty& list, model::Document* document, const char* name, int at = -1)
{
    auto layer = std::make_unique<model::Layer>(document);
    layer->name.set(QString::fromLatin1(name));
    return static_cast<model::Layer*>(list.insert(std::move(layer), at));
}

/// QSignalSpy reads the signal's argument through the meta-type system.
void register_composition_type()
{
    // Has to run before the spy's recorded argument is read; registering the same type again is
    // harmless.
    qRegisterMetaType<model::Composition*>();
}

class CompFilterModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        register_composition_type();
        other = document.assets()->add_comp_no_undo();
        other->name.set(QStringLiteral("Other"));
        add_layer(other->shapes, &document, "O");
        composition = document.assets()->add_comp_no_undo();
        composition->name.set(QStringLiteral("Shown"));
        p = add_layer(composition->shapes, &document, "P");
        q = add_layer(composition->shapes, &document, "Q");
        source.set_document(&document);
        proxy.setSourceModel(&source);
        // Comes last on purpose: without a source model the proxy ignores the call, and a later
        // set_document() on the source would reset it and empty the proxy again.
        proxy.set_composition(composition);
    }

    QModelIndex top() const { return proxy.index(0, 0); }
    QStringList shown_rows() const { return test::row_names(proxy, top(), DocumentNodeModel::ColumnName); }

    model::Document document;
    model::Composition* other = nullptr;
    model::Composition* composition = nullptr;
    model::Layer* p = nullptr;
    model::Layer* q = nullptr;
    DocumentNodeModel source;
    CompFilterModel proxy;
    QAbstractItemModelTester tester{&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(CompFilterModelTest, ShowsTheCompositionAsTheOnlyTopRow)
{
    ASSERT_EQ(proxy.rowCount(), 1);
    EXPECT_EQ(top().siblingAtColumn(DocumentNodeModel::ColumnName).data().toString(), "Shown");
    EXPECT_EQ(shown_rows(), (QStringList{"Q", "P"}));
    EXPECT_EQ(proxy.mapToSource(top()), source.node_index(composition));
    // P was added first and is at position 0 in the list, but the reversed order puts it at row 1,
    // below Q.
    EXPECT_EQ(proxy.mapToSource(proxy.index(1, 0, top())), source.node_index(p));
    EXPECT_EQ(proxy.mapFromSource(source.node_index(p)), proxy.index(1, 0, top()));
    EXPECT_EQ(proxy.columnCount(top()), DocumentNodeModel::ColumnCount);
}

TEST_F(CompFilterModelTest, RowsOfAnotherCompositionHaveNoIndex)
{
    EXPECT_FALSE(proxy.mapFromSource(source.node_index(other)).isValid());
    EXPECT_FALSE(proxy.mapFromSource(source.node_index(other->shapes[0])).isValid());
    // The assets node lies above the shown composition; ancestors are left out just like siblings.
    EXPECT_FALSE(proxy.mapFromSource(source.node_index(document.assets())).isValid());
}

TEST_F(CompFilterModelTest, NullCompositionEmptiesAndStillSignals)
{
    QSignalSpy changed(&proxy, &CompFilterModel::composition_changed);
    ASSERT_TRUE(changed.isValid());
    proxy.set_composition(nullptr);
    EXPECT_EQ(proxy.rowCount(), 0);
    EXPECT_FALSE(proxy.index(0, 0).isValid());
    // Clearing is announced like any other change, with a null composition as the argument.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<model::Composition*>(), nullptr);
}

// Without a source the composition is not even remembered, and no signal is sent, unlike the null
// composition above, which does signal when there is a source.
TEST(CompFilterModelNoSource, SettingACompositionDoesNothing)
{
    model::Document document;
    auto composition = document.assets()->add_comp_no_undo();
    CompFilterModel proxy;
    register_composition_type();
    QSignalSpy changed(&proxy, &CompFilterModel::composition_changed);
    ASSERT_TRUE(changed.isValid());
    proxy.set_composition(composition);
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(proxy.composition(), nullptr);
    EXPECT_EQ(proxy.rowCount(), 0);
}

TEST_F(CompFilterModelTest, ForwardsChangesInsideTheComposition)
{
    QSignalSpy inserted(&proxy, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&proxy, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&proxy, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);

    add_layer(composition->shapes, &document, "R");
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][0].value<QModelIndex>(), top());
    // R is appended to the list at position 2, which is row 0 in the reversed view.
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(shown_rows(), (QStringList{"R", "Q", "P"}));

    // The list goes from P, Q, R to Q, R, P, so P climbs from the bottom row to the top. It must
    // arrive as one move, not as a removal and an insertion.
    composition->shapes.move(0, 2);
    EXPECT_EQ(moved.size(), 1);
    EXPECT_EQ(shown_rows(), (QStringList{"P", "R", "Q"}));

    p->name.set(QStringLiteral("P2"));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), proxy.index(0, DocumentNodeModel::ColumnName, top()));

    // Position 1 holds R after the move, which leaves Q, P2 in the list and P2, Q on show.
    auto gone = composition->shapes.remove(1);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(shown_rows(), (QStringList{"P2", "Q"}));
}

TEST_F(CompFilterModelTest, IgnoresChangesOutsideTheComposition)
{
    QSignalSpy inserted(&proxy, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&proxy, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);

    auto added = add_layer(other->shapes, &document, "O2");
    added->name.set(QStringLiteral("renamed"));
    auto gone = other->shapes.remove(0);
    // A whole new composition is also a change outside: in the proxy it would be a second top row.
    document.assets()->add_comp_no_undo();

    EXPECT_EQ(inserted.size(), 0);
    EXPECT_EQ(removed.size(), 0);
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(shown_rows(), (QStringList{"Q", "P"}));
}

TEST_F(CompFilterModelTest, ARemovalMadeWhileAnotherIsAnnouncedEndsBoth)
{
    // Another user of the source that hears of one removal after this proxy and changes
    // the document again meanwhile: the inner change ends first, and the outer one must
    // still end here.
    QSignalSpy removed(&proxy, &QAbstractItemModel::rowsRemoved);
    std::unique_ptr<model::ShapeElement> inner_gone;
    bool removing_inner = false;
    // Qt calls slots in the order they were connected, and the proxy was connected in SetUp, so it
    // has already begun the outer removal when this lambda runs. The source then reports the inner
    // removal from start to finish before the outer one completes.
    QObject::connect(&source, &QAbstractItemModel::rowsAboutToBeRemoved, &proxy, [&] {
        // The inner removal emits this same signal and enters the lambda again; the flag lets that
        // second call pass without removing anything more.
        if ( !std::exchange(removing_inner, true) )
            inner_gone = other->shapes.remove(0);
    });
    auto gone = composition->shapes.remove(composition->shapes.position_of(q));
    ASSERT_TRUE(inner_gone);
    // Only the removal of Q concerns the shown composition. Taking the end of the inner removal
    // for its own, or missing the outer end, would upset this count or the rows below.
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(shown_rows(), (QStringList{"P"}));
}

TEST_F(CompFilterModelTest, RemovingTheCompositionEmptiesTheProxy)
{
    QSignalSpy removed(&proxy, &QAbstractItemModel::rowsRemoved);
    auto& comps = document.assets()->compositions->values;
    auto gone = comps.remove(comps.position_of(composition));
    ASSERT_EQ(removed.size(), 1);
    // The composition is the proxy's top row, so its removal is reported under the invalid root
    // index.
    EXPECT_FALSE(removed[0][0].value<QModelIndex>().isValid());
    EXPECT_EQ(proxy.rowCount(), 0);
}

TEST_F(CompFilterModelTest, SourceResetEmptiesUntilTheNextComposition)
{
    // Setting the same document again still resets the source, and the proxy does not find its
    // composition again by itself.
    source.set_document(&document);
    EXPECT_EQ(proxy.rowCount(), 0);
    proxy.set_composition(composition);
    EXPECT_EQ(shown_rows(), (QStringList{"Q", "P"}));
}

/// The property tree of two compositions, "Other" and the one shown, each holding a layer.
struct PropertyTree : ::testing::Test
{
    void SetUp() override
    {
        other = document.assets()->add_comp_no_undo();
        composition = document.assets()->add_comp_no_undo();
        shown = add_layer(composition->shapes, &document, "P");
        hidden = add_layer(other->shapes, &document, "O");
        source.set_document(&document);
        proxy.setSourceModel(&source);
        proxy.set_composition(composition);
    }

    model::Document document;
    model::Composition* other = nullptr;
    model::Composition* composition = nullptr;
    model::Layer* shown = nullptr;
    model::Layer* hidden = nullptr;
    gui::item_models::PropertyModelFull source;
    CompFilterModel proxy;
    QAbstractItemModelTester tester{&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(PropertyTree, ShowsOneCompositionOfThePropertyTree)
{
    ASSERT_EQ(proxy.rowCount(), 1);
    QModelIndex top = proxy.index(0, 0);
    // The source translates the mapped index back to its node, which shows that the top row stands
    // for the composition itself.
    EXPECT_EQ(source.node(proxy.mapToSource(top)), composition);
    QModelIndex layer_row = proxy.mapFromSource(source.node_index(composition->shapes[0]));
    ASSERT_TRUE(layer_row.isValid());
    EXPECT_EQ(layer_row.parent(), top);

    add_layer(composition->shapes, &document, "Q");
    add_layer(other->shapes, &document, "O2");
    // Both layers were added after the proxy was set up, so this checks that later insertions are
    // sorted by composition too.
    EXPECT_FALSE(proxy.mapFromSource(source.node_index(other->shapes[1])).isValid());
    EXPECT_TRUE(proxy.mapFromSource(source.node_index(composition->shapes[1])).isValid());
}

// A value change deep in the property tree (a layer's position, under its transform) reaches
// the proxy at the row it has there; the same change in another composition does not.
TEST_F(PropertyTree, ForwardsValueChangesOfTheShownCompositionOnly)
{
    QSignalSpy shown_changes(&proxy, &QAbstractItemModel::dataChanged);
    QSignalSpy source_changes(&source, &QAbstractItemModel::dataChanged);
    hidden->transform->position.set(QPointF(3, 4));
    EXPECT_EQ(shown_changes.count(), 0);
    // The source did announce the hidden change, so the proxy's silence comes from filtering and
    // not from a change that never happened.
    ASSERT_EQ(source_changes.count(), 1);
    const QModelIndex hidden_cell = source_changes[0][0].toModelIndex();
    // lies_within() takes the ancestor as an internal id, not as an index, so the id of the
    // composition's row stands for its whole subtree here.
    const quintptr root = source.node_index(composition).internalId();
    EXPECT_FALSE(source.lies_within(hidden_cell, root));
    EXPECT_TRUE(source.lies_within(hidden_cell, source.node_index(other).internalId()));
    // An invalid index belongs to no subtree.
    EXPECT_FALSE(source.lies_within(QModelIndex(), root));

    shown->transform->position.set(QPointF(5, 6));
    ASSERT_EQ(shown_changes.count(), 1);
    const QModelIndex cell = shown_changes[0][0].toModelIndex();
    // The position's row lies under the transform's, under the layer's.
    EXPECT_EQ(cell.parent().parent(), proxy.mapFromSource(source.node_index(shown)));
    // Entry 0 of the source's spy is the hidden layer's change, so the shown one is entry 1.
    EXPECT_EQ(proxy.mapToSource(cell), source_changes[1][0].toModelIndex());
    EXPECT_TRUE(source.lies_within(source_changes[1][0].toModelIndex(), root));
}

} // namespace
