// The property models: rows of objects and properties with 64-bit ids, kept in step with
// the document, and the cell contents the properties dock and the timeline show.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QMimeData>
#include <QPalette>
#include <QSignalSpy>

#include "gui/item_models/node_drag_data.hpp"
#include "gui/item_models/property_model_full.hpp"
#include "gui/item_models/property_model_single.hpp"
#include "model_rows.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/named_color.hpp"
#include "model/document.hpp"
#include "model/property/reference_property.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/precomp_layer.hpp"

namespace orvanth::gui::item_models::test {

/// Two of these pointing at each other make a loop of references.
class Linked : public model::DocumentNode
{
    Q_OBJECT

public:
    // The node has no icons and no children of its own, so the rows that lead from one such node
    // to another can come only from its reference.
    explicit Linked(model::Document* document) : DocumentNode(document) {}

    QIcon tree_icon() const override { return {}; }
    QIcon instance_icon() const override { return {}; }
    int docnode_child_count() const override { return 0; }
    model::DocumentNode* docnode_child(int) const override { return nullptr; }
    // With no children there is no position to give, so the answer is -1 for whatever node is
    // asked about.
    int docnode_child_index(model::DocumentNode*) const override { return -1; }

    model::ReferenceProperty<model::DocumentNode> other{this, QStringLiteral("other"), {}, &Linked::accepts};

private:
    // The reference takes any node at all, which is what allows two of them to be closed into a
    // loop.
    bool accepts(model::DocumentNode*) const { return true; }
};

} // namespace orvanth::gui::item_models::test

namespace {

using namespace orvanth;
using gui::item_models::PropertyModelBase;
using gui::item_models::PropertyModelFull;
using gui::item_models::PropertyModelSingle;
using Tester = QAbstractItemModelTester;

// The list becomes the owner and the returned pointer is borrowed. T is the type just created, so
// the static cast back from the list's element type is exact. A position of -1 appends, which in
// the full model means the top list row.
template<class T>
T* add_shape(model::ShapeListProperty& list, model::Document* document, const char* name, int at = -1)
{
    auto shape = std::make_unique<T>(document);
    shape->name.set(QString::fromLatin1(name));
    return static_cast<T*>(list.insert(std::move(shape), at));
}

/// The row of @p model below @p parent whose property or object has this name.
QModelIndex child_named(const QAbstractItemModel& model, const QModelIndex& parent, const QString& name)
{
    // The first match in column 0 wins, and an invalid index comes back when there is none. The
    // tests repeat this lookup after rows change, because a plain index is not kept up to date by
    // the model.
    for ( int row = 0; row < model.rowCount(parent); row++ )
    {
        QModelIndex index = model.index(row, 0, parent);
        if ( index.data().toString() == name )
            return index;
    }
    return {};
}

// The model under test shows one object as its single top row, with the object's properties below
// it. The document is declared first, since the composition's initializer uses it and the model
// must be destroyed before it.
class PropertyModelSingleTest : public ::testing::Test
{
protected:
    QModelIndex row_of(const QString& name, const QModelIndex& parent = {})
    {
        // Without a parent the search starts below the object's own row, not at the invisible
        // root, where the object itself would be the one row.
        return child_named(model, parent.isValid() ? parent : model.index(0, 0), name);
    }

