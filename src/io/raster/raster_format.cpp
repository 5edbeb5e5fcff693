/*
 * Offers Qt's readable image formats for opening and fills a document from one picture. on_open()
 * adds a composition and settles its length first, then goes one of two ways: tracing decodes the
 * device at once and applies the resulting shapes to the composition, while the plain way stores a
 * bitmap asset, wraps it with centered_image() and takes the canvas size from the decoded picture.
 */
#include "io/raster/raster_format.hpp"

#include "io/raster/image_node.hpp"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/image.hpp"
#include "utils/trace/trace_wrapper.hpp"

namespace orvanth::io::raster {

namespace {

constexpr float default_last_frame = 180;
/// Colours of the octree palette when a picture is traced on opening.
constexpr int trace_color_count = 16;

} // namespace

QStringList RasterFormat::extensions() const
{
    QStringList extensions;
    for ( const QByteArray& format : QImageReader::supportedImageFormats() )
        if ( format != "gif" && format != "svg" && format != "webp" )
            extensions.push_back(QString::fromUtf8(format));
    return extensions;
}

bool RasterFormat::on_open(QIODevice& device, const QString& filename, model::Document* document,
                           const QVariantMap& options)
{
    model::Composition* comp = document->assets()->add_comp_no_undo();
    comp->animation->last_frame.set(comp->fps.get());
    const float default_time = options.value(QStringLiteral("default_time")).toFloat();
    // A missing or non-numeric option converts to 0, which picks 180 frames; a value of 60 ends
    // the composition at 60.
    comp->animation->last_frame.set(default_time != 0 ? default_time : default_last_frame);

    if ( options.value(QStringLiteral("trace")).toBool() )
    {
        QImageReader reader(&device);
        QImage image = model::Bitmap::read_picture(reader);
        if ( image.isNull() )
            return false;

        // The traced shapes cover the picture: a smaller canvas would clip them.
        comp->width.set(image.width());
        comp->height.set(image.height());

        utils::trace::TraceWrapper trace(comp, image, filename);
        // Tracing a large picture takes minutes: whoever opens it is told how far it got.
        connect(&trace, &utils::trace::TraceWrapper::progress_max_changed, this, &RasterFormat::progress_max_changed);
        // Connected before trace_preset() runs so that its progress is heard; both connections end
        // with the local trace object.
        connect(&trace, &utils::trace::TraceWrapper::progress_changed, this, &RasterFormat::progress);
        auto preset = trace.preset_suggestion();
        std::vector<QRgb> colors;
        std::vector<utils::trace::TraceWrapper::TraceResult> results;
        trace.trace_preset(preset, trace_color_count, colors, results);
        trace.apply(results, preset == utils::trace::TraceWrapper::PixelPreset ? 0 : 1);
        return true;
    }

    // The asset list takes ownership of the bitmap; the returned pointer serves the node and the
    // size below.
    auto* bitmap = document->assets()->images->values.insert(std::make_unique<model::Bitmap>(document));
    if ( auto file = qobject_cast<QFile*>(&device) )
        bitmap->filename.set(file->fileName());
    else
        bitmap->data.set(device.readAll());

    // The bitmap's source must be set by now, as centered_image() asks it for the picture to find
    // the middle.
    auto image = centered_image(bitmap);
    if ( !filename.isEmpty() )
        image->name.set(QFileInfo(filename).baseName());
    comp->shapes.insert(std::move(image));

    const QImage picture = bitmap->get_image();
    comp->width.set(picture.width());
    comp->height.set(picture.height());
    // In this branch an unreadable picture is reported only here, with the composition, asset and
    // node already in the document.
    return !picture.isNull();
}

} // namespace orvanth::io::raster
