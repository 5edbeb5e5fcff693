/*
 * Ties a property to its owner: it registers on construction, sends undoable edits through the
 * owner's command path and reports changes back to it.
 */
#include "model/property/base_property.hpp"

#include "model/command/property_commands.hpp"
#include "model/object.hpp"
#include "model/property/property_name.hpp"

namespace orvanth::model {

BaseProperty::BaseProperty(Object* object, const QString& name, PropertyTraits traits)
    : object_(object), name_(detail::intern_property_name(name)), type_(traits.type), flags_(traits.flags)
{
    // The bit-fields hold 8 and 24 bits: a type of 256 would be stored as 0, which this catches in
    // debug builds.
    Q_ASSERT(traits.type == type_ && traits.flags == flags_);
    if ( object_ )
        object_->add_property(this);
}

bool BaseProperty::set_undoable(const QVariant& value, bool commit)
{
    if ( !valid_value(value) )
        return false;

    // Without an owner there is no undo stack to reach: set it directly.
    if ( !object_ )
        return set_value(value);

    // The current value is read before the command runs, so that undo has something to return to.
    object_->push_command(new command::SetPropertyValue(this, this->value(), value, commit));
    return true;
}

void BaseProperty::transfer(Document*)
{
}

bool BaseProperty::assign_from(const BaseProperty* other)
{
    return set_value(other->value());
}

void BaseProperty::stretch_time(double)
{
}

void BaseProperty::value_changed()
{
    if ( object_ )
        object_->property_value_changed(this);
}

} // namespace orvanth::model

#include "moc_base_property.cpp"