    model::Document document;
    model::Composition* composition = document.assets()->add_comp_no_undo();
    PropertyModelSingle model;
    Tester tester{&model, Tester::FailureReportingMode::Fatal};
};

TEST_F(PropertyModelSingleTest, NullObjectLeavesItEmpty)
{
    model.set_document(&document);
    model.set_object(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    // An empty model has no cell at 0, 0, so these are invalid indexes. They must get no flags at
    // all, drop flags included.
    EXPECT_EQ(model.flags(model.index(0, 0)), Qt::ItemFlags());
    EXPECT_EQ(model.flags(model.index(0, 1)), Qt::ItemFlags());
}

TEST_F(PropertyModelSingleTest, IdsRestartAtOneOnEveryReset)
{
    auto layer = add_shape<model::Layer>(composition->shapes, &document, "L");
    model.set_object(layer);
    EXPECT_EQ(model.index(0, 0).internalId(), 1u);
    // The last property's id has to be above 1, which proves that ids were handed out before the
    // next reset starts again at 1.
    const quint64 last = model.index(model.rowCount(model.index(0, 0)) - 1, 0, model.index(0, 0)).internalId();
    EXPECT_GT(last, 1u);
    model.set_object(composition);
    EXPECT_EQ(model.index(0, 0).internalId(), 1u);
    // The restarted id 1 must now stand for the composition. A leftover entry from the first
    // object would still give the layer.
    EXPECT_EQ(model.item(model.index(0, 0)).object, composition);
}

TEST_F(PropertyModelSingleTest, ParentAndCompositionReferencesShowNoRowsBelow)
{
    auto layer = add_shape<model::Layer>(composition->shapes, &document, "L");
    model.set_object(layer);
    QModelIndex parent = row_of(QStringLiteral("parent"));
    ASSERT_TRUE(parent.isValid());
    EXPECT_EQ(model.rowCount(parent), 0);

    auto precomp = add_shape<model::PreCompLayer>(composition->shapes, &document, "P");
    // The layer is given the very composition that holds it. Opening the reference would lead back
    // to the layer itself, so the row stays without children.
    precomp->composition.set_ref(composition);
    model.set_object(precomp);
    QModelIndex comp = row_of(QStringLiteral("composition"));
    ASSERT_TRUE(comp.isValid());
    EXPECT_EQ(model.rowCount(comp), 0);
    // A held sub-object shows its properties below its row.
    EXPECT_GT(model.rowCount(row_of(QStringLiteral("transform"))), 0);
}

TEST_F(PropertyModelSingleTest, ColourReferenceShowsTheAssetAndFollowsChanges)
{
    auto fill = add_shape<model::Fill>(composition->shapes, &document, "F");
    model::NamedColor* red = document.assets()->add_color(QColor(255, 0, 0), QStringLiteral("red"));
    model::NamedColor* blue = document.assets()->add_color(QColor(0, 0, 255), QStringLiteral("blue"));
    fill->use.set_ref(red);
    model.set_object(fill);
    QModelIndex use = row_of(QStringLiteral("use"));
    ASSERT_TRUE(use.isValid());
    // The count is kept because the swap of assets below has to remove exactly this many rows and
    // insert as many again.
    const int asset_rows = model.rowCount(use);
    ASSERT_GT(asset_rows, 0);
    QModelIndex color = child_named(model, use, QStringLiteral("color"));
    EXPECT_EQ(model.index(color.row(), 1, use).data(Qt::EditRole).value<QColor>(), QColor(255, 0, 0));

    // The asset's own change reaches the row showing it.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    red->color.set(QColor(0, 255, 0));
    EXPECT_GE(changed.size(), 1);
    // The cell is looked up again after the change instead of trusting the earlier index, and it
    // must read the asset's new colour.
    color = child_named(model, use, QStringLiteral("color"));
    EXPECT_EQ(model.index(color.row(), 1, use).data(Qt::EditRole).value<QColor>(), QColor(0, 255, 0));

    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    fill->use.set_ref(blue);
    // The old asset's rows go in one notice covering 0 to asset_rows - 1, while the new ones are
    // announced one by one. Both assets are named colours, so the number of rows is the same.
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 0);
    EXPECT_EQ(removed[0][2].toInt(), asset_rows - 1);
    EXPECT_EQ(inserted.size(), asset_rows);
    color = child_named(model, use, QStringLiteral("color"));
    EXPECT_EQ(model.index(color.row(), 1, use).data(Qt::EditRole).value<QColor>(), QColor(0, 0, 255));

    // Clearing the reference takes away the rows below it but keeps the row of the reference
    // itself, so its index can still be asked.
    fill->use.set_ref(nullptr);
    EXPECT_EQ(model.rowCount(use), 0);
}

TEST_F(PropertyModelSingleTest, ReferenceLoopStops)
{
    gui::item_models::test::Linked first(&document);
    gui::item_models::test::Linked second(&document);
    // The rows follow the path from the first node through its reference to the second, and from
    // there back to the first. Without a stop at a node already on the path, building the rows
    // would never end.
    first.other.set_ref(&second);
    second.other.set_ref(&first);
    model.set_object(&first);
    QModelIndex other = row_of(QStringLiteral("other"));
    ASSERT_TRUE(other.isValid());
    QModelIndex deeper = child_named(model, other, QStringLiteral("other"));
    ASSERT_TRUE(deeper.isValid());
    // The second node's reference leads back to the first: nothing more below it.
    EXPECT_EQ(model.rowCount(deeper), 0);
    // Both nodes are locals and die before the fixture's model, so the model has to let go of them
    // first.
    model.set_object(nullptr);
}

TEST_F(PropertyModelSingleTest, BooleansEditThroughTheCheckStateOnly)
{
    auto layer = add_shape<model::Layer>(composition->shapes, &document, "L");
    model.set_object(layer);
    // Column 1 holds the value of a property row, while column 0 holds its name.
    QModelIndex render = model.index(row_of(QStringLiteral("render")).row(), 1, model.index(0, 0));
    EXPECT_EQ(render.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(model.flags(render) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(render) & Qt::ItemIsEditable);
    // An edit through EditRole is turned down and leaves the value as it was. The check state is
    // the one way in, and it makes the single undo step counted below.
    EXPECT_FALSE(model.setData(render, false, Qt::EditRole));
    EXPECT_TRUE(layer->render.get());
    EXPECT_TRUE(model.setData(render, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(layer->render.get());
    EXPECT_EQ(document.undo_stack().count(), 1);

    QModelIndex uuid = model.index(row_of(QStringLiteral("uuid")).row(), 1, model.index(0, 0));
    // The uuid is shown but read-only: it has no edit flag, setData refuses it, and its text takes
    // the palette's disabled colour.
    EXPECT_FALSE(model.flags(uuid) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(uuid, QUuid::createUuid(), Qt::EditRole));
    EXPECT_EQ(uuid.data(Qt::ForegroundRole).value<QBrush>(),
              QApplication::palette().brush(QPalette::Disabled, QPalette::Text));
}

TEST_F(PropertyModelSingleTest, FloatRangeRolesAndPercentText)
{
    auto group = add_shape<model::Group>(composition->shapes, &document, "G");
    group->opacity.set(0.5f);
    model.set_object(group);
    QModelIndex opacity = model.index(row_of(QStringLiteral("opacity")).row(), 1, model.index(0, 0));
    // The text is a percentage, but the value and its limits stay fractions: 0.5 reads as 50%
    // within the range 0 to 1.
    EXPECT_EQ(opacity.data().toString(), QStringLiteral("50%"));
    EXPECT_EQ(opacity.data(PropertyModelBase::MinValueRole).toFloat(), 0.f);
    EXPECT_EQ(opacity.data(PropertyModelBase::MaxValueRole).toFloat(), 1.f);
    // A property with keyframes must keep reporting the same limits as one without.
    group->opacity.set_keyframe(0, 0.25);
    EXPECT_EQ(opacity.data(PropertyModelBase::MaxValueRole).toFloat(), 1.f);

    model.set_object(composition);
    QModelIndex fps = model.index(row_of(QStringLiteral("fps")).row(), 1, model.index(0, 0));
    ASSERT_TRUE(fps.isValid());
    // A property without limits answers with an invalid variant. A zero here would be taken for a
    // real bound.
    EXPECT_FALSE(fps.data(PropertyModelBase::MinValueRole).isValid());
    EXPECT_FALSE(fps.data(PropertyModelBase::MaxValueRole).isValid());
}

// One case sets keyframes at the given times, moves the document to a time and may then change the
// value by hand. The background is the colour expected for the resulting keyframe status.
struct StatusCase
{
    const char* name;
    std::vector<double> keys;
    double time;
    bool change_off_key;
    QColor background;
};

class KeyframeStatusTest : public PropertyModelSingleTest, public ::testing::WithParamInterface<StatusCase>
{
};

TEST_P(KeyframeStatusTest, ColoursTheValueCell)
{
    auto group = add_shape<model::Group>(composition->shapes, &document, "G");
    // The keys share the value 0.5, so the value is the same at any time and the colour can come
    // only from where the time lies relative to the keys.
    for ( double key : GetParam().keys )
        group->opacity.set_keyframe(key, 0.5);
    document.set_current_time(GetParam().time);
    // The value is changed after the time is set, so that 0.1 stands against the 0.5 the keyframes
    // give at that time.
    if ( GetParam().change_off_key )
        group->opacity.set(0.1f);
    model.set_object(group);
    QModelIndex opacity = model.index(row_of(QStringLiteral("opacity")).row(), 1, model.index(0, 0));
    EXPECT_EQ(opacity.data(Qt::BackgroundRole).value<QColor>(), GetParam().background);
}

// A time before the first key or after the last has the same colour as one between keys: 5 with
// keys 10 and 20, and 30 with keys 0 and 10. The exact key time 10 has its own colour, and so does
// a value changed away from its keys.
INSTANTIATE_TEST_SUITE_P(Statuses, KeyframeStatusTest,
    ::testing::Values(StatusCase{"NotAnimated", {}, 5, false, QColor::fromHsv(0, 0, 120)},
                      StatusCase{"BetweenKeys", {0, 10}, 5, false, QColor::fromHsv(100, 167, 127)},
                      StatusCase{"OnAKey", {0, 10}, 10, false, QColor::fromHsv(51, 171, 133)},
                      StatusCase{"BeforeTheFirstKey", {10, 20}, 5, false, QColor::fromHsv(100, 167, 127)},
                      StatusCase{"AfterTheLastKey", {0, 10}, 30, false, QColor::fromHsv(100, 167, 127)},
                      StatusCase{"ChangedOffItsKeys", {0, 10}, 5, true, QColor::fromHsv(29, 180, 149)}),
    [](const auto& info) { return std::string(info.param.name); });

// A change of time that leaves a value as it was tells nothing of its cell, but landing on
// one of its keyframes and leaving it do: the cell's keyframe status changed.
TEST_F(PropertyModelSingleTest, AHeldValueIsToldOnlyWhereItsKeyframeStatusChanges)
{
    auto group = add_shape<model::Group>(composition->shapes, &document, "G");
    for ( double key : {0., 10., 20.} )
        group->opacity.set_keyframe(key, 0.5);
    model.set_object(group);
    const QModelIndex opacity = model.index(row_of(QStringLiteral("opacity")).row(), 1, model.index(0, 0));
    // The time is moved off the key at 0 before anyone listens, so counting starts from a time
    // between two keys.
    document.set_current_time(2);
    int told = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& top, const QModelIndex& bottom) {
        // A notice may cover a range of rows and columns, so it counts when the range contains the
        // opacity value cell, not only when it names that cell exactly.
        if ( top.parent() == opacity.parent() && top.row() <= opacity.row() && opacity.row() <= bottom.row()
             && top.column() <= 1 && 1 <= bottom.column() )
            told++;
    });

    document.set_current_time(4);
    // From 2 to 4 both the value and the status between keys stay the same, so there is nothing to
    // tell.
    EXPECT_EQ(told, 0);
    document.set_current_time(10);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(opacity.data(Qt::BackgroundRole).value<QColor>(), QColor::fromHsv(51, 171, 133));
    document.set_current_time(11);
    // Leaving the key is the second notice. The value is still 0.5, but the cell would keep the
    // colour of a key if nothing were told.
    EXPECT_EQ(told, 2);
    EXPECT_EQ(opacity.data(Qt::BackgroundRole).value<QColor>(), QColor::fromHsv(100, 167, 127));
}

TEST_F(PropertyModelSingleTest, RefusesEveryDrop)
{
    // Both groups are shapes of the same composition and the data is a properly encoded node, so
    // the refusal comes from this model and not from the drag.
    auto group = add_shape<model::Group>(composition->shapes, &document, "G");
    auto other = add_shape<model::Group>(composition->shapes, &document, "H");
    model.set_document(&document);
    model.set_object(group);
    gui::item_models::DragEncoder encoder;
    encoder.add_node(other);
    std::unique_ptr<QMimeData> mime(encoder.to_mime_data());
    EXPECT_FALSE(model.canDropMimeData(mime.get(), Qt::MoveAction, -1, 0, model.index(0, 0)));
}

/// A composition holding a top-level layer L with a group G of shapes A, B.
class PropertyModelFullTest : public ::testing::Test
{
protected:
    // A is child 0 and B is child 1 of G, so B shows above A. The document is set after the tree
    // is complete, and the inserts the tests make later are the ones announced to their spies.
    void SetUp() override
    {
        composition = document.assets()->add_comp_no_undo();
        composition->name.set(QStringLiteral("Comp"));
        layer = add_shape<model::Layer>(composition->shapes, &document, "L");
        group = add_shape<model::Group>(layer->shapes, &document, "G");
        a = add_shape<model::Group>(group->shapes, &document, "A");
        b = add_shape<model::Group>(group->shapes, &document, "B");
        model.set_document(&document);
    }

    // node_index gives the row and parent, and the wanted column is filled in. The index is made
    // afresh on each call, which matters after inserts that shift rows.
    QModelIndex row(model::DocumentNode* node, int column = 0)
    {
        QModelIndex index = model.node_index(node);
        return model.index(index.row(), column, index.parent());
    }

    /// The number of property rows of @p node, before its list rows.
    int offset(model::DocumentNode* node)
    {
        QModelIndex index = row(node);
        int count = 0;
        // A property row resolves to no node, so the count stops at the first row that does. For a
        // node without list rows it ends at the full row count.
        while ( count < model.rowCount(index) && !model.node(model.index(count, 0, index)) )
            count++;
        return count;
    }

    /// Moves and turns both groups over frames 0 to 10.
    void animate_transforms()
    {
        for ( model::Group* node : {a, b} )
        {
            // The values run from one end to the other over ten frames, so at frame 5 both the
            // position and the rotation differ from what they are at either key.
            node->transform->position.set_keyframe(0, QPointF(0, 0));
            node->transform->position.set_keyframe(10, QPointF(10, 0));
            node->transform->rotation.set_keyframe(0, 0);
            node->transform->rotation.set_keyframe(10, 90);
        }
    }

    model::Document document;
    model::Composition* composition = nullptr;
    model::Layer* layer = nullptr;
    model::Group* group = nullptr;
    model::Group* a = nullptr;
    model::Group* b = nullptr;
    PropertyModelFull model;
    Tester tester{&model, Tester::FailureReportingMode::Fatal};
};

TEST_F(PropertyModelFullTest, PropertyRowsFirstThenListItemsLastFirst)
{
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.node(model.index(0, 0)), document.assets());
    // Below the assets the compositions sit in a row of their own, whose first child is the
    // composition itself.
    QModelIndex compositions = child_named(model, model.index(0, 0), QStringLiteral("compositions"));
    ASSERT_TRUE(compositions.isValid());
    EXPECT_EQ(model.node(model.index(0, 0, compositions)), composition);

    QModelIndex g = row(group);
    const int o = offset(group);
    ASSERT_GT(o, 0);
    // G has o property rows followed by its two shapes. B, the last child, is at row o, and A is
    // at row o + 1.
    EXPECT_EQ(model.rowCount(g), o + 2);
    EXPECT_EQ(model.node(model.index(o, 0, g)), b);
    EXPECT_EQ(model.node(model.index(o + 1, 0, g)), a);
    // Cutting the names at the offset leaves out the shapes, so what follows checks property rows
    // alone.
    QStringList properties = test::row_names(model, g).mid(0, o);
    EXPECT_TRUE(properties.contains(QStringLiteral("transform")));
    EXPECT_TRUE(properties.contains(QStringLiteral("opacity")));
    // Hidden and structural properties stay out of the timeline.
    EXPECT_FALSE(properties.contains(QStringLiteral("auto_orient")));
    EXPECT_FALSE(properties.contains(QStringLiteral("name")));
    EXPECT_FALSE(properties.contains(QStringLiteral("shapes")));
}

TEST_F(PropertyModelFullTest, InsertAndMoveAnnounceRowsPastTheOffset)
{
    const int o = offset(group);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    auto c = add_shape<model::Group>(group->shapes, &document, "C", 0);
    ASSERT_EQ(inserted.size(), 1);
    // C goes in as child 0 and so lands at the bottom. With three shapes its row is o + 3 - 1 - 0
    // = o + 2.
    EXPECT_EQ(inserted[0][1].toInt(), o + 2);
    EXPECT_EQ(model.node(model.index(o + 2, 0, row(group))), c);

    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    group->shapes.move(0, 2);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved[0][1].toInt(), o + 2);
    // C goes from child 0 to child 2, that is from row o + 2 up to row o, and a move up names its
    // final row.
    EXPECT_EQ(moved[0][4].toInt(), o);
    EXPECT_EQ(model.node(model.index(o, 0, row(group))), c);

