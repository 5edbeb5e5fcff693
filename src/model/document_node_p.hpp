#pragma once

#include <memory>
#include <vector>

#include <QSet>

#include "model/document_node.hpp"
#include "model/property/pointer_set.hpp"

namespace orvanth::model {

class DocumentNode::Private
{
public:
    virtual ~Private() = default;

    void add_user(ReferencePropertyBase* property)
    {
        users.insert(property);
        if ( shown_users )
            shown_users->insert(property);
    }

    /// Whether @p property was a user.
    bool remove_user(ReferencePropertyBase* property)
    {
        if ( shown_users )
            shown_users->remove(property);
        return users.remove(property);
    }

    const QSet<ReferencePropertyBase*>& users_shown() const
    {
        if ( !shown_users )
        {
            const std::vector<ReferencePropertyBase*> items = users.items();
            shown_users = std::make_unique<QSet<ReferencePropertyBase*>>(items.begin(), items.end());
        }
        return *shown_users;
    }

    /// Reference properties using this node: nearly always none or one, where a QSet takes
    /// over half a kilobyte.
    detail::PointerSet<ReferencePropertyBase> users;
    /// The users as users() gives them: made when first asked for (by the interface, rarely
    /// for a large drawing's nodes), kept up to date from then on.
    mutable std::unique_ptr<QSet<ReferencePropertyBase*>> shown_users;
    /// Reference properties linked to this node in any way (users or pointing at it).
    detail::PointerSet<ReferencePropertyBase> linked;
    bool attaching = false;
    DocumentNode* parent = nullptr;
};

} // namespace orvanth::model
