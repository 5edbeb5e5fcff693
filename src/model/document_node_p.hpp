#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QPixmap>
#include <QSet>

#include "model/document_node.hpp"
#include "model/property/pointer_set.hpp"
#include "model/property/reference_property_base.hpp"
#include "model/property/tagged_pointer.hpp"

namespace orvanth::model {

/**
 * Every node of a drawing has one, so it is kept to five words: what few nodes need lies
 * apart, made when first asked for, and the attaching flag shares a word with the parent.
 */
class DocumentNode::Private
{
public:
    /// What the interface asks of a node, rarely for a large drawing's nodes.
    struct Rare
    {
        /// The users as users() gives them: made when first asked for, kept up to date from then on.
        std::optional<QSet<ReferencePropertyBase*>> shown_users;
        /// A visual node's icon in its group colour.
        std::unique_ptr<QPixmap> group_icon;
    };

    virtual ~Private() = default;

    void add_user(ReferencePropertyBase* property)
    {
        users.insert(property);
        if ( rare && rare->shown_users )
            rare->shown_users->insert(property);
    }

    /// Whether @p property was a user.
    bool remove_user(ReferencePropertyBase* property)
    {
        if ( rare && rare->shown_users )
            rare->shown_users->remove(property);
        return users.remove(property);
    }

    const QSet<ReferencePropertyBase*>& users_shown() const
    {
        Rare& part = rare_part();
        if ( !part.shown_users )
        {
            const std::vector<ReferencePropertyBase*> items = users.items();
            part.shown_users.emplace(items.begin(), items.end());
        }
        return *part.shown_users;
    }

    /**
     * Calls @p call with every object of class Owner whose reference @p member points at
     * @p node now: a shared asset tells its users of its changes this way rather than
     * through a connection each, which cost a few hundred bytes per user.
     */
    template<class Owner, class Reference, class Call>
    void for_each_linked_user(const DocumentNode* node, Reference Owner::*member, Call call) const
    {
        for ( ReferencePropertyBase* user : users.items() )
        {
            // One dropped by an earlier call is skipped, as a destroyed receiver would be.
            if ( !users.contains(user) )
                continue;
            auto owner = qobject_cast<Owner*>(user->object());
            if ( owner && user == &(owner->*member) && user->get_ref() == node )
                call(owner);
        }
    }

    /// Null until rare_part() was first asked for.
    Rare* rare_if_made() const { return rare.get(); }

    Rare& rare_part() const
    {
        if ( !rare )
            rare = std::make_unique<Rare>();
        return *rare;
    }

    DocumentNode* parent() const { return parent_and_attaching.get(); }
    void set_parent(DocumentNode* node) { parent_and_attaching.set(node); }

    /// attach() or detach() is under way: the users it changes stay users.
    bool attaching() const { return parent_and_attaching.tag(); }
    void set_attaching(bool on) { parent_and_attaching.set_tag(on); }

    /// Reference properties using this node: nearly always none or one, where a QSet takes
    /// over half a kilobyte.
    detail::PointerSet<ReferencePropertyBase> users;
    /// Reference properties linked to this node in any way (users or pointing at it).
    detail::PointerSet<ReferencePropertyBase> linked;

private:
    mutable std::unique_ptr<Rare> rare;
    detail::TaggedPointer<DocumentNode> parent_and_attaching;
};

} // namespace orvanth::model