    group->shapes.move(2, 0);
    ASSERT_EQ(moved.size(), 2);
    EXPECT_EQ(moved[1][1].toInt(), o);
    // On the way back C ends at row o + 2, but Qt counts the destination of a move down before the
    // row is taken out, so it is o + 3.
    EXPECT_EQ(moved[1][4].toInt(), o + 3);
    EXPECT_EQ(model.node(model.index(o + 2, 0, row(group))), c);
}

TEST_F(PropertyModelFullTest, RemovingAShapeRemovesItsWholeSubtreeInOneNotice)
{
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QModelIndex g = row(group);
    const int group_row = g.row();
    // The returned owner keeps the group and its children alive outside the tree, so both the
    // group and A can still be changed below.
    auto gone = layer->shapes.remove(layer->shapes.position_of(group));
    ASSERT_EQ(removed.size(), 1);
    // The notice covers the group's row alone. By Qt's rules the rows below it go with it, so A
    // and B need no notice of their own, and A has no index afterwards.
    EXPECT_EQ(removed[0][1].toInt(), group_row);
    EXPECT_EQ(removed[0][2].toInt(), group_row);
    EXPECT_FALSE(model.node_index(a).isValid());

    // Nodes that left are no longer followed.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    static_cast<model::Group*>(gone.get())->opacity.set(0.3f);
    a->name.set(QStringLiteral("x"));
    EXPECT_EQ(changed.size(), 0);
}

