/*
 * Converts between Python objects and QVariant, in both directions and at any level of lists and
 * dicts. Loading without a known target goes through load_variant, which tries the registered
 * converters, then bytes, then the supported types in list order; load_as_meta_type instead aims
 * at one type id. Casting starts from the id stored in the variant. The containers call back into
 * load_variant and cast_variant for their elements. The converter table and the nesting counter
 * are shared by all calls.
 */
#include "app/scripting/python/qvariant_caster.hpp"

#include <cstring>

#include <QStringDecoder>

namespace py = pybind11;

namespace app::scripting::python {

namespace {

/// How deeply lists and dicts may nest in a value crossing into Qt.
constexpr int max_nesting = 200;

/// Counts the variant loads under way (all on the interpreter's thread).
struct NestingGuard
{
    // The count drops again in the destructor, so a load that ends in an exception does not leave
    // it raised for the next one.
    NestingGuard() { ++depth; }
    ~NestingGuard() { --depth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    static inline int depth = 0;
};

// Python counts both as sequences. Without this test "abc" would load as a list of three
// one-letter strings.
bool is_text_or_bytes(PyObject* obj)
{
    return PyUnicode_Check(obj) || PyBytes_Check(obj);
}

/// Python sequences other than text: their length is asked first, so an object that
/// claims to be a sequence without one raises TypeError here.
bool load_sequence(py::handle src, const std::function<bool(py::handle)>& element)
{
    PyObject* obj = src.ptr();
    if ( !PySequence_Check(obj) || is_text_or_bytes(obj) || PyByteArray_Check(obj) )
        return false;
    Py_ssize_t size = PySequence_Size(obj);
    if ( size < 0 )
        throw py::error_already_set();
    // The length is read once. If the sequence shrinks while its elements load, the missing index
    // raises IndexError, which is passed on.
    for ( Py_ssize_t i = 0; i < size; i++ )
    {
        py::object item = py::reinterpret_steal<py::object>(PySequence_GetItem(obj, i));
        if ( !item )
            throw py::error_already_set();
        // One refused element refuses the whole sequence: ["a", 1] is no string list.
        if ( !element(item) )
            return false;
    }
    return true;
}

template<class Map>
bool load_map(py::handle src, QVariant& value)
{
    if ( !PyDict_Check(src.ptr()) )
        return false;
    Map map;
    PyObject* key;
    PyObject* item;
    Py_ssize_t pos = 0;
    while ( PyDict_Next(src.ptr(), &pos, &key, &item) )
    {
        QString key_text;
        QVariant item_value;
        // A key has to be text, so {1: "a"} is refused as a whole. The key and item pointers are
        // borrowed from the dict and must not be released here.
        if ( !casters::load_string(key, key_text) || !load_variant(item, item_value) )
            return false;
        // Keys that differ in Python can become the same text: with both "a" and b"a" in the dict,
        // the later one replaces the earlier.
        map.insert(key_text, item_value);
    }
    value = QVariant::fromValue(map);
    return true;
}

template<class Map>
py::handle cast_map(const Map& map)
{
    py::dict result;
    for ( auto it = map.begin(); it != map.end(); ++it )
    {
        py::object key = py::reinterpret_steal<py::object>(casters::cast_string(it.key()));
        py::object item = py::reinterpret_steal<py::object>(cast_variant(it.value()));
        // A null handle tells the caller that an element could not be converted; the partly filled
        // dict is released on return.
        if ( !key || !item )
            return {};
        result[key] = item;
    }
    return result.release();
}

// Value types handed to Python as instances of bound classes. They load by exact reference,
// without implicit conversions, and need the None check below.
template<class T>
constexpr bool is_bound_value_class =
    std::is_same_v<T, QColor> || std::is_same_v<T, QPointF> || std::is_same_v<T, QSizeF> ||
    std::is_same_v<T, QSize> || std::is_same_v<T, QVector2D> || std::is_same_v<T, QRectF>;

/// How one type of the list loads from and casts to Python.
template<class T>
struct TypedConversion
{
    static bool load(py::handle src, QVariant& value, bool convert)
    {
        if constexpr ( is_bound_value_class<T> )
        {
            // As a pybind11 argument does: None passes the type check and then fails as a
            // null reference, with RuntimeError.
            // (pybind11's own reference cast error would make the call try the next overload.)
            if ( convert && src.is_none() )
                throw std::runtime_error("Unable to cast None to a value of this type");
            // Conversion stays off whatever the caller asked for, so an object that is merely
            // convertible to the class is refused.
            py::detail::make_caster<T> caster;
            if ( !caster.load(src, false) )
                return false;
            value = QVariant::fromValue(py::detail::cast_op<const T&>(caster));
            return true;
        }
        else
        {
            py::detail::make_caster<T> caster;
            if ( !caster.load(src, convert) )
                return false;
            value = QVariant::fromValue(py::detail::cast_op<T>(std::move(caster)));
            return true;
        }
    }

