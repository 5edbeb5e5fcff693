#include "app/scripting/python/qobject_type_hook.hpp"

#include <typeindex>
#include <unordered_map>

#include <QHash>
#include <QSet>

namespace py = pybind11;

namespace app::scripting::python {

namespace {

struct BoundClass
{
    const std::type_info* type;
    QObjectUpcast cast;
};

QHash<const QMetaObject*, BoundClass>& bound_classes()
{
    static QHash<const QMetaObject*, BoundClass> classes;
    return classes;
}

std::unordered_map<std::type_index, BoundClass>& rtti_classes()
{
    static std::unordered_map<std::type_index, BoundClass> classes;
    return classes;
}

/// Never destroyed: objects that live in statics (the registered formats) end after
/// this file's statics would, and their destruction still reaches here.
QSet<const QObject*>& watched()
{
    static auto* objects = new QSet<const QObject*>;
    return *objects;
}

/// What a wrapper refers to once its object is gone. Not null: pybind11 would give a
/// wrapper without an object freshly allocated, uninitialised storage.
QObject* tombstone()
{
    static QObject* object = new QObject;
    return object;
}

/// Detaches every Python wrapper registered at `address`: the wrapper then refers to the
/// tombstone (the bridge's members raise) and a new object there gets a new wrapper.
void detach_wrappers(const void* address)
{
    auto& instances = py::detail::get_internals().registered_instances;
    auto range = instances.equal_range(address);
    for ( auto it = range.first; it != range.second; ++it )
    {
        py::detail::instance* inst = it->second;
        for ( auto v_h : py::detail::values_and_holders(inst) )
        {
            if ( v_h.value_ptr() != address )
                continue;
            v_h.value_ptr() = tombstone();
            v_h.set_instance_registered(false);
            // The object is gone already: whatever held it must not delete it again.
            v_h.set_holder_constructed(false);
        }
        inst->owned = false;
    }
    instances.erase(range.first, range.second);
}

void watch(const QObject* object, const void* bound_address)
{
    if ( watched().contains(object) )
        return;
    watched().insert(object);
    QObject::connect(object, &QObject::destroyed, [object, bound_address] {
        watched().remove(object);
        // Wrappers live on the thread that holds the interpreter; elsewhere they cannot be touched.
        if ( !Py_IsInitialized() || !PyGILState_Check() )
            return;
        detach_wrappers(object);
        if ( bound_address != object )
            detach_wrappers(bound_address);
    });
}

} // namespace

void register_bound_qobject_class(const QMetaObject* meta, const std::type_info* type, QObjectUpcast cast)
{
    bound_classes().insert(meta, {type, cast});
}

void register_bound_qobject_rtti(const std::type_info* type, QObjectUpcast cast)
{
    rtti_classes().insert_or_assign(std::type_index(*type), BoundClass{type, cast});
}

const void* bound_qobject_class(const QObject* object, const std::type_info*& type)
{
    if ( !object )
        return object;

    const void* address = object;
    auto exact = rtti_classes().find(std::type_index(typeid(*object)));
    if ( exact != rtti_classes().end() )
    {
        type = exact->second.type;
        address = exact->second.cast(object);
        watch(object, address);
        return address;
    }
    for ( const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass() )
    {
        auto found = bound_classes().constFind(meta);
        if ( found != bound_classes().cend() )
        {
            type = found->type;
            address = found->cast(object);
            break;
        }
    }
    watch(object, address);
    return address;
}

void raise_deleted()
{
    PyErr_SetString(PyExc_ReferenceError, "The object has been deleted");
    throw py::error_already_set();
}

void check_alive(const QObject* object)
{
    if ( !object || object == tombstone() )
        raise_deleted();
}

bool is_destroyed(const QObject* object)
{
    return object == tombstone();
}

} // namespace app::scripting::python
