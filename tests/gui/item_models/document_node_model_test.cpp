// The layer tree model: reversed rows, the node drag format, drops as one undo step,
// and a valid model (checked by Qt's tester) through every change of the tree.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QSignalSpy>

#include "gui/item_models/document_node_model.hpp"
#include "model_rows.hpp"
#include "gui/item_models/node_drag_data.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"

namespace {

using namespace orvanth;
using gui::item_models::DocumentNodeModel;

// The list takes ownership of the layer, so the returned pointer is borrowed and lasts only as
// long as the layer does. With the default position of -1 the layer goes to the end of the list.
// The insert bypasses the undo stack, which lets the tests below count undo steps from zero.
model::Layer* add_layer(model::ShapeListProperty& list, model::Document* document, const char* name, int at = -1)
{
    auto layer = std::make_unique<model::Layer>(document);
    layer->name.set(QString::fromLatin1(name));
    return static_cast<model::Layer*>(list.insert(std::move(layer), at));
}

// Nodes are encoded in the order given, and the caller owns the result. A temporary made in a
// call's argument lives until the full statement ends, which covers both drop calls in
// expect_refused.
std::unique_ptr<QMimeData> drag_of(const std::vector<model::DocumentNode*>& nodes)
{
    gui::item_models::DragEncoder encoder;
    for ( auto node : nodes )
        encoder.add_node(node);
    return std::unique_ptr<QMimeData>(encoder.to_mime_data());
}

// The fixture's tree is one composition holding G, with P, Q and R as children 0, 1 and 2 of G.
// Members are destroyed in reverse order, so the tester goes first, then the model, then the
// document the model looks at. The tester runs in Fatal mode, so a broken model rule aborts the
// run instead of failing one expectation.
class DocumentNodeModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        composition = document.assets()->add_comp_no_undo();
        group = add_layer(composition->shapes, &document, "G");
        p = add_layer(group->shapes, &document, "P");
        q = add_layer(group->shapes, &document, "Q");
        r = add_layer(group->shapes, &document, "R");
        // The document is set after the tester was attached to the empty model, so the tester sees
        // this reset as well.
        model.set_document(&document);
    }

    // node_index answers with column 0, so the index is rebuilt with the same row and parent to
    // reach another column.
    QModelIndex index_of(model::DocumentNode* node, int column = 0)
    {
        QModelIndex index = model.node_index(node);
        return model.index(index.row(), column, index.parent());
    }

    QStringList group_rows()
    {
        return test::row_names(model, model.node_index(group), DocumentNodeModel::ColumnName);
    }

    model::Document document;
    model::Composition* composition = nullptr;
    model::Layer* group = nullptr;
    model::Layer* p = nullptr;
    model::Layer* q = nullptr;
    model::Layer* r = nullptr;
    DocumentNodeModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(DocumentNodeModelTest, ShowsChildrenLastFirst)
{
    EXPECT_EQ(group_rows(), (QStringList{"R", "Q", "P"}));
    QModelIndex index = model.node_index(p);
    // The row is the child count minus one minus the child's position: P is child 0 of 3, so 3 - 1
    // - 0 = 2.
    EXPECT_EQ(index.row(), 2);
    EXPECT_EQ(index.column(), 0);
    EXPECT_EQ(model.node(index), p);
    EXPECT_EQ(model.parent(index), model.node_index(group));
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.node(model.index(0, 0)), document.assets());
    // The uuid is read from a cell in column 3, which shows that the role does not depend on
    // column 0.
    EXPECT_EQ(model.data(index_of(q, 3), Qt::UserRole).toUuid(), q->uuid.get());
}

TEST_F(DocumentNodeModelTest, AnnouncesInsertsAndRemovesAtReversedRows)
{
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    add_layer(group->shapes, &document, "S", 3);
    ASSERT_EQ(inserted.size(), 1);
    // S becomes child 3 of 4, so its row is 4 - 1 - 3 = 0: adding at the end of the list adds at
    // the top of the view.
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(group_rows(), (QStringList{"S", "R", "Q", "P"}));

    // P is child 0 of 4 and so leaves from row 3. Holding the returned pointer keeps the node
    // alive, because the rename below needs a living node outside the tree.
    auto gone = group->shapes.remove(0);
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 3);
    EXPECT_EQ(group_rows(), (QStringList{"S", "R", "Q"}));

    // A node that left the tree is no longer followed.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    gone->name.set(QStringLiteral("renamed"));
    EXPECT_EQ(changed.size(), 0);
}

