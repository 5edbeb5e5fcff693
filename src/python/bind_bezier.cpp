#include "model/math/bezier/bezier.hpp"

#include "app/scripting/python/qvariant_caster.hpp"
#include "python/module_builder.hpp"

namespace py = pybind11;
using orvanth::math::bezier::Bezier;
using orvanth::math::bezier::Point;
using orvanth::math::bezier::PointType;

namespace orvanth::python {

namespace {

/// Methods that change the path hand back a copy of it, so chained calls stay independent.
template<class... Args>
auto changed_copy(void (Bezier::*method)(Args...))
{
    return [method](Bezier& bezier, Args... args) {
        (bezier.*method)(args...);
        return Bezier(bezier);
    };
}

void define_bezier_point(py::module_& bezier)
{
    py::class_<Point> point(bezier, "Point");
    point
        .def(py::init<const QPointF&>())
        .def(py::init<const QPointF&, const QPointF&, const QPointF&, PointType>(),
             py::arg("pos"), py::arg("tan_in"), py::arg("tan_out"), py::arg("type") = PointType::Corner)
        .def_readwrite("pos", &Point::pos)
        .def_property("tan_in", [](const Point& p) { return p.tan_in; }, &Point::drag_tan_in)
        .def_property("tan_out", [](const Point& p) { return p.tan_out; }, &Point::drag_tan_out)
        .def_property("type", [](const Point& p) { return p.type; }, &Point::set_point_type)
        .def("translate", &Point::translate)
        .def("translate_to", &Point::translate_to);
}

void define_bezier_path(py::module_& bezier)
{
    py::class_<Bezier> path(bezier, "Bezier");
    path
        .def(py::init<>())
        .def("__len__", &Bezier::size)
        .def_property_readonly("empty", &Bezier::empty)
        .def("clear", [](Bezier& b) { b.points().clear(); b.set_closed(false); })
        .def("__getitem__", [](const Bezier& b, int index) {
            // Indices wrap around the path; an empty path has no node to give.
            if ( b.size() == 0 )
                throw py::index_error("Bezier index out of range");
            int wrapped = index % b.size();
            if ( wrapped < 0 )
                wrapped += b.size();
            return b[wrapped];
        })
        .def_property("closed", &Bezier::closed, &Bezier::set_closed)
        .def("insert_point", changed_copy(&Bezier::insert_point))
        .def("add_point", [](Bezier& b, const QPointF& pos, const QPointF& in_offset, const QPointF& out_offset) {
            b.add_point(pos, in_offset, out_offset);
            return Bezier(b);
        })
        .def("add_smooth_point", [](Bezier& b, const QPointF& pos, const QPointF& in_offset) {
            b.add_smooth_point(pos, in_offset);
            return Bezier(b);
        })
        .def("close", changed_copy(&Bezier::close))
        .def("line_to", changed_copy(&Bezier::line_to))
        .def("quadratic_to", changed_copy(&Bezier::quadratic_to))
        .def("cubic_to", changed_copy(&Bezier::cubic_to))
        .def("reverse", &Bezier::reverse)
        .def("bounding_box", &Bezier::bounding_box)
        .def("split_segment", &Bezier::split_segment)
        .def("split_segment_point", &Bezier::split_segment_point)
        .def("remove_point", &Bezier::remove_point)
        .def("lerp", &Bezier::lerp)
        // Copies, read by index when asked for: a path changed during the loop can
        // reallocate its nodes, and a reference into them would then dangle.
        .def("__iter__", [](py::object self) {
            py::list nodes;
            for ( const Point& p : self.cast<const Bezier&>().points() )
                nodes.append(p);
            return py::iter(nodes);
        });
}

} // namespace

void define_bezier(py::module_& utils)
{
    py::module_ bezier = utils.def_submodule("bezier", "");
    py::enum_<PointType>(bezier, "PointType")
        .value("Corner", PointType::Corner)
        .value("Smooth", PointType::Smooth)
        .value("Symmetrical", PointType::Symmetrical);
    define_bezier_point(bezier);
    define_bezier_path(bezier);
    app::scripting::python::add_custom_type<Bezier>();
}

} // namespace orvanth::python
