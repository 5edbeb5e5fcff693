/*
 * Draws a bitmap of the document's image list and tells listeners when the bitmap's pixels or the
 * transform change. on_image_changed() moves the connection to Bitmap::loaded from the old bitmap
 * to the new one, and each load then reaches on_update_image(). The bounds stay in local
 * coordinates, while the painter outline has the transform applied.
 */
#include "model/shapes/image.hpp"

#include <algorithm>

#include "model/assets/assets.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/factory.hpp"
#include "model/visual_node_p.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(Image)

Image::Image(Document* document)
    : ShapeElement(document)
{
    transform->report_changes_to<Image, &Image::on_transform_matrix_changed>(this);
}

std::vector<DocumentNode*> Image::valid_images() const
{
    std::vector<DocumentNode*> bitmaps;
    if ( !document() )
        return bitmaps;
    for ( const auto& bitmap : document()->assets()->images->values )
        bitmaps.push_back(bitmap.get());
    return bitmaps;
}

bool Image::is_valid_image(DocumentNode* node) const
{
    if ( !node || !document() )
        return false;
    const auto& bitmaps = document()->assets()->images->values;
    // Only addresses are compared, so a node of another type is simply not found.
    return std::any_of(bitmaps.begin(), bitmaps.end(), [node](const auto& bitmap) { return bitmap.get() == node; });
}

void Image::on_image_changed(Bitmap* new_image, Bitmap* old_image)
{
    if ( old_image )
        disconnect(old_image, &Bitmap::loaded, this, &Image::on_update_image);
    if ( new_image )
        connect(new_image, &Bitmap::loaded, this, &Image::on_update_image);
}

void Image::on_update_image()
{
    // The outline follows the pixels' size, which is known only once they are loaded.
    propagate_bounding_rect_changed();
    // The property still holds the same bitmap, so its signal is sent by hand, with an empty
    // value.
    Q_EMIT property_changed(&image, QVariant());
}

void Image::on_transform_matrix_changed()
{
    propagate_bounding_rect_changed();
    if ( dd()->placement_listened(Private::Local) )
        Q_EMIT local_transform_matrix_changed(transform->transform_matrix(time(), false));
    if ( dd()->placement_listened(Private::Full) )
        Q_EMIT transform_matrix_changed(transform_matrix(time()));
}

QTransform Image::local_transform_matrix(FrameTime t) const
{
    return transform->transform_matrix(t, false);
}

QRectF Image::local_bounding_rect(FrameTime) const
{
    if ( Bitmap* bitmap = image.get() )
        return QRectF(0, 0, bitmap->width.get(), bitmap->height.get());
    return {};
}

void Image::on_paint(QPainter* painter, FrameTime, PaintMode, Modifier*) const
{
    Bitmap* bitmap = image.get();
    if ( !bitmap )
        return;
    // Scaled pictures are filtered, as browsers and other players draw them.
    const bool smooth = painter->testRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    bitmap->paint(painter);
    // The hint is put back by hand because no save() and restore() surround the drawing here.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

QPainterPath Image::to_painter_path_impl(FrameTime t) const
{
    QSizeF size(0, 0);
    // Without a bitmap the size stays 0 by 0, and the outline shrinks to a single point.
    if ( Bitmap* bitmap = image.get() )
        size = bitmap->get_image().size();
    QPainterPath path;
    // Mapping a polygon instead of the rectangle keeps the slanted edges of a rotated image.
    path.addPolygon(local_transform_matrix(t).map(QPolygonF(QRectF(QPointF(0, 0), size))));
    return path;
}

} // namespace orvanth::model

#include "moc_image.cpp"
