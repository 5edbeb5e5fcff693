/*
 * Gives Python scripts hand-written bindings for Qt devices and files, plus a small logging
 * module. Device calls go through live(), which runs check_alive on the wrapped pointer before Qt
 * touches it, and failed writes and opens become OSError. The device methods are bound on
 * QIODevice alone, and QFile inherits them. define_detail also registers QObject, which pybind11
 * must know before a class naming it as base is defined.
 */
#include <QFile>
#include <QGuiApplication>
#include <QIODevice>

#include "app/log/log.hpp"
#include "app/scripting/python/qvariant_caster.hpp"
#include "python/module_builder.hpp"

namespace py = pybind11;

namespace orvanth::python {

namespace {

// The Python error has to be set first, because error_already_set picks up the pending error when
// it is constructed. The text joins the caller's words and Qt's own, as in "Could not open: "
// followed by errorString().
[[noreturn]] void raise_os_error(QIODevice* device, const char* what)
{
    PyErr_SetString(PyExc_OSError, (std::string(what) + ": " + device->errorString().toStdString()).c_str());
    throw py::error_already_set();
}

QIODevice* live(QIODevice* device)
{
    app::scripting::python::check_alive(device);
    return device;
}

// Letters are tested one by one, so their order is irrelevant and unknown ones are ignored. "rb"
// gives ReadOnly, "w" gives WriteOnly and Text, and an empty string leaves just Text.
QIODevice::OpenMode open_mode(const QString& mode)
{
    QIODevice::OpenMode flags = QIODevice::NotOpen;
    if ( mode.contains(u'r') )
        flags |= QIODevice::ReadOnly;
    if ( mode.contains(u'w') )
        flags |= QIODevice::WriteOnly;
    if ( mode.contains(u'a') )
        flags |= QIODevice::Append | QIODevice::WriteOnly;
    if ( !mode.contains(u'b') )
        flags |= QIODevice::Text;
    return flags;
}

template<class Class>
void define_device_members(Class& cls)
{
    cls
        .def("write", [](QIODevice* device, const QByteArray& data) {
            qint64 written = live(device)->write(data);
            // A failed write must not pass silently: the file would be cut short.
            if ( written < 0 )
                raise_os_error(device, "Could not write");
            return written;
        })
        .def("close", [](QIODevice* device) { live(device)->close(); })
        .def_property_readonly("closed", [](QIODevice* device) { return !live(device)->isOpen(); })
        .def("readable", [](QIODevice* device) { return bool(live(device)->openMode() & QIODevice::ReadOnly); })
        .def("writable", [](QIODevice* device) { return bool(live(device)->openMode() & QIODevice::WriteOnly); })
        .def("seekable", [](QIODevice* device) { return !live(device)->isSequential(); })
        .def("tell", [](QIODevice* device) { return live(device)->pos(); })
        .def("seek", [](QIODevice* device, qint64 offset, int whence) -> py::object {
            // Checked once here, so the branches below can use the pointer directly.
            live(device);
            switch ( whence )
            {
                case 0:
                    device->seek(offset);
                    break;
                case 1:
                    // Relative to the current position: at 40, an offset of 5 seeks to 45. With
                    // whence 2 and a size of 100, an offset of -10 seeks to 90.
                    device->seek(device->pos() + offset);
                    break;
                case 2:
                    // The size, not a read to the end: a device open for writing only cannot be read.
                    device->seek(device->size() + offset);
                    break;
                // An unknown whence moves nothing and gives None instead of a position.
                default:
                    return py::none();
            }
            // Read back from the device, so the script gets the actual position, not the requested
            // one.
            return py::int_(device->pos());
        }, py::arg("offset"), py::arg("whence") = 0)
        .def("read", [](QIODevice* device, qint64 size) {
            return size == -1 ? live(device)->readAll() : live(device)->read(size);
        }, py::arg("size") = -1)
        .def("readall", [](QIODevice* device) { return live(device)->readAll(); })
        .def("readline", [](QIODevice* device) { return live(device)->readLine(); })
        .def("open", [](QIODevice* device, const QString& mode) {
            if ( !live(device)->open(open_mode(mode)) )
                raise_os_error(device, "Could not open");
        });
}

} // namespace

void define_detail(py::module_& m)
{
    using app::scripting::python::register_bound_qobject_class;

    py::module_ detail = m.def_submodule("__detail", "");
    py::class_<QObject>(detail, "__QObject");
    register_bound_qobject_class<QObject>();

    py::class_<QIODevice, QObject> device(detail, "QIODevice");
    define_device_members(device);
    register_bound_qobject_class<QIODevice>();

    py::class_<QFile, QIODevice> file(detail, "QFile");
    // live() returns a QIODevice, which has no flush(), so its result is dropped and the QFile
    // pointer is used.
    file.def("flush", [](QFile* f) { return live(f), f->flush(); });
    register_bound_qobject_class<QFile>();

    py::class_<QGuiApplication, QObject>(detail, "QGuiApplication");
    register_bound_qobject_class<QGuiApplication>();
}

void define_log(py::module_& m)
{
    py::module_ log = m.def_submodule("log", "Logging utilities");
    log.def("info", [](const QString& message) { app::log::Log(QStringLiteral("Python")).log(message, app::log::Info); });
    log.def("warning", [](const QString& message) { app::log::Log(QStringLiteral("Python")).log(message, app::log::Warning); });
    log.def("error", [](const QString& message) { app::log::Log(QStringLiteral("Python")).log(message, app::log::Error); });
}

} // namespace orvanth::python
