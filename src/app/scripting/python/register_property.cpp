/*
 * Builds the getter and setter that carry a Qt property across to Python, along with the Python
 * type names shown in docstrings. The meta-type used for conversion is worked out once at
 * registration and captured by both functions, so reads and writes agree on it. Each access checks
 * the object before touching the property, and a refused write becomes a Python exception.
 */
#include "app/scripting/python/register_property.hpp"

#include "app/log/log.hpp"
#include "app/scripting/python/qvariant_caster.hpp"

namespace py = pybind11;

namespace app::scripting::python {

// Strips one trailing * or & and a leading const, then matches the bare name: const QString&
// becomes QString and then str. A name without a match is returned stripped, so QObject* gives
// QObject.
std::string fix_type(QByteArray type_name)
{
    if ( !type_name.isEmpty() && (type_name.endsWith('*') || type_name.endsWith('&')) )
        type_name.chop(1);
    if ( type_name.startsWith("const ") )
        type_name.remove(0, 6);

    if ( type_name == "void" )
        return "None";
    if ( type_name == "double" )
        return "float";
    if ( type_name == "QImage" )
        return "PIL.Image.Image";
    if ( type_name == "QString" )
        return "str";
    if ( type_name == "QStringList" )
        return "List[str]";
    if ( type_name == "QVariantList" )
        return "list";
    return type_name.toStdString();
}

// Gives the meta-type a value crosses as, or 0 when it cannot cross. An enumeration becomes Int
// even if it has a converter, since that test comes first; other registered types without a
// converter fall back to QObjectStar.
int conversion_meta_type(int id)
{
    if ( id >= QMetaType::User )
    {
        if ( QMetaType(id).flags() & QMetaType::IsEnumeration )
            return QMetaType::Int;
        return has_custom_converter(id) ? id : int(QMetaType::QObjectStar);
    }
    return is_convertible_meta_type(id) ? id : 0;
}

namespace {

bool owned_by_python(py::handle value)
{
    // The type lookup must succeed before the cast below, because only instances of pybind11 types
    // have the memory layout that holds the owned flag.
    if ( !value || value.is_none() || !py::detail::get_type_info(Py_TYPE(value.ptr())) )
        return false;
    return reinterpret_cast<py::detail::instance*>(value.ptr())->owned;
}

} // namespace

void check_self(const QObject* self, const QMetaObject* declaring)
{
    // Has to come before self is dereferenced below; a null declaring skips the class test.
    check_alive(self);
    // A wrapper taken from one class and called on an object of another would make
    // the meta-object system run the member on the wrong layout.
    if ( declaring && !self->metaObject()->inherits(declaring) )
        throw py::type_error(std::string("Expected an instance of ") + declaring->className() +
                             ", got " + self->metaObject()->className());
}

PyPropertyInfo register_property(const QMetaProperty& property, const QMetaObject& meta)
{
    if ( !property.isScriptable() )
        return {};

    int id = property.metaType().id();
    int conversion = conversion_meta_type(id);
    if ( conversion == 0 )
    {
        app::log::Log(QStringLiteral("Python")).stream(app::log::Error)
            << "Invalid property" << meta.className() << "::" << property.name()
            << "of type" << property.metaType().id() << property.typeName();
        return {};
    }

    PyPropertyInfo info;
    info.name = property.name();
    std::string doc = "Type: " + fix_type(QByteArray(property.typeName()));

    info.get = py::cpp_function(
        [property, conversion](const QObject* self) -> py::object {
            check_self(self, property.enclosingMetaObject());
            // A property declared as QVariant reads as the value inside it, with that value's own
            // meta-type, so it needs a branch ahead of the type comparison.
            QVariant value = property.read(self);
            QVariant typed;
            if ( conversion == QMetaType::QVariant )
                typed = value;
            else if ( conversion == QMetaType::QObjectStar )
                typed = QVariant::fromValue(value.value<QObject*>());
            else if ( value.metaType().id() == conversion )
                typed = value;
            else
            {
                // Starts from the target type's default and converts into its storage: an
                // enumeration property holding 2 begins as Int 0 and ends as Int 2, while an
                // invalid read stays 0.
                typed = QVariant(QMetaType(conversion));
                if ( value.isValid() )
                    QMetaType::convert(value.metaType(), value.constData(), QMetaType(conversion), typed.data());
            }
            return cast_result(typed);
        },
        py::return_value_policy::automatic_reference, doc.c_str()
    );

    // Without a setter, register_from_meta passes None to Python's property, so assigning to it
    // raises AttributeError.
    if ( property.isWritable() )
    {
        info.set = py::cpp_function([property, conversion](QObject* self, py::handle value) {
            check_self(self, property.enclosingMetaObject());
            // An object a script made belongs to its Python instance, which the collector
            // frees whenever the script lets go of it: nothing else may refer to it.
            if ( conversion == QMetaType::QObjectStar && owned_by_python(value) )
                throw py::value_error(std::string("Add the object to the document before ") + property.name() +
                                      " refers to it");
            QVariant converted;
            if ( !load_as_meta_type(conversion, value, converted) )
                throw py::type_error(std::string("Invalid value for property ") + property.name() + " of type " +
                                     fix_type(property.typeName()));
            // A value the property refuses must not look like a success to the script.
            if ( !property.write(self, converted) )
                throw py::value_error(std::string("Could not set property ") + property.name());
        });
    }

    return info;
}

} // namespace app::scripting::python
