#include "model/shapes/precomp_layer.hpp"

#include <cmath>

#include <QScopedValueRollback>

#include "model/assets/assets.hpp"
#include "model/assets/comp_graph.hpp"
#include "model/assets/nested_draws.hpp"
#include "model/document.hpp"
#include "model/factory.hpp"
#include "model/visual_node_p.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(PreCompLayer)

namespace {

/// How deep the painting of nested precompositions is on this thread.
thread_local int paint_depth = 0;
/// How deep the outline of nested precompositions is on this thread.
thread_local int outline_depth = 0;

} // namespace

PreCompLayer::PreCompLayer(Document* document)
    : ShapeElement(document)
{
    transform->report_changes_to<PreCompLayer, &PreCompLayer::on_transform_matrix_changed>(this);
}

FrameTime PreCompLayer::relative_time(FrameTime time) const
{
    if ( remaps_time.get() )
    {
        const float remapped = time_remap.get_at(time);
        return std::isfinite(remapped) ? remapped : 0.f;
    }
    const float local = timing->time_to_local(time);
    // The timing refuses a stretch of 0; should one still arrive, map as if unstretched.
    if ( !std::isfinite(local) )
        return float(time) - timing->start_time.get();
    return local;
}

FrameTime PreCompLayer::own_time(FrameTime time) const
{
    return remaps_time.get() ? time : relative_time(time);
}

void PreCompLayer::on_remap_changed()
{
    Q_EMIT time_mapping_changed();
    if ( document() )
        Q_EMIT document()->graphics_invalidated();
}

void PreCompLayer::set_time(FrameTime t)
{
    Object::set_time(own_time(t));
    if ( document() )
        Q_EMIT document()->graphics_invalidated();
}

QRectF PreCompLayer::local_bounding_rect(FrameTime) const
{
    return QRectF(QPointF(0, 0), size.get());
}

QTransform PreCompLayer::local_transform_matrix(FrameTime t) const
{
    return transform->transform_matrix(t, false);
}

std::vector<DocumentNode*> PreCompLayer::valid_precomps() const
{
    std::vector<DocumentNode*> nodes;
    if ( !document() )
        return nodes;
    for ( Composition* comp : document()->comp_graph().possible_descendants(owner_composition(), document()) )
        nodes.push_back(comp);
    return nodes;
}

bool PreCompLayer::is_valid_precomp(DocumentNode* node) const
{
    auto comp = qobject_cast<Composition*>(node);
    if ( !comp || !document() )
        return false;
    return !document()->comp_graph().is_ancestor_of(comp, owner_composition());
}

void PreCompLayer::on_composition_changed(Composition* old_composition, Composition* new_composition)
{
    if ( !document() )
        return;
    CompGraph& graph = document()->comp_graph();
    if ( old_composition )
        graph.remove_connection(old_composition, this);

    if ( new_composition )
        graph.add_connection(new_composition, this);

    if ( Composition* shown = composition.get() )
    {
        if ( !old_composition && new_composition )
            shown->add_user(&composition);
        else if ( old_composition && !new_composition )
            shown->remove_user(&composition);
    }
}

void PreCompLayer::on_transform_matrix_changed()
{
    propagate_bounding_rect_changed();
    if ( dd()->placement_listened(Private::Local) )
        Q_EMIT local_transform_matrix_changed(local_transform_matrix(time()));
    propagate_transform_matrix_changed(transform_matrix(time()), group_transform_matrix(time()));
}

bool PreCompLayer::shows_own_ancestor() const
{
    Composition* shown = composition.get();
    Composition* holder = owner_composition();
    return shown && holder && document() && document()->comp_graph().is_ancestor_of(shown, holder);
}

bool PreCompLayer::outline_fits(Composition* shown) const
{
    if ( !document() )
        return true;
    const quint64 most = NestedDraws::max_draws;
    // The shown composition itself is one of them.
    return document()->comp_graph().nested_copies(shown, most) < most;
}

void PreCompLayer::on_paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier*) const
{
    Composition* shown = composition.get();
    if ( !shown || paint_depth >= max_paint_depth || shows_own_ancestor() )
        return;
    // Painted on its own, the layer counts afresh; inside a composition's painting it shares its count.
    NestedDraws::Painting painting;
    if ( !painting.draws().take() )
        return;
    QScopedValueRollback<int> depth(paint_depth, paint_depth + 1);
    const FrameTime local = relative_time(t);
    painter->setOpacity(painter->opacity() * opacity.get_at(own_time(t)));
    painter->setClipRect(QRectF(QPointF(0, 0), size.get()), Qt::IntersectClip);
    shown->paint(painter, local, mode, nullptr);
}

QPainterPath PreCompLayer::to_painter_path_impl(FrameTime t) const
{
    Composition* shown = composition.get();
    if ( !shown || outline_depth >= max_paint_depth || shows_own_ancestor() )
        return {};
    // Shapes, groups and layers keep their outlines, so counting copies as an outline is
    // built would miss those a kept one holds. The outermost layer's outline is whole when
    // what it shows fits the bound, else empty; the layers inside a whole one fit too.
    if ( outline_depth == 0 && !outline_fits(shown) )
        return {};
    QScopedValueRollback<int> depth(outline_depth, outline_depth + 1);
    const FrameTime local = relative_time(t);
    QPainterPath path;
    for ( const auto& element : shown->shapes )
        path.addPath(element->to_clip(local));
    return path;
}

QPainterPath PreCompLayer::to_clip(FrameTime t) const
{
    return local_transform_matrix(t).map(to_painter_path(t));
}

} // namespace orvanth::model

#include "moc_precomp_layer.cpp"
