/*
 * Chooses the rows a document's objects get and reads and writes the five cells of each. A reset
 * hands the asset store to add_object, and on_connect lays out an object's property rows before
 * on_connect_object_list adds its list items, which go through connect_recursive in turn. After
 * that, signals received by the relay insert, remove and move list rows and refresh single cells;
 * handlers that need a row keep its id and look it up when they run. The layout and the handlers
 * share list_offset, the number of rows above an object's list, so property rows must be in place
 * before the list is connected.
 */
#include "gui/item_models/property_model_full.hpp"

#include <QApplication>
#include <QIcon>
#include <QPalette>

#include "gui/item_models/property_model_private.hpp"
#include "gui/item_models/property_model_single.hpp"
#include "model/animation_container.hpp"
#include "model/assets/asset.hpp"
#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/mask_settings.hpp"
#include "model/stretchable_time.hpp"

namespace orvanth::gui::item_models {

using Traits = model::PropertyTraits;
using Subtree = PropertyModelBase::Private::Subtree;

class PropertyModelFull::Private : public PropertyModelBase::Private
{
public:
    using PropertyModelBase::Private::Private;

    // Gives each property a row of its own, merges the properties of the object it holds into this
    // row, or leaves it out. Plain values need the Visual trait and must not be Hidden to get a
    // row.
    void on_connect(model::Object* object, Subtree* subtree, bool insert_rows, ReferencedRows* referenced) override
    {
        connect_cells(object, subtree->id);

        model::BaseProperty* object_list = nullptr;
        auto docnode = qobject_cast<model::DocumentNode*>(object);
        for ( model::BaseProperty* prop : object->properties() )
        {
            const Traits traits = prop->traits();
            if ( traits.type == Traits::Object && traits.has(Traits::List) )
            {
                // Only remembered here and connected after the loop, since properties that come
                // later still add rows that belong above the list. There is room for one list per
                // object: a later one would replace an earlier one. Objects that are not document
                // nodes are passed over, as connect_docnode needs a node's child signals.
                if ( docnode )
                    object_list = prop;
            }
            else if ( traits.type == Traits::Object )
            {
                auto held = prop->value().value<model::Object*>();
                if ( !held )
                    continue;
                if ( document && object == document->assets() )
                {
                    auto list = qobject_cast<model::DocumentNode*>(held);
                    // An asset list is an object that keeps its items in a "values" property. The
                    // row stands for the store's property, while its children come from that inner
                    // list; without one, no row is made.
                    model::BaseProperty* values = list ? list->get_property(QStringLiteral("values")) : nullptr;
                    if ( !values )
                        continue;
                    Subtree* row = add_property(prop, subtree->id, insert_rows, referenced);
                    on_connect_object_list(row, list, values);
                }
                else if ( prop->name() == QLatin1String("transform") )
                {
                    // The transform gets a row to fold its values under, so its properties are
                    // connected below that new row instead of directly below the object.
                    Subtree* row = add_property(prop, subtree->id, insert_rows, referenced);
                    connect_subobject(held, row, insert_rows);
                }
                else if ( held->inherits("orvanth::model::AnimationContainer")
                          || held->inherits("orvanth::model::StretchableTime")
                          || held->inherits("orvanth::model::MaskSettings") )
                {
                    continue;
                }
                else
                {
                    // Passing the object's own row, not a new one, puts the held object's
                    // properties directly among this object's property rows.
                    connect_subobject(held, subtree, insert_rows);
                }
            }
            else if ( traits.type == Traits::ObjectReference )
            {
                // A top-level layer shows its parent in the value cell of its own row (see data),
                // so the reference gets no row here.
                if ( prop->name() == QLatin1String("parent") )
                    continue;
                Subtree* row = add_property(prop, subtree->id, insert_rows, referenced);
                // Also with no asset yet, so that the row fills in once one is chosen.
                if ( prop->name() != QLatin1String("composition") )
                    connect_subobject(qobject_cast<model::Asset*>(prop->value().value<model::Object*>()), row,
                                      insert_rows);
            }
            else if ( traits.has(Traits::Visual) && !traits.has(Traits::Hidden) )
            {
                add_property(prop, subtree->id, insert_rows, referenced);
            }
        }

        if ( object_list )
        {
            // The object's row now carries the list as its property. property_value_flags gives
            // nothing for a list, so the value cell of such a row is not editable unless flags
            // makes an exception, as it does for top-level layers.
            subtree->prop = object_list;
            on_connect_object_list(subtree, docnode, object_list);
        }
    }

