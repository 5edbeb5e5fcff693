#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include "model/animation/frame_time.hpp"
#include "model/property/traits.hpp"

namespace orvanth::model {

class Object;
class Document;

/**
 * A named, typed member of a model object.
 *
 * It registers itself with its owner when constructed, converts its value to and
 * from QVariant, may refuse values, tells its owner after every change and can be
 * set through the document's undo stack.
 */
class BaseProperty
{
    Q_GADGET

public:
    BaseProperty(Object* object, const QString& name, PropertyTraits traits);
    BaseProperty(const BaseProperty&) = delete;
    BaseProperty& operator=(const BaseProperty&) = delete;
    virtual ~BaseProperty() = default;

    virtual QVariant value() const = 0;
    /// Sets without undo; false when the value is refused.
    virtual bool set_value(const QVariant& value) = 0;
    /// Pushes a command that sets the value; false (and nothing pushed) when refused.
    virtual bool set_undoable(const QVariant& value, bool commit = true);
    virtual void set_time(FrameTime time) = 0;
    /// The owner moved to another document.
    virtual void transfer(Document* document);
    virtual bool valid_value(const QVariant& value) const = 0;
    virtual bool assign_from(const BaseProperty* other);
    virtual void stretch_time(double factor);

    const QString& name() const { return *name_; }
    Object* object() const { return object_; }
    PropertyTraits traits() const { return {type_, flags_}; }

    /// Reports a change of value to the owner.
    void value_changed();

private:
    Object* object_;
    const QString* name_;
    // Type and flags packed in one word: derived classes lay their first member in the rest.
    quint32 type_ : 8;
    quint32 flags_ : 24;
};

} // namespace orvanth::model

Q_DECLARE_METATYPE(const orvanth::model::BaseProperty*)
