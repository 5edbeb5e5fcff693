#include "model/assets/composition.hpp"

#include <algorithm>

#include <QPainter>

#include "model/assets/assets.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/factory.hpp"
#include "model/render/banded_paint.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(Composition)

Composition::Composition(Document* document)
    : VisualNode(document)
{
}

DocumentNode* Composition::docnode_parent() const
{
    if ( !document() )
        return nullptr;
    return document()->assets()->compositions.get();
}

bool Composition::remove_if_unused(bool clean_up)
{
    if ( !clean_up || !users().isEmpty() || !document() )
        return false;
    push_command(new command::RemoveObject<Composition>(this, &document()->assets()->compositions->values));
    return true;
}

QSize Composition::bounded_render_size(QSize size)
{
    const int longest = std::max(size.width(), size.height());
    if ( longest <= max_render_side )
        return size;
    const double scale = double(max_render_side) / longest;
    return QSize(std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale)));
}

QImage Composition::render_image(float time, QSize image_size, const QColor& background) const
{
    return render_image(time, image_size, background, 0);
}

QImage Composition::render_image(float time, QSize image_size, const QColor& background, int threads) const
{
    // Painting straight into RGBA8888 converts every span back and forth and hands
    // large fills to Qt's thread pool; one conversion at the end costs far less.
    QImage image = render_premultiplied(time, image_size, background, threads);
    if ( !image.isNull() )
        image.convertTo(QImage::Format_RGBA8888);
    return image;
}

QImage Composition::render_premultiplied(float time, QSize image_size, const QColor& background, int threads) const
{
    if ( !image_size.isValid() )
        image_size = size();
    image_size = bounded_render_size(image_size);

    QImage image(image_size, QImage::Format_ARGB32_Premultiplied);
    const QColor clear = background.isValid() ? background : QColor(Qt::transparent);
    if ( image.isNull() || width.get() <= 0 || height.get() <= 0 )
    {
        image.fill(clear);
        return image;
    }

    const double scale_x = double(image.width()) / width.get();
    const double scale_y = double(image.height()) / height.get();
    paint_banded(image, clear, [&](QPainter* painter) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->scale(scale_x, scale_y);
        paint(painter, time, VisualNode::Render);
    }, threads);
    return image;
}

QImage Composition::render_image() const
{
    return render_image(document() ? document()->current_time() : 0, size(), QColor());
}

} // namespace orvanth::model

#include "moc_composition.cpp"
