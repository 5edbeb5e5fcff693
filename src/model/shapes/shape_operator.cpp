#include "model/shapes/shape_operator.hpp"

#include <algorithm>
#include <atomic>

#include "model/document.hpp"
#include "model/shapes/modifier.hpp"
#include "model/shapes/styler.hpp"

namespace orvanth::model {

namespace {

/// Whether anything ever connected to shape_changed() of any operator; never cleared. A read
/// emits it to nobody for each change of a drawing, and Qt's search for receivers cost
/// more than the change itself.
std::atomic<bool> shape_listened = false;

} // namespace

ShapeOperator::ShapeOperator(Document* document)
    : ShapeElement(document)
{
    // A direct call instead of connections to its own signals: every fill and stroke of a
    // large drawing is an operator, and each connection list cost more than the operator.
    listen_to_position();
}

void ShapeOperator::on_position_changed()
{
    // What was collected may be of other elements now: dropped at once, so that no cache
    // outlives the change, while the elements themselves are found when next asked for.
    affected_stale_ = true;
    affected_changed();
}

void ShapeOperator::update_affected()
{
    affected_stale_ = true;
    refresh_affected();
}

void ShapeOperator::refresh_affected() const
{
    if ( !affected_stale_ )
        return;
    affected_stale_ = false;
    ShapeListProperty* list = owner();
    if ( !list )
        return;

    std::vector<ShapeElement*> affected;
    const bool skip = skip_stylers();
    for ( int i = position() + 1; i < list->size(); i++ )
    {
        ShapeElement* element = (*list)[i];
        if ( skip && qobject_cast<Styler*>(element) )
            continue;
        affected.push_back(element);
        if ( qobject_cast<Modifier*>(element) )
            break;
    }
    std::reverse(affected.begin(), affected.end());
    if ( affected != affected_ )
    {
        affected_ = std::move(affected);
        const_cast<ShapeOperator*>(this)->affected_changed();
    }
}

void ShapeOperator::affected_changed()
{
    affected_static_.store(0, std::memory_order_relaxed);
    collected_cache_.invalidate();
    collected_box_cache_.invalidate();
}

math::bezier::MultiBezier ShapeOperator::collect_shapes(FrameTime t, const QTransform& transform) const
{
    return collected(t, transform);
}

void ShapeOperator::release_caches() const
{
    collected_cache_.release();
    collected_box_cache_.release();
    ShapeElement::release_caches();
}

const math::bezier::MultiBezier& ShapeOperator::collected(FrameTime t, const QTransform& transform) const
{
    const bool time_independent = collection_static();
    if ( collected_cache_.is_dirty(t, transform, time_independent) )
    {
        math::bezier::MultiBezier result;
        // Collected anew whenever one shape moves: mostly one bezier each.
        const std::vector<ShapeElement*>& shapes = affected();
        result.beziers().reserve(shapes.size());
        if ( visible.get() )
            do_collect_shapes(shapes, t, result, transform);
        collected_cache_.set(std::move(result), t, transform, time_independent);
    }
    return collected_cache_.get();
}

QRectF ShapeOperator::collected_bounding_box(FrameTime t) const
{
    // Asked for by every editor and item that shows the extent, often several times a frame.
    const bool time_independent = collection_static();
    if ( collected_box_cache_.is_dirty(t, time_independent) )
    {
        // A fill and a stroke of the same shapes measure them once between them.
        const ShapeOperator* twin = collection_twin();
        if ( twin && !twin->collected_box_cache_.is_dirty(t, time_independent) )
            collected_box_cache_.set(twin->collected_box_cache_.get(), t, time_independent);
        else
            collected_box_cache_.set(collected(t).bounding_box(), t, time_independent);
    }
    return collected_box_cache_.get();
}

bool ShapeOperator::affected_static() const
{
    const std::uint64_t epoch = AnimatableBase::static_epoch();
    const std::uint64_t known = affected_static_.load(std::memory_order_relaxed);
    if ( known >> 1 == epoch )
        return known & 1;
    const std::vector<ShapeElement*>& shapes = affected();
    const bool result = std::all_of(shapes.begin(), shapes.end(),
                                    [](const ShapeElement* element) { return element->geometry_static(); });
    affected_static_.store(epoch << 1 | std::uint64_t(result), std::memory_order_relaxed);
    return result;
}

math::bezier::MultiBezier ShapeOperator::collect_shapes_from(
    const std::vector<ShapeElement*>& shapes, FrameTime t, const QTransform& transform) const
{
    math::bezier::MultiBezier result;
    if ( visible.get() )
        do_collect_shapes(shapes, t, result, transform);
    return result;
}

void ShapeOperator::do_collect_shapes(const std::vector<ShapeElement*>& shapes, FrameTime t,
                                      math::bezier::MultiBezier& out, const QTransform& transform) const
{
    for ( ShapeElement* element : shapes )
        if ( element->visible.get() )
            element->add_shapes(t, out, transform);
}

void ShapeOperator::on_graphics_changed()
{
    collected_cache_.invalidate();
    collected_box_cache_.invalidate();
    ShapeElement::on_graphics_changed();
    if ( shape_listened.load(std::memory_order_relaxed) )
        report_shape_change();
}

void ShapeOperator::report_shape_change()
{
    // A change of time moves many shapes an operator collects, one after the other: its
    // caches are dropped at each, which is all a read needs, and the listeners hear once.
    Document* doc = document();
    if ( !doc || !doc->call_after_time_change(this, [this] { Q_EMIT shape_changed(); }) )
        Q_EMIT shape_changed();
}

void ShapeOperator::connectNotify(const QMetaMethod& signal)
{
    ShapeElement::connectNotify(signal);
    if ( signal == QMetaMethod::fromSignal(&ShapeOperator::shape_changed) )
        shape_listened.store(true, std::memory_order_relaxed);
}

} // namespace orvanth::model

#include "moc_shape_operator.cpp"
