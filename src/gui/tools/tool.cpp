/*
 * Holds what the canvas tools share: passing mouse input on to the scene, hit testing, the
 * double-click rule and the lazily made action, button and option widget. Hit tests go through
 * items_at(), which filters the scene's items with pickable(), and then sort them into document
 * nodes and handles. The three interface objects are made on demand, and retranslate() gives texts
 * only to an action and button that already exist, so it has to run after they are made.
 */
#include "gui/tools/tool.hpp"

#include <QAction>
#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMouseEvent>

#include "gui/graphics/document_scene.hpp"
#include "gui/graphics/move_handle.hpp"
#include "gui/tools/registry.hpp"
#include "gui/widgets/scalable_button.hpp"
#include "gui/window/selection_manager.hpp"
#include "model/assets/composition.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/text_shape.hpp"
#include "model/visual_node.hpp"

namespace orvanth::gui::tools {

// Rebuilds a widget mouse event as the graphics scene event Qt's own view would send, including
// where the button went down and where the pointer was last, which items need to compute a drag.
void MouseEvent::forward_to_scene() const
{
    QEvent::Type type;
    switch ( event->type() )
    {
        case QEvent::MouseButtonPress: type = QEvent::GraphicsSceneMousePress; break;
        case QEvent::MouseButtonRelease: type = QEvent::GraphicsSceneMouseRelease; break;
        case QEvent::MouseButtonDblClick: type = QEvent::GraphicsSceneMouseDoubleClick; break;
        case QEvent::MouseMove: type = QEvent::GraphicsSceneMouseMove; break;
        // Other event types are not sent, and the accepted flag of the original stays as it was.
        default: return;
    }

    QGraphicsSceneMouseEvent scene_event(type);
    scene_event.setWidget(view->viewport());
    scene_event.setButtonDownScenePos(press_button, press_scene_pos);
    scene_event.setButtonDownScreenPos(press_button, press_screen_pos);
    scene_event.setScenePos(pos);
    scene_event.setScreenPos(event->globalPosition().toPoint());
    scene_event.setLastScenePos(last_pos);
    scene_event.setLastScreenPos(last_screen_pos);
    scene_event.setButtons(event->buttons());
    scene_event.setButton(event->button());
    scene_event.setModifiers(event->modifiers());
    scene_event.setSource(event->source());
    scene_event.setFlags(event->flags());
    // Qt events start out accepted, so without this an event nobody handled could look as if an
    // item had taken it.
    scene_event.setAccepted(false);
    QCoreApplication::sendEvent(scene, &scene_event);
    const_cast<QMouseEvent*>(event)->setAccepted(scene_event.isAccepted());
}

Tool::Tool() = default;
Tool::~Tool()
{
    // A window that took them owns them now; those never handed to one are the tool's.
    for ( QObject* made : std::initializer_list<QObject*>{settings_widget.data(), button.data(), action.data()} )
        if ( made && !made->parent() )
            delete made;
}

QString Tool::tooltip() const
{
    return name();
}

void Tool::key_release(const KeyEvent&) {}
void Tool::close_document_event(const Event&) {}
void Tool::shape_style_change_event(const Event&) {}
void Tool::on_selected(graphics::DocumentScene*, model::VisualNode*) {}
void Tool::initialize(const Event&) {}
void Tool::on_translate() {}

QWidget* Tool::on_create_widget()
{
    return new QWidget();
}

void Tool::on_deselected(graphics::DocumentScene* scene, model::VisualNode* node)
{
    scene->hide_editors(node, true, true);
}

namespace {

int handle_role(const QGraphicsItem* item)
{
    // An item without this data yields an invalid variant, which converts to 0; zero therefore
    // means that the item is no handle.
    return item->data(1).toInt();
}

// Keeps the order of the scene's list, on which the first handle found and the front node in
// edit_clicked() depend.
QList<QGraphicsItem*> items_at(const MouseEvent& event)
{
    QList<QGraphicsItem*> found;
    for ( auto item : event.scene->items_at(event.pos, event.view->viewportTransform()) )
    {
        if ( Tool::pickable(item) )
            found.push_back(item);
    }
    return found;
}

} // namespace

bool Tool::pickable(const QGraphicsItem* item)
{
    return item->flags() & (QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable);
}

UnderMouse Tool::under_mouse(const MouseEvent& event, bool only_selectable,
                             graphics::DocumentNodeGraphicsItem::SelectionMode mode) const
{
    UnderMouse result;
    for ( auto item : items_at(event) )
    {
        if ( auto node = event.scene->item_to_node(item) )
        {
            auto node_item = static_cast<graphics::DocumentNodeGraphicsItem*>(item);
            // The modes are compared by order: an item passes if its own mode is at least the
            // requested one. Without only_selectable, neither this nor the node's own flag
            // matters.
            if ( !only_selectable || (node->docnode_selectable() && node_item->selection_mode() >= mode) )
                result.nodes.push_back(node_item);
        }
        else if ( !result.handle && handle_role(item) != 0 )
        {
            result.handle = dynamic_cast<graphics::MoveHandle*>(item);
        }
    }
    return result;
}

graphics::MoveHandle* Tool::handle_under_mouse(const MouseEvent& event) const
{
    for ( auto item : items_at(event) )
        if ( handle_role(item) != 0 )
            return dynamic_cast<graphics::MoveHandle*>(item);
    return nullptr;
}

void Tool::edit_clicked(const MouseEvent& event)
{
    if ( !has_target(event) )
        return;

    // Control asks for single shapes; a plain double click asks for the Group mode.
    auto mode = event.event->modifiers() & Qt::ControlModifier
        ? graphics::DocumentNodeGraphicsItem::Shape : graphics::DocumentNodeGraphicsItem::Group;
    auto found = under_mouse(event, true, mode);
    if ( found.nodes.empty() )
        return;

    model::VisualNode* node = found.nodes.front()->node();
    if ( auto precomp = qobject_cast<model::PreCompLayer*>(node) )
    {
        // A layer with no composition set is ignored: neither the selection nor the tool changes.
        if ( auto comp = precomp->composition.get() )
            event.window->set_current_composition(comp);
        return;
    }

    // Selects before switching, so that the node is already the selection when the next tool
    // starts.
    event.scene->user_select({node}, graphics::DocumentScene::Replace);
    QString target = qobject_cast<model::TextShape*>(node) ? QStringLiteral("text") : QStringLiteral("edit");
    event.window->switch_tool(Registry::instance().tool(target));
}

QAction* Tool::get_action()
{
    if ( !action )
    {
        action = new QAction();
        action->setCheckable(true);
        action->setIcon(icon());
        // Lets a receiver of the action get back to its tool.
        action->setData(QVariant::fromValue(this));
    }
    return action;
}

QWidget* Tool::get_button()
{
    if ( !button )
    {
        auto tool_button = new ScalableButton();
        tool_button->setIcon(icon());
        tool_button->setCheckable(true);
        QAction* tool_action = get_action();
        // The two connections keep button and action in step without a loop: setChecked() emits
        // toggled but not clicked, so only a real click triggers the action.
        connect(tool_action, &QAction::toggled, tool_button, &QAbstractButton::setChecked);
        connect(tool_button, &QAbstractButton::clicked, tool_action, &QAction::trigger);
        button = tool_button;
    }
    return button;
}

QWidget* Tool::get_settings_widget()
{
    // Also true once a window has deleted the widget along with itself, since the guarded pointer
    // is then null.
    if ( !settings_widget )
        settings_widget = on_create_widget();
    return settings_widget;
}

void Tool::retranslate()
{
    if ( action )
    {
        action->setText(name());
        action->setToolTip(tooltip());
        action->setShortcut(key_sequence());
    }
    if ( auto tool_button = qobject_cast<QAbstractButton*>(button) )
    {
        tool_button->setText(name());
        // For an untranslated star tool this reads "Star (*)".
        tool_button->setToolTip(tr("%1 (%2)").arg(name(), key_sequence().toString(QKeySequence::PortableText)));
    }
    on_translate();
}

bool Tool::has_target(const Event& event)
{
    // The window is tested first, as the two calls after it go through that pointer.
    return event.window && event.window->document() && event.window->current_composition() && event.scene;
}

} // namespace orvanth::gui::tools