TEST_F(PropertyModelFullTest, TopLevelLayerValueIsItsParentLayer)
{
    QModelIndex value = row(layer, 1);
    EXPECT_EQ(value.data().toString(), QStringLiteral("(No Parent)"));
    EXPECT_EQ(value.data(Qt::ToolTipRole).toString(), QStringLiteral("Parent Layer"));
    // The placeholder is drawn in the disabled text colour although the cell is editable, so the
    // colour alone does not say whether an edit is accepted.
    EXPECT_EQ(value.data(Qt::ForegroundRole).value<QBrush>(),
              QApplication::palette().brush(QPalette::Disabled, QPalette::Text));
    EXPECT_TRUE(model.flags(value) & Qt::ItemIsEditable);

    auto other = add_shape<model::Layer>(composition->shapes, &document, "Parent");
    // The variant is made to hold a model::Object pointer, not a Layer pointer. The new layer went
    // in above L and pushed it down a row, yet the index taken earlier still edits L.
    ASSERT_TRUE(model.setData(value, QVariant::fromValue(static_cast<model::Object*>(other)), Qt::EditRole));
    EXPECT_EQ(layer->parent.get(), other);
    // The row is looked up again because L now stands one row lower than when the first index was
    // made.
    EXPECT_EQ(row(layer, 1).data().toString(), QStringLiteral("Parent"));
}

