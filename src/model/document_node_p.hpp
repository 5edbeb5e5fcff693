#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QPixmap>
#include <QSet>

#include "model/document_node.hpp"
#include "model/property/pointer_set.hpp"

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

    /// Null until rare_part() was first asked for.
    Rare* rare_if_made() const { return rare.get(); }

    Rare& rare_part() const
    {
        if ( !rare )
            rare = std::make_unique<Rare>();
        return *rare;
    }

    DocumentNode* parent() const { return reinterpret_cast<DocumentNode*>(parent_bits & ~attaching_bit); }
    void set_parent(DocumentNode* node)
    {
        parent_bits = reinterpret_cast<std::uintptr_t>(node) | (parent_bits & attaching_bit);
    }

    /// attach() or detach() is under way: the users it changes stay users.
    bool attaching() const { return parent_bits & attaching_bit; }
    void set_attaching(bool on) { parent_bits = on ? parent_bits | attaching_bit : parent_bits & ~attaching_bit; }

    /// Reference properties using this node: nearly always none or one, where a QSet takes
    /// over half a kilobyte.
    detail::PointerSet<ReferencePropertyBase> users;
    /// Reference properties linked to this node in any way (users or pointing at it).
    detail::PointerSet<ReferencePropertyBase> linked;

private:
    /// In the low bit of the parent's address, which alignment leaves free.
    static constexpr std::uintptr_t attaching_bit = 1;

    mutable std::unique_ptr<Rare> rare;
    std::uintptr_t parent_bits = 0;
};

} // namespace orvanth::model
