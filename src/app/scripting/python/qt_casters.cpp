/*
 * Converts single values between Python objects and Qt types, with a load and a cast function for
 * each type. A load returns false when the object is of the wrong kind or does not fit, and writes
 * its output just on success; errors raised by Python calls mostly travel on as exceptions. A cast
 * hands its caller a new reference. The date and time functions share one C API pointer and fetch
 * it before anything else. The interpreter's lock must be held throughout.
 */
#include "app/scripting/python/qt_casters.hpp"

#include <cstring>
#include <limits>

#include <datetime.h>

namespace py = pybind11;

namespace app::scripting::python::casters {

namespace {

// The pointer comes from datetime.h and is null until the import below. The type checks and
// constructors of that header read through it, so a function that uses them must call this first.
bool ensure_datetime_api()
{
    // The interpreter lives as long as the process, so the capsule stays valid once fetched.
    if ( !PyDateTimeAPI )
    {
        PyDateTime_IMPORT;
        // The import macro returns nothing: a failure shows as a pointer that is still null, with
        // the Python error set.
        if ( !PyDateTimeAPI )
            throw py::error_already_set();
    }
    return true;
}

/// Bytes per pixel of the PIL modes that map onto a Qt format without conversion.
int mode_bytes_per_pixel(QImage::Format format)
{
    // Holds for the formats the two image functions pick, where everything but RGB888 takes 4
    // bytes. A format of another width needs its own case, or the row sizes computed from this go
    // wrong.
    return format == QImage::Format_RGB888 ? 3 : 4;
}

QTime time_from_fields(int hour, int minute, int second, int microsecond)
{
    // QTime stops at milliseconds. The rest is cut off, not rounded: 999999 microseconds give 999
    // ms, while rounding up would give 1000, which QTime refuses.
    return QTime(hour, minute, second, microsecond / 1000);
}

} // namespace

bool load_string(py::handle src, QString& value)
{
    if ( !src )
        return false;
    PyObject* obj = src.ptr();
    if ( PyUnicode_Check(obj) )
    {
        Py_ssize_t size = 0;
        const char* data = PyUnicode_AsUTF8AndSize(obj, &size);
        if ( !data )
        {
            // A str may hold lone surrogates, which have no UTF-8 form. Returning false means "not
            // this type", so no Python exception may stay pending.
            PyErr_Clear();
            return false;
        }
        value = QString::fromUtf8(data, size);
        return true;
    }
    if ( PyBytes_Check(obj) )
    {
        // Unlike a str that cannot be encoded, bytes that are not valid UTF-8 are not refused: the
        // decoder puts replacement characters in their place.
        value = QString::fromUtf8(PyBytes_AS_STRING(obj), PyBytes_GET_SIZE(obj));
        return true;
    }
    if ( PyByteArray_Check(obj) )
    {
        value = QString::fromUtf8(PyByteArray_AS_STRING(obj), PyByteArray_GET_SIZE(obj));
        return true;
    }
    return false;
}

py::handle cast_string(const QString& value)
{
    QByteArray utf8 = value.toUtf8();
    // The length is passed along, so text with a zero character inside is not cut short there.
    PyObject* result = PyUnicode_DecodeUTF8(utf8.constData(), utf8.size(), "strict");
    if ( !result )
        throw py::error_already_set();
    return result;
}

bool load_uuid(py::handle src, QUuid& value)
{
    py::module_ uuid = py::module_::import("uuid");
    py::object text;
    py::handle source = src;
    int is_uuid = PyObject_IsInstance(src.ptr(), uuid.attr("UUID").ptr());
    if ( is_uuid < 0 )
        throw py::error_already_set();
    if ( is_uuid )
    {
        // A UUID object goes through its text, so both kinds of input share the parse below.
        // `source` owns nothing; `text` keeps the new string alive for it.
        text = py::str(src);
        source = text;
    }

    QString string;
    if ( !load_string(source, string) )
        return false;

    QUuid parsed = QUuid::fromString(string);
    // Text that is no identifier must not quietly become the null identifier: a script
    // assigning it to a node would leave the node without a usable id.
    if ( parsed.isNull() )
    {
        // The parser also answers null for text it cannot read, so the text itself decides. The
        // all-zero identifier passes with or without braces, while "abc" is refused.
        QString bare = string.trimmed();
        if ( bare.startsWith(u'{') && bare.endsWith(u'}') )
            bare = bare.mid(1, bare.size() - 2);
        if ( bare != QLatin1String("00000000-0000-0000-0000-000000000000") )
            return false;
    }
    value = parsed;
    return true;
}

py::handle cast_uuid(const QUuid& value)
{
    py::module_ uuid = py::module_::import("uuid");
    // The string is a new reference, so it is stolen here; borrowing it would leak one reference
    // per call. The braces that toString() adds are accepted by Python's UUID.
    py::object text = py::reinterpret_steal<py::object>(cast_string(value.toString()));
    return uuid.attr("UUID")(text).release();
}

bool load_image(py::handle src, QImage& value)
{
    // An object can only be a PIL image once PIL is loaded, so other objects are
    // refused without importing it (and without needing it installed).
    py::dict modules = py::module_::import("sys").attr("modules");
    if ( !modules.contains("PIL.Image") )
        return false;

    py::module_ pil = py::module_::import("PIL.Image");
    if ( !py::isinstance(src, pil.attr("Image")) )
        return false;

    py::object image = py::reinterpret_borrow<py::object>(src);
    std::string mode = image.attr("mode").cast<std::string>();
    QImage::Format format;
    if ( mode == "RGB" )
        format = QImage::Format_RGB888;
    else if ( mode == "RGBA" )
        format = QImage::Format_RGBA8888;
    else if ( mode == "RGBa" )
        format = QImage::Format_RGBA8888_Premultiplied;
    else if ( mode == "RGBX" )
        format = QImage::Format_RGBX8888;
    else
    {
        // Modes without a matching Qt format, such as "L" or "P", are converted by PIL first,
        // which yields a new image and leaves the script's own untouched.
        image = image.attr("convert")("RGBA");
        format = QImage::Format_RGBA8888;
    }

    py::bytes data = image.attr("tobytes")();
    int width = image.attr("width").cast<int>();
    int height = image.attr("height").cast<int>();
    if ( width < 0 || height < 0 )
        return false;

    // This view points into `data`, which has to outlive the copy loop.
    std::string_view bytes = data;
    // PIL rows are packed while Qt pads each to 4 bytes: copy row by row.
    qsizetype row = qsizetype(width) * mode_bytes_per_pixel(format);
    // A subclass may claim any size: compare without overflowing.
    if ( height > 0 && row > std::numeric_limits<qsizetype>::max() / height )
        return false;
    // The loop reads `row` bytes for every line, so the size must match exactly. A 5 x 2 RGB image
    // has rows of 15 bytes and needs 30, although each line takes 16 in Qt.
    if ( qsizetype(bytes.size()) != row * height )
        return false;

    QImage result(width, height, format);
    // An image with a side of zero is null in Qt as well, so null means a failed allocation just
    // when both sides are above zero.
    if ( width > 0 && height > 0 && result.isNull() )
        return false;
    for ( int y = 0; y < height; y++ )
        std::memcpy(result.scanLine(y), bytes.data() + y * row, size_t(row));
    value = result;
    return true;
}

py::handle cast_image(const QImage& value)
{
    py::module_ pil = py::module_::import("PIL.Image");
    if ( value.format() == QImage::Format_Invalid )
        return pil.attr("Image")().release();

    QImage image = value;
    const char* mode;
    switch ( image.format() )
    {
        case QImage::Format_RGB888:
            mode = "RGB";
            break;
        case QImage::Format_RGBX8888:
            mode = "RGBX";
            break;
        case QImage::Format_RGBA8888:
            mode = "RGBA";
            break;
        case QImage::Format_RGBA8888_Premultiplied:
            mode = "RGBa";
            break;
        default:
            // Any other format is converted on the local copy, so the caller's image keeps its
            // format.
            image = image.convertToFormat(QImage::Format_RGBA8888);
            mode = "RGBA";
            break;
    }

    // PIL reads packed rows: leave out the padding Qt keeps at the end of each line.
    qsizetype row = qsizetype(image.width()) * mode_bytes_per_pixel(image.format());
    // The buffer may start uninitialised because the loop below fills every row completely.
    QByteArray packed(row * image.height(), Qt::Uninitialized);
    for ( int y = 0; y < image.height(); y++ )
        std::memcpy(packed.data() + y * row, image.constScanLine(y), size_t(row));

    py::bytes bytes(packed.constData(), size_t(packed.size()));
    return pil.attr("frombytes")(mode, py::make_tuple(image.width(), image.height()), bytes).release();
}

bool load_datetime(py::handle src, QDateTime& value)
{
    ensure_datetime_api();
    PyObject* obj = src.ptr();
    if ( !obj || !PyDateTime_Check(obj) )
        return false;

    QDate date(PyDateTime_GET_YEAR(obj), PyDateTime_GET_MONTH(obj), PyDateTime_GET_DAY(obj));
    QTime time = time_from_fields(PyDateTime_DATE_GET_HOUR(obj), PyDateTime_DATE_GET_MINUTE(obj),
                                  PyDateTime_DATE_GET_SECOND(obj), PyDateTime_DATE_GET_MICROSECOND(obj));

    // An aware datetime keeps its offset; dropping it would shift the moment it names.
    py::object offset = py::reinterpret_borrow<py::object>(src).attr("utcoffset")();
    if ( !offset.is_none() )
    {
        // An offset of +02:00 gives 7200 and one of -05:30 gives -19800. A negative timedelta is
        // stored as day -1 plus positive seconds, so reading its seconds field alone would be
        // wrong.
        int seconds = int(offset.attr("total_seconds")().cast<double>());
        value = QDateTime(date, time, Qt::OffsetFromUTC, seconds);
        return true;
    }
    // A datetime without an offset is taken as local time.
    value = QDateTime(date, time);
    return true;
}

py::handle cast_datetime(const QDateTime& value)
{
    ensure_datetime_api();
    QDate date = value.date();
    QTime time = value.time();
    // Milliseconds are scaled back, so 123 becomes 123000 microseconds. For fields Python refuses,
    // such as the year 0 of an invalid QDate, the result is null with the Python error set.
    PyObject* result = PyDateTime_FromDateAndTime(
        date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), time.msec() * 1000
    );
    return result;
}

