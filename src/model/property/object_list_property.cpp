/*
 * Handles whole-list values for object lists, adding clones rather than taking over the objects
 * passed in.
 */
#include "model/property/object_list_property.hpp"

namespace orvanth::model {

bool ObjectListPropertyBase::set_value(const QVariant& value)
{
    if ( !value.canConvert<QVariantList>() )
        return false;
    // A separate list, so setting a property from its own value does not iterate over the clones
    // being appended.
    const QVariantList items = value.toList();
    for ( const QVariant& item : items )
    {
        if ( !item.canConvert<Object*>() )
            continue;
        if ( auto object = item.value<Object*>() )
            insert_clone(object, -1);
    }
    return true;
}

bool ObjectListPropertyBase::valid_value(const QVariant& value) const
{
    return value.canConvert<QVariantList>();
}

} // namespace orvanth::model

#include "moc_object_list_property.cpp"
