#pragma once

// Conversion of QVariant, of the string-keyed variant maps and of QList between Qt and
// Python, over the ordered list of meta-types the bridge knows, with a registry of
// converters for further value types (such as Bezier paths).

#include <functional>
#include <map>
#include <utility>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QVariant>
#include <QVector2D>

#include "app/scripting/python/qobject_type_hook.hpp"
#include "app/scripting/python/qt_casters.hpp"

namespace app::scripting::python {

/// The meta-types the bridge converts, in the order a Python value tries them.
using supported_meta_types = std::integer_sequence<int,
    QMetaType::Bool, QMetaType::Int, QMetaType::Double, QMetaType::Float, QMetaType::UInt,
    QMetaType::Long, QMetaType::LongLong, QMetaType::Short, QMetaType::ULong, QMetaType::ULongLong,
    QMetaType::UShort, QMetaType::QString, QMetaType::QColor, QMetaType::QUuid, QMetaType::QObjectStar,
    QMetaType::QVariantList, QMetaType::QVariant, QMetaType::QStringList, QMetaType::QVariantMap,
    QMetaType::QVariantHash, QMetaType::QPointF, QMetaType::QSizeF, QMetaType::QSize,
    QMetaType::QVector2D, QMetaType::QRectF, QMetaType::QByteArray, QMetaType::QDateTime,
    QMetaType::QDate, QMetaType::QTime, QMetaType::QImage
>;

template<int Id> struct meta_type_of;
#define ORVANTH_META_TYPE(id, T) template<> struct meta_type_of<QMetaType::id> { using type = T; };
ORVANTH_META_TYPE(Bool, bool)
ORVANTH_META_TYPE(Int, int)
ORVANTH_META_TYPE(Double, double)
ORVANTH_META_TYPE(Float, float)
ORVANTH_META_TYPE(UInt, unsigned int)
ORVANTH_META_TYPE(Long, long)
ORVANTH_META_TYPE(LongLong, qlonglong)
ORVANTH_META_TYPE(Short, short)
ORVANTH_META_TYPE(ULong, unsigned long)
ORVANTH_META_TYPE(ULongLong, qulonglong)
ORVANTH_META_TYPE(UShort, unsigned short)
ORVANTH_META_TYPE(QString, QString)
ORVANTH_META_TYPE(QColor, QColor)
ORVANTH_META_TYPE(QUuid, QUuid)
ORVANTH_META_TYPE(QObjectStar, QObject*)
ORVANTH_META_TYPE(QVariantList, QVariantList)
ORVANTH_META_TYPE(QVariant, QVariant)
ORVANTH_META_TYPE(QStringList, QStringList)
ORVANTH_META_TYPE(QVariantMap, QVariantMap)
ORVANTH_META_TYPE(QVariantHash, QVariantHash)
ORVANTH_META_TYPE(QPointF, QPointF)
ORVANTH_META_TYPE(QSizeF, QSizeF)
ORVANTH_META_TYPE(QSize, QSize)
ORVANTH_META_TYPE(QVector2D, QVector2D)
ORVANTH_META_TYPE(QRectF, QRectF)
ORVANTH_META_TYPE(QByteArray, QByteArray)
ORVANTH_META_TYPE(QDateTime, QDateTime)
ORVANTH_META_TYPE(QDate, QDate)
ORVANTH_META_TYPE(QTime, QTime)
ORVANTH_META_TYPE(QImage, QImage)
#undef ORVANTH_META_TYPE

template<template<class> class Op, class Result, class... Args, int Id>
bool type_dispatch_impl_step(int id, Result& result, std::integer_sequence<int, Id>, Args&&... args)
{
    if ( id != Id )
        return false;
    result = Op<typename meta_type_of<Id>::type>::do_the_thing(std::forward<Args>(args)...);
    return true;
}

template<template<class> class Op, class Result, class... Args, int... Ids>
bool type_dispatch_impl(int id, Result& result, std::integer_sequence<int, Ids...>, Args&&... args)
{
    return (type_dispatch_impl_step<Op>(id, result, std::integer_sequence<int, Ids>{}, args...) || ...);
}

/// Runs Op<T>::do_the_thing for the type T that the meta-type `id` stands for:
/// enumerations as int, other registered types as QObject pointers.
template<template<class> class Op, class Result, class... Args>
Result type_dispatch(int id, Args&&... args)
{
    if ( id >= QMetaType::User )
    {
        if ( QMetaType(id).flags() & QMetaType::IsEnumeration )
            return Op<int>::do_the_thing(std::forward<Args>(args)...);
        return Op<QObject*>::do_the_thing(std::forward<Args>(args)...);
    }
    Result result{};
    type_dispatch_impl<Op>(id, result, supported_meta_types{}, std::forward<Args>(args)...);
    return result;
}

template<class T>
T qvariant_to_cpp(const QVariant& value)
{
    return value.value<T>();
}

template<>
inline QVariant qvariant_to_cpp<QVariant>(const QVariant& value)
{
    return value;
}

template<class T>
QVariant qvariant_from_cpp(const T& value)
{
    return QVariant::fromValue(value);
}

template<>
inline QVariant qvariant_from_cpp<QVariant>(const QVariant& value)
{
    return value;
}

/// Converters of value types outside the list, by meta-type id.
struct CustomConverter
{
    std::function<bool(const pybind11::handle&, QVariant&)> load;
    std::function<pybind11::handle(const QVariant&, pybind11::return_value_policy, const pybind11::handle&)> cast;
};

std::map<int, CustomConverter>& custom_converters();

/// Loads any Python value into a QVariant (None gives an invalid one); false when refused.
bool load_variant(pybind11::handle src, QVariant& value);
/// The Python form of a QVariant; a null handle when it has none (a Python error may be set).
pybind11::handle cast_variant(const QVariant& value);

/// A value handed back to Python: a Python error the conversion raised (an invalid
/// date) propagates; a value without Python form gives a null object.
pybind11::object cast_result(const QVariant& value);

/// Whether values of the registered type `id` cross through a converter of their own.
bool has_custom_converter(int id);

/**
 * Loads `src` as a value of the meta-type `id`, as a parameter or a property of that
 * type takes it: enumerations as int, types with a converter of their own through it,
 * other registered types as QObject pointers.
 * False when the value is refused or the type is not one the bridge converts.
 * With `convert`, implicit conversions (an int for a float) are allowed, as in a call.
 */
bool load_as_meta_type(int id, pybind11::handle src, QVariant& value, bool convert = true);
/// Whether `load_as_meta_type` can convert values of `id` at all.
bool is_convertible_meta_type(int id);

/// Registers the converter pair of the bound value class T under T's meta-type id.
template<class T>
void add_custom_type()
{
    CustomConverter converter;
    converter.load = [](const pybind11::handle& src, QVariant& value) {
        pybind11::detail::make_caster<T> caster;
        if ( !caster.load(src, false) )
            return false;
        value = QVariant::fromValue(pybind11::detail::cast_op<const T&>(caster));
        return true;
    };
    converter.cast = [](const QVariant& value, pybind11::return_value_policy, const pybind11::handle&) {
        return pybind11::detail::make_caster<T>::cast(value.value<T>(), pybind11::return_value_policy::move, {});
    };
    custom_converters()[qMetaTypeId<T>()] = std::move(converter);
}

} // namespace app::scripting::python

