/*
 * Lets Python scripts subclass the native document visitor. A script calls `visit`, which checks
 * that its document or node is alive and starts the native visit; the protected on_visit overrides
 * pass what is visited to on_visit_document and on_visit_node, and the trampoline forwards those
 * to the methods of the Python subclass.
 */
#include "app/scripting/python/qvariant_caster.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/visitor.hpp"
#include "python/model_bindings.hpp"

namespace py = pybind11;

namespace orvanth::python {

namespace {

/// The native visitor behind `Visitor`: its hooks have the names scripts override.
class PyVisitorPublic : public model::Visitor
{
public:
    // Public, unlike the on_visit pair, so that define_visitor can bind them. A plain `Visitor()`
    // is an object of this class and does nothing at its hooks.
    virtual void on_visit_document(model::Document*) {}
    virtual void on_visit_node(model::DocumentNode*) {}

protected:
    void on_visit(model::DocumentNode* node) override { on_visit_node(node); }
    void on_visit(model::Document* document, model::Composition*) override { on_visit_document(document); }
};

/// Behind every Python subclass of `Visitor`.
class PyVisitorTrampoline : public PyVisitorPublic
{
public:
    void on_visit_node(model::DocumentNode* node) override
    {
        py::gil_scoped_acquire gil;
        // The cast matters: get_override looks the object up by its static type, and only
        // PyVisitorPublic is registered with pybind11, not the trampoline.
        py::function override = py::get_override(static_cast<const PyVisitorPublic*>(this), "on_visit_node");
        // A subclass has to define on_visit_node, or the first node visited raises RuntimeError;
        // on_visit_document may be left out.
        if ( !override )
            py::pybind11_fail("Tried to call pure virtual function \"PyVisitorPublic::on_visit_node\"");
        // As QObject: the wrapper is of the node's nearest bound class and follows its lifetime.
        override(py::cast(static_cast<QObject*>(node), py::return_value_policy::reference));
    }

    void on_visit_document(model::Document* document) override
    {
        py::gil_scoped_acquire gil;
        py::function override = py::get_override(static_cast<const PyVisitorPublic*>(this), "on_visit_document");
        if ( override )
            override(py::cast(static_cast<QObject*>(document), py::return_value_policy::reference));
    }
};

} // namespace

void define_visitor(py::module_& model)
{
    py::class_<PyVisitorPublic, PyVisitorTrampoline>(model, "Visitor")
        .def(py::init<>())
        .def("visit", [](PyVisitorPublic& visitor, model::Document* document, model::Composition* composition,
                         bool skip_locked) {
            app::scripting::python::check_alive(document);
            visitor.visit(document, composition, skip_locked);
        }, py::arg("document"), py::arg("composition"), py::arg("skip_locked"))
        .def("visit", [](PyVisitorPublic& visitor, model::DocumentNode* node, bool skip_locked) {
            app::scripting::python::check_alive(node);
            visitor.visit(node, skip_locked);
        }, py::arg("node"), py::arg("skip_locked"))
        .def("on_visit_document", &PyVisitorPublic::on_visit_document)
        .def("on_visit_node", &PyVisitorPublic::on_visit_node);
}

} // namespace orvanth::python