// The from and to fields are positions in the shape list, while the two row fields are what
// rowsMoved reports. Qt counts the destination row before the moved row is taken out, so a move
// down within one parent names one more than the final row.
struct MoveCase
{
    const char* name;
    int from;
    int to;
    int source_row;
    int destination_row;
    QStringList rows;
};

class DocumentNodeModelMove : public DocumentNodeModelTest, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(DocumentNodeModelMove, AnnouncesTheReversedRows)
{
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    group->shapes.move(GetParam().from, GetParam().to);
    ASSERT_EQ(moved.size(), 1);
    // The arguments of rowsMoved are source parent, first row, last row, destination parent and
    // destination row, hence the indexes 1 and 4.
    EXPECT_EQ(moved[0][1].toInt(), GetParam().source_row);
    EXPECT_EQ(moved[0][4].toInt(), GetParam().destination_row);
    EXPECT_EQ(group_rows(), GetParam().rows);
}

// LastChildToFirst shows the extra one: R goes from row 0 to final row 2, a move down, so the
// destination is 3. FirstChildToLast takes P from row 2 up to row 0, where the destination equals
// the final row.
INSTANTIATE_TEST_SUITE_P(Moves, DocumentNodeModelMove,
    ::testing::Values(MoveCase{"FirstChildToLast", 0, 2, 2, 0, {"P", "R", "Q"}},
                      MoveCase{"LastChildToFirst", 2, 0, 0, 3, {"Q", "P", "R"}},
                      MoveCase{"Neighbours", 1, 2, 1, 0, {"Q", "R", "P"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentNodeModelTest, MoveOntoItsOwnPlaceAnnouncesNothing)
{
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    // Qt's beginMoveRows refuses a destination that leaves the row where it is, so a move to the
    // same position must not be announced.
    group->shapes.move(1, 1);
    EXPECT_EQ(moved.size(), 0);
    EXPECT_EQ(group_rows(), (QStringList{"R", "Q", "P"}));
}

TEST_F(DocumentNodeModelTest, FollowsNameVisibilityLockAndColour)
{
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    q->name.set(QStringLiteral("Renamed"));
    q->visible.set(false);
    q->locked.set(true);
    q->group_color.set(QColor(255, 0, 0));
    ASSERT_EQ(changed.size(), 4);
    // These are the columns of name, visibility, lock and colour, in the order of the four changes
    // above. A change must touch its own cell alone, so both corners of the reported range are
    // compared with it.
    const int columns[] = {1, 2, 3, 0};
    for ( int i = 0; i < 4; i++ )
    {
        EXPECT_EQ(changed[i][0].toModelIndex(), index_of(q, columns[i])) << i;
        EXPECT_EQ(changed[i][1].toModelIndex(), index_of(q, columns[i])) << i;
    }
    EXPECT_EQ(index_of(q, 1).data().toString(), QStringLiteral("Renamed"));
    EXPECT_EQ(index_of(q, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    // Q was locked above and so loses its drag flag, while the unlocked P still takes drops.
    EXPECT_FALSE(model.flags(index_of(q)) & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(model.flags(index_of(p)) & Qt::ItemIsDropEnabled);
}

TEST_F(DocumentNodeModelTest, DragWritesEachNodeOnceAsRfc4122Bytes)
{
    // Q is selected through two of its columns but is written once. The result is two uuids of 16
    // bytes, Q before P, in the order in which the nodes first appear in the index list.
    std::unique_ptr<QMimeData> mime(model.mimeData({index_of(q, 0), index_of(q, 1), index_of(p, 2)}));
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->formats(), (QStringList{"application/x.orvanth-node-uuid"}));
    EXPECT_EQ(mime->data("application/x.orvanth-node-uuid"), q->uuid.get().toRfc4122() + p->uuid.get().toRfc4122());

    // A list holding just an invalid index still yields a data object, with nothing in it.
    std::unique_ptr<QMimeData> empty(model.mimeData({QModelIndex()}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->data("application/x.orvanth-node-uuid").isEmpty());
}

TEST(NodeDragData, WritesTheUuidFieldsBigEndian)
{
    model::Document document;
    model::Composition* composition = document.assets()->add_comp_no_undo();
    model::Layer* layer = add_layer(composition->shapes, &document, "L");
    QByteArray expected = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // The uuid is read-only for callers; set it as a loaded file would.
    layer->uuid.set_value(QUuid(QStringLiteral("{00112233-4455-6677-8899-aabbccddeeff}")));
    gui::item_models::DragEncoder encoder;
    encoder.add_node(layer);
    encoder.add_node(layer);
    // The layer was added twice, yet the data holds a single 16-byte record, with the bytes in the
    // order of the uuid's text form.
    EXPECT_EQ(encoder.data(), expected);

    // Unknown uuids and nodes of another type are skipped.
    QByteArray mixed = QUuid::createUuid().toRfc4122() + composition->uuid.get().toRfc4122() + expected;
    // The 48 bytes hold three records: a fresh uuid that matches no node, the composition, which
    // is not a ShapeElement, and the layer. The decoder has to step over the first two and go on
    // to the third.
    auto found = gui::item_models::DragDecoder<model::ShapeElement>(mixed, &document).all();
    EXPECT_EQ(found, (std::vector<model::ShapeElement*>{layer}));
}

struct DropCase
{
    const char* name;
    // This is the row as a view passes it, where -1 means a drop onto the target itself. The
    // child_number below is the position expected in the shape list afterwards.
    int row;
    int child_number;
};

class DocumentNodeModelDrop : public DocumentNodeModelTest, public ::testing::WithParamInterface<DropCase>
{
};

TEST_P(DocumentNodeModelDrop, LandsAtTheReversedPosition)
{
    // A fourth child, so that the target has four children when the dragged layer leaves
    // the composition.
    add_layer(group->shapes, &document, "S");
    model::Layer* dragged = add_layer(composition->shapes, &document, "D");
    auto mime = drag_of({dragged});
    QModelIndex target = model.node_index(group);
    ASSERT_TRUE(model.canDropMimeData(mime.get(), Qt::MoveAction, GetParam().row, 0, target));
    ASSERT_TRUE(model.dropMimeData(mime.get(), Qt::MoveAction, GetParam().row, 0, target));
    EXPECT_EQ(group->shapes.position_of(dragged), GetParam().child_number);
    EXPECT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(document.undo_stack().text(0), QStringLiteral("Move Layers"));
}

// The target shows S, R, Q, P. Row 2 lies between R and Q, so the position is 4 - 2 = 2 and the
// list becomes P, Q, D, R, S. A drop onto the item appends at 4, the top row, and a row beyond the
// end is treated the same way, not as the bottom.
INSTANTIATE_TEST_SUITE_P(Rows, DocumentNodeModelDrop,
    ::testing::Values(DropCase{"OntoTheItem", -1, 4}, DropCase{"BetweenRowsOneAndTwo", 2, 2},
                      DropCase{"PastTheLastRow", 9, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentNodeModelTest, DroppingThreeLayersIsOneStep)
{
    model::Layer* target = add_layer(composition->shapes, &document, "T");
    auto mime = drag_of({r, q, p});
    ASSERT_TRUE(model.dropMimeData(mime.get(), Qt::MoveAction, -1, 0, model.node_index(target)));
    EXPECT_EQ(group->shapes.size(), 0);
    EXPECT_EQ(target->shapes.size(), 3);
    ASSERT_EQ(document.undo_stack().count(), 1);
    // The three moves are children of one parent command, so the single undo below brings back all
    // of them, in their former order.
    EXPECT_EQ(document.undo_stack().command(0)->childCount(), 3);

    document.undo_stack().undo();
    EXPECT_EQ(target->shapes.size(), 0);
    EXPECT_EQ(group_rows(), (QStringList{"R", "Q", "P"}));
}

class DocumentNodeModelRefusal : public DocumentNodeModelTest
{
public:
    void expect_refused(const QMimeData* mime, Qt::DropAction action, model::DocumentNode* target)
    {
        QModelIndex index = model.node_index(target);
        // Both calls are checked because dropMimeData has to refuse by itself and not rely on an
        // earlier canDropMimeData. A refusal must also leave no empty step on the undo stack.
        EXPECT_FALSE(model.canDropMimeData(mime, action, -1, 0, index));
        EXPECT_FALSE(model.dropMimeData(mime, action, -1, 0, index));
        EXPECT_EQ(document.undo_stack().count(), 0);
        EXPECT_EQ(group_rows(), (QStringList{"R", "Q", "P"}));
    }
};

TEST_F(DocumentNodeModelRefusal, CopyAction)
{
    model::Layer* target = add_layer(composition->shapes, &document, "T");
    expect_refused(drag_of({p}).get(), Qt::CopyAction, target);
}

TEST_F(DocumentNodeModelRefusal, LockedTargetOrLockedAncestor)
{
    model::Layer* outer = add_layer(composition->shapes, &document, "T");
    model::Layer* inner = add_layer(outer->shapes, &document, "U");
    // Only the outer layer is locked. The inner one is refused because of its ancestor, so
    // checking the target's own lock would not be enough.
    outer->locked.set(true);
    expect_refused(drag_of({p}).get(), Qt::MoveAction, outer);
    expect_refused(drag_of({p}).get(), Qt::MoveAction, inner);
}

TEST_F(DocumentNodeModelRefusal, TargetWithoutShapes)
{
    auto fill = static_cast<model::Fill*>(composition->shapes.insert(std::make_unique<model::Fill>(&document)));
    expect_refused(drag_of({p}).get(), Qt::MoveAction, fill);
}

TEST_F(DocumentNodeModelRefusal, OtherMimeType)
{
    model::Layer* target = add_layer(composition->shapes, &document, "T");
    QMimeData mime;
    // The bytes are those of a valid node uuid, so the refusal comes from the format name alone.
    mime.setData("text/plain", p->uuid.get().toRfc4122());
    expect_refused(&mime, Qt::MoveAction, target);
}

TEST_F(DocumentNodeModelRefusal, TargetInsideTheDraggedNodes)
{
    // Moving G into its own child, or into itself, would cut it off from the tree in a loop.
    // Having Q in the same drag does not let the drop through.
    expect_refused(drag_of({group}).get(), Qt::MoveAction, p);
    expect_refused(drag_of({q, group}).get(), Qt::MoveAction, group);
}

TEST_F(DocumentNodeModelRefusal, NoShapeElementInTheData)
{
    model::Layer* target = add_layer(composition->shapes, &document, "T");
    auto mime = drag_of({composition});
    EXPECT_FALSE(model.dropMimeData(mime.get(), Qt::MoveAction, -1, 0, model.node_index(target)));
    EXPECT_EQ(document.undo_stack().count(), 0);
}

TEST_F(DocumentNodeModelTest, EditingCellsGoesThroughUndo)
{
    ASSERT_TRUE(model.setData(index_of(q, 1), QStringLiteral("New")));
    EXPECT_EQ(q->name.get(), QStringLiteral("New"));
    ASSERT_TRUE(model.setData(index_of(q, 0), QColor(0, 0, 255)));
    EXPECT_EQ(q->group_color.get(), QColor(0, 0, 255));
    // Visibility is not editable through setData in this model, so just the name and colour edits
    // reach the undo stack.
    EXPECT_FALSE(model.setData(index_of(q, 2), false));
    ASSERT_EQ(document.undo_stack().count(), 2);
    EXPECT_EQ(document.undo_stack().text(0), QStringLiteral("Update name"));
    document.undo_stack().undo();
    document.undo_stack().undo();
    EXPECT_EQ(q->name.get(), QStringLiteral("Q"));
}

TEST_F(DocumentNodeModelTest, DestroyedNodeResolvesToNull)
{
    // The persistent index is updated by the model when rows go, whereas the plain copy beside it
    // keeps its old contents and becomes stale.
    QPersistentModelIndex gone = index_of(q);
    QModelIndex raw = gone;
    // The returned owner is dropped at once, so Q is destroyed here. The stale index must then
    // resolve to null without the dead node being touched.
    group->shapes.remove(1);
    EXPECT_FALSE(gone.isValid());
    EXPECT_EQ(model.node(raw), nullptr);
    EXPECT_FALSE(model.data(raw).isValid());
    EXPECT_FALSE(model.setData(raw, QStringLiteral("x")));
}

TEST_F(DocumentNodeModelTest, ResetsAcrossDocuments)
{
    model::Document other;
    other.assets()->add_comp_no_undo();
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.set_document(&other);
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(model.node(model.index(0, 0)), other.assets());

    // The old tree is no longer followed.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    add_layer(group->shapes, &document, "S");
    EXPECT_EQ(inserted.size(), 0);

    // The second document is a local and dies before the fixture's model, so the model has to let
    // go of it within the test.
    model.clear_document();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.flags(model.index(0, 0)), Qt::ItemFlags());
    EXPECT_EQ(model.mimeData({}), nullptr);
}

} // namespace