TEST_F(PropertyModelFullTest, NodeCellsFollowTheNodeAndEditThroughUndo)
{
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    a->visible.set(false);
    a->locked.set(true);
    a->group_color.set(QColor(1, 2, 3));
    a->name.set(QStringLiteral("A2"));
    ASSERT_EQ(changed.size(), 4);
    // These are the columns of visibility, lock, colour and name in this model, in the order of
    // the changes above. They differ from the layer tree model, where the name is in column 1.
    const int columns[] = {3, 4, 2, 0};
    for ( int i = 0; i < 4; i++ )
        EXPECT_EQ(changed[i][0].toModelIndex(), row(a, columns[i])) << i;
    EXPECT_FALSE(model.flags(row(a)) & Qt::ItemIsDragEnabled);

    ASSERT_TRUE(model.setData(row(b, 0), QStringLiteral("B2"), Qt::EditRole));
    ASSERT_TRUE(model.setData(row(b, 2), QColor(9, 9, 9), Qt::EditRole));
    // Visibility does not take an edit through EditRole. The direct changes above made no undo
    // steps either, so the two accepted edits are the whole stack.
    EXPECT_FALSE(model.setData(row(b, 3), false, Qt::EditRole));
    EXPECT_EQ(b->name.get(), QStringLiteral("B2"));
    EXPECT_EQ(document.undo_stack().count(), 2);
}

