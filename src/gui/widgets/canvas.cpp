#include "gui/widgets/canvas.hpp"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPainter>

#include "model/assets/composition.hpp"
#include "model/document.hpp"

namespace orvanth::gui {

Canvas::Canvas(QWidget* parent) : QGraphicsView(parent)
{
    setScene(&own_scene);
    setAcceptDrops(true);
    setBackgroundBrush(palette().dark());
}

Canvas::~Canvas()
{
    setScene(nullptr);
}

void Canvas::set_composition(model::Composition* composition)
{
    disconnect(time_connection);
    disconnect(graphics_connection);
    comp = composition;
    if ( comp )
    {
        time_connection = connect(comp->document(), &model::Document::current_time_changed,
                                  this, [this] { viewport()->update(); });
        graphics_connection = connect(comp->document(), &model::Document::graphics_invalidated,
                                      this, [this] { viewport()->update(); });
    }
    composition_changed();
}

model::Composition* Canvas::composition() const
{
    return comp;
}

void Canvas::composition_changed()
{
    own_scene.setSceneRect(comp ? comp->rect() : QRectF());
    viewport()->update();
}

qreal Canvas::get_zoom_factor() const
{
    return transform().map(QLineF(0, 0, 1, 0)).length();
}

void Canvas::zoom_in()
{
    scale(1.25, 1.25);
}

void Canvas::zoom_out()
{
    scale(0.8, 0.8);
}

void Canvas::reset_zoom()
{
    qreal factor = get_zoom_factor();
    if ( factor > 0 )
        scale(1 / factor, 1 / factor);
}

void Canvas::reset_rotation()
{
    qreal factor = get_zoom_factor();
    bool flipped = transform().determinant() < 0;
    QTransform plain = QTransform::fromScale(flipped ? -factor : factor, factor);
    setTransform(plain);
}

void Canvas::flip_horizontal()
{
    scale(-1, 1);
}

void Canvas::view_fit()
{
    if ( comp && comp->width.get() > 0 && comp->height.get() > 0 )
        fitInView(comp->rect().adjusted(-8, -8, 8, 8), Qt::KeepAspectRatio);
}

void Canvas::drawBackground(QPainter* painter, const QRectF& rect)
{
    QGraphicsView::drawBackground(painter, rect);
    if ( !comp )
        return;
    QRectF area = comp->rect();
    painter->fillRect(area, Qt::white);
    Q_EMIT drawing_background(painter, rect);
    float time = comp->document() ? float(comp->document()->current_time()) : 0.f;
    painter->drawImage(area, comp->render_image(time));
}

void Canvas::paintEvent(QPaintEvent* event)
{
    QGraphicsView::paintEvent(event);
    Q_EMIT frame_painted();
}

void Canvas::dragEnterEvent(QDragEnterEvent* event)
{
    // The window decides what it accepts; the view must not take the drag for its scene.
    event->ignore();
}

void Canvas::dragMoveEvent(QDragMoveEvent* event)
{
    event->ignore();
}

void Canvas::dropEvent(QDropEvent* event)
{
    Q_EMIT dropped(event);
}

} // namespace orvanth::gui
