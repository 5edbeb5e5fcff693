/*
 * Turns one entry of a Qt meta-object into a Python function that can be set on a class. Filters
 * run first and give back an empty result, then the docstring is built from Qt's type names, and
 * last a pybind11 function is made that holds the method's overloads. No overload is chosen at
 * registration: each call hands its arguments to invoke_method, which picks one.
 */
#include "app/scripting/python/register_method.hpp"

#include "app/log/log.hpp"
#include "app/scripting/python/qvariant_caster.hpp"
#include "app/scripting/python/register_property.hpp"

namespace py = pybind11;

namespace app::scripting::python {

namespace {

bool exposable_return_type(int id)
{
    if ( id == QMetaType::Void )
        return true;
    if ( id >= QMetaType::User )
    {
        // A registered type passes as an enumeration, as a pointer to a QObject class or through a
        // converter of its own; a return value of any other registered type keeps the whole method
        // out of Python.
        QMetaType type(id);
        return (type.flags() & (QMetaType::IsEnumeration | QMetaType::PointerToQObject)) || has_custom_converter(id);
    }
    return is_convertible_meta_type(id);
}

void log_invalid_method(const QMetaMethod& method, const QMetaObject& meta)
{
    app::log::Log(QStringLiteral("Python")).stream(app::log::Error)
        << "Invalid method" << meta.className() << "::" << method.name()
        << "return type" << method.returnType() << method.typeName();
}

} // namespace

PyMethodInfo register_method(const QMetaMethod& method, py::handle& cls, const QMetaObject& meta)
{
    // An empty result makes register_from_meta skip the entry, so non-public methods, signals and
    // constructors drop out here without a log line.
    if ( method.access() != QMetaMethod::Public )
        return {};
    if ( method.methodType() != QMetaMethod::Method && method.methodType() != QMetaMethod::Slot )
        return {};

    if ( method.parameterCount() > 9 )
    {
        app::log::Log(QStringLiteral("Python")).stream(app::log::Error)
            << "Too many arguments for method " << meta.className() << "::" << method.name()
            << ": " << method.parameterCount();
        return {};
    }

    if ( !exposable_return_type(method.returnType()) )
    {
        log_invalid_method(method, meta);
        return {};
    }

    QByteArray name = method.name();
    std::string doc = "Signature:\n" + name.toStdString() + "(self";
    const QList<QByteArray> names = method.parameterNames();
    const QList<QByteArray> types = method.parameterTypes();
    for ( int i = 0; i < method.parameterCount(); i++ )
    {
        // For a slot void setName(QString name) the finished text reads setName(self, name: str)
        // -> None.
        doc += ", " + names.value(i).toStdString() + ": " + fix_type(types.value(i));
        if ( method.parameterType(i) == QMetaType::UnknownType )
        {
            app::log::Log(QStringLiteral("Python")).stream(app::log::Error)
                << "Invalid parameter" << QString::fromStdString(py::str(cls.attr("__name__")).cast<std::string>())
                << "::" << name << i << names.value(i) << "of type" << method.parameterType(i) << types.value(i);
            log_invalid_method(method, meta);
            return {};
        }
    }
    doc += ") -> " + fix_type(method.typeName());

    // The lookup also finds inherited attributes, but pybind11 chains only onto functions of the
    // same scope, so a function from a base class is hidden, not extended.
    py::object sibling = py::reinterpret_steal<py::object>(PyObject_GetAttrString(cls.ptr(), name.constData()));
    if ( !sibling )
    {
        // The failed lookup leaves a Python error set, which would otherwise surface in a later,
        // unrelated call.
        PyErr_Clear();
        sibling = py::none();
    }

    PyMethodInfo info;
    try
    {
        info.function = py::cpp_function(
            [overloads = method_overloads(method)](QObject* self, py::args args) {
                check_alive(self);
                return invoke_method(overloads, self, args);
            },
            py::name(name.constData()), py::is_method(cls), py::sibling(sibling),
            py::return_value_policy::automatic_reference, doc.c_str()
        );
    }
    catch ( const std::exception& error )
    {
        // A name clash with a non-function attribute costs this method, not the module.
        PyErr_Clear();
        app::log::Log(QStringLiteral("Python")).stream(app::log::Error)
            << "Cannot register method" << meta.className() << "::" << name << ":" << error.what();
        return {};
    }
    info.name = name.toStdString();
    return info;
}

} // namespace app::scripting::python
