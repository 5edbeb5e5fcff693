#include "model/visitor.hpp"

#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "model/document_node.hpp"
#include "model/visual_node.hpp"

namespace orvanth::model {

void Visitor::visit(DocumentNode* node, bool skip_locked)
{
    if ( !node )
        return;
    if ( skip_locked )
    {
        auto visual = qobject_cast<VisualNode*>(node);
        if ( visual && visual->locked.get() )
            return;
    }
    on_visit(node);
    const int count = node->docnode_child_count();
    for ( int i = 0; i < count; i++ )
        visit(node->docnode_child(i), skip_locked);
    on_visit_end(node);
}

void Visitor::visit(Document* document, Composition* main, bool skip_locked)
{
    on_visit(document, main);
    visit(document->assets(), skip_locked);
    on_visit_end(document, main);
}

} // namespace orvanth::model
