#pragma once

// Finding nodes of a kind in a drawing read or built by a test.

#include <functional>
#include <vector>

#include "model/document_node.hpp"

namespace orvanth::test {

/// Every node of type T at or under @p root, in tree order.
template<class T>
std::vector<T*> nodes_of(model::DocumentNode* root)
{
    std::vector<T*> out;
    std::function<void(model::DocumentNode*)> walk = [&](model::DocumentNode* node) {
        if ( auto typed = qobject_cast<T*>(node) )
            out.push_back(typed);
        for ( int i = 0; i < node->docnode_child_count(); i++ )
            walk(node->docnode_child(i));
    };
    walk(root);
    return out;
}

} // namespace orvanth::test
