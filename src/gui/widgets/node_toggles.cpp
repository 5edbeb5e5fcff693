#include "gui/widgets/node_toggles.hpp"

#include <QUndoStack>

#include "model/document.hpp"
#include "model/visual_node.hpp"

namespace orvanth::gui {

void toggle_flag(model::VisualNode* node, model::Property<bool>& flag)
{
    if ( !flag.set(!flag.get()) )
        return;
    // Nothing on the stack says so: the stack is told it left its saved state.
    if ( model::Document* document = node->document() )
        document->undo_stack().resetClean();
}

} // namespace orvanth::gui
