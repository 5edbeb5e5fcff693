// What the window hands the canvas: itself as the tool target, the status bar's view
// controls, the scene's selection and the tool that starts active.

#include <QAction>

#include "gui/graphics/document_scene.hpp"
#include "gui/tools/draw_tool.hpp"
#include "gui/tools/edit_tool.hpp"
#include "gui/tools/freehand_tool.hpp"
#include "gui/tools/select_tool.hpp"
#include "gui/tools/text_tool.hpp"
#include "gui/widgets/view_transform_widget.hpp"
#include "gui/window/orvanth_window_p.hpp"

namespace orvanth::gui {

void OrvanthWindow::Private::init_canvas()
{
    canvas->set_tool_target(parent);

    auto view_transform = new ViewTransformWidget(status_bar);
    view_transform->setObjectName(QStringLiteral("view_transform_widget"));
    status_bar->addPermanentWidget(view_transform);
    QObject::connect(view_transform, &ViewTransformWidget::zoom_changed, canvas, &Canvas::set_zoom);
    QObject::connect(view_transform, &ViewTransformWidget::zoom_in, canvas, &Canvas::zoom_in);
    QObject::connect(view_transform, &ViewTransformWidget::zoom_out, canvas, &Canvas::zoom_out);
    QObject::connect(view_transform, &ViewTransformWidget::angle_changed, canvas, &Canvas::set_rotation);
    QObject::connect(view_transform, &ViewTransformWidget::view_fit, parent, [this] { view_fit(); });
    QObject::connect(view_transform, &ViewTransformWidget::flip_view, action_flip_view, &QAction::trigger);
    QObject::connect(canvas, &Canvas::zoomed, view_transform, &ViewTransformWidget::set_zoom);
    QObject::connect(canvas, &Canvas::rotated, view_transform, &ViewTransformWidget::set_angle);

    auto scene = canvas->document_scene();
    QObject::connect(scene, &graphics::DocumentScene::node_user_selected, parent, &gui::OrvanthWindow::scene_selection_changed);

    // Through its registrar, which also links the tool's file into the program.
    tools::Tool* tool = tools::SelectTool::autoreg.tool();
    scene->set_active_tool(tool);
    canvas->set_active_tool(tool);

    // Until the tool box arrives, the drawing tools are reached by their shortcuts.
    for ( tools::Tool* drawing : std::initializer_list<tools::Tool*>{
              tools::EditTool::autoreg.tool(), tools::DrawTool::autoreg.tool(),
              tools::FreehandTool::autoreg.tool(), tools::TextTool::autoreg.tool()} )
    {
        auto action = new QAction(drawing->name(), parent);
        action->setShortcut(drawing->key_sequence());
        parent->addAction(action);
        QObject::connect(action, &QAction::triggered, parent, [this, drawing] { parent->switch_tool(drawing); });
    }
}

} // namespace orvanth::gui
