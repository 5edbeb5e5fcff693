#include "model/visitor.hpp"

#include <vector>

#include <QPointer>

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
    QPointer<DocumentNode> guard(node);
    on_visit(node);
    if ( !guard )
        return;

    // Hooks may remove or delete nodes while the walk goes on: walk the children as
    // they were, and only those still alive and still in place.
    std::vector<QPointer<DocumentNode>> children;
    const int count = node->docnode_child_count();
    children.reserve(count);
    for ( int i = 0; i < count; i++ )
        children.emplace_back(node->docnode_child(i));
    for ( const QPointer<DocumentNode>& child : children )
    {
        if ( !guard )
            return;
        if ( child && node->docnode_child_index(child) >= 0 )
            visit(child, skip_locked);
    }
    if ( guard )
        on_visit_end(node);
}

void Visitor::visit(Document* document, Composition* main, bool skip_locked)
{
    on_visit(document, main);
    visit(document->assets(), skip_locked);
    on_visit_end(document, main);
}

} // namespace orvanth::model
