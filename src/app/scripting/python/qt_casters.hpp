/*
 * Lets pybind11 pass single Qt values in and out of Python by specialising its type_caster for
 * each of them. The macro below writes the specialisations, and each one forwards to a load and a
 * cast function declared here. The conversions are thus compiled once, while a file including this
 * header gets just thin wrappers.
 */
#pragma once

// Casters of the single-value Qt types that have no Python class of their own.
// Every translation unit that hands one of these types to pybind11 must include this.

#include <pybind11/pybind11.h>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QTime>
#include <QUuid>

namespace app::scripting::python::casters {

// Takes str, bytes and bytearray, the last two read as UTF-8. As with the other loads, false
// leaves `value` unchanged.
bool load_string(pybind11::handle src, QString& value);
// The handle is a new reference that the caller must release or steal; the same goes for the casts
// below.
pybind11::handle cast_string(const QString& value);

// Takes a uuid.UUID or its text. Text that is no identifier is refused, not turned into a null
// one.
bool load_uuid(pybind11::handle src, QUuid& value);
pybind11::handle cast_uuid(const QUuid& value);

// Takes PIL images. A mode that Qt has no equal for arrives as RGBA.
bool load_image(pybind11::handle src, QImage& value);
pybind11::handle cast_image(const QImage& value);

bool load_datetime(pybind11::handle src, QDateTime& value);
pybind11::handle cast_datetime(const QDateTime& value);
// Also takes a datetime, as does load_time; each keeps its own half of it.
bool load_date(pybind11::handle src, QDate& value);
pybind11::handle cast_date(const QDate& value);
bool load_time(pybind11::handle src, QTime& value);
pybind11::handle cast_time(const QTime& value);

bool load_bytes(pybind11::handle src, QByteArray& value);
pybind11::handle cast_bytes(const QByteArray& value);

} // namespace app::scripting::python::casters

// PYBIND11_TYPE_CASTER declares the `value` member that load fills. The convert flag, return
// policy and parent are ignored, since a cast builds a new Python object that refers to no C++
// storage.
#define ORVANTH_PY_SIMPLE_CASTER(Type, py_name, loader, caster)                         \
    template<>                                                                          \
    struct type_caster<Type>                                                            \
    {                                                                                   \
        PYBIND11_TYPE_CASTER(Type, const_name(py_name));                                \
        bool load(handle src, bool)                                                     \
        {                                                                               \
            return ::app::scripting::python::casters::loader(src, value);               \
        }                                                                               \
        static handle cast(const Type& src, return_value_policy, handle)                \
        {                                                                               \
            return ::app::scripting::python::casters::caster(src);                      \
        }                                                                               \
    };

namespace pybind11::detail {

// The name in quotes is what pybind11 prints for the type in signatures and in the messages of
// failed calls.
ORVANTH_PY_SIMPLE_CASTER(QString, "QString", load_string, cast_string)
ORVANTH_PY_SIMPLE_CASTER(QUuid, "QUuid", load_uuid, cast_uuid)
ORVANTH_PY_SIMPLE_CASTER(QImage, "QImage", load_image, cast_image)
ORVANTH_PY_SIMPLE_CASTER(QDateTime, "QDateTime", load_datetime, cast_datetime)
ORVANTH_PY_SIMPLE_CASTER(QDate, "QDate", load_date, cast_date)
ORVANTH_PY_SIMPLE_CASTER(QTime, "QTime", load_time, cast_time)
ORVANTH_PY_SIMPLE_CASTER(QByteArray, "QByteArray", load_bytes, cast_bytes)

} // namespace pybind11::detail

#undef ORVANTH_PY_SIMPLE_CASTER