namespace pybind11::detail {

template<>
struct type_caster<QVariant>
{
    PYBIND11_TYPE_CASTER(QVariant, const_name("QVariant"));

    bool load(handle src, bool)
    {
        return ::app::scripting::python::load_variant(src, value);
    }

    static handle cast(const QVariant& src, return_value_policy, handle)
    {
        return ::app::scripting::python::cast_variant(src);
    }
};

template<class Map, class Key, class Value>
struct qt_map_caster
{
    PYBIND11_TYPE_CASTER(Map, const_name("Dict[QString, QVariant]"));

    bool load(handle src, bool)
    {
        return ::app::scripting::python::load_as_meta_type(QMetaType::fromType<Map>().id(), src, variant_) &&
               ((value = variant_.value<Map>()), true);
    }

    static handle cast(const Map& src, return_value_policy, handle)
    {
        return ::app::scripting::python::cast_variant(QVariant::fromValue(src));
    }

private:
    QVariant variant_;
};

template<>
struct type_caster<QVariantMap> : qt_map_caster<QVariantMap, QString, QVariant> {};
template<>
struct type_caster<QVariantHash> : qt_map_caster<QVariantHash, QString, QVariant> {};

template<class T>
struct type_caster<QList<T>> : list_caster<QList<T>, T> {};

} // namespace pybind11::detail
