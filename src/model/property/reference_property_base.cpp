/*
 * Does the type-independent part of a node reference: the two-way links that make destruction
 * orderly, the validity checks, and the move to another document. The property lists its nodes in
 * linked, and each node's private part lists the property in turn, so the two lists have to be
 * changed together. The checks go through the shared hooks, with object() passed as the owner.
 */
#include "model/property/reference_property_base.hpp"

#include <algorithm>

#include "model/document.hpp"
#include "model/document_node.hpp"
#include "model/document_node_p.hpp"

namespace orvanth::model {

ReferencePropertyBase::ReferencePropertyBase(Object* object, const QString& name,
                                             PropertyCallback<std::vector<DocumentNode*>> list_targets,
                                             PropertyCallback<bool, DocumentNode*> check_target)
    : BaseProperty(object, name, {PropertyTraits::ObjectReference, PropertyTraits::Visual}),
      hooks_(detail::shared_hooks(Hooks{std::move(list_targets), std::move(check_target)}))
{
}

ReferencePropertyBase::~ReferencePropertyBase()
{
    // The derived part is already gone here, so get_ref() can no longer be called; the list of
    // links tells which nodes still know this property.
    const auto nodes = linked;
    for ( DocumentNode* node : nodes )
    {
        DocumentNode::Private* nd = node->docnode_private();
        nd->linked.remove(this);
        // Users are announced only when remove_user() reports true and the node is not attaching.
        if ( nd->remove_user(this) && !nd->attaching() )
            Q_EMIT node->users_changed();
    }
}

void ReferencePropertyBase::link(DocumentNode* node)
{
    if ( std::find(linked.begin(), linked.end(), node) == linked.end() )
        linked.push_back(node);
}

void ReferencePropertyBase::unlink(DocumentNode* node)
{
    DocumentNode** found = std::find(linked.begin(), linked.end(), node);
    if ( found != linked.end() )
        linked.erase(found);
}

void ReferencePropertyBase::relink_target(DocumentNode*, DocumentNode* new_target)
{
    // Only the new target gains a link; the old one keeps its own, which the destructor later
    // undoes. Going from A to B and back to A therefore adds nothing the second time, as A's list
    // still contains this property.
    if ( !new_target )
        return;
    DocumentNode::Private* nd = new_target->docnode_private();
    if ( !nd->linked.contains(this) )
    {
        nd->linked.insert(this);
        link(new_target);
    }
}

void ReferencePropertyBase::transfer(Document* document)
{
    DocumentNode* old = get_ref();
    // A target that still passes the check is kept. Otherwise the node with the same uuid in the
    // new document takes its place, or null if there is none.
    if ( !old || is_valid_target(old) )
        return;
    set_ref(document ? document->find_by_uuid(old->uuid.get()) : nullptr);
}

bool ReferencePropertyBase::valid_value(const QVariant& value) const
{
    DocumentNode* node = nullptr;
    if ( value.metaType() == QMetaType::fromType<DocumentNode*>() )
        node = value.value<DocumentNode*>();
    else if ( auto converted = detail::variant_cast<DocumentNode*>(value) )
        node = *converted;
    return is_valid_target(node);
}

std::vector<DocumentNode*> ReferencePropertyBase::valid_targets() const
{
    if ( !hooks_ || !hooks_->list_targets )
        return {};
    return hooks_->list_targets(object());
}

bool ReferencePropertyBase::is_valid_target(DocumentNode* node) const
{
    // Without a check_target callback the answer is false for every node, null included, so
    // set_value() then refuses whatever it is given.
    return hooks_ && hooks_->check_target && hooks_->check_target(object(), node);
}

} // namespace orvanth::model

#include "moc_reference_property_base.cpp"
