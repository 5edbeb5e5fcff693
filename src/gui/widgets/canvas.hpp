#pragma once

#include <QGraphicsView>
#include <QDropEvent>
#include <QPointer>


namespace orvanth::model {
class Composition;
} // namespace orvanth::model

namespace orvanth::gui {

/// The central drawing area. For now it shows the composition as rendered by the
/// model, with zoom, rotation, flip and fit; the editing canvas replaces the painting.
class Canvas : public QGraphicsView
{
    Q_OBJECT

public:
    explicit Canvas(QWidget* parent = nullptr);
    ~Canvas() override;

    void set_composition(model::Composition* composition);
    model::Composition* composition() const;
    /// Horizontal scale of the view, 1 at 100%.
    qreal get_zoom_factor() const;

public Q_SLOTS:
    void zoom_in();
    void zoom_out();
    void reset_zoom();
    void reset_rotation();
    void flip_horizontal();
    void view_fit();

Q_SIGNALS:
    void dropped(const QDropEvent* event);
    /// After every paint, so start-up can be measured to the first painted frame.
    void frame_painted();
    /// While the background is drawn, behind the composition, in scene coordinates.
    void drawing_background(QPainter* painter, const QRectF& rect);

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void composition_changed();

    QGraphicsScene own_scene;
    QPointer<model::Composition> comp;
    QMetaObject::Connection time_connection;
    QMetaObject::Connection graphics_connection;
};

} // namespace orvanth::gui
