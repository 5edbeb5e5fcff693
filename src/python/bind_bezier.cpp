/*
 * Exposes Bezier paths and their points to Python. Iterating a path yields references into its
 * node storage, and a count per path records how many of them are alive. Bound methods that add or
 * remove nodes consult that count and raise an error while it is above zero. Weak reference
 * callbacks lower the count as nodes die, so the lock ends without any call from the script.
 */
#include <unordered_map>

#include "model/math/bezier/bezier.hpp"

#include "app/scripting/python/qvariant_caster.hpp"
#include "python/module_builder.hpp"

namespace py = pybind11;
using orvanth::math::bezier::Bezier;
using orvanth::math::bezier::Point;
using orvanth::math::bezier::PointType;

namespace orvanth::python {

namespace {

/**
 * Nodes yielded by iterating a path refer into its node storage, which adding or
 * removing nodes can move: while any of them is alive, such changes are refused.
 */
std::unordered_map<const Bezier*, int>& live_node_references()
{
    // Keys are addresses, so a copy of a path has its own count and is not locked by nodes of the
    // original.
    static std::unordered_map<const Bezier*, int> counts;
    return counts;
}

void check_unlocked(const Bezier& bezier)
{
    auto found = live_node_references().find(&bezier);
    if ( found != live_node_references().end() && found->second > 0 )
        throw std::runtime_error("The nodes of this path cannot be added or removed while nodes taken "
                                 "from iterating it are in use");
}

/// Methods that change the path hand back a copy of it, so chained calls stay independent.
template<class... Args>
auto changed_copy(void (Bezier::*method)(Args...))
{
    // The path itself is changed and the copy is taken afterwards. In path.line_to(p).close() the
    // line is added to path, but only the returned copy is closed. The lambda repeats the method's
    // parameter types, from which pybind11 derives the Python signature.
    return [method](Bezier& bezier, Args... args) {
        check_unlocked(bezier);
        (bezier.*method)(args...);
        return Bezier(bezier);
    };
}

// Same lock check as changed_copy, for methods whose Python call returns None.
template<class... Args>
auto checked(void (Bezier::*method)(Args...))
{
    return [method](Bezier& bezier, Args... args) {
        check_unlocked(bezier);
        (bezier.*method)(args...);
    };
}

/// Iterates a path by index, yielding live references that lock its node list.
class NodeIterator
{
public:
    // Holding the Python object, not just the C++ path, keeps the path alive for as long as the
    // iterator exists.
    explicit NodeIterator(py::object path) : path_(std::move(path)) {}

    py::object next()
    {
        Bezier& bezier = path_.cast<Bezier&>();
        // The size is read anew at each step, so the index is checked against the path as it is
        // now.
        if ( index_ >= bezier.size() )
            throw py::stop_iteration();
        const Bezier* key = &bezier;
        // The reference policy makes the node an alias, so assigning to its pos changes the path
        // itself.
        py::object node = py::cast(&bezier[index_++], py::return_value_policy::reference);
        // The node keeps the path alive; its end unlocks the path.
        py::detail::keep_alive_impl(node, path_);
        // In a plain for loop the next node is made before the loop variable lets go of the
        // previous one, so the count moves between 1 and 2. The variable still holds the last node
        // after the loop, and the path stays locked until that is released.
        live_node_references()[key]++;
        // The key stays valid in the callback because pybind11 clears an object's weak references
        // before it releases what keep_alive attached, the path included. With two nodes alive,
        // the first to die lowers the count to 1 and the second removes the entry.
        py::object release = py::cpp_function([key](py::handle) {
            auto found = live_node_references().find(key);
            if ( found != live_node_references().end() && --found->second <= 0 )
                live_node_references().erase(found);
        });
        // PyWeakref_NewRef returns a new reference, which reinterpret_steal takes over without
        // raising the count again.
        py::object weak = py::reinterpret_steal<py::object>(PyWeakref_NewRef(node.ptr(), release.ptr()));
        if ( !weak )
            throw py::error_already_set();
        // The weak reference must outlive the node for its callback to run: the node holds it.
        py::detail::keep_alive_impl(node, weak);
        return node;
    }

private:
    py::object path_;
    int index_ = 0;
};

void define_bezier_point(py::module_& bezier)
{
    py::class_<Point> point(bezier, "Point");
    // Writing pos stores that field alone and leaves both tangents where they are, while tan_in,
    // tan_out and type are set through methods of Point.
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
    // Python requires an iterator's __iter__ to return the iterator itself.
    py::class_<NodeIterator>(bezier, "_NodeIterator")
        .def("__iter__", [](py::object self) { return self; })
        .def("__next__", &NodeIterator::next);

    py::class_<Bezier> path(bezier, "Bezier");
    path
        .def(py::init<>())
        .def("__len__", &Bezier::size)
        .def_property_readonly("empty", &Bezier::empty)
        .def("clear", [](Bezier& b) { check_unlocked(b); b.points().clear(); b.set_closed(false); })
        .def("__getitem__", [](const Bezier& b, int index) {
            // Indices wrap around the path; an empty path has no node to give.
            if ( b.size() == 0 )
                throw py::index_error("Bezier index out of range");
            // The remainder keeps the sign of the index in C++: with 4 nodes, 5 gives 1, while -1
            // stays -1 and becomes 3 after the addition.
            int wrapped = index % b.size();
            if ( wrapped < 0 )
                wrapped += b.size();
            // The lambda returns by value, so the script gets a copy: changing path[0] leaves the
            // path alone, unlike changing a node from iteration. As indices wrap, a path with
            // nodes never raises IndexError, so iteration cannot rely on this method to stop.
            return b[wrapped];
        })
        .def_property("closed", &Bezier::closed, &Bezier::set_closed)
        .def("insert_point", changed_copy(&Bezier::insert_point))
        .def("add_point", [](Bezier& b, const QPointF& pos, const QPointF& in_offset, const QPointF& out_offset) {
            // The check comes before the change, so a refused call leaves the path as it was.
            check_unlocked(b);
            b.add_point(pos, in_offset, out_offset);
            return Bezier(b);
        })
        .def("add_smooth_point", [](Bezier& b, const QPointF& pos, const QPointF& in_offset) {
            check_unlocked(b);
            b.add_smooth_point(pos, in_offset);
            return Bezier(b);
        })
        .def("close", changed_copy(&Bezier::close))
        .def("line_to", changed_copy(&Bezier::line_to))
        .def("quadratic_to", changed_copy(&Bezier::quadratic_to))
        .def("cubic_to", changed_copy(&Bezier::cubic_to))
        .def("reverse", &Bezier::reverse)
        .def("bounding_box", &Bezier::bounding_box)
        .def("split_segment", checked(&Bezier::split_segment))
        .def("split_segment_point", &Bezier::split_segment_point)
        .def("remove_point", checked(&Bezier::remove_point))
        .def("lerp", &Bezier::lerp)
        .def("__iter__", [](py::object self) { return NodeIterator(std::move(self)); });
}

} // namespace

void define_bezier(py::module_& utils)
{
    py::module_ bezier = utils.def_submodule("bezier", "");
    // The enumeration must be registered before the points: the default argument PointType::Corner
    // is converted to a Python object as soon as their constructor is defined.
    py::enum_<PointType>(bezier, "PointType")
        .value("Corner", PointType::Corner)
        .value("Smooth", PointType::Smooth)
        .value("Symmetrical", PointType::Symmetrical);
    define_bezier_point(bezier);
    define_bezier_path(bezier);
    app::scripting::python::add_custom_type<Bezier>();
}

} // namespace orvanth::python