// A change of time tells of the value cells it moved in ranges, one for each run of rows
// under one parent; each moved cell is inside a range told before the document tells of
// the new time, and a layer whose value did not move is told nothing.
TEST_F(PropertyModelFullTest, ATimeChangeTellsEveryMovedValueBeforeTheNewTime)
{
    animate_transforms();
    // Opacity sits directly below A's row, not below its transform, so A has moved values under
    // two different parents.
    a->opacity.set_keyframe(0, 1);
    a->opacity.set_keyframe(10, 0);
    std::vector<std::pair<QModelIndex, QModelIndex>> told;
    bool time_told = false;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& top, const QModelIndex& bottom) {
        // The flag is raised when the document reports the new time, so a value told after that
        // fails here at once.
        EXPECT_FALSE(time_told) << "a value was told after the new time";
        told.emplace_back(top, bottom);
    });
    QObject::connect(&document, &model::Document::current_time_changed, [&] { time_told = true; });

    document.set_current_time(5);

    // The name is searched below the node's transform row, and the index is then shifted from the
    // name column to the value column.
    auto transform_value = [this](model::Group* node, const char* name) {
        const QModelIndex transform = child_named(model, row(node), QStringLiteral("transform"));
        return child_named(model, transform, QString::fromLatin1(name)).siblingAtColumn(1);
    };
    // Five values move under three parents: two in A's transform, two in B's transform and one
    // directly below A. One range for each run would make three notices, fewer than the five
    // cells.
    const std::vector<QModelIndex> moved{transform_value(a, "position"), transform_value(a, "rotation"),
                                         transform_value(b, "position"), transform_value(b, "rotation"),
                                         child_named(model, row(a), QStringLiteral("opacity")).siblingAtColumn(1)};
    for ( std::size_t i = 0; i < moved.size(); i++ )
    {
        const QModelIndex& cell = moved[i];
        ASSERT_TRUE(cell.isValid()) << i;
        // A cell is covered when a range has the same parent, spans column 1 and includes the
        // cell's row. Comparing rows without the parent would mix up cells from different
        // branches.
        const bool covered = std::any_of(told.begin(), told.end(), [&cell](const auto& range) {
            return range.first.parent() == cell.parent() && range.first.column() <= 1 && range.second.column() >= 1
                   && range.first.row() <= cell.row() && cell.row() <= range.second.row();
        });
        EXPECT_TRUE(covered) << "moved value " << i << " was not told";
    }
    // The two values of a transform come as one range.
    EXPECT_LT(told.size(), moved.size());
    // Nothing directly below L is animated, so a range with L as its parent would be a needless
    // repaint.
    for ( const auto& range : told )
        EXPECT_NE(range.first.parent(), row(layer)) << "a value of the still layer was told";
}

