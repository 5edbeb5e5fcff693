#include "model/shapes/precomp_layer.hpp"

#include "model/assets/assets.hpp"
#include "model/assets/comp_graph.hpp"
#include "model/factory.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(PreCompLayer)

namespace {

/// How deep the painting of nested precompositions is on this thread.
thread_local int paint_depth = 0;

} // namespace

PreCompLayer::PreCompLayer(Document* document)
    : ShapeElement(document)
{
}

QRectF PreCompLayer::local_bounding_rect(FrameTime) const
{
    if ( Composition* shown = composition.get() )
        return shown->rect();
    return {};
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

FrameTime PreCompLayer::relative_time(FrameTime time) const
{
    return timing->time_to_local(time);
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

void PreCompLayer::on_paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier*) const
{
    Composition* shown = composition.get();
    if ( !shown || paint_depth >= max_paint_depth )
        return;
    ++paint_depth;
    painter->save();
    painter->setClipRect(shown->rect(), Qt::IntersectClip);
    shown->paint(painter, relative_time(t), mode);
    painter->restore();
    --paint_depth;
}

} // namespace orvanth::model
