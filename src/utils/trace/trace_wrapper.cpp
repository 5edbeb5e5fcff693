/*
 * Turns one bitmap into document shapes in two stages: a trace call appends one entry per colour
 * to a caller's result list, and apply() later builds groups from that list and pushes one add
 * command. Mono, exact and closest tracing each make a fresh Tracer per colour, which reads the
 * shared options and cancel flag and reports into its own slice of the progress range. Pixel
 * tracing skips the Tracer and takes rectangles from trace_pixels(). A preset overwrites part of
 * the options, picks a palette and then goes through one of these same modes, so options must be
 * set before a trace is started.
 */
#include "utils/trace/trace_wrapper.hpp"

#include <algorithm>
#include <atomic>

#include "model/assets/composition.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"
#include "utils/quantize/quantize.hpp"
#include "utils/trace/trace_pixels.hpp"
#include "utils/trace/tracer.hpp"

namespace orvanth::utils::trace {

namespace {

// Width of one colour's progress slice. With three colours the maximum is 300 and the colour at
// index 2 reports from 200 to 300.
constexpr int progress_per_color = 100;
constexpr int preset_min_area = 16;
constexpr double preset_smoothness = 0.75;
constexpr int eem_max_colors = 256;
constexpr double eem_min_frequency = 5e-4;

/// Up to this size (each side) an image with few colours is taken for pixel art.
constexpr int pixel_art_max_side = 127;
// Exclusive limit, unlike the side above: 127 colours still count as pixel art, 128 do not.
constexpr int pixel_art_max_colors = 128;
/// Larger images are traced with the octree palette whatever their colours.
constexpr int large_side = 1024;
// Exclusive as well: a palette of 31 colours is flat, one of 32 is not.
constexpr int flat_max_colors = 32;

/// The fill, the optional stroke, then the paths and rectangles of one result.
void add_result_shapes(model::Document* document, model::ShapeListProperty& shapes,
                       const TraceWrapper::TraceResult& result, double stroke_width)
{
    auto fill = std::make_unique<model::Fill>(document);
    fill->color.set(result.color);
    shapes.insert(std::move(fill));

    // A width of zero or less means no stroke shape at all, rather than a stroke of no width.
    if ( stroke_width > 0 )
    {
        auto stroke = std::make_unique<model::Stroke>(document);
        stroke->color.set(result.color);
        stroke->width.set(stroke_width);
        shapes.insert(std::move(stroke));
    }

    for ( const auto& bezier : result.bezier.beziers() )
    {
        auto path = std::make_unique<model::Path>(document);
        path->shape.set(bezier);
        path->closed.set(bezier.closed());
        shapes.insert(std::move(path));
    }

    for ( const QRectF& rect : result.rects )
    {
        auto shape = std::make_unique<model::Rect>(document);
        // The rectangle's position is its centre, not its corner: pixels from (2, 0) with size 3
        // by 1 give position (3.5, 0.5) and size (3, 1).
        shape->position.set(rect.center());
        shape->size.set(rect.size());
        shapes.insert(std::move(shape));
    }
}

} // namespace

class TraceWrapper::Private
{
public:
    void set_image(const QImage& source)
    {
        // The pixel tests in Tracer read bytes as red, green, blue, alpha, and this format has
        // that order on every platform. An image already in it is shared, not converted.
        image = source.format() == QImage::Format_RGBA8888 ? source : source.convertToFormat(QImage::Format_RGBA8888);
    }

    /// A tracer whose progress shows as @p index of the coming colours.
    std::unique_ptr<Tracer> tracer(TraceWrapper* wrapper, const QImage& source, int index)
    {
        auto tracer = std::make_unique<Tracer>(source, options);
        tracer->set_progress_range(progress_per_color * index, progress_per_color * (index + 1));
        tracer->set_cancel_flag(&cancel_requested);
        // The wrapper is the context object, so the signal is relayed in the wrapper's thread:
        // when a trace runs on another thread, Qt queues the call. The fraction of the progress
        // value is cut off.
        QObject::connect(tracer.get(), &Tracer::progress, wrapper, [wrapper](double value) {
            Q_EMIT wrapper->progress_changed(int(value));
        });
        return tracer;
    }