    static py::handle cast(const QVariant& value)
    {
        // value<T>() yields a temporary, so a bound class must move it into the Python object; a
        // reference would dangle.
        if constexpr ( is_bound_value_class<T> )
            return py::detail::make_caster<T>::cast(value.value<T>(), py::return_value_policy::move, {});
        else
            return py::detail::make_caster<T>::cast(value.value<T>(), py::return_value_policy::automatic_reference, {});
    }
};

template<>
struct TypedConversion<bool>
{
    static bool load(py::handle src, QVariant& value, bool)
    {
        PyObject* obj = src.ptr();
        // Compares with the two singletons, so the numbers 0 and 1 are not taken for booleans and
        // stay free for the numeric types.
        if ( obj == Py_True || obj == Py_False )
        {
            value = QVariant(obj == Py_True);
            return true;
        }
        // numpy 1 calls its scalar "bool_", numpy 2 "bool".
        const char* type_name = Py_TYPE(obj)->tp_name;
        // The comparison by name recognises numpy's scalars without importing numpy.
        if ( std::strcmp(type_name, "numpy.bool_") == 0 || std::strcmp(type_name, "numpy.bool") == 0 )
        {
            int truth = PyObject_IsTrue(obj);
            if ( truth < 0 )
                throw py::error_already_set();
            value = QVariant(bool(truth));
            return true;
        }
        return false;
    }

    static py::handle cast(const QVariant& value)
    {
        return py::bool_(value.toBool()).release();
    }
};

template<>
struct TypedConversion<QObject*>
{
    static bool load(py::handle src, QVariant& value, bool convert)
    {
        py::detail::make_caster<QObject*> caster;
        if ( !caster.load(src, convert) )
            return false;
        QObject* object = py::detail::cast_op<QObject*>(caster);
        // A null pointer is fine when the script passed None. From any other object it means a
        // wrapper with nothing behind it, which raises ReferenceError just like a destroyed
        // object.
        if ( (!object && !src.is_none()) || is_destroyed(object) )
            raise_deleted();
        value = QVariant::fromValue(object);
        return true;
    }

    static py::handle cast(const QVariant& value)
    {
        QObject* object = value.value<QObject*>();
        if ( !object )
            return py::none().release();
        // With this policy a pointer is wrapped by reference: Python does not become its owner and
        // will not delete the object.
        return py::detail::make_caster<QObject*>::cast(object, py::return_value_policy::automatic_reference, {});
    }
};

// Serves parameters declared as QVariant, where any loadable value will do. load_first passes
// convert as false and so skips this entry, which would otherwise lead straight back into
// load_variant.
template<>
struct TypedConversion<QVariant>
{
    static bool load(py::handle src, QVariant& value, bool convert)
    {
        // Inside a variant there is no variant of a variant.
        if ( !convert )
            return false;
        return load_variant(src, value);
    }

    static py::handle cast(const QVariant&)
    {
        return {};
    }
};

template<>
struct TypedConversion<QVariantList>
{
    static bool load(py::handle src, QVariant& value, bool)
    {
        QVariantList list;
        if ( !load_sequence(src, [&list](py::handle item) {
            QVariant element;
            if ( !load_variant(item, element) )
                return false;
            // The list is local until the end, so a refusal halfway through leaves the caller's
            // variant as it was.
            list.push_back(element);
            return true;
        }) )
            return false;
        value = list;
        return true;
    }

    static py::handle cast(const QVariant& value)
    {
        const QVariantList list = value.toList();
        py::list result(list.size());
        for ( qsizetype i = 0; i < list.size(); i++ )
        {
            py::handle item = cast_variant(list[i]);
            if ( !item )
                return {};
            // The macro takes over the reference to the item, so it must not be released here as
            // well. It suits a list that was created at full size with empty slots.
            PyList_SET_ITEM(result.ptr(), i, item.ptr());
        }
        return result.release();
    }
};

template<>
struct TypedConversion<QStringList>
{
    static bool load(py::handle src, QVariant& value, bool)
    {
        QStringList list;
        if ( !load_sequence(src, [&list](py::handle item) {
            QString text;
            if ( !casters::load_string(item, text) )
                return false;
            list.push_back(text);
            return true;
        }) )
            return false;
        value = list;
        return true;
    }

