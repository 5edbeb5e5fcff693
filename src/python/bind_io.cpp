#include <QBuffer>

#include "app/scripting/python/register_meta.hpp"
#include "io/base.hpp"
#include "io/raster/raster_format.hpp"
#include "io/raster/raster_mime.hpp"
#include "io/rive/rive_format.hpp"
#include "io/svg/svg_format.hpp"
#include "io/svg/svg_renderer.hpp"
#include "model/assets/composition.hpp"
#include "python/model_bindings.hpp"

namespace py = pybind11;
using app::scripting::python::check_alive;
using app::scripting::python::enums;
using app::scripting::python::register_from_meta;

namespace orvanth::python {

namespace {

QImage doc_to_image(model::Composition* composition)
{
    check_alive(composition);
    return io::raster::RasterMime::to_image({composition});
}

QByteArray frame_to_svg(model::Composition* composition)
{
    check_alive(composition);
    QByteArray data;
    QBuffer buffer(&data);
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
    const QByteArray json = format.to_json(data).toJson(QJsonDocument::Indented);
    return py::bytes(json.constData(), json.size());
}

} // namespace

void define_io(py::module_& m)
{
    py::module_ io = m.def_submodule("io", "");

    py::class_<io::ImportExport, QObject> import_export(io, "ImportExport");
    register_from_meta(import_export, enums<io::ImportExport::Direction>{});

    py::class_<io::raster::RasterFormat, io::ImportExport> raster(io, "RasterFormat");
    register_from_meta(raster, enums<>{});
    raster.def_static("render_frame", &doc_to_image, "Renders the current frame to an image");

    py::class_<io::svg::SvgFormat, io::ImportExport> svg(io, "SvgFormat");
    register_from_meta(svg, enums<>{});
    svg.def_static("render_frame", &frame_to_svg, "renders the current frame to SVG");

    py::class_<io::rive::RiveFormat, io::ImportExport> rive(io, "RiveFormat");
    register_from_meta(rive, enums<>{});
    rive.def("to_json_data", &rive_to_json, py::arg("binary_data"), "Dumps the records of Rive data as JSON text");
}

} // namespace orvanth::python
