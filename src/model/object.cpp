#include "model/object.hpp"

#include <atomic>
#include <optional>

#include <QMetaMethod>
#include <QThread>
#include <QUndoCommand>

#include "app/log/log.hpp"
#include "model/document.hpp"
#include "model/object_p.hpp"
#include "model/property/base_property.hpp"

namespace orvanth::model {

namespace {

/**
 * Whether anything ever connected to the change signals of any object. Asking Qt whether a
 * signal is connected costs more than a change of a drawing being read, which nobody
 * watches. Kept for the whole process rather than per object: a flag in each object's
 * private part would take its allocation to the next size for hundreds of thousands of them.
 */
std::atomic<bool> change_listened = false;

} // namespace

QString detail::naked_type_name(QString name)
{
    const int colon = name.lastIndexOf(':');
    if ( colon == -1 )
        return name;
    return name.mid(colon + 1);
}

QString detail::naked_type_name(const QMetaObject* meta)
{
    return naked_type_name(QString::fromUtf8(meta->className()));
}

Object::Object(Document* document)
    : d(std::make_unique<Private>())
{
    // Every object has one: a fourth word would put it in the allocator's next size.
    static_assert(sizeof(Private) <= 3 * sizeof(void*));
    d->document = document;
    if ( document && thread() != document->thread() )
        moveToThread(document->thread());
}

Object::~Object() = default;

BaseProperty* Object::Private::find(const PropertyList& properties, const QString& name)
{
    for ( auto it = properties.end(); it != properties.begin(); )
    {
        --it;
        if ( (*it)->name() == name )
            return *it;
    }
    return nullptr;
}

void Object::add_property(BaseProperty* property)
{
    d->add_offset(reinterpret_cast<char*>(property) - reinterpret_cast<char*>(this));
}

BaseProperty* Object::get_property(const QString& name)
{
    return d->find(properties(), name);
}

bool Object::has(const QString& name) const
{
    return d->find(properties(), name) != nullptr;
}

QVariant Object::get(const QString& name) const
{
    if ( BaseProperty* property = d->find(properties(), name) )
        return property->value();
    return {};
}

bool Object::set(const QString& name, const QVariant& value)
{
    if ( BaseProperty* property = d->find(properties(), name) )
        return property->set_value(value);
    return false;
}

bool Object::set_undoable(const QString& name, const QVariant& value)
{
    if ( BaseProperty* property = d->find(properties(), name) )
        return property->set_undoable(value, true);
    return false;
}

PropertyList Object::properties() const
{
    return {const_cast<char*>(reinterpret_cast<const char*>(this)), d->offsets()};
}

void Object::property_value_changed(const BaseProperty* property)
{
    on_property_changed(property);

    // The value is made only for listeners: a read builds the model with nobody connected
    // yet, and converting every value it sets (a whole path for a path) was a good part of it.
    static const QMetaMethod changed = QMetaMethod::fromSignal(&Object::property_changed);
    static const QMetaMethod visual_changed = QMetaMethod::fromSignal(&Object::visual_property_changed);
    std::optional<QVariant> value;
    const bool listened = change_listened.load(std::memory_order_relaxed);
    if ( listened && isSignalConnected(changed) )
    {
        value = property->value();
        Q_EMIT property_changed(property, *value);
    }
    if ( property->traits().has(PropertyTraits::Visual) )
    {
        // Scratch objects without a document still report the change to their own listeners.
        if ( d->document )
            d->document->invalidate_graphics();
        if ( listened && isSignalConnected(visual_changed) )
        {
            if ( !value )
                value = property->value();
            Q_EMIT visual_property_changed(property, *value);
        }
    }
}

void Object::on_property_changed(const BaseProperty*)
{
}

void Object::connectNotify(const QMetaMethod& signal)
{
    QObject::connectNotify(signal);
    if ( signal == QMetaMethod::fromSignal(&Object::property_changed) ||
         signal == QMetaMethod::fromSignal(&Object::visual_property_changed) )
        change_listened.store(true, std::memory_order_relaxed);
}

void Object::on_transfer(Document*)
{
}

Document* Object::document() const
{
    return d->document;
}

void Object::push_command(QUndoCommand* command)
{
    // An object without a document has no undo stack: run the edit and drop it.
    if ( !d->document )
    {
        command->redo();
        delete command;
        return;
    }
    d->document->push_command(command);
}

FrameTime Object::time() const
{
    return d->current_time;
}

void Object::set_time(FrameTime time)
{
    d->current_time = time;
    for ( BaseProperty* property : properties() )
        property->set_time(time);
}

void Object::stretch_time(double multiplier)
{
    for ( BaseProperty* property : properties() )
        property->stretch_time(multiplier);
    d->current_time *= multiplier;
}

void Object::transfer(Document* document)
{
    if ( document && thread() != document->thread() )
        moveToThread(document->thread());
    on_transfer(document);
    d->document = document;
    for ( BaseProperty* property : properties() )
        property->transfer(document);
}

QString Object::type_name() const
{
    return detail::naked_type_name(metaObject());
}

QString Object::type_name_human() const
{
    return tr("Unknown Object");
}

QString Object::object_name() const
{
    return type_name_human();
}

void Object::clone_into(Object* destination) const
{
    if ( destination->metaObject() != metaObject() )
    {
        app::log::Log log("Object", type_name());
        log.stream(app::log::Error) << "trying to clone into" << destination->type_name()
                                    << "from" << type_name();
        log.stream(app::log::Info) << "make sure clone_covariant is implemented for"
                                   << type_name() << "or use ORVANTH_OBJECT";
        return;
    }

    for ( BaseProperty* property : properties() )
    {
        if ( BaseProperty* target = destination->get_property(property->name()) )
            target->assign_from(property);
    }
}

void Object::assign_from(const Object* other)
{
    other->clone_into(this);
}

std::unique_ptr<Object> Object::clone_impl() const
{
    auto object = std::make_unique<Object>(d->document);
    clone_into(object.get());
    return object;
}

} // namespace orvanth::model

#include "moc_object.cpp"
