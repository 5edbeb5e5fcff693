/*
 * Builds the Python submodule `utils` with value types over Qt's colour, point, size, vector and
 * rectangle classes. define_utils creates the submodule and hands it to the define functions, of
 * which define_size serves two types through its template arguments. Point, both sizes and
 * Vector2D get their arithmetic from define_vector_operators, where multiplication and division
 * end in `scaled`, so the range check of integer sizes lives in one place. Errors reach the script
 * by setting the interpreter's error and throwing error_already_set.
 */
#include <cmath>

#include <pybind11/operators.h>

#include <QColor>
#include <QDebug>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QVector2D>

#include "app/scripting/python/qvariant_caster.hpp"
#include "python/module_builder.hpp"

namespace py = pybind11;

namespace orvanth::python {

namespace {

/// Qt's debug text of a value (Qt ends it with one space).
template<class T>
QString qdebug_operator_to_string(const T& value)
{
    // The inner block ends the stream before `text` is returned: QDebug buffers its output and is
    // certain to have written it to the string only once destroyed.
    QString text;
    {
        QDebug stream(&text);
        stream << value;
    }
    return text;
}

[[noreturn]] void zero_division()
{
    // error_already_set takes over the error pending in the interpreter, so the error has to be
    // set before the throw.
    PyErr_SetString(PyExc_ZeroDivisionError, "division by zero");
    throw py::error_already_set();
}

/// Scales a value; an integer size refuses results that no int holds, which Qt's
/// rounding would turn into undefined behaviour.
template<class T>
T scaled(const T& value, double factor)
{
    if constexpr ( std::is_same_v<T, QSize> )
    {
        double width = value.width() * factor;
        double height = value.height() * factor;
        // Written as a negated `<` so that NaN, which fails every comparison, is refused too; a
        // width of 0 times infinity gives one. A width of 2000000000 times 2 is 4e9 and raises
        // OverflowError.
        if ( !(std::abs(width) < 2147483647.0 && std::abs(height) < 2147483647.0) )
        {
            PyErr_SetString(PyExc_OverflowError, "size out of range");
            throw py::error_already_set();
        }
    }
    // Qt rounds a QSize to whole numbers here: (10, 20) times 0.25 is (2.5, 5) and becomes (3, 5).
    return T(value * factor);
}

/// The operators Point, Size, IntSize and Vector2D share; the number only on the right.
template<class T, class Class>
void define_vector_operators(Class& cls)
{
    // With is_operator an unsuitable operand yields NotImplemented, so Python can ask the other
    // operand or raise its usual TypeError. Defining `==` without a hash makes pybind11 set
    // `__hash__` to None, so these values cannot be dictionary keys.
    cls.def(py::self + py::self)
        .def(py::self - py::self)
        .def(py::self += py::self)
        .def(py::self -= py::self)
        .def(py::self == py::self)
        .def(py::self != py::self)
        .def("__mul__", [](const T& value, double factor) { return scaled(value, factor); }, py::is_operator())
        .def("__imul__", [](T& value, double factor) { value = scaled(value, factor); return value; }, py::is_operator())
        .def("__truediv__", [](const T& value, double divisor) {
            // Checked before the division turns into a multiplication by 1 / divisor, which for 0
            // would give infinity instead of an error. -0.0 equals 0 and is caught as well.
            if ( divisor == 0 )
                zero_division();
            return scaled(value, 1 / divisor);
        }, py::is_operator())
        .def("__itruediv__", [](T& value, double divisor) {
            if ( divisor == 0 )
                zero_division();
            value = scaled(value, 1 / divisor);
            return value;
        }, py::is_operator());
}

void define_color(py::module_& utils)
{
    // A name Qt cannot parse gives an invalid colour, not an exception. `name` and `__str__` leave
    // the alpha out: a colour made from "#80ff0000" has alpha 128 but reads "#ff0000", so
    // assigning a colour's own name back makes it opaque. A grey has hue -1, which setHsv accepts,
    // so raising its saturation alone leaves it grey until a hue is set.
    py::class_<QColor> color(utils, "Color");
    color
        .def(py::init<int, int, int, int>(), py::arg("r"), py::arg("g"), py::arg("b"), py::arg("a") = 255)
        .def(py::init<>())
        .def(py::init([](const QString& name) { return QColor::fromString(name); }))
        .def_property("red", &QColor::red, &QColor::setRed, "Red component between 0 and 255")
        .def_property("green", &QColor::green, &QColor::setGreen, "Green component between 0 and 255")
        .def_property("blue", &QColor::blue, &QColor::setBlue, "Blue component between 0 and 255")
        .def_property("alpha", &QColor::alpha, &QColor::setAlpha, "Transparency component between 0 and 255")
        .def_property("name",
            [](const QColor& c) { return c.name(QColor::HexRgb); },
            [](QColor& c, const QString& name) { c = QColor::fromString(name); })
        .def_static("from_hsv", [](int h, int s, int v, int a) { return QColor::fromHsv(h, s, v, a); },
            py::arg("h"), py::arg("s"), py::arg("v"), py::arg("a") = 255)
        // A component of the HSV model makes an opaque colour, as QColor::setHsv does by
        // default: scripts written for the editor set `alpha` afterwards for a translucent one.
        .def_property("hue", &QColor::hue,
            [](QColor& c, int hue) { c.setHsv(hue, c.saturation(), c.value(), 255); })
        .def_property("saturation", &QColor::saturation,
            [](QColor& c, int saturation) { c.setHsv(c.hue(), saturation, c.value(), 255); })
        .def_property("value", &QColor::value,
            [](QColor& c, int value) { c.setHsv(c.hue(), c.saturation(), value, 255); })
        .def("__str__", [](const QColor& c) { return c.name(QColor::HexRgb); })
        .def("__repr__", &qdebug_operator_to_string<QColor>)
        .def(py::self == py::self)
        .def(py::self != py::self);
}

void define_point(py::module_& utils)
{
    py::class_<QPointF> point(utils, "Point");
    point
        .def(py::init<>())
        .def(py::init<double, double>())
        .def_property("x", &QPointF::x, &QPointF::setX)
        .def_property("y", &QPointF::y, &QPointF::setY)
        .def_property_readonly("length", [](const QPointF& p) { return std::hypot(p.x(), p.y()); })
        .def("__repr__", &qdebug_operator_to_string<QPointF>);
    define_vector_operators<QPointF>(point);
}

template<class Size, class Value>
void define_size(py::module_& utils, const char* name)
{
    // `Value` is the type the constructor takes. With int, pybind11 refuses Python floats, so
    // IntSize(1.5, 2) is a TypeError while Size(1.5, 2) works.
    py::class_<Size> size(utils, name);
    size
        .def(py::init<>())
        .def(py::init<Value, Value>())
        .def_property("width", &Size::width, &Size::setWidth)
        .def_property("height", &Size::height, &Size::setHeight)
        .def("to_point", [](const Size& s) { return QPointF(s.width(), s.height()); })
        .def("__repr__", &qdebug_operator_to_string<Size>);
    define_vector_operators<Size>(size);
}

void define_vector(py::module_& utils)
{
    // Components are stored as float and widened on reading, so an x set to 0.1 reads back as
    // about 0.100000001.
    py::class_<QVector2D> vector(utils, "Vector2D");
    vector
        .def(py::init<>())
        .def(py::init<float, float>())
        .def_property("x", &QVector2D::x, &QVector2D::setX)
        .def_property("y", &QVector2D::y, &QVector2D::setY)
        .def("__getitem__", [](const QVector2D& v, int index) -> QVariant {
            if ( index == 0 )
                return double(v.x());
            if ( index == 1 )
                return double(v.y());
            // Any other index, -1 included, gives None instead of an IndexError. Python's fallback
            // iteration over `__getitem__` ends only on that error, so without `__iter__` a loop
            // over a vector would never finish.
            return {};
        })
        // Iteration stops after the two components, although indexing gives None beyond.
        .def("__iter__", [](const QVector2D& v) { return py::iter(py::make_tuple(double(v.x()), double(v.y()))); })
        .def("normalize", &QVector2D::normalize)
        .def("normalized", &QVector2D::normalized)
        .def("to_point", &QVector2D::toPointF)
        .def("length", &QVector2D::length)
        .def("length_squared", &QVector2D::lengthSquared)
        .def("__repr__", &qdebug_operator_to_string<QVector2D>);
    define_vector_operators<QVector2D>(vector);
}

void define_rect(py::module_& utils)
{
    // Edge and corner setters move only their side and so resize: with Rect(0, 0, 10, 10), setting
    // `left` to 4 keeps `right` at 10 and makes the width 6. Setting `center` moves the whole
    // rectangle, and setting `size` keeps the top left corner. No `==` is defined, so Python
    // compares two Rects by identity.
    py::class_<QRectF> rect(utils, "Rect");
    rect
        .def(py::init<>())
        .def(py::init<double, double, double, double>())
        .def(py::init<const QPointF&, const QPointF&>())
        .def(py::init<const QPointF&, const QSizeF&>())
        .def_property("left", &QRectF::left, &QRectF::setLeft)
        .def_property("right", &QRectF::right, &QRectF::setRight)
        .def_property("top", &QRectF::top, &QRectF::setTop)
        .def_property("bottom", &QRectF::bottom, &QRectF::setBottom)
        .def_property("center", &QRectF::center, &QRectF::moveCenter)
        .def_property("top_left", &QRectF::topLeft, &QRectF::setTopLeft)
        .def_property("top_right", &QRectF::topRight, &QRectF::setTopRight)
        .def_property("bottom_right", &QRectF::bottomRight, &QRectF::setBottomRight)
        .def_property("bottom_left", &QRectF::bottomLeft, &QRectF::setBottomLeft)
        .def_property("size", &QRectF::size, &QRectF::setSize);
}

} // namespace

void define_utils(py::module_& m)
{
    // Point and Size are registered before Rect, whose constructors take them, so that the
    // signatures pybind11 generates show their Python names.
    py::module_ utils = m.def_submodule("utils", "");
    define_color(utils);
    define_point(utils);
    define_size<QSizeF, double>(utils, "Size");
    define_size<QSize, int>(utils, "IntSize");
    define_vector(utils);
    define_rect(utils);
    define_bezier(utils);
    define_trace(utils);
}

} // namespace orvanth::python