bool load_date(py::handle src, QDate& value)
{
    ensure_datetime_api();
    PyObject* obj = src.ptr();
    // In Python datetime is a subclass of date, so a datetime passes too and its time of day is
    // dropped.
    if ( !obj || !PyDate_Check(obj) )
        return false;
    value = QDate(PyDateTime_GET_YEAR(obj), PyDateTime_GET_MONTH(obj), PyDateTime_GET_DAY(obj));
    return true;
}

py::handle cast_date(const QDate& value)
{
    ensure_datetime_api();
    return PyDate_FromDate(value.year(), value.month(), value.day());
}

bool load_time(py::handle src, QTime& value)
{
    ensure_datetime_api();
    PyObject* obj = src.ptr();
    if ( !obj )
        return false;
    // time and datetime objects lay out their fields differently, so each needs its own set of
    // macros. From a datetime the date part is dropped.
    if ( PyTime_Check(obj) )
    {
        value = time_from_fields(PyDateTime_TIME_GET_HOUR(obj), PyDateTime_TIME_GET_MINUTE(obj),
                                 PyDateTime_TIME_GET_SECOND(obj), PyDateTime_TIME_GET_MICROSECOND(obj));
        return true;
    }
    if ( PyDateTime_Check(obj) )
    {
        value = time_from_fields(PyDateTime_DATE_GET_HOUR(obj), PyDateTime_DATE_GET_MINUTE(obj),
                                 PyDateTime_DATE_GET_SECOND(obj), PyDateTime_DATE_GET_MICROSECOND(obj));
        return true;
    }
    return false;
}

py::handle cast_time(const QTime& value)
{
    ensure_datetime_api();
    // An invalid QTime reports -1 for its fields, which Python refuses: the handle is then null
    // with the error set.
    return PyTime_FromTime(value.hour(), value.minute(), value.second(), value.msec() * 1000);
}

bool load_bytes(py::handle src, QByteArray& value)
{
    // Stricter than load_string: str and bytearray are refused, so text has to be encoded by the
    // script.
    if ( !src || !PyBytes_Check(src.ptr()) )
        return false;
    value = QByteArray(PyBytes_AS_STRING(src.ptr()), PyBytes_GET_SIZE(src.ptr()));
    return true;
}

py::handle cast_bytes(const QByteArray& value)
{
    return py::bytes(value.constData(), size_t(value.size())).release();
}

} // namespace app::scripting::python::casters