// Values a change of time moves under a row the views do not show are not told, and the
// views are asked once for the run of them; the cells still read the new values, and a
// change made outside a change of time is told wherever it is.
TEST_F(PropertyModelFullTest, ATimeChangeTellsNothingUnderRowsTheViewsDoNotShow)
{
    animate_transforms();
    const QModelIndex hidden = child_named(model, row(a), QStringLiteral("transform"));
    const QModelIndex shown = child_named(model, row(b), QStringLiteral("transform"));
    ASSERT_TRUE(hidden.isValid() && shown.isValid());
    int asked_hidden = 0;
    // The callback answers for a parent row whether the rows below it are shown. It hides A's
    // transform alone and counts how often it is asked about it.
    model.set_rows_shown([&](const QModelIndex& parent) {
        if ( parent != hidden )
            return true;
        asked_hidden++;
        return false;
    });
    std::vector<QModelIndex> told;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& top, const QModelIndex&) { told.push_back(top.parent()); });

    document.set_current_time(5);

    // Position and rotation both moved below the hidden row, but one question has to do for the
    // whole run.
    EXPECT_EQ(asked_hidden, 1);
    EXPECT_EQ(std::count(told.begin(), told.end(), hidden), 0) << "values under the hidden row were told";
    EXPECT_GE(std::count(told.begin(), told.end(), shown), 1) << "values under the shown row were not told";
    // Skipping the notice must not leave an old value behind: halfway from 0 to 10 the cell reads
    // x = 5 when asked.
    EXPECT_EQ(child_named(model, hidden, QStringLiteral("position")).siblingAtColumn(1).data(Qt::EditRole).toPointF(),
              QPointF(5, 0));

    // The notices of the time change are dropped, so the count below holds just the edit made by
    // hand.
    told.clear();
    a->transform->rotation.set(30);
    EXPECT_EQ(std::count(told.begin(), told.end(), hidden), 1) << "an edit under the hidden row was not told";
}

