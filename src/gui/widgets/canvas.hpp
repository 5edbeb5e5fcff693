#pragma once

#include <memory>

#include <QGraphicsView>

class QMimeData;

namespace orvanth::model {
class Composition;
} // namespace orvanth::model

namespace orvanth::gui {

class SelectionManager;

namespace tools {
class Tool;
} // namespace tools

namespace graphics {
class DocumentScene;
} // namespace graphics

/**
 * The view of the document scene: pans, zooms, rotates and flips, keeps middle-button
 * drags, the wheel and two-finger touch for that, and hands all other input to the
 * active tool.
 */
class Canvas : public QGraphicsView
{
    Q_OBJECT

public:
    explicit Canvas(QWidget* parent = nullptr);
    ~Canvas() override;

    /// The document scene shown; the canvas has one of its own until the window sets one.
    graphics::DocumentScene* document_scene() const;
    /// Shows @p composition: hands its document and it to the scene.
    void set_composition(model::Composition* composition);
    model::Composition* composition() const;

    void set_active_tool(tools::Tool* tool);
    void set_tool_target(SelectionManager* target);
    double get_zoom_factor() const;
    void translate(const QPointF& delta);
    void do_rotate(double radians, const QPointF& anchor);

public Q_SLOTS:
    void translate_view(QPointF delta);
    void zoom_view(double factor);
    void zoom_view_anchor(double factor, QPointF anchor);
    void set_zoom(double factor);
    void set_zoom_anchor(double factor, QPointF anchor);
    void flip_horizontal();
    void zoom_in();
    void zoom_out();
    void reset_zoom();
    void set_rotation(double radians);
    void reset_rotation();
    void view_fit();

Q_SIGNALS:
    /// The zoom factor, 1 at 100%.
    void zoomed(double percent);
    void rotated(double angle);
    void dropped(const QMimeData* data);
    void mouse_moved(QPointF p);
    /// After every paint, so start-up can be measured to the first painted frame.
    void frame_painted();
    /// While the scene background is drawn, behind the composition, in scene coordinates.
    void drawing_background(QPainter* painter, const QRectF& rect);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
