/*
 * Lets scripts reduce an image to a few colours and trace areas of it into Bezier outlines. A
 * script can drive a Tracer itself, or pass an image and a palette to quantize_and_trace, which
 * maps the image to palette indices and traces each index in turn. The palette functions sit in a
 * "quantize" submodule and reject negative counts before calling the library.
 */
#include "app/scripting/python/qvariant_caster.hpp"
#include "model/math/bezier/multi_bezier.hpp"
#include "python/module_builder.hpp"
#include "utils/quantize/quantize.hpp"
#include "utils/trace/tracer.hpp"

namespace py = pybind11;
using orvanth::math::bezier::Bezier;
using orvanth::math::bezier::MultiBezier;
using namespace orvanth::utils;

namespace orvanth::python {

namespace {

// Starts from an empty MultiBezier each time, so repeated calls on one tracer do not pile up
// outlines from earlier targets.
std::vector<Bezier> traced(trace::Tracer& tracer)
{
    MultiBezier out;
    tracer.trace(out);
    return out.beziers();
}

/// A palette function whose colours reach scripts opaque.
template<class... Args>
auto quantize_wrapper(quantize::Palette (*function)(const QImage&, Args...))
{
    return [function](const QImage& image, Args... args) {
        std::vector<QColor> colors;
        // The QColor constructor taking a QRgb ignores its alpha: 0x80FF0000 comes out as fully
        // opaque red.
        for ( QRgb rgb : function(image, args...) )
            colors.push_back(QColor(rgb));
        return colors;
    };
}

// Zero is let through; only negative counts raise ValueError.
void check_count(int count)
{
    if ( count < 0 )
        throw py::value_error("The number of colours cannot be negative");
}

void define_quantize(py::module_& utils)
{
    py::module_ module = utils.def_submodule("quantize", "Bitmap color quantization");
    // Must be registered before k_means, whose default for match is converted to a Python object
    // as soon as the function is defined.
    py::enum_<quantize::KMeansMatch>(module, "MatchType")
        .value("Centroid", quantize::Centroid)
        .value("Closest", quantize::Closest)
        .value("MostFrequent", quantize::MostFrequent);

    // The library's result is returned directly, without quantize_wrapper, so the values are not
    // turned into QColor objects.
    module.def("color_frequencies", [](const QImage& image, int alpha_threshold) {
        return quantize::color_frequencies(image, alpha_threshold);
    }, py::arg("image"), py::arg("alpha_threshold") = 128, "Counts pixel values and returns a list of (rgba, count) pairs.");
    // The wrapped function is stored in the lambda's capture, so the count is checked before the
    // library runs. The functions below follow the same pattern.
    module.def("k_modes", [k_modes = quantize_wrapper(&quantize::k_modes)](const QImage& image, int k) {
        check_count(k);
        return k_modes(image, k);
    }, py::arg("image"), py::arg("k"), "Returns the k colors that appear most frequently in image.");
    module.def("k_means", [k_means = quantize_wrapper(&quantize::k_means)](
        const QImage& image, int k, int max_iterations, quantize::KMeansMatch match) {
        check_count(k);
        return k_means(image, k, max_iterations, match);
    }, py::arg("image"), py::arg("k"), py::arg("max_iterations") = 100, py::arg("match") = quantize::MostFrequent,
       "Returns the k colors that are at the center of clusters.");
    module.def("octree", [octree = quantize_wrapper(&quantize::octree)](const QImage& image, int k) {
        check_count(k);
        return octree(image, k);
    }, py::arg("image"), py::arg("k"), "Returns the k best colors.");
    module.def("edge_exclusion_modes", [modes = quantize_wrapper(&quantize::edge_exclusion_modes)](
        const QImage& image, int max_colors, double min_frequency) {
        check_count(max_colors);
        return modes(image, max_colors, min_frequency);
    }, py::arg("image"), py::arg("max_colors"), py::arg("min_frequency") = 0.0005,
       "Returns up to max_colors, has the best results for flat-colored images.");
}

} // namespace

void define_trace(py::module_& utils)
{
    py::module_ module = utils.def_submodule("trace", "Bitmap tracing functionality");

    py::class_<trace::TraceOptions>(module, "TraceOptions")
        .def(py::init<>())
        .def_property("smoothness", &trace::TraceOptions::smoothness, &trace::TraceOptions::set_smoothness)
        .def_property("min_area", &trace::TraceOptions::min_area, &trace::TraceOptions::set_min_area);

    py::class_<trace::Tracer>(module, "Tracer")
        .def(py::init<const QImage&, const trace::TraceOptions&>())
        .def_property_readonly_static("potrace_version", [](py::object) { return trace::Tracer::potrace_version(); })
        .def("set_target_alpha", &trace::Tracer::set_target_alpha, py::arg("threshold"), py::arg("invert"))
        .def("set_target_color", &trace::Tracer::set_target_color, py::arg("color"), py::arg("tolerance"))
        .def("trace", &traced);

    // The result runs parallel to the palette: entry i holds the outlines traced for colour i. An
    // empty palette gives an empty list without quantizing.
    module.def("quantize_and_trace", [](const QImage& image, const trace::TraceOptions& options,
                                        const std::vector<QColor>& palette) {
        quantize::Palette rgb;
        // rgba() keeps the colour's alpha, unlike the conversion in quantize_wrapper. Colours from
        // that wrapper arrive here as opaque values.
        for ( const QColor& color : palette )
            rgb.push_back(color.rgba());
        std::vector<std::vector<Bezier>> result;
        if ( rgb.empty() )
            return result;
        // Indexed images hold 256 colours; a longer palette has no index for the rest.
        if ( rgb.size() > 256 )
            throw py::value_error("A palette holds at most 256 colours");
        QImage indexed = quantize::quantize(image, rgb);
        trace::Tracer tracer(indexed, options);
        for ( std::size_t i = 0; i < rgb.size(); i++ )
        {
            // The size limit above keeps i within 0 to 255, so the cast loses nothing; an index of
            // 256 would wrap to 0 and trace the first colour again.
            tracer.set_target_index(quint8(i));
            result.push_back(traced(tracer));
        }
        return result;
    });

    define_quantize(utils);
}

} // namespace orvanth::python