    void on_connect_object_list(Subtree* subtree, model::DocumentNode* node, model::BaseProperty* list)
    {
        // Must be taken before the first item is added: at this point the children are exactly the
        // property rows. Every later conversion between a list position and a row starts from this
        // number.
        subtree->list_offset = int(subtree->children.size());
        const QVariantList items = list->value().toList();
        // Walks backwards so that the last item gets the top row. With 2 property rows and 3
        // items, item 2 lands in row 2, item 1 in row 3 and item 0 in row 4.
        for ( auto it = items.rbegin(); it != items.rend(); ++it )
        {
            auto item = it->value<model::Object*>();
            if ( !item )
                continue;
            Subtree child;
            child.object = item;
            child.parent = subtree->id;
            child.visual_node = qobject_cast<model::VisualNode*>(item);
            connect_recursive(add_node(std::move(child)), false);
        }
        connect_docnode(node, subtree);
    }

    void connect_docnode(model::DocumentNode* node, Subtree* subtree)
    {
        // The handlers capture the id and not the pointer, because the row may be gone by the time
        // a signal arrives; the lookup then yields null and they return.
        const quint64 id = subtree->id;
        // Asset lists have no object row of their own: the relay lets them go on reset.
        QObject::connect(node, &model::DocumentNode::docnode_child_add_end, relay.get(),
                         [this, id, node](model::DocumentNode* child, int child_number) {
                             Subtree* row = this->node(id);
                             if ( !row )
                                 return;
                             // The count already includes the new child. With list_offset 2 and 3
                             // children after the insertion, child 2 goes to row 2 + 3 - 1 - 2 =
                             // 2, the top of the list, and child 0 to row 4, the bottom.
                             const int count = node->docnode_child_count();
                             add_object(child, row, true, row->list_offset + count - 1 - child_number);
                         });
        QObject::connect(node, &model::DocumentNode::docnode_child_remove_end, relay.get(),
                         [this](model::DocumentNode* child, int) { on_delete_object(child); });
        QObject::connect(node, &model::DocumentNode::docnode_child_move_begin, relay.get(),
                         [this, id, node](int from, int to) {
                             Subtree* row = this->node(id);
                             if ( !row )
                                 return;
                             // A move leaves the count as it is, so both positions convert with
                             // the same formula. Rows run against the list order: with list_offset
                             // 2 and 3 children, a move from 0 to 2 takes row 4 up to row 2.
                             const int count = node->docnode_child_count();
                             const int source = row->list_offset + count - 1 - from;
                             const int target = row->list_offset + count - 1 - to;
                             if ( source == target || source < 0 || target < 0
                                  || target >= int(row->children.size()) || source >= int(row->children.size()) )
                                 return;
                             // Qt wants the destination as the row to insert before, counted while
                             // the source is still in place. A lower list position means moving
                             // down the view, hence the extra 1: from 2 to 0 moves row 2 to row 4
                             // and passes 5. The erase and insert below use the final row, 4,
                             // since the source has been taken out by then. If the move is
                             // refused, the children must stay untouched and end_move_rows must
                             // not be called.
                             if ( !begin_move_rows(subtree_index(row), source, to < from ? target + 1 : target) )
                                 return;
                             Subtree* moved = row->children[source];
                             row->children.erase(row->children.begin() + source);
                             row->children.insert(row->children.begin() + target, moved);
                             end_move_rows();
                         });
    }

