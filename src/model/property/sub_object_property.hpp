/*
 * Embeds a whole object inside a property, so that its lifetime is the property's and its address
 * stays fixed. Reading gives a pointer to the embedded object, while writing copies values into it
 * and leaves the object itself in place. Time changes and document transfers are passed straight
 * on to it, and typed() decides for both set_value() and valid_value() which variants are
 * acceptable.
 */
#pragma once

#include "model/object.hpp"
#include "model/property/base_property.hpp"
#include "model/property/variant_cast.hpp"

namespace orvanth::model {

/// Untyped base of the properties that embed one object by value.
class SubObjectPropertyBase : public BaseProperty
{
    Q_GADGET

public:
    SubObjectPropertyBase(Object* object, const QString& name)
        : BaseProperty(object, name, {PropertyTraits::Object, PropertyTraits::NoFlags})
    {}

    virtual const Object* sub_object() const = 0;
    virtual Object* sub_object() = 0;
};

/// Embeds a T built with the owner's document; only its contents ever change.
template<class T>
class SubObjectProperty : public SubObjectPropertyBase
{
public:
    // With a null owner the embedded object is built with a null document.
    SubObjectProperty(Object* object, const QString& name)
        : SubObjectPropertyBase(object, name), embedded(object ? object->document() : nullptr)
    {}

    QVariant value() const override
    {
        // The variant carries a pointer to the embedded object, not a copy: changes made through
        // it reach this property, and it must not be used after the property is destroyed. The
        // const_cast is needed because the variant's type is T*, which typed() looks for.
        return QVariant::fromValue(const_cast<T*>(&embedded));
    }

    /// Copies the given object's property values into the embedded one.
    bool set_value(const QVariant& value) override
    {
        T* source = typed(value);
        // Null covers a variant of another type as well as a null pointer; in both cases the
        // embedded object is left untouched.
        if ( !source )
            return false;
        embedded.assign_from(source);
        return true;
    }

    bool valid_value(const QVariant& value) const override
    {
        return typed(value) != nullptr;
    }

    void set_time(FrameTime time) override { embedded.set_time(time); }
    void stretch_time(double multiplier) override { embedded.stretch_time(multiplier); }
    void transfer(Document* document) override { embedded.transfer(document); }

    const Object* sub_object() const override { return &embedded; }
    Object* sub_object() override { return &embedded; }

    T* get() { return &embedded; }
    const T* get() const { return &embedded; }
    T* operator->() { return &embedded; }
    const T* operator->() const { return &embedded; }

private:
    static T* typed(const QVariant& value)
    {
        if ( value.metaType() == QMetaType::fromType<T*>() )
            return value.value<T*>();
        // A pointer to some other object class goes by way of Object*. One to a class derived from
        // T, for instance, is not T* by exact type, but the qobject_cast accepts it; an unrelated
        // object gives null.
        if ( auto object = detail::variant_cast<Object*>(value) )
            return qobject_cast<T*>(*object);
        return nullptr;
    }

    T embedded;
};

} // namespace orvanth::model

/// Declares a sub-object member with its read-only meta property (no class info).
#define ORVANTH_SUBOBJECT(type, name)                                                \
public:                                                                             \
    type* get_##name() { return name.get(); }                                       \
private:                                                                            \
    Q_PROPERTY(type* name READ get_##name)                                          \
public:                                                                             \
    ::orvanth::model::SubObjectProperty<type> name{this, QStringLiteral(#name)};
