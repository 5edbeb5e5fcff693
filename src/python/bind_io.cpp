/*
 * Builds the Python "io" module: the format registry, the format classes and helpers that render
 * nodes to images or SVG. define_io first calls define_registry, which exposes the one IoRegistry
 * instance, then registers ImportExport and the formats derived from it. Registry, serializers and
 * formats stay owned by C++, and Python receives references to them. The rendering helpers run
 * check_alive on the nodes they are given before passing them to the renderers.
 */
#include <QBuffer>

#include "app/scripting/python/register_meta.hpp"
#include "io/base.hpp"
#include "io/io_registry.hpp"
#include "io/mime/mime_serializer.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "io/raster/raster_format.hpp"
#include "io/raster/raster_mime.hpp"
#include "io/rive/rive_format.hpp"
#include "io/svg/svg_format.hpp"
#include "io/svg/svg_renderer.hpp"
#include "model/assets/composition.hpp"
#include "plugin/io_format.hpp"
#include "python/class_registration.hpp"
#include "python/model_bindings.hpp"

namespace py = pybind11;
using app::scripting::python::check_alive;
using app::scripting::python::enums;

namespace orvanth::python {

namespace {

// A holder whose deleter does nothing: when the Python wrapper dies, the C++ object stays. It
// suits objects whose lifetime belongs to the registry.
template<class Holder>
using Unowned = std::unique_ptr<Holder, py::nodelete>;

// The whole list is checked before rendering starts, so a dead node stops the call before any
// drawing.
QImage nodes_to_image(const std::vector<model::DocumentNode*>& nodes)
{
    for ( model::DocumentNode* node : nodes )
        check_alive(node);
    return io::raster::RasterMime::to_image(nodes);
}

// The composition becomes a one-element node list, so it takes the same raster path as
// nodes_to_image.
QImage doc_to_image(model::Composition* composition)
{
    check_alive(composition);
    return io::raster::RasterMime::to_image({composition});
}

// pybind11 turns None into a null pointer. The check is skipped for it and null is handed on to
// frame_to_image.
QImage node_frame_to_image(model::VisualNode* node, double frame)
{
    if ( node )
        check_alive(node);
    return io::raster::RasterMime::frame_to_image(node, frame);
}

// Builds a new Python list on each call. Changing that list in a script leaves the registry's own
// list alone, while the items still refer to the registry's objects.
template<class List>
py::list references(const List& list)
{
    py::list result;
    for ( auto* item : list )
        result.append(py::cast(item, no_own));
    return result;
}

py::object format_reference(io::ImportExport* format)
{
    return reference(format);
}

// Finds the format by its type, not by slug or position. Importers are searched first, then
// exporters, and null comes back when neither list holds one.
io::ImportExport* native_format()
{
    for ( io::ImportExport* format : io::IoRegistry::instance().importers() )
        if ( qobject_cast<io::orvanth::OrvanthFormat*>(format) )
            return format;
    for ( io::ImportExport* format : io::IoRegistry::instance().exporters() )
        if ( qobject_cast<io::orvanth::OrvanthFormat*>(format) )
            return format;
    return nullptr;
}

void define_registry(py::module_& io)
{
    using io::IoRegistry;
    using io::mime::MimeSerializer;

    // Has to precede RasterMime below, since pybind11 refuses a class whose base is not yet
    // registered.
    py::class_<MimeSerializer, Unowned<MimeSerializer>>(io, "MimeSerializer")
        .def_property_readonly("slug", &MimeSerializer::slug)
        .def_property_readonly("name", &MimeSerializer::name)
        .def_property_readonly("mime_types", &MimeSerializer::mime_types)
        .def("serialize", [](const MimeSerializer& serializer, const std::vector<model::DocumentNode*>& nodes) {
            for ( model::DocumentNode* node : nodes )
                check_alive(node);
            QByteArray data = serializer.serialize(nodes);
            // The explicit size keeps zero bytes inside the data; without it the copy would stop
            // at the first one.
            return py::bytes(data.constData(), data.size());
        });

    // The three render_frame overloads are told apart by their arguments: a list of nodes, a
    // single composition, or a node together with a frame number.
    py::class_<io::raster::RasterMime, MimeSerializer, Unowned<io::raster::RasterMime>>(io, "RasterMime")
        .def_static("render_frame", &nodes_to_image, "Renders the current frame to an image")
        .def_static("render_frame", &doc_to_image, "Renders the current frame to an image")
        .def_static("render_frame", &node_frame_to_image, py::arg("node"), py::arg("frame"),
                    "Renders the given frame to image");

    // Never deleting: no Python reference, not even the last one, may end the registry.
    py::class_<IoRegistry, Unowned<IoRegistry>>(io, "IoRegistry")
        .def("importers", [](const IoRegistry& registry) { return references(registry.importers()); })
        .def("exporters", [](const IoRegistry& registry) { return references(registry.exporters()); })
        .def("from_extension", [](const IoRegistry& registry, const QString& extension, io::ImportExport::Direction direction) {
            return format_reference(registry.from_extension(extension, direction));
        })
        .def("from_filename", [](const IoRegistry& registry, const QString& filename, io::ImportExport::Direction direction) {
            return format_reference(registry.from_filename(filename, direction));
        })
        .def("from_slug", [](const IoRegistry& registry, const QString& slug) {
            return format_reference(registry.from_slug(slug));
        })
        .def("__getitem__", [](const IoRegistry& registry, const QString& slug) {
            return format_reference(registry.from_slug(slug));
        })
        .def("serializers", [](const IoRegistry& registry) { return references(registry.serializers()); })
        .def("serializer_from_slug", [](const IoRegistry& registry, const QString& slug) {
            return py::cast(registry.serializer_from_slug(slug), no_own);
        });
    // The cast needs the IoRegistry class registered above; before that, pybind11 would have no
    // Python type for the object.
    io.attr("registry") = py::cast(&IoRegistry::instance(), no_own);
}

// Renders into memory: the QBuffer writes straight into data, which is declared first so that it
// outlives the buffer. The renderer collects the composition in write_main and puts it out in
// write, so these two calls must keep their order.
QByteArray frame_to_svg(model::Composition* composition)
{
    check_alive(composition);
    QByteArray data;
    QBuffer buffer(&data);
    // A QBuffer accepts no writes until it is opened.
    buffer.open(QIODevice::WriteOnly);
    io::svg::SvgRenderer renderer(io::svg::AnimationType::NotAnimated, io::svg::CssFontType::FontFace);
    renderer.write_main(composition);
    renderer.write(&buffer, true);
    return data;
}

/// Indented JSON text of a Rive file's records, for looking into files from other tools.
py::bytes rive_to_json(io::rive::RiveFormat& format, const QByteArray& data)
{
    check_alive(&format);
    // Qt's toJson yields UTF-8 text, which reaches Python as bytes, so a script must decode it to
    // get a str.
    const QByteArray json = format.to_json(data).toJson(QJsonDocument::Indented);
    return py::bytes(json.constData(), json.size());
}

} // namespace

void define_io(py::module_& m)
{
    py::module_ io = m.def_submodule("io", "Input/Output utilities");
    define_registry(io);

    // Comes before the formats below, which name ImportExport as their base.
    auto import_export = register_class<io::ImportExport, QObject>(io, enums<io::ImportExport::Direction>{});
    // Bound by hand, since only methods and slots come from the meta-object: a format
    // written in Python reports its progress to whoever follows the run.
    import_export.def("progress_max_changed", [](io::ImportExport* format, int max) {
        check_alive(format);
        Q_EMIT format->progress_max_changed(max);
    });
    import_export.def("progress", [](io::ImportExport* format, int value) {
        check_alive(format);
        Q_EMIT format->progress(value);
    });
    // The same enum object under a second name: io.Direction and the attribute on the ImportExport
    // class are interchangeable.
    io.attr("Direction") = import_export.attr("Direction");

    auto native = register_class<io::orvanth::OrvanthFormat, io::ImportExport>(io);
    // Looked up once, while the module is being built. The format must already be in the registry
    // by then; otherwise the attribute is None and stays so.
    native.attr("instance") = py::cast(native_format(), no_own);

    auto raster = register_class<io::raster::RasterFormat, io::ImportExport>(io);
    raster.def_static("render_frame", &nodes_to_image, "Renders the current frame to an image");
    raster.def_static("render_frame", &doc_to_image, "Renders the current frame to an image");

    auto svg = register_class<io::svg::SvgFormat, io::ImportExport>(io);
    // Unlike the raster variants, this one returns the SVG document as bytes of text, not an
    // image.
    svg.def_static("render_frame", &frame_to_svg, "renders the current frame to SVG");

    register_class<plugin::IoFormat, io::ImportExport>(io);

    auto rive = register_class<io::rive::RiveFormat, io::ImportExport>(io);
    rive.def("to_json_data", &rive_to_json, py::arg("binary_data"), "Dumps the records of Rive data as JSON text");
}

} // namespace orvanth::python