    static py::handle cast(const QVariant& value)
    {
        py::list result;
        // cast_string throws on failure, so unlike the variant list there is no null item to test
        // for.
        for ( const QString& text : value.toStringList() )
            result.append(py::reinterpret_steal<py::object>(casters::cast_string(text)));
        return result.release();
    }
};

template<>
struct TypedConversion<QVariantMap>
{
    static bool load(py::handle src, QVariant& value, bool) { return load_map<QVariantMap>(src, value); }
    static py::handle cast(const QVariant& value) { return cast_map(value.toMap()); }
};

template<>
struct TypedConversion<QVariantHash>
{
    static bool load(py::handle src, QVariant& value, bool) { return load_map<QVariantHash>(src, value); }
    static py::handle cast(const QVariant& value) { return cast_map(value.toHash()); }
};

// Turns a run-time id into a compile-time type. The fold stops at the first matching id because
// the comma expression yields true whatever the load said; the answer itself goes into `accepted`.
// A listed id whose load refuses the value therefore gives known = true and a result of false.
template<int... Ids>
bool load_by_id(int id, py::handle src, QVariant& value, bool convert, bool& known, std::integer_sequence<int, Ids...>)
{
    bool accepted = false;
    known = ((id == Ids && ((accepted = TypedConversion<typename meta_type_of<Ids>::type>::load(src, value, convert)), true)) || ...);
    return accepted;
}

template<int... Ids>
py::handle cast_by_id(int id, const QVariant& value, std::integer_sequence<int, Ids...>)
{
    // Stays a null handle, with no Python error set, when the id is not in the list.
    py::handle result;
    ((id == Ids && ((result = TypedConversion<typename meta_type_of<Ids>::type>::cast(value)), true)) || ...);
    return result;
}

/// The first type of the list that takes the value, as a variant load tries them.
template<int... Ids>
bool load_first(py::handle src, QVariant& value, std::integer_sequence<int, Ids...>)
{
    // Stops at the first type that accepts, so the order of the list decides between types that
    // could both take a value. Conversion is off, which keeps an early entry from coercing a value
    // meant for a later one.
    return (TypedConversion<typename meta_type_of<Ids>::type>::load(src, value, false) || ...);
}

template<int... Ids>
bool id_in_list(int id, std::integer_sequence<int, Ids...>)
{
    return ((id == Ids) || ...);
}

int gradient_stops_id()
{
    // Ids of such types are handed out at run time, when qMetaTypeId registers the type. The
    // static keeps the id, so the lookup happens once.
    static const int id = qMetaTypeId<QList<std::pair<double, QColor>>>();
    return id;
}

int colour_list_id()
{
    static const int id = qMetaTypeId<QList<QColor>>();
    return id;
}

py::handle cast_colour(const QColor& colour)
{
    return py::detail::make_caster<QColor>::cast(colour, py::return_value_policy::move, {});
}

} // namespace

std::map<int, CustomConverter>& custom_converters()
{
    // Created on first use, so converters can be registered during static initialisation, whatever
    // order the files are initialised in.
    static std::map<int, CustomConverter> converters;
    return converters;
}

bool load_variant(py::handle src, QVariant& value)
{
    if ( !src )
        return false;

    // Lists and dicts nest: a list that holds itself, or a script's deep nesting, must
    // end in a Python error rather than overflow the native stack.
    NestingGuard guard;
    // Each level costs one load, the innermost value included: a number inside 199 lists makes 200
    // loads and passes, while 200 lists around it make 201 and raise.
    if ( NestingGuard::depth > max_nesting )
    {
        PyErr_SetString(PyExc_RecursionError, "Values nested too deeply to convert");
        throw py::error_already_set();
    }
    // Handled before the converters, so they do not see None here. It becomes an invalid variant,
    // which cast_variant turns back into None.
    if ( src.is_none() )
    {
        value = QVariant();
        return true;
    }

    // Registered value types first: they are exact class checks, while the generic
    // loaders would walk a Bezier's points (and could need optional packages) first.
    for ( const auto& entry : custom_converters() )
    {
        // The converters are tried in ascending order of type id, and the first to accept wins.
        if ( entry.second.load(src, value) )
            return true;
    }

    // Bytes load as the text they hold; bytes that are no UTF-8 text stay binary, since
    // decoding would replace them.
    PyObject* obj = src.ptr();
    if ( PyBytes_Check(obj) || PyByteArray_Check(obj) )
    {
        QByteArray bytes = PyBytes_Check(obj) ? QByteArray(PyBytes_AS_STRING(obj), PyBytes_GET_SIZE(obj))
                                              : QByteArray(PyByteArray_AS_STRING(obj), PyByteArray_GET_SIZE(obj));
        // Stateless makes a sequence cut off at the end count as an error. Otherwise the decoder
        // would hold the lone byte b"\xc3" back, waiting for more input, and report none.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode() does its work when its result is turned into a QString, so hasError() is
        // meaningful just after this line.
        QString text = decoder.decode(bytes);
        if ( decoder.hasError() )
            value = bytes;
        else
            value = text;
        return true;
    }

    return load_first(src, value, supported_meta_types{});
}

py::handle cast_variant(const QVariant& value)
{
    if ( value.isNull() )
        return py::none().release();

    QMetaType type = value.metaType();
    int id = type.id();
    // Built-in types have ids below User. One that is missing from the supported list gives a null
    // handle.
    if ( id < QMetaType::User )
        return cast_by_id(id, value, supported_meta_types{});

    // Tested before the converters are looked up, so an enumeration reaches Python as a plain int
    // even if a converter is registered for it.
    if ( type.flags() & QMetaType::IsEnumeration )
        return py::int_(value.value<int>()).release();

    if ( id == gradient_stops_id() )
    {
        py::list result;
        for ( const auto& stop : value.value<QList<std::pair<double, QColor>>>() )
        {
            py::object colour = py::reinterpret_steal<py::object>(cast_colour(stop.second));
            if ( !colour )
                return {};
            // Each stop becomes a pair such as (0.5, colour), with the position first.
            result.append(py::make_tuple(stop.first, colour));
        }
        return result.release();
    }

    // The colour lists of colour widgets (a palette's colours, a gradient slider's).
    if ( id == colour_list_id() )
    {
        py::list result;
        for ( const QColor& colour : value.value<QList<QColor>>() )
        {
            py::object item = py::reinterpret_steal<py::object>(cast_colour(colour));
            if ( !item )
                return {};
            result.append(item);
        }
        return result.release();
    }

    auto converter = custom_converters().find(id);
    if ( converter != custom_converters().end() )
        return converter->second.cast(value, py::return_value_policy::automatic_reference, {});

    // What remains is treated as a pointer to a QObject. A type that does not convert to one
    // yields null here and reaches Python as None.
    return TypedConversion<QObject*>::cast(value);
}

py::object cast_result(const QVariant& value)
{
    py::object result = py::reinterpret_steal<py::object>(cast_variant(value));
    // A null result without a pending error is returned as a null object, so callers have to test
    // for it.
    if ( !result && PyErr_Occurred() )
        throw py::error_already_set();
    return result;
}

bool has_custom_converter(int id)
{
    return custom_converters().count(id) != 0;
}

bool load_as_meta_type(int id, py::handle src, QVariant& value, bool convert)
{
    if ( id >= QMetaType::User )
    {
        // The variant then holds an int, not the enumeration type, so the receiver has to convert
        // it.
        if ( QMetaType(id).flags() & QMetaType::IsEnumeration )
            return TypedConversion<int>::load(src, value, convert);
        auto converter = custom_converters().find(id);
        // The converter alone decides: `convert` is not passed on, and a refusal does not fall
        // through to the QObject load.
        if ( converter != custom_converters().end() )
            return converter->second.load(src, value);
        return TypedConversion<QObject*>::load(src, value, convert);
    }
    bool known = false;
    // `known` is not needed here: an id outside the list and a refused value both come back as
    // false.
    return load_by_id(id, src, value, convert, known, supported_meta_types{});
}

bool is_convertible_meta_type(int id)
{
    // True for every id from User on, because load_as_meta_type has a route for each: enumeration,
    // converter or QObject pointer. It speaks for the type, not for a particular value, which may
    // still be refused.
    return id >= QMetaType::User || id_in_list(id, supported_meta_types{});
}

} // namespace app::scripting::python
