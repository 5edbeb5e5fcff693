#pragma once

// The canvas at zoom 1 beside what the model renders on its own: the pixel oracle of
// the canvas tests.

#include <algorithm>
#include <cstdlib>

#include <QBackingStore>
#include <QPainter>

#include "canvas_fixture.hpp"

namespace orvanth::test {

inline int channel_difference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

struct ModelPicture
{
    /// The whole viewport as the canvas shows it.
    QImage shown;
    /// The canvas's own background under the model's rendering, the size of the composition.
    QImage expected;
    /// Where the composition's origin is on the viewport.
    QPoint origin;
    /// Whether that origin lies on a whole pixel, without which no pixel compares.
    bool aligned = false;

    /// Pixels of @p viewport (the one grabbed by default) inside the composition's outline that
    /// differ by more than a rounding.
    int pixels_off(const QImage& viewport) const
    {
        int off = 0;
        // The outermost row and column carry the composition's outline.
        for ( int y = 1; y < expected.height() - 1; y++ )
            for ( int x = 1; x < expected.width() - 1; x++ )
                if ( channel_difference(viewport.pixel(origin + QPoint(x, y)), expected.pixel(x, y)) > 8 )
                    off++;
        return off;
    }

    int pixels_off() const { return pixels_off(shown); }
};

/**
 * The viewport's pixels as the window holds them once pending paints ran: what a paint
 * event drew there, where grab() would paint the view afresh on a pixmap of its own.
 */
inline QImage shown_on_window(CanvasView& view)
{
    QCoreApplication::processEvents();
    QWidget* viewport = view.canvas.viewport();
    auto window = static_cast<QImage*>(viewport->backingStore()->paintDevice());
    const QRect where(viewport->mapTo(viewport->window(), QPoint(0, 0)), viewport->size() * window->devicePixelRatio());
    return window->copy(where).convertToFormat(QImage::Format_RGB32);
}

/// Grabs @p view showing @p comp and renders @p comp at @p time over the same background.
inline ModelPicture model_picture(CanvasView& view, model::Composition* comp, model::FrameTime time)
{
    auto grab = [&view] { return view.canvas.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    ModelPicture picture;
    picture.shown = grab();
    auto drawing = view.scene()->item_from_node(comp);
    drawing->hide();
    QImage background = grab();
    drawing->show();

    picture.origin = view.view_pos(QPointF(0, 0));
    picture.aligned = view.canvas.mapToScene(picture.origin) == QPointF(0, 0);
    picture.expected = background.copy(QRect(picture.origin, comp->size()));
    QPainter painter(&picture.expected);
    painter.drawImage(0, 0, comp->render_image(time));
    return picture;
}

} // namespace orvanth::test
