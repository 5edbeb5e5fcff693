/*
 * Exposes documents, nodes and compositions to Python and routes script edits through undo
 * commands. Adding shapes, stretching time and setting metadata or info each push a command, and
 * ScriptMacroGuard can group such commands into one undo step. define_model sets up the base
 * classes and the "shapes" and "assets" submodules, which define_assets and define_shapes later
 * look up by name. It needs QObject registered beforehand, as model::Object names it as base.
 */
#include <cmath>
#include <memory>
#include <set>

#include <QPointer>
#include <QUndoStack>

#include "app/log/log.hpp"
#include "app/scripting/python/python_engine.hpp"
#include "model/animation_container.hpp"
#include "model/assets/asset_base.hpp"
#include "model/assets/composition.hpp"
#include "model/command/document_commands.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/command/stretch_time.hpp"
#include "model/document.hpp"
#include "model/factory.hpp"
#include "model/property/reference_property_base.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/mask_settings.hpp"
#include "model/stretchable_time.hpp"
#include "model/transform.hpp"
#include "python/class_registration.hpp"
#include "python/model_bindings.hpp"

namespace py = pybind11;
using namespace app::scripting::python;

namespace orvanth::python {

namespace {

/**
 * The undo macro of a script. It holds its document weakly: a document closed while
 * a script keeps the guard must not be touched. Every guard still begun when a run
 * ends is finished then, or the user's later edits would join the script's macro.
 */
class ScriptMacroGuard
{
public:
    // Creating a guard opens no macro; that waits for start(). It joins the live set at once, so
    // finish_leftovers can find it whenever it is started.
    ScriptMacroGuard(QString name, model::Document* document)
        : name_(std::move(name)), document_(document)
    {
        live().insert(this);
    }

    // A copy of a started guard would end the same macro a second time, and it would be absent
    // from the live set.
    ScriptMacroGuard(const ScriptMacroGuard&) = delete;
    ScriptMacroGuard& operator=(const ScriptMacroGuard&) = delete;

    // Finishing comes before leaving the set, so a guard dropped without an explicit finish still
    // closes its macro.
    ~ScriptMacroGuard()
    {
        finish();
        live().erase(this);
    }

    // Does nothing while already started, so entering a "with" block after calling start() opens
    // one macro, not two. After finish() the guard can be started again, which opens a new macro.
    void start()
    {
        if ( started_ || !document_ )
            return;
        started_ = true;
        document_->undo_stack().beginMacro(name_);
    }

    // May be called repeatedly: an explicit finish(), the end of a "with" block and the destructor
    // together lead to one endMacro for one beginMacro.
    void finish()
    {
        if ( !started_ )
            return;
        started_ = false;
        // If the document is gone, its undo stack went with it, and clearing the flag is all that
        // is left to do.
        if ( document_ )
            document_->undo_stack().endMacro();
    }

    // Registered as an after-run hook in define_model. Guards that are not started are passed over
    // without a warning.
    static void finish_leftovers()
    {
        // finish() leaves the set unchanged, so the loop's iterators stay valid. Erasing happens
        // in the destructor, not here.
        for ( ScriptMacroGuard* guard : live() )
        {
            if ( guard->started_ )
            {
                app::log::Log(QStringLiteral("Python")).log(
                    QStringLiteral("The script left the undo macro \"%1\" open: it has been ended").arg(guard->name_),
                    app::log::Warning
                );
                guard->finish();
            }
        }
    }

private:
    // Holds plain pointers and owns nothing. Entries cannot dangle, because the constructor
    // inserts each guard and the destructor removes it.
    static std::set<ScriptMacroGuard*>& live()
    {
        static std::set<ScriptMacroGuard*> guards;
        return guards;
    }