    void connect_cells(model::Object* object, quint64 id)
    {
        // The name, visibility and lock cells follow their properties through the one
        // property_changed connection every object row has (on_object_property_changed);
        // the group colour also changes with the parent's, so it has a signal of its own.
        if ( auto visual = qobject_cast<model::VisualNode*>(object) )
        {
            QObject::connect(visual, &model::VisualNode::docnode_group_color_changed, relay.get(), [this, id] {
                emit_data_changed(subtree_index(node(id), ColumnColor),
                                  {Qt::BackgroundRole, Qt::EditRole, Qt::DisplayRole});
            });
        }
    }

    void on_object_property_changed(quint64 id, const model::BaseProperty* prop) override
    {
        // The changed property is recognised by its address within the node that owns it, so a
        // property of the same name on another object cannot match. Changes to other properties
        // are ignored here.
        auto docnode = qobject_cast<model::DocumentNode*>(prop->object());
        if ( !docnode )
            return;
        auto visual = qobject_cast<model::VisualNode*>(docnode);
        if ( prop == &docnode->name )
            emit_data_changed(subtree_index(node(id), ColumnName), {Qt::EditRole, Qt::DisplayRole});
        else if ( visual && prop == &visual->visible )
            emit_data_changed(subtree_index(node(id), ColumnVisible), {Qt::DecorationRole});
        else if ( visual && prop == &visual->locked )
            emit_data_changed(subtree_index(node(id), ColumnLocked), {Qt::DecorationRole});
    }

    static model::Layer* top_level_layer(Subtree* subtree)
    {
        // The cast gives null for a null visual node too, so property rows and rows of other
        // objects need no check by the caller.
        auto layer = qobject_cast<model::Layer*>(subtree->visual_node);
        return layer && layer->is_top_level() ? layer : nullptr;
    }
};

PropertyModelFull::PropertyModelFull() : PropertyModelBase(std::make_unique<Private>(this))
{
}

PropertyModelFull::~PropertyModelFull() = default;

void PropertyModelFull::on_document_reset()
{
    // The store is the single root; compositions, layers and shapes are reached from it through
    // on_connect. No row insertions are announced, as the whole model is being reset.
    if ( d->document )
        d->add_object(d->document->assets(), nullptr, false, -1);
}

int PropertyModelFull::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant PropertyModelFull::data(const QModelIndex& index, int role) const
{
    Subtree* subtree = d->node_from_index(index);
    if ( d->roots.empty() || !subtree )
        return {};
    model::VisualNode* visual = subtree->visual_node;
    switch ( index.column() )
    {
        case ColumnName:
            return d->data_name(subtree, role);
        case ColumnValue:
            // The row's own property would be the layer's list, which says nothing useful in this
            // cell, so the parent property is shown in its place. setData and flags make the same
            // substitution, and the three must agree.
            if ( model::Layer* layer = Private::top_level_layer(subtree) )
            {
                if ( role == Qt::ToolTipRole )
                    return tr("Parent Layer");
                // Without a parent, the text and its colour are replaced by a greyed placeholder;
                // other roles still go on to data_value.
                if ( !layer->parent.get() )
                {
                    if ( role == Qt::ForegroundRole )
                        return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
                    if ( role == Qt::DisplayRole )
                        return tr("(No Parent)");
                }
                return d->data_value(&layer->parent, nullptr, role);
            }
            return d->data_value(subtree, role);
        case ColumnColor:
            if ( visual && (role == Qt::DisplayRole || role == Qt::EditRole) )
                return visual->docnode_group_color();
            return {};
        case ColumnVisible:
            if ( visual && role == Qt::DecorationRole )
                return QIcon::fromTheme(visual->visible.get() ? QStringLiteral("view-visible")
                                                              : QStringLiteral("view-hidden"));
            return {};
        case ColumnLocked:
            if ( visual && role == Qt::DecorationRole )
                return QIcon::fromTheme(visual->locked.get() ? QStringLiteral("object-locked")
                                                             : QStringLiteral("object-unlocked"));
            return {};
        default:
            return {};
    }
}

bool PropertyModelFull::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Subtree* subtree = d->node_from_index(index);
    if ( d->roots.empty() || !subtree )
        return false;
    if ( index.column() == ColumnValue )
    {
        // Writes to the property that data shows for this row; the row's own property is the list.
        if ( model::Layer* layer = Private::top_level_layer(subtree) )
            return d->set_prop_data(&layer->parent, value, role);
        return d->set_prop_data(subtree, value, role);
    }
    model::VisualNode* visual = subtree->visual_node;
    if ( role != Qt::EditRole || !visual )
        return false;
    // No dataChanged is sent from here: a changed name comes back through
    // on_object_property_changed, and a changed colour through docnode_group_color_changed.
    // Changes from elsewhere take the same path.
    if ( index.column() == ColumnName )
        return visual->name.set_undoable(value, true);
    if ( index.column() == ColumnColor )
        return visual->group_color.set_undoable(value, true);
    return false;
}

