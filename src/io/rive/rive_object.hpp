#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

#include "io/rive/type_system.hpp"

namespace orvanth::io::rive {

class Object;

/// The keyframes of one property of an object, linked while a file is read.
struct PropertyAnimation
{
    const Property* property = nullptr;
    std::vector<Object*> keyframes;
};

/**
 * One object of a file, read or about to be written: its type and its values by property.
 * An object without a type stands for a record that could not be read.
 */
class Object
{
public:
    Object() = default;
    explicit Object(const ObjectType* type) : type_(type) {}

    const ObjectType* type() const { return type_; }
    bool has_type() const { return type_ != nullptr; }
    TypeId type_id() const { return type_ ? type_->id : TypeId::NoType; }

    /// Whether the type has the property and a value is held for it.
    bool has(const QString& name) const;
    /// Whether the type has a property of that name, held or not.
    bool type_has(const QString& name) const;

    /// The held value converted to T; @p fallback when the type lacks it or nothing is held.
    template<class T>
    T get(const QString& name, T fallback = {}) const
    {
        const Property* property = type_ ? type_->property_from_name.value(name, nullptr) : nullptr;
        const QVariant* found = held(property);
        if ( !found )
            return fallback;
        if ( found->metaType() == QMetaType::fromType<T>() )
            return found->template value<T>();
        // A value that does not convert gives T's zero value, not the fallback.
        T converted{};
        QMetaType::convert(found->metaType(), found->constData(), QMetaType::fromType<T>(), &converted);
        return converted;
    }

    /// Stores the value under the property of that name; false when the type has none.
    template<class T>
    bool set(const QString& name, const T& value)
    {
        const Property* property = type_ ? type_->property_from_name.value(name, nullptr) : nullptr;
        if ( !property )
            return false;
        set_value(property, QVariant::fromValue(value));
        return true;
    }

    using Values = std::vector<std::pair<const Property*, QVariant>>;

    /// Holds @p value for @p property, in place of any value held before.
    void set_value(const Property* property, QVariant value);
    /// Holds @p values, each of a different property, in place of all held before.
    void set_values(Values values) { values_ = std::move(values); }
    /// The held value; an invalid one when nothing is held.
    QVariant value(const Property* property) const;
    /// The held value, or null when nothing is held for @p property.
    const QVariant* held(const Property* property) const;

    /**
     * Whether the record takes an id in its artboard. Ids count components only (the
     * artboard's animations, state machines and bindings take none); a record of a type
     * we do not know counts when it carries a component's name or parent.
     */
    bool takes_id() const;
    void set_unknown_component(bool component) { unknown_component_ = component; }

    std::vector<PropertyAnimation> animations;
    std::vector<Object*> children;
    /// The object it was attached to as a child while a file was read; null when none.
    const Object* parent = nullptr;

private:
    const ObjectType* type_ = nullptr;
    /// A record holds a handful of values: a list searched in order takes a fraction of
    /// the memory of a hash table, which allocates room for dozens on its first insert.
    Values values_;
    bool unknown_component_ = false;
};

/// Sets @p value for @p property in @p values, in place of any value held for it.
void set_value_in(Object::Values& values, const Property* property, QVariant value);

} // namespace orvanth::io::rive
