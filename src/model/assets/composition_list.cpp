/*
 * Passes a composition that enters or leaves the list on to the document's composition graph, then
 * announces the change. Without a document the graph step is skipped.
 */
#include "model/assets/composition_list.hpp"

#include "model/assets/comp_graph.hpp"

namespace orvanth::model {

void CompositionList::on_added(Composition* composition, int row)
{
    composition->attach();
    if ( document() )
        document()->comp_graph().add_composition(composition);
    // The signals come last, so listeners find the graph already updated.
    Q_EMIT docnode_child_add_end(composition, row);
    Q_EMIT precomp_added(composition, row);
}

void CompositionList::on_removed(Composition* composition, int row)
{
    composition->detach();
    if ( document() )
        document()->comp_graph().remove_composition(composition);
    Q_EMIT docnode_child_remove_end(composition, row);
}

} // namespace orvanth::model

#include "moc_composition_list.cpp"
