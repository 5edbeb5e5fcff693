/*
 * Stores an object's values in a list of property and value pairs, keyed by the address of the
 * property. Lookups by name go through the resolved type first, so an object without a type finds
 * nothing by name.
 */
#include "io/rive/rive_object.hpp"

namespace orvanth::io::rive {

bool Object::has(const QString& name) const
{
    const Property* property = type_ ? type_->property_from_name.value(name, nullptr) : nullptr;
    return held(property) != nullptr;
}

void set_value_in(Object::Values& values, const Property* property, QVariant value)
{
    for ( auto& [held_property, held_value] : values )
    {
        if ( held_property == property )
        {
            held_value = std::move(value);
            return;
        }
    }
    // Reached only when no pair has this property yet, so this function adds no second pair for
    // it.
    values.emplace_back(property, std::move(value));
}

void Object::set_value(const Property* property, QVariant value)
{
    set_value_in(values_, property, std::move(value));
}

QVariant Object::value(const Property* property) const
{
    const QVariant* found = held(property);
    return found ? *found : QVariant();
}

const QVariant* Object::held(const Property* property) const
{
    if ( !property )
        return nullptr;
    for ( const auto& [held_property, held_value] : values_ )
        if ( held_property == property )
            return &held_value;
    return nullptr;
}

bool Object::type_has(const QString& name) const
{
    return type_ && type_->property_from_name.contains(name);
}

bool Object::takes_id() const
{
    // A typed record counts when Component is anywhere in its chain; without a type, the flag from
    // set_unknown_component decides.
    return type_ ? type_->inherits(TypeId::Component) : unknown_component_;
}

} // namespace orvanth::io::rive