    QImage image;
    TraceOptions options;
    // Filled on first use by the const eem_colors(), hence mutable. Empty stands for not worked
    // out yet.
    mutable std::vector<QRgb> eem_colors;
    // Set only by the constructor that takes an image node. apply() reads it to choose between
    // placing the group beside the node and adding it to the composition.
    model::Image* image_node = nullptr;
    model::Document* document = nullptr;
    model::Composition* composition = nullptr;
    QString name;
    // Atomic because cancel() may be called from another thread while a trace reads it. Tracers
    // hold its address, and they are locals of the trace methods, so they end before it does.
    std::atomic<bool> cancel_requested = false;

    /// A cancelled trace gives nothing rather than some of the colours.
    bool stop(std::vector<TraceResult>& results, std::size_t kept) const
    {
        if ( !cancel_requested.load() )
            return false;
        // Cuts the list back to the length it had when the trace began, so entries the caller
        // already had survive and only those of this call go.
        results.resize(kept);
        return true;
    }
};

TraceWrapper::TraceWrapper(model::Image* image)
    : d(std::make_unique<Private>())
{
    d->composition = image->owner_composition();
    d->document = image->document();
    d->name = image->object_name();
    d->image_node = image;
    // A node without a bitmap leaves the image null, and size() then gives 0 by 0.
    if ( model::Bitmap* bitmap = image->image.get() )
        d->set_image(bitmap->get_image());
}

TraceWrapper::TraceWrapper(model::Composition* composition, const QImage& image, const QString& name)
    : d(std::make_unique<Private>())
{
    d->composition = composition;
    d->document = composition->document();
    d->name = name;
    d->set_image(image);
}

TraceWrapper::~TraceWrapper() = default;

QSize TraceWrapper::size() const
{
    return d->image.size();
}

const QImage& TraceWrapper::image() const
{
    return d->image;
}

TraceOptions& TraceWrapper::options()
{
    return d->options;
}

void TraceWrapper::trace_mono(const QColor& color, bool inverted, int threshold, std::vector<TraceResult>& results)
{
    Q_EMIT progress_max_changed(progress_per_color);
    const std::size_t kept = results.size();
    // The entry goes in before tracing because the tracer writes straight into its bezier. The
    // list must not grow until trace() returns, or that reference would dangle.
    results.push_back({color, {}, {}});
    auto tracer = d->tracer(this, d->image, 0);
    tracer->set_target_alpha(threshold, inverted);
    tracer->trace(results.back().bezier);
    // Only the trimming matters here, as nothing follows; the answer is not needed.
    d->stop(results, kept);
}

void TraceWrapper::trace_exact(const std::vector<QRgb>& colors, int tolerance, std::vector<TraceResult>& results)
{
    Q_EMIT progress_max_changed(progress_per_color * int(colors.size()));
    const std::size_t kept = results.size();
    for ( int i = 0; i < int(colors.size()); i++ )
    {
        results.push_back({QColor::fromRgba(colors[i]), {}, {}});
        auto tracer = d->tracer(this, d->image, i);
        // Tracer compares squared distances, so the tolerance is squared here. A tolerance of 3
        // becomes 9, and a pixel off by 2, 2, 1 and 0 in its four channels (4 + 4 + 1) still
        // matches.
        tracer->set_target_color(QColor::fromRgba(colors[i]), tolerance * tolerance);
        tracer->trace(results.back().bezier);
        if ( d->stop(results, kept) )
            return;
    }
}

void TraceWrapper::trace_closest(const std::vector<QRgb>& colors, std::vector<TraceResult>& results)
{
    // The indexed image keeps one entry for transparency: colours past it are not used.
    const int count = std::min<int>(int(colors.size()), quantize::max_indexed_colors);
    Q_EMIT progress_max_changed(progress_per_color * count);
    const std::size_t kept = results.size();
    // Looked at before quantizing too, so a request made early skips that whole pass over the
    // image.
    if ( d->stop(results, kept) )
        return;
    const QImage indexed = quantize::quantize(d->image, colors);
    for ( int i = 0; i < count; i++ )
    {
        auto tracer = d->tracer(this, indexed, i);
        // Relies on the indexed image using the same order as the palette: index i stands for
        // colors[i], which is also the colour given to the result.
        tracer->set_target_index(quint8(i));
        results.push_back({QColor::fromRgba(colors[i]), {}, {}});
        tracer->trace(results.back().bezier);
        if ( d->stop(results, kept) )
            return;
    }
}

void TraceWrapper::trace_pixel(std::vector<TraceResult>& results)
{
    // The returned map lives until the loop ends, so its rectangle lists can be moved out instead
    // of copied. The map sorts by QRgb, whose top byte is alpha, so less opaque colours come
    // first.
    for ( auto& [color, rects] : trace_pixels(d->image) )
        results.push_back({QColor::fromRgba(color), {}, std::move(rects)});
}

const std::vector<QRgb>& TraceWrapper::eem_colors() const
{
    // The result is kept for the wrapper's lifetime, so a suggestion followed by the flat preset
    // works the palette out once. An image that yields no colours is examined again at each call.
    if ( d->eem_colors.empty() )
        d->eem_colors = quantize::edge_exclusion_modes(d->image, eem_max_colors, eem_min_frequency);
    return d->eem_colors;
}

// Goes from the cheapest test to the dearest: colours are counted only for small images, and the
// edge-exclusion palette is worked out only if neither earlier test decided. A 64 by 64 image with
// 20 colours gives pixel, a 500 by 300 one with a palette of 10 gives flat. A side of exactly 1024
// passes the first test but fails the flat one, so it ends as complex.
TraceWrapper::Preset TraceWrapper::preset_suggestion() const
{
    const int width = d->image.width();
    const int height = d->image.height();
    if ( width > large_side || height > large_side )
        return ComplexPreset;

    if ( width <= pixel_art_max_side && height <= pixel_art_max_side
         && quantize::detail::color_frequency_map(d->image, quantize::default_alpha_threshold).size()
             < std::size_t(pixel_art_max_colors) )
        return PixelPreset;

    if ( width < large_side && height < large_side && eem_colors().size() < std::size_t(flat_max_colors) )
        return FlatPreset;

    return ComplexPreset;
}

void TraceWrapper::trace_preset(Preset preset, int color_count, std::vector<QRgb>& colors,
                                std::vector<TraceResult>& results)
{
    // These replace whatever the caller set through options(), and stay in place after the call.
    d->options.set_min_area(preset_min_area);
    d->options.set_smoothness(preset_smoothness);

    switch ( preset )
    {
        case PixelPreset:
            // No palette is involved, so the caller's colors are left as they were.
            trace_pixel(results);
            return;
        case FlatPreset:
            colors = eem_colors();
            break;
        case ComplexPreset:
            colors = quantize::octree(d->image, color_count);
            break;
        default:
            return;
    }
    trace_closest(colors, results);
}

void TraceWrapper::cancel()
{
    // The flag stays set: a later mono, exact or closest trace on the same wrapper gives no
    // results either.
    d->cancel_requested = true;
}

bool TraceWrapper::cancelled() const
{
    return d->cancel_requested.load();
}

model::Group* TraceWrapper::apply(std::vector<TraceResult>& results, double stroke_width)
{
    auto group = std::make_unique<model::Group>(d->document);
    group->name.set(tr("Traced %1").arg(d->name));

    // A single result puts its shapes directly in the outer group. Otherwise each colour needs a
    // group of its own, since its fill and stroke would else share a group with the other colours'
    // shapes. An empty list still adds an empty group.
    if ( results.size() == 1 )
    {
        add_result_shapes(d->document, group->shapes, results[0], stroke_width);
    }
    else
    {
        for ( const auto& result : results )
        {
            auto color_group = std::make_unique<model::Group>(d->document);
            color_group->name.set(result.color.name());
            color_group->group_color.set(result.color);
            add_result_shapes(d->document, color_group->shapes, result, stroke_width);
            group->shapes.insert(std::move(color_group));
        }
    }

    // Taken before the group is moved into the command, because the pointer is still needed for
    // the transform and the return value.
    model::Group* raw = group.get();
    if ( d->image_node && d->image_node->owner() )
    {
        // Outlines are in the bitmap's pixel units, so the node's transform is what lays them over
        // the picture. The insertion index is one past the node: a node at 2 gets its group at 3.
        raw->transform->copy(d->image_node->transform.get());
        d->document->push_command(new command::AddObject<model::ShapeElement, model::ShapeListProperty>(
            d->image_node->owner(), std::move(group), d->image_node->position() + 1
        ));
    }
    else
    {
        d->document->push_command(new command::AddObject<model::ShapeElement, model::ShapeListProperty>(
            &d->composition->shapes, std::move(group), -1
        ));
    }
    return raw;
}

} // namespace orvanth::utils::trace
