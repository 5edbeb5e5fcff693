#pragma once

#include <QSet>

#include "model/document_node.hpp"

namespace orvanth::model {

class DocumentNode::Private
{
public:
    virtual ~Private() = default;

    QSet<ReferencePropertyBase*> users;
    /// Reference properties linked to this node in any way (users or pointing at it).
    QSet<ReferencePropertyBase*> linked;
    bool attaching = false;
    DocumentNode* parent = nullptr;
};

} // namespace orvanth::model
