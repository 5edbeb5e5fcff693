/*
 * Passes a source model's row and data changes on to views for the rows this proxy shows, and
 * answers parent, sibling and child queries in the proxy's own terms. Each "about to" signal asks
 * shown_rows whether and where the change shows, pushes the outcome on a stack and makes the
 * matching begin call; the finishing signal pops that entry and makes the end call it names.
 * Insertions, removals and moves have a stack each, so every push needs its pop from the same kind
 * of change.
 */
#include "gui/item_models/proxy_base.hpp"

namespace orvanth::gui::item_models {

namespace {

/// The innermost pending change, taken off @p pending; none when a source ends a change
/// it never announced.
template<class Pending>
Pending take_last(std::vector<Pending>& pending)
{
    if ( pending.empty() )
        return Pending::None;
    Pending last = pending.back();
    pending.pop_back();
    return last;
}

} // namespace

// The order matters. The old source is cut off first, because the base class does not know of the
// connections made here and would leave them live. The base then connects its own forwarding to
// the new source, which must go before ours is added, or a change would be announced twice.
void ProxyBase::setSourceModel(QAbstractItemModel* source)
{
    if ( sourceModel() )
        disconnect_source(sourceModel());
    QIdentityProxyModel::setSourceModel(source);
    if ( source )
    {
        // The identity proxy forwards every row change as it stands; these are
        // forwarded here instead, filtered to what this proxy shows.
        disconnect_source(source);
        connect_source(source);
    }
}

// A null method drops every connection from the signal to this object, the base class's included.
// Resets, layout changes and column changes are not listed, so the base class goes on forwarding
// those.
void ProxyBase::disconnect_source(QAbstractItemModel* source)
{
    disconnect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, nullptr);
    disconnect(source, &QAbstractItemModel::rowsInserted, this, nullptr);
    disconnect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, nullptr);
    disconnect(source, &QAbstractItemModel::rowsRemoved, this, nullptr);
    disconnect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, nullptr);
    disconnect(source, &QAbstractItemModel::rowsMoved, this, nullptr);
    disconnect(source, &QAbstractItemModel::dataChanged, this, nullptr);
}

void ProxyBase::connect_source(QAbstractItemModel* source)
{
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, &ProxyBase::about_to_insert);
    connect(source, &QAbstractItemModel::rowsInserted, this, [this] {
        if ( take_last(inserting) == Pending::Insert )
            endInsertRows();
    });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, &ProxyBase::about_to_remove);
    connect(source, &QAbstractItemModel::rowsRemoved, this, [this] {
        if ( take_last(removing) == Pending::Remove )
            endRemoveRows();
    });
    connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, &ProxyBase::about_to_move);
    connect(source, &QAbstractItemModel::rowsMoved, this, &ProxyBase::moved);
    connect(source, &QAbstractItemModel::dataChanged, this, &ProxyBase::forward_data);
}

bool ProxyBase::shows(const QModelIndex& source) const
{
    return source.isValid() && shows_children(source.parent());
}

// The default keeps row numbers, so source rows 3 to 5 become proxy rows 3 to 5 under the mapped
// parent. When it returns false, rows is left untouched.
bool ProxyBase::shown_rows(Change, const QModelIndex& source_parent, int first, int last, Rows& rows) const
{
    if ( !shows_children(source_parent) )
        return false;
    rows = {mapFromSource(source_parent), first, last};
    return true;
}

void ProxyBase::about_to_insert(const QModelIndex& parent, int first, int last)
{
    Rows rows;
    if ( !shown_rows(Change::Insert, parent, first, last, rows) )
    {
        // Hidden changes are recorded too: rowsInserted pops once per announcement and would
        // otherwise take an outer change's entry.
        inserting.push_back(Pending::None);
        return;
    }
    inserting.push_back(Pending::Insert);
    beginInsertRows(rows.parent, rows.first, rows.last);
}

void ProxyBase::about_to_remove(const QModelIndex& parent, int first, int last)
{
    Rows rows;
    if ( !shown_rows(Change::Remove, parent, first, last, rows) )
    {
        removing.push_back(Pending::None);
        return;
    }
    removing.push_back(Pending::Remove);
    beginRemoveRows(rows.parent, rows.first, rows.last);
}

void ProxyBase::about_to_move(const QModelIndex& from, int first, int last, const QModelIndex& to, int row)
{
    Rows source_rows;
    Rows target_rows;
    const bool source_shown = shown_rows(Change::Move, from, first, last, source_rows);
    // The place the rows would take if inserted at row: source rows 2 to 4 going to row 7 ask
    // about 7 to 9.
    const bool target_shown = shown_rows(Change::Move, to, row, row + last - first, target_rows);
    // Entered before the views hear of it, so that changes they make meanwhile stack above it.
    const std::size_t entry = moving.size();
    moving.push_back(Pending::None);
    // Rows that move into or out of what this proxy shows appear or disappear here.
    if ( source_shown && target_shown )
    {
        // Set by position, since nested moves may push entries and reallocate the vector.
        // beginMoveRows refuses a move within the same parent to a row inside the moved block,
        // such as rows 2 to 4 to row 3; the entry then returns to None, so that moved() does not
        // end a move that never began.
        moving[entry] = Pending::Move;
        if ( !beginMoveRows(source_rows.parent, source_rows.first, source_rows.last, target_rows.parent,
                            target_rows.first) )
            moving[entry] = Pending::None;
    }
    else if ( source_shown )
    {
        moving[entry] = Pending::Remove;
        beginRemoveRows(source_rows.parent, source_rows.first, source_rows.last);
    }
    else if ( target_shown )
    {
        moving[entry] = Pending::Insert;
        beginInsertRows(target_rows.parent, target_rows.first, target_rows.last);
    }
}

void ProxyBase::moved()
{
    switch ( take_last(moving) )
    {
        case Pending::Move: endMoveRows(); break;
        case Pending::Remove: endRemoveRows(); break;
        case Pending::Insert: endInsertRows(); break;
        case Pending::None: break;
    }
}

void ProxyBase::forward_data(const QModelIndex& top_left, const QModelIndex& bottom_right, const QList<int>& roles)
{
    // One corner is enough to test, as both corners of a data change share a parent.
    if ( !shows(top_left) )
        return;
    QModelIndex first = mapFromSource(top_left);
    // Most changes are of one cell: a change of time brings one for each animated value.
    QModelIndex last = bottom_right == top_left ? first : mapFromSource(bottom_right);
    if ( first.isValid() && last.isValid() )
        Q_EMIT dataChanged(first, last, roles);
}

QModelIndex ProxyBase::parent(const QModelIndex& index) const
{
    if ( !sourceModel() || !index.isValid() )
        return {};
    return mapFromSource(sourceModel()->parent(mapToSource(index)));
}

QModelIndex ProxyBase::sibling(int row, int column, const QModelIndex& index) const
{
    // Through this proxy's own rows: the source's sibling may be a row not shown here.
    return index.isValid() ? this->index(row, column, parent(index)) : QModelIndex();
}

// Derived from rowCount, so a parent reported without rows never gets an expander from children
// that exist only in the source.
bool ProxyBase::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

} // namespace orvanth::gui::item_models
