/*
 * Keeps a node's ties to its document consistent: parent, counted name, uuid and the reference
 * properties that use it. added_to_list() and removed_from_list() set the parent and count the
 * name in or out. Reference properties register through add_user() and remove_user(), and attach()
 * and detach() walk those users to point them at the node or clear them. During that walk the
 * attaching flag makes both registration calls return at once. Searches, renaming and uuid
 * refreshes recurse downwards.
 */
#include "model/document_node.hpp"

#include <cstring>

#include <QRandomGenerator>

#include "model/document.hpp"
#include "model/document_node_p.hpp"
#include "model/property/reference_property_base.hpp"

namespace orvanth::model {

namespace {

// Every node has one: a sixth word would put it in the allocator's next size.
static_assert(sizeof(DocumentNode::Private) <= 5 * sizeof(void*));

/// Marks the node as attaching for the lifetime of the scope, also when leaving by an exception.
class AttachingGuard
{
public:
    explicit AttachingGuard(DocumentNode::Private& node) : node(node) { node.set_attaching(true); }
    ~AttachingGuard() { node.set_attaching(false); }

private:
    DocumentNode::Private& node;
};

/// A random (version 4) uuid. QUuid::createUuid() asks the system source for every one,
/// microseconds each, which an import creating hundreds of thousands of nodes feels; the
/// global generator is seeded from that source once.
QUuid fresh_uuid()
{
    quint32 words[4];
    QRandomGenerator::global()->fillRange(words);
    QUuid uuid;
    uuid.data1 = words[0];
    uuid.data2 = quint16(words[1]);
    // Keeps 12 random bits and sets the version nibble: 0xabcd becomes 0x4bcd.
    uuid.data3 = quint16(((words[1] >> 16) & 0x0fff) | 0x4000);
    std::memcpy(uuid.data4, &words[2], sizeof(uuid.data4));
    // Forces the top two bits to 10, the RFC 4122 variant: 0xff becomes 0xbf and 0x00 becomes
    // 0x80.
    uuid.data4[0] = (uuid.data4[0] & 0x3f) | 0x80;
    return uuid;
}

} // namespace

DocumentNode::DocumentNode(Document* document)
    : DocumentNode(document, std::make_unique<Private>())
{
}

DocumentNode::DocumentNode(Document* document, std::unique_ptr<Private> d)
    : Object(document), d(std::move(d))
{
    uuid.set(fresh_uuid());
}

DocumentNode::~DocumentNode()
{
    // No reference may keep pointing at this node, nor name it as a user.
    const auto linked = d->linked.items();
    // The list is a copy, so these calls may change d->linked meanwhile. add_user() enters its
    // property in linked too, so users are reached here as well.
    for ( ReferencePropertyBase* reference : linked )
        reference->forget_target(this);
    for ( ReferencePropertyBase* reference : linked )
        reference->unlink(this);
}

QString DocumentNode::object_name() const
{
    if ( name.get().isEmpty() )
        return type_name_human();
    return name.get();
}

DocumentNode* DocumentNode::docnode_parent() const
{
    return d->parent();
}

void DocumentNode::on_parent_changed(DocumentNode*, DocumentNode*)
{
}

void DocumentNode::on_graphics_changed()
{
}

void DocumentNode::added_to_list(DocumentNode* new_parent)
{
    // Read before set_parent() replaces it; the hook runs last and finds the new parent already in
    // place.
    DocumentNode* old_parent = d->parent();
    d->set_parent(new_parent);
    if ( Document* doc = document() )
        doc->increase_node_name(name.get());
    on_parent_changed(old_parent, new_parent);
}

void DocumentNode::removed_from_list()
{
    DocumentNode* old_parent = d->parent();
    d->set_parent(nullptr);
    if ( Document* doc = document() )
        doc->decrease_node_name(name.get());
    on_parent_changed(old_parent, nullptr);
    // Sent last, when the parent is already null and the hook has run.
    Q_EMIT removed();
}

void DocumentNode::on_name_changed(const QString& new_name, const QString& old_name)
{
    if ( new_name == old_name )
        return;
    if ( Document* doc = document() )
    {
        doc->decrease_node_name(old_name);
        doc->increase_node_name(new_name);
    }
    Q_EMIT name_changed(new_name);
}

void DocumentNode::add_user(ReferencePropertyBase* property)
{
    // A call arriving while attach() or detach() walks the users must leave the set as it is.
    if ( d->attaching() )
        return;
    d->add_user(property);
    // remove_user() does not take a property out of linked, so one that comes back may still be
    // there and is then not linked a second time.
    if ( !d->linked.contains(property) )
    {
        d->linked.insert(property);
        property->link(this);
    }
    Q_EMIT users_changed();
}

void DocumentNode::remove_user(ReferencePropertyBase* property)
{
    if ( d->attaching() )
        return;
    d->remove_user(property);
    Q_EMIT users_changed();
}

const QSet<ReferencePropertyBase*>& DocumentNode::users() const
{
    // This is the live set, which later add_user() and remove_user() calls change: copy it before
    // a loop whose body may cause either.
    return d->users_shown();
}

bool DocumentNode::has_users() const
{
    return !d->users.empty();
}

void DocumentNode::attach()
{
    if ( d->attaching() )
        return;
    AttachingGuard guard(*d);
    const auto users = d->users.items();
    for ( ReferencePropertyBase* user : users )
        user->set_ref(this);
}

void DocumentNode::detach()
{
    if ( d->attaching() )
        return;
    // Without the guard, a remove_user() call made in response to set_ref(nullptr) would drop the
    // very users attach() needs later. With two users, detach() clears both references, both stay
    // registered, and attach() sets both again. The flag is this node's own, so other nodes still
    // record their users.
    AttachingGuard guard(*d);
    const auto users = d->users.items();
    for ( ReferencePropertyBase* user : users )
        user->set_ref(nullptr);
}

bool DocumentNode::is_descendant_of(const DocumentNode* other) const
{
    if ( !other )
        return false;
    // Starts at the node itself, so a node counts as its own descendant.
    for ( const DocumentNode* node = this; node; node = node->docnode_parent() )
    {
        if ( node == other )
            return true;
    }
    return false;
}

bool DocumentNode::docnode_is_instance(const QString& type_name) const
{
    // An empty name matches every node, so find_by_type_name() with one lists the whole subtree.
    if ( type_name.isEmpty() )
        return true;
    for ( const QMetaObject* meta = metaObject(); meta; meta = meta->superClass() )
    {
        if ( detail::naked_type_name(meta) == type_name )
            return true;
    }
    return false;
}

DocumentNode* DocumentNode::find_by_name(const QString& name) const
{
    return docnode_find_by_name<DocumentNode>(name);
}

DocumentNode* DocumentNode::find_by_uuid(const QUuid& uuid) const
{
    return docnode_find_by_uuid<DocumentNode>(uuid);
}

QVariantList DocumentNode::find_by_type_name(const QString& type_name) const
{
    std::vector<DocumentNode*> found;
    docnode_find_impl<DocumentNode>(type_name, found);
    QVariantList result;
    result.reserve(qsizetype(found.size()));
    for ( DocumentNode* node : found )
        result.push_back(QVariant::fromValue(node));
    return result;
}

void DocumentNode::recursive_rename()
{
    if ( Document* doc = document() )
        doc->set_best_name(this, name.get());
    const int count = docnode_child_count();
    for ( int i = 0; i < count; i++ )
    {
        if ( DocumentNode* child = docnode_child(i) )
            child->recursive_rename();
    }
}

void DocumentNode::refresh_uuid()
{
    uuid.set(fresh_uuid());
    for ( BaseProperty* property : properties() )
    {
        // The walk follows Object properties instead of docnode_child(), so it does not depend on
        // which nodes the tree presents as children.
        if ( property->traits().type != PropertyTraits::Object )
            continue;
        if ( property->traits().has(PropertyTraits::List) )
        {
            const QVariantList items = property->value().toList();
            for ( const QVariant& item : items )
            {
                if ( auto node = item.value<DocumentNode*>() )
                    node->refresh_uuid();
            }
        }
        else if ( auto node = qobject_cast<DocumentNode*>(property->value().value<Object*>()) )
        {
            node->refresh_uuid();
        }
    }
}

} // namespace orvanth::model

#include "moc_document_node.cpp"
