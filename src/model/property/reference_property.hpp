/*
 * Keeps a typed pointer to a node it does not own and the node's user set in step with it.
 * Variants come in through set_value() and nodes through set_ref(); both check the candidate and
 * then hand it to change(), which swaps the pointer, links the property to the node, reports the
 * change and updates the users. The macro at the end routes its setter through set_undoable()
 * instead of calling these directly.
 */
#pragma once

#include "model/document_node.hpp"
#include "model/property/reference_property_base.hpp"
#include "model/property/variant_cast.hpp"

namespace orvanth::model {

/// A non-owning link to a document node of class T.
template<class T>
class ReferenceProperty : public ReferencePropertyBase
{
public:
    ReferenceProperty(Object* object, const QString& name,
                      PropertyCallback<std::vector<DocumentNode*>> list_targets = {},
                      PropertyCallback<bool, DocumentNode*> check_target = {},
                      PropertyCallback<void, T*, T*> on_target_changed = {})
        : ReferencePropertyBase(object, name, std::move(list_targets), std::move(check_target)),
          on_target_changed(std::move(on_target_changed))
    {}

    QVariant value() const override
    {
        // An empty variant stands for no target, and set_value() reads it back as a request to
        // clear.
        if ( !target )
            return {};
        return QVariant::fromValue(target);
    }

    bool set_value(const QVariant& value) override
    {
        // A null T* wrapped in a variant counts as null too, so the macro's setter clears the link
        // when given nullptr, provided check_target accepts null.
        if ( value.isNull() )
        {
            if ( !is_valid_target(nullptr) )
                return false;
            change(nullptr);
            return true;
        }

        auto converted = detail::variant_cast<T*>(value);
        // A value that is no T is refused rather than ignored, so callers learn it.
        if ( !converted )
            return false;
        if ( !is_valid_target(*converted) )
            return false;
        change(*converted);
        return true;
    }

    bool set_ref(DocumentNode* node) override
    {
        // Clearing skips check_target, unlike set_value(). transfer() relies on this to drop a
        // target that has no counterpart in the new document.
        if ( !node )
        {
            change(nullptr);
            return true;
        }
        T* typed = qobject_cast<T*>(node);
        if ( !typed || !is_valid_target(typed) )
            return false;
        change(typed);
        return true;
    }

    DocumentNode* get_ref() const override { return target; }
    T* get() const { return target; }

protected:
    void forget_target(DocumentNode* node) override
    {
        // The property can still be linked to a node it pointed at earlier, so the destruction of
        // such a node must leave the current target alone.
        if ( target == node )
            target = nullptr;
    }

private:
    void change(T* new_target)
    {
        T* old_target = target;
        // The pointer is swapped before anything is reported, so whoever reacts to value_changed()
        // or to the user sets already reads the new target through get(). The callback runs last,
        // when links and users are settled, and gets the new target before the old one.
        target = new_target;
        relink_target(old_target, new_target);
        value_changed();
        if ( old_target )
            old_target->remove_user(this);
        if ( new_target )
            new_target->add_user(this);
        if ( on_target_changed )
            on_target_changed(object(), new_target, old_target);
    }

    T* target = nullptr;
    PropertyCallback<void, T*, T*> on_target_changed;
};

} // namespace orvanth::model

/// Declares a reference member: a readable, undoably writable meta property and its class info.
#define ORVANTH_PROPERTY_REFERENCE(type, name, ...)                                  \
public:                                                                             \
    type* get_##name() const { return name.get(); }                                 \
    bool set_##name(type* value) { return name.set_undoable(QVariant::fromValue(value), true); } \
private:                                                                            \
    Q_PROPERTY(type* name READ get_##name WRITE set_##name)                         \
    Q_CLASSINFO(#name, "property ref " #type)                                       \
public:                                                                             \
    ::orvanth::model::ReferenceProperty<type> name{this, QStringLiteral(#name), __VA_ARGS__};