Qt::ItemFlags PropertyModelFull::flags(const QModelIndex& index) const
{
    Subtree* subtree = d->node_from_index(index);
    if ( d->roots.empty() || !subtree )
        return {};
    model::VisualNode* visual = subtree->visual_node;
    Qt::ItemFlags common = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // A lock on the node or on one above it takes away dragging and dropping, while the row stays
    // selectable and enabled.
    if ( visual && !visual->docnode_locked_recursive() )
    {
        common |= Qt::ItemIsDragEnabled;
        if ( subtree->holds_shapes )
            common |= Qt::ItemIsDropEnabled;
    }
    switch ( index.column() )
    {
        case ColumnName:
        case ColumnColor:
            return visual ? common | Qt::ItemIsEditable : common;
        case ColumnValue:
            // Needed because property_value_flags would refuse the list this row carries.
            if ( Private::top_level_layer(subtree) )
                return common | Qt::ItemIsEditable;
            return common | property_value_flags(subtree->prop);
        case ColumnVisible:
        case ColumnLocked:
            return common;
        default:
            return {};
    }
}

QVariant PropertyModelFull::headerData(int section, Qt::Orientation orientation, int role) const
{
    if ( orientation != Qt::Horizontal )
        return {};
    if ( role == Qt::DisplayRole )
    {
        if ( section == ColumnName )
            return tr("Name");
        if ( section == ColumnValue )
            return tr("Value");
        return {};
    }
    // The last three columns have no header text, so their tooltips are what names them.
    if ( role == Qt::ToolTipRole )
    {
        switch ( section )
        {
            case ColumnColor: return tr("Group Color");
            case ColumnVisible: return tr("Visible");
            case ColumnLocked: return tr("Locked");
            default: return {};
        }
    }
    return {};
}

std::pair<model::VisualNode*, int> PropertyModelFull::drop_position(const QModelIndex& parent, int row, int) const
{
    Subtree* subtree = d->node_from_index(parent);
    if ( !subtree || !subtree->visual_node )
        return {nullptr, 0};
    // Qt passes row -1 for a drop on the item itself rather than between its children; that
    // becomes position 0.
    if ( row == -1 )
        return {subtree->visual_node, 0};
    // Drops among the property rows land nowhere in the list.
    if ( row < subtree->list_offset )
        return {nullptr, 0};
    // Counted in rows from the top of the list: with list_offset 2, a drop at row 2 gives 0 and
    // one at row 4 gives 2.
    return {subtree->visual_node, row - subtree->list_offset};
}

} // namespace orvanth::gui::item_models
