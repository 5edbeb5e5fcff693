#pragma once

#include <memory>
#include <vector>

#include <QIcon>
#include <QSet>
#include <QUuid>
#include <QVariantList>

#include "model/object.hpp"
#include "model/property/property.hpp"

namespace orvanth::model {

class ReferencePropertyBase;

/// An object in the document tree, with a uuid, a name, children and users.
class DocumentNode : public Object
{
    Q_OBJECT

    ORVANTH_PROPERTY_RO(QUuid, uuid, QUuid())
    ORVANTH_PROPERTY(QString, name, QString(), &DocumentNode::on_name_changed)

public:
    class Private;

    explicit DocumentNode(Document* document);
    ~DocumentNode() override;

    QString object_name() const override;

    virtual QIcon tree_icon() const = 0;
    virtual DocumentNode* docnode_parent() const;
    virtual int docnode_child_count() const = 0;
    virtual DocumentNode* docnode_child(int index) const = 0;
    virtual int docnode_child_index(DocumentNode* child) const = 0;
    virtual QIcon instance_icon() const = 0;

    /// Called by the object list that now holds this node.
    void added_to_list(DocumentNode* new_parent);
    /// Called by the object list that gave this node up.
    void removed_from_list();

    void add_user(ReferencePropertyBase* property);
    void remove_user(ReferencePropertyBase* property);
    const QSet<ReferencePropertyBase*>& users() const;
    /// Whether any reference property uses this node; unlike users(), makes no set.
    bool has_users() const;
    /// Points every user at this node again.
    void attach();
    /// Clears every user's reference, keeping them registered for attach().
    void detach();

    bool is_descendant_of(const DocumentNode* other) const;
    bool docnode_is_instance(const QString& type_name) const;

    template<class T = DocumentNode>
    T* docnode_find_by_uuid(const QUuid& id) const
    {
        if ( uuid.get() == id )
        {
            if ( auto match = qobject_cast<T*>(const_cast<DocumentNode*>(this)) )
                return match;
        }
        const int count = docnode_child_count();
        for ( int i = 0; i < count; i++ )
        {
            if ( DocumentNode* child = docnode_child(i) )
                if ( T* found = child->docnode_find_by_uuid<T>(id) )
                    return found;
        }
        return nullptr;
    }

    template<class T = DocumentNode>
    T* docnode_find_by_name(const QString& node_name) const
    {
        if ( name.get() == node_name )
        {
            if ( auto match = qobject_cast<T*>(const_cast<DocumentNode*>(this)) )
                return match;
        }
        const int count = docnode_child_count();
        for ( int i = 0; i < count; i++ )
        {
            if ( DocumentNode* child = docnode_child(i) )
                if ( T* found = child->docnode_find_by_name<T>(node_name) )
                    return found;
        }
        return nullptr;
    }

    template<class T = DocumentNode>
    void docnode_find_impl(const QString& type_name, std::vector<T*>& out) const
    {
        if ( docnode_is_instance(type_name) )
        {
            if ( auto match = qobject_cast<T*>(const_cast<DocumentNode*>(this)) )
                out.push_back(match);
        }
        const int count = docnode_child_count();
        for ( int i = 0; i < count; i++ )
        {
            if ( DocumentNode* child = docnode_child(i) )
                child->docnode_find_impl<T>(type_name, out);
        }
    }

    /// Gives this node and its children unique names in the document.
    void recursive_rename();
    /// Gives this node and every node it owns a fresh uuid.
    void refresh_uuid();

    Q_INVOKABLE orvanth::model::DocumentNode* find_by_name(const QString& name) const;
    Q_INVOKABLE orvanth::model::DocumentNode* find_by_uuid(const QUuid& uuid) const;
    Q_INVOKABLE QVariantList find_by_type_name(const QString& type_name) const;

Q_SIGNALS:
    void docnode_child_add_begin(int row);
    void docnode_child_add_end(orvanth::model::DocumentNode* node, int row);
    void docnode_child_remove_begin(int row);
    void docnode_child_remove_end(orvanth::model::DocumentNode* node, int row);
    void docnode_child_move_begin(int from, int to);
    void docnode_child_move_end(orvanth::model::DocumentNode* node, int from, int to);
    void name_changed(const QString& name);
    void users_changed();

protected:
    DocumentNode(Document* document, std::unique_ptr<Private> d);

    virtual void on_parent_changed(DocumentNode* old_parent, DocumentNode* new_parent);
    virtual void on_graphics_changed();

    Private* docnode_private() const { return d.get(); }

private:
    void on_name_changed(const QString& name, const QString& old_name);

    friend class ReferencePropertyBase;
    std::unique_ptr<Private> d;
};

/// Turns a class's static icon and type name into the virtual ones.
template<class Self, class Base>
class StaticOverrides : public Base
{
public:
    using Base::Base;

    QString type_name_human() const override { return Self::static_type_name_human(); }
    QIcon tree_icon() const override { return Self::static_tree_icon(); }
};

} // namespace orvanth::model
