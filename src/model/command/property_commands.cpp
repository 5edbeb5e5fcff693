/*
 * Makes edits of one or several properties undoable by storing the values from before and after
 * and writing them back through set_value, with merge_with folding a later edit of the same
 * properties into an earlier one.
 */
#include "model/command/property_commands.hpp"

#include <QObject>

#include "model/property/base_property.hpp"

namespace orvanth::command {

namespace {

QString update_text(const model::BaseProperty* prop)
{
    return QObject::tr("Update %1").arg(prop->name());
}

} // namespace

SetPropertyValue::SetPropertyValue(model::BaseProperty* prop, const QVariant& before, const QVariant& after,
                                   bool commit, const QString& name)
    : MergeableCommand(name.isEmpty() ? update_text(prop) : name, commit),
      prop(prop), before(before), after(after)
{
}

// Reads the old value here, so build the command before changing the property.
SetPropertyValue::SetPropertyValue(model::BaseProperty* prop, const QVariant& after, bool commit)
    : SetPropertyValue(prop, prop->value(), after, commit)
{
}

void SetPropertyValue::undo()
{
    prop->set_value(before);
}

void SetPropertyValue::redo()
{
    prop->set_value(after);
}

bool SetPropertyValue::merge_with(const SetPropertyValue& other)
{
    if ( other.prop != prop )
        return false;
    // Edits 1 to 2 and 2 to 3 become 1 to 3: before is left alone, so undo returns to 1.
    after = other.after;
    return true;
}

SetMultipleProperties::SetMultipleProperties(const QString& name, const QList<model::BaseProperty*>& props,
                                             const QVariantList& before, const QVariantList& after, bool commit)
    : MergeableCommand(name, commit), props(props), before(before), after(after)
{
    // The variadic constructor passes no old values; they are read now, before redo overwrites
    // them.
    if ( this->before.isEmpty() )
    {
        for ( model::BaseProperty* prop : props )
            this->before.push_back(prop->value());
    }
}

void SetMultipleProperties::undo()
{
    // Mismatched value lists set only the properties that have a value.
    for ( qsizetype i = 0; i < props.size() && i < before.size(); i++ )
        props[i]->set_value(before[i]);
}

void SetMultipleProperties::redo()
{
    for ( qsizetype i = 0; i < props.size() && i < after.size(); i++ )
        props[i]->set_value(after[i]);
}

bool SetMultipleProperties::merge_with(const SetMultipleProperties& other)
{
    // The order must match too, since values pair with properties by index.
    if ( other.props != props )
        return false;
    after = other.after;
    return true;
}

} // namespace orvanth::command