TEST_F(PropertyModelFullTest, HeaderTexts)
{
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    // This column has no heading text, so the display role gives an invalid variant and the
    // tooltip is what names it.
    EXPECT_FALSE(model.headerData(3, Qt::Horizontal).isValid());
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Visible"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Group Color"));
}

TEST_F(PropertyModelFullTest, DropOntoAGroupLandsOnTopAndPropertyRowsRefuse)
{
    auto dragged = add_shape<model::Group>(layer->shapes, &document, "D");
    gui::item_models::DragEncoder encoder;
    encoder.add_node(dragged);
    std::unique_ptr<QMimeData> mime(encoder.to_mime_data());

    QModelIndex g = row(group);
    const int o = offset(group);
    // Row o - 1 lies before the last property row, where no shape can stand. The next check drops
    // straight onto a property row, which is refused too.
    EXPECT_FALSE(model.canDropMimeData(mime.get(), Qt::MoveAction, o - 1, 0, g));
    EXPECT_FALSE(model.canDropMimeData(mime.get(), Qt::MoveAction, -1, 0, model.index(0, 0, g)));
    ASSERT_TRUE(model.dropMimeData(mime.get(), Qt::MoveAction, -1, 0, g));
    // The list becomes A, B, D, so the dropped shape is child 2 and shows at row o, above the
    // others.
    EXPECT_EQ(group->shapes.position_of(dragged), 2);
    EXPECT_EQ(model.node(model.index(o, 0, row(group))), dragged);
    EXPECT_EQ(document.undo_stack().text(0), QStringLiteral("Move Layers"));

    // Between the two list rows: below the top one.
    auto second = add_shape<model::Group>(layer->shapes, &document, "E");
    gui::item_models::DragEncoder more;
    more.add_node(second);
    std::unique_ptr<QMimeData> mime2(more.to_mime_data());
    // G now shows D, B, A from row o on. Row o + 1 lies below D, so the position is 3 - 1 = 2 and
    // the list becomes A, B, E, D. The index of G is made again because E went in above it and
    // moved it down.
    ASSERT_TRUE(model.dropMimeData(mime2.get(), Qt::MoveAction, o + 1, 0, row(group)));
    EXPECT_EQ(group->shapes.position_of(second), 2);
}

TEST_F(PropertyModelFullTest, ResetLetsGoOfTheOldDocument)
{
    auto fill = add_shape<model::Fill>(composition->shapes, &document, "F");
    model::NamedColor* red = document.assets()->add_color(QColor(255, 0, 0), QStringLiteral("red"));
    fill->use.set_ref(red);
    // The rows below the reference must exist before the switch, since it is the model's link to
    // the colour behind them that has to be cut.
    ASSERT_GT(model.rowCount(child_named(model, row(fill), QStringLiteral("use"))), 0);

    model::Document other;
    model::Composition* comp = other.assets()->add_comp_no_undo();
    add_shape<model::Layer>(comp->shapes, &other, "Other");
    model.set_document(&other);
    EXPECT_EQ(model.index(0, 0).internalId(), 1u);

    // Ids restarted: rows recorded for the old colour and the old lists' connections
    // must not reach rows of the new tree.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // A link that survived the switch would look up an old id, and with ids starting at 1 again
    // that id could belong to a row of the new document. The spies would then see a notice for the
    // wrong row.
    red->color.set(QColor(0, 0, 0));
    red->name.set(QStringLiteral("renamed"));
    document.assets()->add_comp_no_undo();
    add_shape<model::Layer>(composition->shapes, &document, "New");
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(inserted.size(), 0);

    // The second document is destroyed at the end of the test body, before the model, so it is
    // released here.
    model.clear_document();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace

#include "property_model_test.moc"
