#include "io/rive/rive_object.hpp"

namespace orvanth::io::rive {

bool Object::has(const QString& name) const
{
    const Property* property = type_ ? type_->property_from_name.value(name, nullptr) : nullptr;
    return property && values_.contains(property);
}

bool Object::type_has(const QString& name) const
{
    return type_ && type_->property_from_name.contains(name);
}

bool Object::takes_id() const
{
    return type_ ? type_->inherits(TypeId::Component) : unknown_component_;
}

} // namespace orvanth::io::rive
