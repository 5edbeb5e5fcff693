
/*
 * Turns document nodes into pictures for the clipboard and pasted picture bytes back into a
 * document. to_image() works in two passes, first uniting the drawn rectangles of the visual
 * nodes, then painting them into one transparent picture of that size. serialize() encodes the
 * result as PNG, while to_mime_data() passes it on unencoded. deserialize() sets up a document
 * holding a bitmap asset and an image node over it.
 */
#include "io/raster/raster_mime.hpp"

#include "io/raster/image_node.hpp"

#include <QBuffer>
#include <QCoreApplication>
#include <QMimeData>
#include <QPainter>

#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/nested_draws.hpp"
#include "model/document.hpp"
#include "model/shapes/image.hpp"

namespace orvanth::io::raster {

namespace {

QImage transparent_image(const QRectF& rect)
{
    // toSize() rounds to whole pixels, so 10.4 by 0.3 becomes 10 by 0, which makes a null image;
    // both callers test for that before painting.
    QImage image(rect.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QString RasterMime::name() const
{
    return QCoreApplication::translate("RasterMime", "Raster Image");
}

QImage RasterMime::to_image(const std::vector<model::DocumentNode*>& nodes)
{
    std::vector<model::VisualNode*> visual;
    QRectF rect;
    for ( model::DocumentNode* node : nodes )
    {
        auto visual_node = qobject_cast<model::VisualNode*>(node);
        if ( !visual_node )
            continue;
        visual.push_back(visual_node);
        // Painting applies the node's own transform and its groups': the picture
        // must hold the rectangle where the node is drawn, not its local one.
        const double time = visual_node->time();
        // Uniting with the initial null rectangle yields the other one, so the origin is not
        // pulled into the picture.
        rect |= visual_node->transform_matrix(time).mapRect(visual_node->local_bounding_rect(time));
    }

    if ( visual.empty() )
        return {};

    QImage image = transparent_image(rect);
    if ( image.isNull() )
        return image;

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the united corner to pixel (0, 0): with the corner at (30, 20), a point at (35, 20)
    // lands on (5, 0).
    painter.translate(-rect.topLeft());
    // One picture, one count of the compositions it nests, whichever nodes show them.
    model::NestedDraws::Painting painting;
    for ( model::VisualNode* node : visual )
        node->paint(&painter, node->time(), model::VisualNode::Render);
    return image;
}

QImage RasterMime::frame_to_image(const model::VisualNode* node, double time)
{
    if ( !node )
        return {};

    QImage image = transparent_image(node->local_bounding_rect(time));
    if ( image.isNull() )
        return image;

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    model::NestedDraws::Painting painting;
    node->paint(&painter, time, model::VisualNode::Render);
    return image;
}

QByteArray RasterMime::serialize(const std::vector<model::DocumentNode*>& nodes) const
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // With no visual node the image is null, save() fails and the returned bytes stay empty.
    to_image(nodes).save(&buffer, "PNG", -1);
    return data;
}

void RasterMime::to_mime_data(QMimeData& out, const std::vector<model::DocumentNode*>& nodes) const
{
    out.setImageData(to_image(nodes));
}

mime::DeserializedData RasterMime::deserialize(const QByteArray& data) const
{
    mime::DeserializedData result;
    result.initialize_data();
    model::Document* document = result.document.get();

    auto* bitmap = document->assets()->images->values.insert(std::make_unique<model::Bitmap>(document));
    // Set before centered_image(), which takes the picture's size from the bitmap.
    bitmap->data.set(data);

    result.composition->shapes.insert(centered_image(bitmap));
    return result;
}

} // namespace orvanth::io::raster

