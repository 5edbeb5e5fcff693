#include "gui/tools/select_tool.hpp"

#include <climits>

#include <QMouseEvent>

#include "gui/graphics/document_scene.hpp"

namespace orvanth::gui::tools {

Autoreg<SelectTool> SelectTool::autoreg{INT_MIN};

QString SelectTool::id() const
{
    return QStringLiteral("select");
}

QIcon SelectTool::icon() const
{
    return QIcon::fromTheme(QStringLiteral("edit-select"));
}

QString SelectTool::name() const
{
    return QObject::tr("Select");
}

QKeySequence SelectTool::key_sequence() const
{
    return QKeySequence(QObject::tr("F1"), QKeySequence::PortableText);
}

int SelectTool::group() const
{
    return 0;
}

void SelectTool::mouse_press(const MouseEvent& event)
{
    handle_drag = false;
    if ( event.event->button() != Qt::LeftButton )
        return;

    // Node items take presses too (they are selectable), so only a handle under the
    // pointer hands the drag to the scene.
    if ( handle_under_mouse(event) )
    {
        event.forward_to_scene();
        handle_drag = event.event->isAccepted();
        return;
    }

    auto mode = event.event->modifiers() & Qt::ControlModifier
        ? graphics::DocumentNodeGraphicsItem::Shape : graphics::DocumentNodeGraphicsItem::Group;
    auto found = under_mouse(event, true, mode);
    std::vector<model::VisualNode*> picked;
    if ( !found.nodes.empty() )
        picked.push_back(found.nodes.front()->node());
    bool toggle = event.event->modifiers() & Qt::ShiftModifier;
    event.scene->user_select(picked, toggle ? graphics::DocumentScene::Toggle : graphics::DocumentScene::Replace);
}

void SelectTool::mouse_move(const MouseEvent& event)
{
    if ( handle_drag )
        event.forward_to_scene();
}

void SelectTool::mouse_release(const MouseEvent& event)
{
    if ( handle_drag )
        event.forward_to_scene();
    handle_drag = false;
}

void SelectTool::mouse_double_click(const MouseEvent&) {}

void SelectTool::paint(const PaintEvent&) {}

void SelectTool::key_press(const KeyEvent&) {}

QCursor SelectTool::cursor()
{
    return Qt::ArrowCursor;
}

void SelectTool::enable_event(const Event&)
{
    handle_drag = false;
}

void SelectTool::disable_event(const Event&)
{
    handle_drag = false;
}

void SelectTool::on_selected(graphics::DocumentScene* scene, model::VisualNode* node)
{
    scene->show_editors(node);
}

} // namespace orvanth::gui::tools
