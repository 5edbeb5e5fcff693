/*
 * Presents a document's node tree to Qt views, with the asset store as the single top-level row.
 * Each index carries its node's pointer, and the set of followed nodes decides whether that
 * pointer may still be used. connect_node() subscribes to a node and its whole subtree, turning
 * the document's begin and end signals into the matching row announcements; disconnect_node()
 * undoes this. Row numbers run opposite to child numbers, so each conversion between the two has
 * to mirror the index. Edits are pushed as commands, and the views hear of them through the node
 * signals.
 */
#include "gui/item_models/document_node_model.hpp"

#include <unordered_set>

#include <QPointer>

#include "model/assets/assets.hpp"
#include "model/command/property_commands.hpp"
#include "model/document.hpp"
#include "model/visual_node.hpp"

namespace orvanth::gui::item_models {

class DocumentNodeModel::Private
{
public:
    Private() { connected.max_load_factor(1.0); }

    // Reads null once the document is destroyed, and the accessors then answer as for an empty
    // model.
    QPointer<model::Document> document;
    /// Nodes followed by the model and still alive: an index whose node is not
    /// here points at freed memory and resolves to null.
    std::unordered_set<model::DocumentNode*> connected;
    /// Whether the last move announcement was accepted, so that a refused one is not ended.
    bool moving = false;
};

DocumentNodeModel::DocumentNodeModel(QObject* parent) : DocumentModelBase(parent), d(std::make_unique<Private>())
{
}

DocumentNodeModel::~DocumentNodeModel() = default;

void DocumentNodeModel::set_document(model::Document* document)
{
    beginResetModel();
    if ( d->document )
        disconnect_node(d->document->assets());
    // Also covers a document that was destroyed earlier: there is no tree left to walk then, but
    // its node pointers would still be in the set.
    d->connected.clear();
    d->document = document;
    if ( document )
        connect_node(document->assets());
    endResetModel();
}

void DocumentNodeModel::clear_document()
{
    set_document(nullptr);
}

// Follows a node and, by recursion, everything below it. Call it once per node: a second call
// would connect the lambdas again and announce each change twice.
void DocumentNodeModel::connect_node(model::DocumentNode* node)
{
    if ( !node )
        return;
    d->connected.insert(node);

    connect(node, &model::DocumentNode::docnode_child_add_begin, this, [this, node](int child) {
        // The count is taken before the insertion. With three children, a new child at index 3
        // gets row 0, the top, and one at index 0 gets row 3, the bottom.
        const int count = node->docnode_child_count();
        beginInsertRows(node_index(node), count - child, count - child);
    });
    connect(node, &model::DocumentNode::docnode_child_add_end, this, [this](model::DocumentNode* child, int) {
        // Followed before the insertion ends: views read the new row as soon as it is announced.
        connect_node(child);
        endInsertRows();
    });
    connect(node, &model::DocumentNode::docnode_child_remove_begin, this, [this, node](int child) {
        // The child still counts here, hence the extra 1: of three children, child 0 is row 2 and
        // child 2 is row 0.
        const int count = node->docnode_child_count();
        beginRemoveRows(node_index(node), count - 1 - child, count - 1 - child);
    });
    connect(node, &model::DocumentNode::docnode_child_remove_end, this, [this](model::DocumentNode* child, int) {
        // The reverse of the insertion order: the child stays in the followed set until the
        // removal has been announced, so node() still resolves it up to then.
        endRemoveRows();
        disconnect_node(child);
    });

    // The row is looked up when the signal arrives, not when it is connected, because siblings may
    // have been added or moved since. A node without a row emits nothing.
    auto changed_cell = [this, node](int column, const QList<int>& roles) {
        QModelIndex row = node_index(node);
        if ( !row.isValid() )
            return;
        QModelIndex cell = index(row.row(), column, row.parent());
        Q_EMIT dataChanged(cell, cell, roles);
    };
    if ( auto visual = qobject_cast<model::VisualNode*>(node) )
    {
        connect(visual, &model::VisualNode::docnode_visible_changed, this,
                [changed_cell] { changed_cell(ColumnVisible, {Qt::DecorationRole}); });
        connect(visual, &model::VisualNode::docnode_locked_changed, this,
                [changed_cell] { changed_cell(ColumnLocked, {Qt::DecorationRole}); });
        connect(visual, &model::VisualNode::docnode_group_color_changed, this, [changed_cell] {
            changed_cell(ColumnColor, {Qt::BackgroundRole, Qt::EditRole, Qt::DisplayRole});
        });
    }
    connect(node, &model::DocumentNode::name_changed, this,
            [changed_cell] { changed_cell(ColumnName, {Qt::EditRole, Qt::DisplayRole}); });

    connect(node, &model::DocumentNode::docnode_child_move_begin, this, [this, node](int from, int to) {
        const int count = node->docnode_child_count();
        const int source = count - 1 - from;
        const int target = count - 1 - to;
        // A move onto its own row is no move: Qt refuses to announce it.
        if ( source == target )
        {
            d->moving = false;
            return;
        }
        QModelIndex parent = node_index(node);
        // Qt wants the destination as a gap counted before the move. With four children, moving
        // child 2 to 0 goes from row 1 to row 3 and is announced as 4; moving child 0 to 2 goes
        // from row 3 to row 1 and is announced as 1.
        d->moving = beginMoveRows(parent, source, source, parent, source < target ? target + 1 : target);
    });
    connect(node, &model::DocumentNode::docnode_child_move_end, this, [this] {
        // endMoveRows() may only follow a beginMoveRows() that returned true.
        if ( d->moving )
            endMoveRows();
        d->moving = false;
    });

    const int count = node->docnode_child_count();
    for ( int i = 0; i < count; i++ )
        connect_node(node->docnode_child(i));

    // By the time destroyed is emitted only the QObject part of the node is left, so the pointer
    // serves as a key and is not dereferenced.
    connect(node, &QObject::destroyed, this, [this, node] { d->connected.erase(node); });
}

void DocumentNodeModel::disconnect_node(model::DocumentNode* node)
{
    if ( !node )
        return;
    d->connected.erase(node);
    // This drops the destroyed handler as well, so the node has to leave the set here: nothing
    // would erase it later.
    disconnect(node, nullptr, this, nullptr);
    const int count = node->docnode_child_count();
    for ( int i = 0; i < count; i++ )
        disconnect_node(node->docnode_child(i));
}

// The pointer in the index is looked up before anything reads through it, so a stale index gives
// null instead of touching a deleted node.
model::DocumentNode* DocumentNodeModel::node(const QModelIndex& index) const
{
    auto node = static_cast<model::DocumentNode*>(index.internalPointer());
    if ( !index.isValid() || !d->connected.count(node) )
        return nullptr;
    return node;
}

model::VisualNode* DocumentNodeModel::visual_node(const QModelIndex& index) const
{
    return qobject_cast<model::VisualNode*>(node(index));
}

model::Document* DocumentNodeModel::document() const
{
    return d->document;
}

// Finds the row by scanning the parent's children, so the cost grows with the number of siblings.
// Child 1 of four is row 2. The result is in column 0; a node that has no parent and is not the
// asset store has no index.
QModelIndex DocumentNodeModel::node_index(model::DocumentNode* node) const
{
    if ( !node )
        return {};
    if ( model::DocumentNode* parent = node->docnode_parent() )
    {
        const int count = parent->docnode_child_count();
        for ( int i = 0; i < count; i++ )
        {
            if ( parent->docnode_child(i) == node )
                return createIndex(count - 1 - i, 0, node);
        }
        return {};
    }
    if ( d->document && node == d->document->assets() )
        return createIndex(0, 0, node);
    return {};
}

QModelIndex DocumentNodeModel::index(int row, int column, const QModelIndex& parent) const
{
    if ( !d->document || row < 0 || column < 0 || column >= ColumnCount )
        return {};
    if ( parent.isValid() )
    {
        model::DocumentNode* parent_node = node(parent);
        if ( !parent_node )
            return {};
        const int count = parent_node->docnode_child_count();
        if ( row >= count )
            return {};
        // The mirror of node_index(): row 2 of four children is child 1. All cells of a row carry
        // the same node, so they share one internal id.
        return createIndex(row, column, parent_node->docnode_child(count - 1 - row));
    }
    if ( row == 0 )
        return createIndex(0, column, d->document->assets());
    return {};
}

QModelIndex DocumentNodeModel::parent(const QModelIndex& child) const
{
    model::DocumentNode* child_node = d->document ? node(child) : nullptr;
    if ( !child_node )
        return {};
    // For the asset store the parent node is null, and node_index() turns that into the invalid
    // index of a top-level row.
    return node_index(child_node->docnode_parent());
}

int DocumentNodeModel::rowCount(const QModelIndex& parent) const
{
    if ( !d->document )
        return 0;
    if ( !parent.isValid() )
        return 1;
    // Only the first column has children, as the views expect of a tree.
    if ( parent.column() != 0 )
        return 0;
    model::DocumentNode* parent_node = node(parent);
    return parent_node ? parent_node->docnode_child_count() : 0;
}

int DocumentNodeModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant DocumentNodeModel::data(const QModelIndex& index, int role) const
{
    model::DocumentNode* doc_node = node(index);
    if ( !d->document || !doc_node )
        return {};
    // Answered ahead of the column switch, so the node's id can be read from any cell of the row.
    if ( role == Qt::UserRole )
        return doc_node->uuid.get();

    // Null for nodes that are not visual; their colour, visibility and lock cells stay empty.
    auto visual = qobject_cast<model::VisualNode*>(doc_node);
    switch ( index.column() )
    {
        case ColumnColor:
            if ( visual && (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::BackgroundRole) )
                return visual->docnode_group_color();
            break;
        case ColumnName:
            if ( role == Qt::DisplayRole || role == Qt::EditRole )
                return doc_node->object_name();
            if ( role == Qt::DecorationRole )
                return doc_node->tree_icon();
            break;
        case ColumnVisible:
            if ( visual && role == Qt::DecorationRole )
                return QIcon::fromTheme(visual->visible.get() ? QStringLiteral("view-visible")
                                                              : QStringLiteral("view-hidden"));
            break;
        case ColumnLocked:
            if ( visual && role == Qt::DecorationRole )
                return QIcon::fromTheme(visual->locked.get() ? QStringLiteral("object-locked")
                                                             : QStringLiteral("object-unlocked"));
            break;
        case ColumnUsers:
            if ( role == Qt::DisplayRole )
                return int(doc_node->users().size());
            break;
        default:
            break;
    }
    return {};
}

// Emits no dataChanged itself: the signals hooked up in connect_node() report the new name or
// colour. The current value goes into the command together with the new one.
bool DocumentNodeModel::setData(const QModelIndex& index, const QVariant& value, int)
{
    model::DocumentNode* doc_node = node(index);
    if ( !d->document || !doc_node )
        return false;
    if ( index.column() == ColumnName )
    {
        d->document->push_command(
            new command::SetPropertyValue(&doc_node->name, doc_node->name.get(), value, true));
        return true;
    }
    auto visual = qobject_cast<model::VisualNode*>(doc_node);
    if ( index.column() == ColumnColor && visual )
    {
        d->document->push_command(
            new command::SetPropertyValue(&visual->group_color, visual->group_color.get(), value, true));
        return true;
    }
    return false;
}

QVariant DocumentNodeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if ( orientation != Qt::Horizontal || role != Qt::DisplayRole )
        return {};
    switch ( section )
    {
        case ColumnColor: return tr("Color");
        case ColumnName: return tr("Name");
        case ColumnVisible: return tr("Visible");
        case ColumnLocked: return tr("Locked");
        case ColumnUsers: return tr("#");
        default: return {};
    }
}

Qt::ItemFlags DocumentNodeModel::flags(const QModelIndex& index) const
{
    if ( !d->document )
        return {};
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    if ( index.column() == ColumnColor || index.column() == ColumnName )
        flags |= Qt::ItemIsEditable;
    auto visual = visual_node(index);
    // Dragging needs an unlocked visual node, and dropping also needs a shapes property.
    // cleaned_drop_position() tests lock and shapes again for the node it finally picks.
    if ( visual && !visual->docnode_locked_recursive() )
    {
        flags |= Qt::ItemIsDragEnabled;
        if ( visual->has(QStringLiteral("shapes")) )
            flags |= Qt::ItemIsDropEnabled;
    }
    return flags;
}

// After a move drag a Qt view may ask for the dragged rows to be removed. The drop has already
// moved the nodes by command, so agreeing would delete what was just moved.
bool DocumentNodeModel::removeRows(int, int, const QModelIndex&)
{
    return false;
}

// Rows change place only when the document reports a move, which keeps the view in step with undo
// and redo.
bool DocumentNodeModel::moveRows(const QModelIndex&, int, int, const QModelIndex&, int)
{
    return false;
}

} // namespace orvanth::gui::item_models
