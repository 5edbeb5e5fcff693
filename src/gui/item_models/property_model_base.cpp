/*
 * Keeps a tree of rows for objects and their properties and serves it to Qt's views as an item
 * model. Rows live in numbered slots, and a model index carries the slot's id, which node() turns
 * back into a row or into null once the row is gone. Adding a row connects its object to the
 * relay, whose signals come back to property_changed and on_delete_object; maps from objects and
 * properties to ids then find the rows to update. While the document changes its time, value
 * changes are gathered into runs and told together. Row changes go through the begin and end
 * helpers, which flush such a run first.
 */
#include "gui/item_models/property_model_private.hpp"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QPalette>

#include "gui/style/data_icon.hpp"
#include "gui/widgets/enum_combo.hpp"
#include "model/animation/animated_property.hpp"
#include "model/document.hpp"
#include "model/property/property.hpp"
#include "model/property/reference_property_base.hpp"
#include "model/visual_node.hpp"

namespace orvanth::gui::item_models {

using Subtree = PropertyModelBase::Private::Subtree;

namespace {

bool is_reference(const model::BaseProperty* prop)
{
    return prop && prop->traits().type == model::PropertyTraits::ObjectReference;
}

QIcon status_icon(KeyframeStatus status)
{
    // The status number picks the name, so the order here has to follow the enumerators, and a new
    // status needs an entry of its own.
    static const char* const names[] = {"not-animated", "tween", "key", "mismatch"};
    return style::data_icon(QStringLiteral("images/keyframe/status/%1.svg").arg(QLatin1String(names[int(status)])));
}

QBrush disabled_text()
{
    return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
}

} // namespace

// Tells how a property stands at the current time. With keyframes at 0, 10 and 20, time 10 gives
// Key, while 15 stops at the keyframe at 20, steps back to the one at 10 and gives Tween. Times
// before the first or after the last keyframe also give Tween.
KeyframeStatus keyframe_status(const model::BaseProperty* prop)
{
    auto animatable = dynamic_cast<const model::AnimatableBase*>(prop);
    if ( !animatable || animatable->keyframe_count() == 0 )
        return KeyframeStatus::NotAnimated;
    // A mismatch wins over the position in time, so it is reported even when the current time lies
    // exactly on a keyframe.
    if ( animatable->value_mismatch() )
        return KeyframeStatus::Mismatch;

    model::Document* document = prop->object() ? prop->object()->document() : nullptr;
    // The document's time is preferred; a property whose object has no document falls back on its
    // own time.
    model::FrameTime time = document ? document->current_time() : animatable->time();
    const int count = animatable->keyframe_count();
    int index = count - 1;
    for ( int i = 0; i < count; i++ )
    {
        model::FrameTime key_time = animatable->keyframe(i)->time();
        if ( key_time == time )
        {
            index = i;
            break;
        }
        // Stopping at the first later keyframe relies on the keyframes being in ascending order of
        // time. The lower bound of 0 covers a time before the first one, where i - 1 would be -1.
        if ( key_time > time )
        {
            index = std::max(i - 1, 0);
            break;
        }
    }
    return animatable->keyframe(index)->time() == time ? KeyframeStatus::Key : KeyframeStatus::Tween;
}

QColor keyframe_status_color(KeyframeStatus status)
{
    switch ( status )
    {
        case KeyframeStatus::NotAnimated: return QColor::fromHsv(0, 0, 120);
        case KeyframeStatus::Tween: return QColor::fromHsv(100, 167, 127);
        case KeyframeStatus::Key: return QColor::fromHsv(51, 171, 133);
        case KeyframeStatus::Mismatch: return QColor::fromHsv(29, 180, 149);
    }
    return {};
}

PropertyModelBase::Private::Private(PropertyModelBase* model) : model(model), relay(std::make_unique<Relay>(this))
{
    referenced.max_load_factor(1.0);
}

PropertyModelBase::Private::~Private() = default;

// Ids start at 1 and id n lives in slot n - 1, so 0 can stand for no row. An emptied slot no
// longer holds its id, which makes an outdated id resolve to null; callers must check for that.
Subtree* PropertyModelBase::Private::node(quint64 id)
{
    if ( id == 0 || id > subtrees.size() )
        return nullptr;
    Subtree* subtree = &subtrees[id - 1];
    return subtree->id == id ? subtree : nullptr;
}

void PropertyModelBase::Private::erase_node(quint64 id)
{
    // The slot stays, empty, so that the ids of later rows keep their places.
    if ( id != 0 && id <= subtrees.size() )
        subtrees[id - 1] = Subtree();
}

Subtree* PropertyModelBase::Private::node_from_index(const QModelIndex& index)
{
    if ( !index.isValid() )
        return nullptr;
    return node(index.internalId());
}

// Gives the list that holds the row: its parent's children or, when the parent id resolves to
// nothing, the top-level rows. It is a reference to the live list, not a copy.
std::vector<Subtree*>& PropertyModelBase::Private::siblings(Subtree* subtree)
{
    if ( Subtree* parent = node(subtree->parent) )
        return parent->children;
    return roots;
}

// Builds the index of a row from its place among its siblings. A null row gives the invalid index,
// which Qt takes as the root, so callers can pass the parent of a top-level row without a check.
QModelIndex PropertyModelBase::Private::subtree_index(Subtree* subtree, int column)
{
    if ( !subtree )
        return {};
    const auto& list = siblings(subtree);
    int row = subtree->row_hint;
    // The hint is only a guess and is verified before use. If it says 4 and a row was inserted
    // above, list[4] is another row; the search then finds 5 and stores it for the next call.
    if ( row < 0 || row >= int(list.size()) || list[std::size_t(row)] != subtree )
    {
        auto it = std::find(list.begin(), list.end(), subtree);
        if ( it == list.end() )
            return {};
        row = int(it - list.begin());
        subtree->row_hint = row;
    }
    return make_index(row, column, subtree->id);
}

Subtree* PropertyModelBase::Private::add_node(Subtree subtree)
{
    Subtree* parent = node(subtree.parent);
    return do_add_node(std::move(subtree), parent, -1);
}

Subtree* PropertyModelBase::Private::do_add_node(Subtree subtree, Subtree* parent, int row)
{
    // The id counter and the slots must advance together, one slot for each id, or node() would
    // look in the wrong slot.
    subtree.id = next_id++;
    subtree.holds_shapes = subtree.visual_node && subtree.visual_node->has(QStringLiteral("shapes"));
    // The parent's list keeps this pointer, so the container of slots must not move its elements
    // when it grows.
    Subtree* stored = &subtrees.emplace_back(std::move(subtree));
    auto& list = parent ? parent->children : roots;
    // A negative row, or one past the end, appends.
    if ( row < 0 || row > int(list.size()) )
        list.push_back(stored);
    else
        list.insert(list.begin() + row, stored);
    return stored;
}

// Adds a row for an object with everything below it. An object that already has a row under this
// parent is left alone, so a repeated call adds nothing. A row of -1 means the end of the list.
void PropertyModelBase::Private::add_object(model::Object* object, Subtree* parent, bool insert_rows, int row)
{
    auto& list = parent ? parent->children : roots;
    if ( std::any_of(list.begin(), list.end(), [object](Subtree* child) { return child->object == object; }) )
        return;
    const int position = row == -1 ? int(list.size()) : row;
    if ( insert_rows )
        begin_insert_rows(subtree_index(parent), position, position);

    Subtree subtree;
    subtree.object = object;
    subtree.parent = parent ? parent->id : 0;
    subtree.visual_node = qobject_cast<model::VisualNode*>(object);
    Subtree* added = do_add_node(std::move(subtree), parent, position);
    // The rows below are added without announcements of their own: they arrive inside the
    // insertion of their parent row, and Qt does not expect nested insertions.
    connect_recursive(added, false);

    if ( insert_rows )
        end_insert_rows();
}

Subtree* PropertyModelBase::Private::add_property(model::BaseProperty* prop, quint64 parent, bool insert_rows,
                                                   ReferencedRows* referenced_rows)
{
    Subtree* parent_subtree = node(parent);
    if ( insert_rows )
    {
        // The position has to be taken before the row is added, because Qt must be told of an
        // insertion before the row count changes.
        const int position = int(parent_subtree ? parent_subtree->children.size() : roots.size());
        begin_insert_rows(subtree_index(parent_subtree), position, position);
    }

    Subtree subtree;
    subtree.prop = prop;
    subtree.parent = parent;
    Subtree* added = add_node(std::move(subtree));
    // A property seen through references can have several rows, so these are kept as a list of
    // ids. The plain map holds one id per property, and a later row for the same property replaces
    // the earlier one.
    if ( referenced_rows )
        (*referenced_rows)[prop].push_back(added->id);
    else
        properties[prop] = added->id;

    if ( insert_rows )
        end_insert_rows();
    return added;
}

void PropertyModelBase::Private::connect_recursive(Subtree* subtree, bool insert_rows)
{
    model::Object* object = subtree->object;
    if ( !object )
        return;
    // Recorded before on_connect runs, so that the object's row can already be found while its
    // child rows are being made.
    objects[object] = subtree->id;
    // Both destroyed and removed lead to the same slot. Whichever comes first takes the row away,
    // and a second call would find no entry for the object and return.
    QObject::connect(object, &QObject::destroyed, relay.get(), &Relay::on_delete_object, Qt::UniqueConnection);
    QObject::connect(object, &model::Object::removed, relay.get(), &Relay::on_delete_object, Qt::UniqueConnection);
    QObject::connect(object, &model::Object::property_changed, relay.get(), &Relay::property_changed,
                     Qt::UniqueConnection);
    on_connect(object, subtree, insert_rows, nullptr);
}

// Shows the properties of an object below a property row. Unlike connect_recursive it leaves the
// objects map alone: the object gets no row of its own here.
void PropertyModelBase::Private::connect_subobject(model::Object* object, Subtree* subtree, bool insert_rows)
{
    // Set before the null test on purpose: a reference that is empty now must still get child rows
    // when on_property_changed later sees it point to an object.
    subtree->shows_referenced = true;
    if ( !object )
        return;

    // References may lead back to an object already shown above: stop there instead of
    // adding rows for ever.
    for ( Subtree* above = subtree; above; above = node(above->parent) )
    {
        if ( above->object == object
             || std::find(above->shown.begin(), above->shown.end(), object) != above->shown.end() )
            return;
    }
    subtree->shown.push_back(object);

    QObject::connect(object, &model::Object::property_changed, relay.get(), &Relay::property_changed,
                     Qt::UniqueConnection);
    // Only references record their rows per object. The pointer into the map stays valid while
    // on_connect adds entries for further objects, since an unordered map does not move its
    // elements.
    ReferencedRows* rows = is_reference(subtree->prop) ? &referenced[object] : nullptr;
    on_connect(object, subtree, insert_rows, rows);
}

// Forgets the row's object and property and removes everything below it. The slot of the row
// itself is left to the caller, which still needs its id and parent.
void PropertyModelBase::Private::disconnect_recursive(Subtree* subtree)
{
    if ( subtree->object )
    {
        QObject::disconnect(subtree->object, nullptr, relay.get(), nullptr);
        objects.remove(subtree->object);
    }
    if ( subtree->prop )
    {
        auto it = properties.find(subtree->prop);
        // Another row may have taken over the map entry for this property; it is erased only if it
        // still names this row.
        if ( it != properties.end() && it.value() == subtree->id )
            properties.erase(it);
    }
    for ( Subtree* child : subtree->children )
    {
        // The order matters: emptying the slot first would lose the child's own list, and the rows
        // further down would never be released.
        disconnect_recursive(child);
        erase_node(child->id);
    }
    subtree->children.clear();
    subtree->shown.clear();
}

void PropertyModelBase::Private::clean_subtree(Subtree* subtree)
{
    for ( Subtree* child : subtree->children )
    {
        clean_subtree(child);
        erase_node(child->id);
    }
    subtree->children.clear();
    subtree->shown.clear();

    auto entry = referenced.find(subtree->object);
    if ( entry == referenced.end() )
        return;
    auto rows = entry->second.find(subtree->prop);
    if ( rows == entry->second.end() )
        return;
    const quint64 id = subtree->id;
    auto& ids = rows->second;
    ids.erase(std::remove_if(ids.begin(), ids.end(),
                             [this, id](quint64 row) {
                                 Subtree* other = node(row);
                                 return !other || other->parent == id;
                             }),
              ids.end());
}

// Removes the row of an object that is going away, along with the rows below it. The pointer
// serves only as a key for the lookup, which is why a plain QObject is enough.
void PropertyModelBase::Private::on_delete_object(const QObject* object)
{
    auto it = objects.find(object);
    if ( it == objects.end() )
        return;
    Subtree* subtree = node(it.value());
    if ( !subtree )
    {
        // The row has already gone and only the map entry is left, so there is no removal to
        // announce.
        objects.erase(it);
        return;
    }
    // The index must be computed while the row is still in its parent's list; afterwards it could
    // not be found there.
    QModelIndex index = subtree_index(subtree);
    begin_remove_rows(index.parent(), index.row(), index.row());
    disconnect_recursive(subtree);
    if ( Subtree* parent = node(subtree->parent) )
        parent->children.erase(std::remove(parent->children.begin(), parent->children.end(), subtree),
                               parent->children.end());
    // For a row with a parent this finds nothing and changes nothing; it matters for top-level
    // rows.
    roots.erase(std::remove(roots.begin(), roots.end(), subtree), roots.end());
    erase_node(subtree->id);
    end_remove_rows();
}

// Passes one changed property on to as many as three places: the property's own row, the row of
// the object that owns it, and the rows that show it below references.
void PropertyModelBase::Private::property_changed(const model::BaseProperty* prop, const QVariant& value)
{
    auto key = const_cast<model::BaseProperty*>(prop);
    auto primary = properties.find(key);
    if ( primary != properties.end() )
        on_property_changed(primary.value(), value);
    // Object rows and the objects that references show are document nodes: the properties
    // of any other object (a transform's, which a change of time moves by the thousand)
    // need not be looked up among them.
    if ( !qobject_cast<const model::DocumentNode*>(prop->object()) )
        return;
    auto object_row = objects.find(prop->object());
    if ( object_row != objects.end() )
        on_object_property_changed(object_row.value(), prop);

    auto entry = referenced.find(prop->object());
    if ( entry == referenced.end() )
        return;
    auto rows = entry->second.find(key);
    if ( rows == entry->second.end() )
        return;
    // Updating a row may re-populate references and so change the list: walk a copy.
    const std::vector<quint64> ids = rows->second;
    for ( quint64 id : ids )
        on_property_changed(id, value);
}

// Brings one property row up to date after a change. Rows that are gone, top-level rows and list
// properties are passed over.
void PropertyModelBase::Private::on_property_changed(quint64 id, const QVariant& value)
{
    Subtree* subtree = node(id);
    if ( !subtree || !node(subtree->parent) )
        return;
    if ( subtree->prop && subtree->prop->traits().has(model::PropertyTraits::List) )
        return;

    if ( is_reference(subtree->prop) )
    {
        auto new_object = value.value<model::Object*>();
        if ( !subtree->children.empty() )
        {
            // The old target's rows go first, in an announced step of their own, before rows for
            // the new target are inserted. With three children the removal covers rows 0 to 2.
            begin_remove_rows(subtree_index(subtree), 0, int(subtree->children.size()) - 1);
            clean_subtree(subtree);
            end_remove_rows();
        }
        if ( new_object && subtree->shows_referenced )
            connect_subobject(new_object, subtree, true);
    }

    emit_data_changed(value_cell_to_tell(subtree));
}

// Returns the value cell to report now, or an invalid index when the change is held back or has no
// cell. During a time change, rows 2, 5 and 3 of one parent become a single signal for rows 2 to
// 5, which also covers row 4 although it did not change.
QModelIndex PropertyModelBase::Private::value_cell_to_tell(Subtree* subtree)
{
    const bool changing_time = document && document->changing_time();
    // The rest of a run under a parent whose rows are not shown needs no index.
    if ( changing_time && held_values.first >= 0 && held_values.hidden && held_values.parent == subtree->parent )
        return {};
    const QModelIndex cell = subtree_index(subtree, 1);
    if ( !changing_time || !cell.isValid() )
        return cell;
    // A run belongs to one parent, because a dataChanged range must lie under a single one. A
    // change elsewhere therefore sends the current run and starts a new one.
    if ( held_values.first >= 0 && held_values.parent != subtree->parent )
        tell_held_values();
    if ( held_values.first < 0 )
    {
        // Asked once for each run; the document keeps one call for the relay.
        if ( !document->call_after_time_change(relay.get(), [this] { tell_held_values(); }) )
            return cell;
        // Visibility is asked once, at the first cell, and holds for the whole run. With no
        // function set, the rows count as shown.
        const bool hidden = rows_shown && !rows_shown(subtree_index(node(subtree->parent)));
        held_values = {subtree->parent, cell.row(), cell.row(), hidden};
        return {};
    }
    held_values.first = std::min(held_values.first, cell.row());
    held_values.last = std::max(held_values.last, cell.row());
    return {};
}

void PropertyModelBase::Private::tell_held_values()
{
    // The run is cleared before the signal goes out, so a change set off by a receiver starts a
    // fresh run instead of extending the one being sent.
    const HeldValues held = std::exchange(held_values, HeldValues{});
    Subtree* parent = node(held.parent);
    // Nothing is sent for an empty or hidden run, for a parent that is gone, or when the last held
    // row is past the end of the children.
    if ( held.first < 0 || held.hidden || !parent || held.last >= int(parent->children.size()) )
        return;
    Q_EMIT model->dataChanged(make_index(held.first, 1, parent->children[std::size_t(held.first)]->id),
                              make_index(held.last, 1, parent->children[std::size_t(held.last)]->id));
}

// Finds the nearest visual node above the row. The row itself does not count, even if it is one.
Subtree* PropertyModelBase::Private::visual_node_parent(Subtree* subtree)
{
    while ( subtree && subtree->parent )
    {
        subtree = node(subtree->parent);
        if ( subtree && subtree->visual_node )
            return subtree;
    }
    return nullptr;
}

QModelIndex PropertyModelBase::Private::node_index(model::DocumentNode* node_object)
{
    auto it = objects.find(node_object);
    if ( it == objects.end() )
        return {};
    return subtree_index(node(it.value()));
}

// Data for the name column. The object's name takes precedence over the property's, only visual
// nodes offer an icon and a text to edit, and the font is bold for every row.
QVariant PropertyModelBase::Private::data_name(Subtree* subtree, int role)
{
    switch ( role )
    {
        case Qt::DisplayRole:
            if ( subtree->object )
                return subtree->object->object_name();
            if ( subtree->prop )
                return subtree->prop->name();
            return {};
        case Qt::DecorationRole:
            if ( subtree->visual_node )
                return subtree->visual_node->tree_icon();
            return {};
        case Qt::EditRole:
            if ( subtree->visual_node )
                return subtree->visual_node->object_name();
            return {};
        case Qt::FontRole:
        {
            QFont font;
            font.setWeight(QFont::Bold);
            return font;
        }
        default:
            return {};
    }
}

QVariant PropertyModelBase::Private::data_value(Subtree* subtree, int role)
{
    return data_value(subtree->prop, subtree->object, role);
}

QVariant PropertyModelBase::Private::data_value(model::BaseProperty* prop, model::Object* object, int role)
{
    using Traits = model::PropertyTraits;
    if ( !prop )
        return {};
    const Traits traits = prop->traits();
    const quint32 type = traits.type;

    // Tested before the animation roles, so a read-only property that is animated gets the
    // disabled text colour and not white.
    if ( role == Qt::ForegroundRole
         && (traits.has(Traits::List) || traits.has(Traits::ReadOnly) || type == Traits::Unknown
             || type == Traits::Object) )
        return disabled_text();
    // This must come before the switch on the type, where the same role would otherwise give a
    // reference or nothing.
    if ( role == Qt::UserRole && traits.has(Traits::OptionList) )
        return QVariant::fromValue(static_cast<model::OptionListPropertyBase*>(prop));
    if ( role == FlagsRole )
        return int(traits.flags);

    // Animated properties answer these roles here; other roles fall through to the handling by
    // type. Limits are given for float properties only.
    if ( traits.has(Traits::Animated) )
    {
        switch ( role )
        {
            case Qt::BackgroundRole: return keyframe_status_color(keyframe_status(prop));
            case Qt::DecorationRole: return status_icon(keyframe_status(prop));
            case Qt::ForegroundRole: return QColor(Qt::white);
            case MinValueRole:
            case MaxValueRole:
                if ( auto number = dynamic_cast<model::detail::AnimatedProperty<float>*>(prop) )
                    return role == MinValueRole ? number->value_bounds().range_min : number->value_bounds().range_max;
                break;
            default:
                break;
        }
    }

    // Placed after the animation block, so an animated list still shows its keyframe status but
    // has no value text.
    if ( traits.has(Traits::List) )
        return {};

    switch ( type )
    {
        case Traits::Unknown:
            return {};
        case Traits::Object:
            if ( role == Qt::DisplayRole && object )
                return object->object_name();
            return {};
        case Traits::ObjectReference:
        {
            auto reference = static_cast<model::ReferencePropertyBase*>(prop);
            model::DocumentNode* target = reference->get_ref();
            if ( role == Qt::DecorationRole )
                return target ? QVariant(target->instance_icon()) : QVariant();
            if ( role == Qt::DisplayRole )
                return target ? target->object_name() : QString();
            if ( role == Qt::UserRole )
                return QVariant::fromValue(reference);
            return {};
        }
        case Traits::Bool:
            if ( role == Qt::CheckStateRole )
                return prop->value().toBool() ? Qt::Checked : Qt::Unchecked;
            return {};
        case Traits::Enum:
            if ( role == Qt::EditRole )
                return prop->value();
            if ( role == Qt::DisplayRole )
                return EnumCombo::data_for(prop->value()).first;
            if ( role == Qt::DecorationRole )
                return QIcon::fromTheme(QString::fromLatin1(EnumCombo::data_for(prop->value()).second));
            return {};
        default:
            if ( role == Qt::EditRole )
                return prop->value();
            if ( role == Qt::DisplayRole )
            {
                // Percentages are stored as fractions: 0.5 is displayed as 50%. The edit role
                // still gives the raw 0.5.
                if ( traits.has(Traits::Percent) )
                    return PropertyModelBase::tr("%1%").arg(prop->value().toDouble() * 100);
                return prop->value();
            }
            return {};
    }
}

bool PropertyModelBase::Private::set_prop_data(Subtree* subtree, const QVariant& value, int role)
{
    return set_prop_data(subtree->prop, value, role);
}

// Writes a value from a view as an undoable change. It returns false for whatever cannot be
// edited: no property, lists, read-only properties, and the unknown and object types.
bool PropertyModelBase::Private::set_prop_data(model::BaseProperty* prop, const QVariant& value, int role)
{
    using Traits = model::PropertyTraits;
    if ( !prop )
        return false;
    const Traits traits = prop->traits();
    if ( traits.has(Traits::List) || traits.has(Traits::ReadOnly) || traits.type == Traits::Unknown
         || traits.type == Traits::Object )
        return false;
    if ( traits.type == Traits::Bool )
    {
        if ( role != Qt::CheckStateRole )
            return false;
        auto state = Qt::CheckState(value.toInt());
        // Only a full check counts as true: Qt's values 0 (unchecked) and 1 (partially checked)
        // both store false, and 2 stores true.
        return prop->set_undoable(QVariant(state == Qt::Checked), true);
    }
    if ( role != Qt::EditRole )
        return false;
    return prop->set_undoable(value, true);
}

void PropertyModelBase::Private::clear()
{
    // Every row goes, and with the relay every connection the rows made. Ids restart
    // at 1: rows recorded for referenced objects and the objects followed for them
    // would otherwise address rows of the new content.
    relay = std::make_unique<Relay>(this);
    // A held run names a parent by id, and after the restart that id could belong to a new row.
    held_values = {};
    referenced.clear();
    roots.clear();
    next_id = 1;
    subtrees.clear();
    objects.clear();
    properties.clear();
}

void PropertyModelBase::Private::begin_insert_rows(const QModelIndex& parent, int first, int last)
{
    // The held run is stored as row numbers, so it has to be sent before rows shift. Sent after an
    // insertion above, it would report the wrong cells.
    tell_held_values();
    model->beginInsertRows(parent, first, last);
}

void PropertyModelBase::Private::end_insert_rows()
{
    model->endInsertRows();
}

void PropertyModelBase::Private::begin_remove_rows(const QModelIndex& parent, int first, int last)
{
    tell_held_values();
    model->beginRemoveRows(parent, first, last);
}

void PropertyModelBase::Private::end_remove_rows()
{
    model->endRemoveRows();
}

// Moves one row within its parent. The destination is the row to land in front of, counted before
// the move: taking row 1 past row 2 needs 3. Qt refuses a move that changes nothing; on false, the
// caller must not call end_move_rows.
bool PropertyModelBase::Private::begin_move_rows(const QModelIndex& parent, int source, int destination)
{
    tell_held_values();
    return model->beginMoveRows(parent, source, source, parent, destination);
}

void PropertyModelBase::Private::end_move_rows()
{
    model->endMoveRows();
}

void PropertyModelBase::Private::emit_data_changed(const QModelIndex& cell, const QList<int>& roles)
{
    // An invalid cell means there is nothing to tell, for example because value_cell_to_tell held
    // the change back.
    if ( cell.isValid() )
        Q_EMIT model->dataChanged(cell, cell, roles);
}

QModelIndex PropertyModelBase::Private::make_index(int row, int column, quint64 id) const
{
    // The id travels in the index instead of a pointer, so an index kept after its row is gone
    // resolves to null and not to freed memory.
    return model->createIndex(row, column, quintptr(id));
}

PropertyModelBase::PropertyModelBase(std::unique_ptr<Private> d) : d(std::move(d))
{
}

PropertyModelBase::~PropertyModelBase() = default;

void PropertyModelBase::set_document(model::Document* document)
{
    // The old rows are dropped and the new ones built within one model reset, so the rows made in
    // on_document_reset need no insert signals. The document is stored first, for that step to
    // read. A null document leaves the model without one.
    beginResetModel();
    d->clear();
    d->document = document;
    on_document_reset();
    endResetModel();
}

void PropertyModelBase::clear_document()
{
    set_document(nullptr);
}

model::Document* PropertyModelBase::document() const
{
    return d->document;
}

QModelIndex PropertyModelBase::index(int row, int column, const QModelIndex& parent) const
{
    Subtree* parent_subtree = parent.isValid() ? d->node(parent.internalId()) : nullptr;
    const auto& list = parent_subtree ? parent_subtree->children : d->roots;
    if ( row < 0 || column < 0 || row >= int(list.size()) || column >= columnCount(parent) )
        return {};
    return createIndex(row, column, quintptr(list[row]->id));
}

QModelIndex PropertyModelBase::parent(const QModelIndex& child) const
{
    Subtree* subtree = d->node_from_index(child);
    if ( !subtree )
        return {};
    return d->subtree_index(d->node(subtree->parent));
}

// Each parent() would look for its row among its siblings, the whole composition for a layer.
bool PropertyModelBase::lies_within(const QModelIndex& index, quintptr ancestor_id) const
{
    // The walk starts with the row of the index itself, so a row lies within its own id. The
    // column plays no part.
    for ( Subtree* above = d->node_from_index(index); above; above = d->node(above->parent) )
        if ( above->id == ancestor_id )
            return true;
    return false;
}

int PropertyModelBase::rowCount(const QModelIndex& parent) const
{
    if ( d->roots.empty() )
        return 0;
    if ( !parent.isValid() )
        return int(d->roots.size());
    // Only the first column has children, as the views expect of a tree.
    if ( parent.column() != 0 )
        return 0;
    Subtree* subtree = d->node(parent.internalId());
    return subtree ? int(subtree->children.size()) : 0;
}

model::DocumentNode* PropertyModelBase::node(const QModelIndex& index) const
{
    Subtree* subtree = d->node_from_index(index);
    if ( !subtree )
        return nullptr;
    // The visual node was found by a cast when the row was added; other objects are cast here. A
    // row with no object gives null.
    if ( subtree->visual_node )
        return subtree->visual_node;
    return qobject_cast<model::DocumentNode*>(subtree->object);
}

model::VisualNode* PropertyModelBase::visual_node(const QModelIndex& index) const
{
    // A proxy's index carries the same id, but names a row of the proxy's: the caller
    // must map it first.
    if ( index.model() != this )
        return nullptr;
    Subtree* subtree = d->node_from_index(index);
    return subtree ? subtree->visual_node : nullptr;
}

QModelIndex PropertyModelBase::node_index(model::DocumentNode* node) const
{
    return object_index(node);
}

// An object without a row of its own, null included, gives an invalid index. Objects shown only
// below a reference are not in this map.
QModelIndex PropertyModelBase::object_index(model::Object* object) const
{
    auto it = d->objects.find(object);
    if ( it == d->objects.end() )
        return {};
    return index_by_id(it.value());
}

PropertyModelBase::Item PropertyModelBase::item(const QModelIndex& index) const
{
    Subtree* subtree = d->node_from_index(index);
    if ( !subtree )
        return {};
    return {subtree->object, subtree->prop};
}

QModelIndex PropertyModelBase::index_by_id(quint64 id, int column) const
{
    // An id whose row is gone becomes null in node() and then an invalid index, so callers may
    // pass ids they have kept.
    return d->subtree_index(d->node(id), column);
}

void PropertyModelBase::set_rows_shown(RowsShown shown)
{
    // Consulted only for value changes during a time change, to skip signals for rows under a
    // parent that is not on show.
    d->rows_shown = std::move(shown);
}

void PropertyModelBase::property_changed(const model::BaseProperty* prop, const QVariant& value)
{
    d->property_changed(prop, value);
}

void PropertyModelBase::on_delete_object()
{
    // The sender may be half destroyed already: it is only looked up, never used.
    d->on_delete_object(sender());
}

} // namespace orvanth::gui::item_models