    QString name_;
    // A QPointer turns null by itself when the document is destroyed, which is what start() and
    // finish() test.
    QPointer<model::Document> document_;
    bool started_ = false;
};

// Returns its argument so that the check can stand inside an expression, ahead of the member call
// that follows.
model::Document* live_document(model::Document* document)
{
    check_alive(document);
    return document;
}

/// Undoably scales the times of an object or a whole document; factors not above 0 do
/// nothing, nor does an infinite one, whose undo could not scale back.
template<class Target>
void stretch_time(Target* target, double multiplier)
{
    check_alive(target);
    // Written as !(multiplier > 0) so that NaN is turned away too, since every comparison with NaN
    // is false. The last test catches tiny factors: 1e-309 is finite, but its inverse exceeds the
    // range of a double and becomes infinite.
    if ( !(multiplier > 0) || !std::isfinite(multiplier) || !std::isfinite(1 / multiplier) )
        return;
    target->push_command(new command::StretchTimeCommand<Target>(QObject::tr("Stretch Time"), target, multiplier));
}

// Builds the object through the factory, names it and adds it with an undoable command. An unknown
// type name, or a type that is not a shape, gives None and leaves the document unchanged.
template<class Owner>
py::object add_shape_by_name(Owner* owner, const QString& type_name, int index)
{
    check_alive(owner);
    model::Document* document = owner->document();
    std::unique_ptr<model::Object> built(model::Factory::static_build(type_name, document));
    if ( !built )
        return py::none();
    // The cast only looks; built still owns the object, so the early return below deletes an
    // object of the wrong type.
    auto element = qobject_cast<model::ShapeElement*>(built.get());
    if ( !element )
        return py::none();
    // Ownership moves from the Object pointer to a ShapeElement pointer, the type AddObject takes.
    // Without release() both would delete the same object.
    built.release();
    std::unique_ptr<model::ShapeElement> owned(element);
    document->set_best_name(element);
    document->push_command(new command::AddObject<model::ShapeElement>(&owner->shapes, std::move(owned), index));
    // owned is empty after the move into the command, so the raw element pointer is what can still
    // be returned.
    return reference(element);
}

// Adds a copy and leaves the source where it is, so a shape can be taken from another document or
// added twice. A null source, or a clone that is not a shape, gives None.
template<class Owner>
py::object add_shape_clone(Owner* owner, model::ShapeElement* source, int index)
{
    check_alive(owner);
    if ( !source )
        return py::none();
    check_alive(source);
    std::unique_ptr<model::Object> copy = source->clone();
    auto element = qobject_cast<model::ShapeElement*>(copy.get());
    if ( !element )
        return py::none();
    copy.release();
    std::unique_ptr<model::ShapeElement> owned(element);
    // A clone of a shape from another document must be moved to the owner's document before it
    // joins the owner's shapes.
    if ( element->document() != owner->document() )
        element->transfer(owner->document());
    // Two nodes with one uuid would make every lookup by uuid ambiguous.
    element->refresh_uuid();
    owner->push_command(new command::AddObject<model::ShapeElement>(&owner->shapes, std::move(owned), index));
    return reference(element);
}

template<class Owner, class Class>
void define_add_shape(Class& cls)
{
    cls.def("add_shape", &add_shape_by_name<Owner>, py::arg("type_name"), py::arg("index") = -1,
            "Adds a shape from its class name");
    cls.def("add_shape", &add_shape_clone<Owner>, py::arg("object"), py::arg("index") = -1,
            "Adds a shape, note that the input object is cloned, and the clone is returned. "
            "The document will have ownership over the clone.");
    // Registered last because a py::object parameter accepts any argument; placed first, it would
    // catch names and shapes as well. It reads the class's __name__ and continues as if that name
    // had been passed.
    cls.def("add_shape", [](Owner* owner, py::object type, int index) {
        QString name;
        casters::load_string(py::getattr(type, "__name__"), name);
        return add_shape_by_name<Owner>(owner, name, index);
    }, py::arg("cls"), py::arg("index") = -1, "Adds a shape from its class");
}



/// The reference properties that point at a node, as (owner, property name) pairs: the
/// module has no class of its own for a reference property.
py::list node_users(model::DocumentNode* node)
{
    check_alive(node);
    py::list users;
    for ( model::ReferencePropertyBase* property : node->users() )
        users.append(py::make_tuple(reference(property->object()), property->name()));
    return users;
}

void define_document(py::module_& model)
{
    py::class_<ScriptMacroGuard>(model, "UndoMacroGuard", "Context manager that creates undo macros")
        .def("__enter__", &ScriptMacroGuard::start)
        .def("__exit__", [](ScriptMacroGuard& guard, const py::object&, const py::object&, const py::object&) {
            guard.finish();
        })
        .def("start", &ScriptMacroGuard::start)
        .def("finish", &ScriptMacroGuard::finish);

    auto node = register_class<model::DocumentNode, model::Object>(model);
    node.def_property_readonly("users", &node_users, "List of properties pointing to this object");

    auto document = register_class<model::Document, QObject>(model);
    document.def(py::init<const QString&>());
    document.def(py::init<>());
    document.def("macro", [](model::Document* doc, const QString& name) {
        return std::make_unique<ScriptMacroGuard>(name, live_document(doc));
    }, "Context manager to group changes into a single undo command");
    document.def("stretch_time", &stretch_time<model::Document>, py::arg("multiplier"),
                 "Stretches animation timings by the given factor");

    // Scripts read copies and write whole records; a write is an undo step like any
    // other edit, so it is saved, undone and asked about on close.
    document.def_property("metadata",
        [](model::Document* doc) { return live_document(doc)->metadata(); },
        [](model::Document* doc, const QVariantMap& metadata) {
            live_document(doc)->push_command(new command::SetDocumentMetadata(doc, metadata));
        });
    py::class_<model::Document::DocumentInfo>(document, "DocumentInfo")
        .def_readwrite("description", &model::Document::DocumentInfo::description)
        .def_readwrite("author", &model::Document::DocumentInfo::author)
        .def_readwrite("keywords", &model::Document::DocumentInfo::keywords);
    // Because the getter copies, doc.info.author = "A" alters a temporary and is lost. A script
    // keeps the record, changes it and assigns it back: info = doc.info, info.author = "A",
    // doc.info = info.
    document.def_property("info",
        [](model::Document* doc) { return model::Document::DocumentInfo(live_document(doc)->info()); },
        [](model::Document* doc, const model::Document::DocumentInfo& info) {
            live_document(doc)->push_command(new command::SetDocumentInfo(doc, info));
        });
}

} // namespace

// Gives other source files a plain function to call, since the define_add_shape template is local
// to this one.
void define_group_add_shape(py::class_<model::Group, model::ShapeElement>& group)
{
    define_add_shape<model::Group>(group);
}

void define_model(py::module_& m)
{
    // Without this hook, a macro left open by a script would stay open for as long as Python kept
    // the guard.
    PythonEngine::add_after_run_hook(&ScriptMacroGuard::finish_leftovers);

    py::module_ model = m.def_submodule("model", "");

    py::class_<model::Object, QObject> object(model, "Object");
    register_bound_qobject_class<model::Object>();
    object.def("stretch_time", &stretch_time<model::Object>, py::arg("multiplier"),
               "Stretches animation timings by the given factor");

    define_document(model);
    register_class<model::VisualNode, model::DocumentNode>(model);
    register_class<model::AnimationContainer, model::Object>(model);
    register_class<model::StretchableTime, model::Object>(model);
    register_class<model::Transform, model::Object>(model);
    register_class<model::MaskSettings, model::Object>(model);

    py::module_ shapes = model.def_submodule("shapes", "");
    auto element = register_class<model::ShapeElement, model::VisualNode>(shapes);
    element.def("to_path", [](model::ShapeElement* element) {
        check_alive(element);
        return element->to_path();
    });

    py::module_ assets = model.def_submodule("assets", "");
    // Registered without members so that Composition here, and Asset in define_assets, can name it
    // as a base.
    py::class_<model::AssetBase>(assets, "AssetBase");

    // Placed in "model" itself, not in "assets". Its bases VisualNode and AssetBase must both be
    // registered by this point.
    auto composition = register_class<model::Composition, model::VisualNode, model::AssetBase>(model);
    define_add_shape<model::Composition>(composition);
}

} // namespace orvanth::python
