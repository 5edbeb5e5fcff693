#include "model/document.hpp"

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

#include "model/document_p.hpp"
#include "model/visual_node.hpp"

namespace orvanth::model {

namespace {

/// Whether anything ever connected to graphics_invalidated() of any document; never cleared. A read
/// emits it to nobody for each change of a drawing, and Qt's search for receivers cost
/// more than the change itself.
std::atomic<bool> graphics_listened = false;

} // namespace

std::pair<QString, quint64> Document::Private::name_index(const QString& name)
{
    static const QRegularExpression suffixed("^(.*) ([0-9]+)$");
    const QRegularExpressionMatch match = suffixed.match(name);
    if ( match.hasMatch() )
    {
        bool ok = false;
        quint64 number = match.captured(2).toULongLong(&ok);
        // A suffix too long for 64 bits counts as no number.
        if ( !ok )
            number = 0;
        return {match.captured(1), number};
    }
    return {name, 0};
}

QString Document::Private::name_suggestion(const QString& base_name) const
{
    const auto [base, number] = name_index(base_name);
    auto it = node_names.find(base);
    if ( it == node_names.end() )
        return base_name;
    return QString("%1 %2").arg(base).arg(*it + 1);
}

int Document::Private::add_pending_asset(const QUrl& url, const QByteArray& data, const QString& name)
{
    const int id = next_pending_asset_id++;
    pending_assets[id] = PendingAsset{id, url, data, name, false};
    return id;
}

void Document::Private::move_time(Document* document, FrameTime time)
{
    time_changes++;
    assets.set_time(time);
    current_time = time;
    if ( --time_changes > 0 )
        return;

    // Listeners may change the drawing again: what they change is told at once.
    std::vector<HeldExtent> extents;
    extents.reserve(held_extents.size());
    for ( const HeldExtent& held : std::as_const(held_extents) )
        extents.push_back(held);
    held_extents.clear();
    held_extent_order = 0;
    recently_held.fill(nullptr);
    std::sort(extents.begin(), extents.end(), [](const HeldExtent& a, const HeldExtent& b) { return a.order < b.order; });
    const bool graphics = std::exchange(graphics_held, false);
    // Taken from the spare rather than swapped with it: a call may move the time again,
    // which ends with a flush of its own.
    std::vector<HeldCall> calls = std::move(spare_calls);
    calls.swap(held_calls);
    held_call_index.clear();
    for ( const HeldCall& held : calls )
        if ( held.receiver )
            held.call();
    for ( const HeldExtent& held : extents )
        if ( held.node )
            Q_EMIT held.node->bounding_rect_changed();
    calls.clear();
    spare_calls = std::move(calls);
    if ( graphics )
        Q_EMIT document->graphics_invalidated();
}

Document::Document(const QString& filename)
    : d(std::make_unique<Private>(this))
{
    // The native format registers itself with the format framework, which does not
    // exist yet: new documents start without a format until it does.
    d->io_options.format.clear();
    d->io_options.filename = filename;
}

Document::~Document() = default;

QString Document::filename() const
{
    return d->io_options.filename;
}

QUuid Document::uuid() const
{
    return d->uuid;
}

QVariantMap& Document::metadata() const
{
    return d->metadata;
}

void Document::set_metadata(const QVariantMap& metadata)
{
    d->metadata = metadata;
}

Document::DocumentInfo& Document::info()
{
    return d->info;
}

QUndoStack& Document::undo_stack()
{
    return d->undo_stack;
}

void Document::push_command(QUndoCommand* command)
{
    d->undo_stack.push(command);
}

bool Document::undo()
{
    if ( !d->undo_stack.canUndo() )
        return false;
    d->undo_stack.undo();
    return true;
}

bool Document::redo()
{
    if ( !d->undo_stack.canRedo() )
        return false;
    d->undo_stack.redo();
    return true;
}

const io::Options& Document::io_options() const
{
    return d->io_options;
}

void Document::set_io_options(const io::Options& options)
{
    const bool changed = options.filename != d->io_options.filename;
    d->io_options = options;
    if ( changed )
        Q_EMIT filename_changed(d->io_options.filename);
}

FrameTime Document::current_time() const
{
    return d->current_time;
}

void Document::set_current_time(FrameTime time)
{
    d->move_time(this, time);
    Q_EMIT current_time_changed(time);
}

bool Document::changing_time() const
{
    return d->time_changes > 0;
}

void Document::invalidate_graphics()
{
    if ( d->time_changes > 0 )
        d->graphics_held = true;
    else if ( graphics_listened.load(std::memory_order_relaxed) )
        Q_EMIT graphics_invalidated();
}

void Document::connectNotify(const QMetaMethod& signal)
{
    QObject::connectNotify(signal);
    if ( signal == QMetaMethod::fromSignal(&Document::graphics_invalidated) )
        graphics_listened.store(true, std::memory_order_relaxed);
}

bool Document::hold_extent_change(VisualNode* node)
{
    if ( d->time_changes == 0 )
        return false;
    // Guarded like the entries: a deleted node is not taken for one made at its address.
    for ( const QPointer<VisualNode>& recent : d->recently_held )
        if ( recent.data() == node )
            return true;
    Private::HeldExtent& held = d->held_extents[node];
    // A deleted node's entry no longer points at it, even when a new node took its address.
    if ( held.node != node )
        held = Private::HeldExtent{node, d->held_extent_order++};
    d->recently_held[d->next_recently_held] = node;
    d->next_recently_held = (d->next_recently_held + 1) % d->recently_held.size();
    return true;
}

// One call per receiver: a later one for a receiver already held is dropped.
bool Document::call_after_time_change(QObject* receiver, std::function<void()> call)
{
    if ( d->time_changes == 0 )
        return false;
    // A receiver asks once for each of the shapes it collects, one shape after the other:
    // the last few calls kept are looked at before the index.
    const std::size_t count = d->held_calls.size();
    constexpr std::size_t recent = 4;
    // A deleted receiver's call no longer points at it, even when a new object took its address.
    auto held_for = [receiver](const Private::HeldCall& held) { return held.address == receiver && held.receiver; };
    for ( std::size_t i = count; i > 0 && i + recent > count; i-- )
        if ( held_for(d->held_calls[i - 1]) )
            return true;
    auto found = d->held_call_index.constFind(receiver);
    if ( found != d->held_call_index.cend() && held_for(d->held_calls[*found]) )
        return true;
    d->held_call_index.insert(receiver, count);
    d->held_calls.push_back({receiver, receiver, std::move(call)});
    return true;
}

bool Document::record_to_keyframe() const
{
    return d->record_to_keyframe;
}

void Document::set_record_to_keyframe(bool record)
{
    d->record_to_keyframe = record;
    Q_EMIT record_to_keyframe_changed(record);
}

Assets* Document::assets() const
{
    return &d->assets;
}

Object* Document::assets_obj() const
{
    return &d->assets;
}

CompGraph& Document::comp_graph()
{
    return d->comp_graph;
}

DocumentNode* Document::find_by_uuid(const QUuid& n) const
{
    return d->assets.docnode_find_by_uuid<DocumentNode>(n);
}

DocumentNode* Document::find_by_name(const QString& name) const
{
    return d->assets.docnode_find_by_name<DocumentNode>(name);
}

QVariantList Document::find_by_type_name(const QString& type_name) const
{
    return d->assets.find_by_type_name(type_name);
}

QString Document::get_best_name(DocumentNode* node, const QString& suggestion) const
{
    if ( !node )
        return {};
    if ( suggestion.isEmpty() )
        return d->name_suggestion(node->type_name_human());
    return d->name_suggestion(suggestion);
}

void Document::set_best_name(DocumentNode* node, const QString& suggestion) const
{
    if ( !node )
        return;
    node->name.set(get_best_name(node, suggestion));
}

void Document::increase_node_name(const QString& name)
{
    if ( name.isEmpty() )
        return;
    const auto [base, number] = Private::name_index(name);
    auto it = d->node_names.find(base);
    if ( it == d->node_names.end() )
        d->node_names.insert(base, number);
    else if ( *it < number )
        *it = number;
}

void Document::decrease_node_name(const QString& name)
{
    if ( name.isEmpty() )
        return;
    const auto [base, number] = Private::name_index(name);
    if ( number == 0 )
        return;
    auto it = d->node_names.find(base);
    if ( it != d->node_names.end() && *it == number )
        *it = number - 1;
}

void Document::stretch_time(double multiplier)
{
    const FrameTime old_time = d->current_time;
    d->assets.stretch_time(multiplier);
    const FrameTime new_time = std::round(old_time * multiplier);
    d->move_time(this, new_time);
    Q_EMIT current_time_changed(new_time);
}

int Document::add_pending_asset(const QString& name, const QByteArray& data)
{
    return d->add_pending_asset({}, data, name);
}

int Document::add_pending_asset(const QString& name, const QUrl& url)
{
    return d->add_pending_asset(url, {}, name);
}

int Document::add_pending_asset(const PendingAsset& asset)
{
    return d->add_pending_asset(asset.url, asset.data, asset.name);
}

void Document::mark_asset_loaded(int id)
{
    auto it = d->pending_assets.find(id);
    if ( it != d->pending_assets.end() )
        it->second.loaded = true;
}

std::vector<PendingAsset> Document::pending_assets() const
{
    std::vector<PendingAsset> assets;
    assets.reserve(d->pending_assets.size());
    for ( const auto& entry : d->pending_assets )
        assets.push_back(entry.second);
    return assets;
}

void Document::clear_pending_assets()
{
    for ( auto& entry : d->pending_assets )
        entry.second.loaded = true;
}

} // namespace orvanth::model

#include "moc_document.cpp"
