// What the window hands the canvas: itself as the tool target, the status bar's view
// controls and the scene's selection.

#include "gui/graphics/document_scene.hpp"
#include "gui/widgets/view_transform_widget.hpp"
#include "gui/window/orvanth_window_p.hpp"

namespace orvanth::gui {

void OrvanthWindow::Private::init_canvas()
{
    canvas->set_tool_target(parent);

    // The status bar is the widget's Qt parent and so owns it; nothing here has to keep or delete
    // it.
    auto view_transform = new ViewTransformWidget(status_bar);
    view_transform->setObjectName(QStringLiteral("view_transform_widget"));
    status_bar->addPermanentWidget(view_transform);
    QObject::connect(view_transform, &ViewTransformWidget::zoom_changed, canvas, &Canvas::set_zoom);
    QObject::connect(view_transform, &ViewTransformWidget::zoom_in, canvas, &Canvas::zoom_in);
    QObject::connect(view_transform, &ViewTransformWidget::zoom_out, canvas, &Canvas::zoom_out);
    QObject::connect(view_transform, &ViewTransformWidget::angle_changed, canvas, &Canvas::set_rotation);
    // Fitting is done by the window rather than the canvas, hence the lambda; with parent as the
    // context object, the connection ends when the window is destroyed.
    QObject::connect(view_transform, &ViewTransformWidget::view_fit, parent, [this] { view_fit(); });
    QObject::connect(view_transform, &ViewTransformWidget::flip_view, action_flip_view, &QAction::trigger);
    // The way back: a zoom or rotation made on the canvas itself is handed to the widget, so its
    // display and the view agree whichever side started the change.
    QObject::connect(canvas, &Canvas::zoomed, view_transform, &ViewTransformWidget::set_zoom);
    QObject::connect(canvas, &Canvas::rotated, view_transform, &ViewTransformWidget::set_angle);

    auto scene = canvas->document_scene();
    QObject::connect(scene, &graphics::DocumentScene::node_user_selected, parent, &gui::OrvanthWindow::scene_selection_changed);
}

} // namespace orvanth::gui
