#pragma once

#include <QSet>

#include "model/document_node.hpp"
#include "model/property/pointer_set.hpp"

namespace orvanth::model {

class DocumentNode::Private
{
public:
    virtual ~Private() = default;

    QSet<ReferencePropertyBase*> users;
    /// Reference properties linked to this node in any way (users or pointing at it).
    detail::PointerSet<ReferencePropertyBase> linked;
    bool attaching = false;
    DocumentNode* parent = nullptr;
};

} // namespace orvanth::model
