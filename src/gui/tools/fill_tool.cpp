/*
 * Applies the window's current colour and pen to the shape under the pointer. Moving the mouse
 * picks the target and repaints, paint previews the result on that shape, and releasing the button
 * commits it as undoable changes. The settings widget decides whether fill, stroke or both are
 * affected, and holding Shift swaps its colours for as long as the key is down. The target is
 * shared by all these steps and is cleared after a release and whenever the tool is enabled,
 * disabled or its document closes.
 */
#include "gui/tools/fill_tool.hpp"

#include <climits>

#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>

#include "gui/graphics/document_scene.hpp"
#include "gui/widgets/fill_tool_widget.hpp"
#include "gui/window/selection_manager.hpp"
#include "model/command/base.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/stroke.hpp"

namespace orvanth::gui::tools {

Autoreg<FillTool> FillTool::autoreg{INT_MIN + 1};

QString FillTool::id() const
{
    return QStringLiteral("fill");
}

QIcon FillTool::icon() const
{
    return QIcon::fromTheme(QStringLiteral("fill-color"));
}

QString FillTool::name() const
{
    return QObject::tr("Fill");
}

QKeySequence FillTool::key_sequence() const
{
    // Not F8: the text tool has that, and a shortcut shared by two actions fires neither.
    return QKeySequence(QObject::tr("F9"), QKeySequence::PortableText);
}

int FillTool::group() const
{
    return 3;
}

QWidget* FillTool::on_create_widget()
{
    return new FillToolWidget();
}

FillToolWidget* FillTool::widget()
{
    return static_cast<FillToolWidget*>(get_settings_widget());
}

void FillTool::mouse_press(const MouseEvent&) {}

// Starts from no target on each move, so leaving a shape drops the preview. The first node that is
// a Shape settles the search, even when it is rejected for showing its editors: shapes listed
// after it are not tried.
void FillTool::mouse_move(const MouseEvent& event)
{
    target = nullptr;
    if ( !has_target(event) )
        return;
    for ( auto item : under_mouse(event, true, graphics::DocumentNodeGraphicsItem::Shape).nodes )
    {
        if ( auto shape = qobject_cast<model::Shape*>(item->node()) )
        {
            // A shape showing its editors is being edited: leave it alone.
            if ( !event.scene->has_editors(shape) )
                target = shape;
            break;
        }
    }
    event.view->viewport()->update();
}

void FillTool::mouse_release(const MouseEvent& event)
{
    if ( target && has_target(event) )
        apply_style(event);
    target = nullptr;
    event.view->viewport()->update();
}

// Restyles the fill and stroke found among the target's siblings, and adds whichever wanted one is
// absent. Only the first fill and the first stroke in the list are changed; later ones keep their
// look.
void FillTool::apply_style(const MouseEvent& event)
{
    SelectionManager* window = event.window;
    model::Document* document = window->document();
    model::ShapeListProperty* siblings = target->owner();
    if ( !siblings )
        return;

    // Groups every command issued until the function returns, so a single undo reverts both fill
    // and stroke.
    command::UndoMacroGuard macro(Tool::tr("Apply Style"), document);
    bool want_fill = widget()->fill();
    bool want_stroke = widget()->stroke();
    bool found_fill = false;
    bool found_stroke = false;

    for ( int i = 0; i < siblings->size(); i++ )
    {
        model::ShapeElement* sibling = (*siblings)[i];
        if ( want_fill && !found_fill )
        {
            if ( auto fill = qobject_cast<model::Fill*>(sibling) )
            {
                // Drops the reference to a brush style before giving the fill its own colour. Both
                // steps are undoable, so undo brings the reference back too.
                fill->use.set_undoable(QVariant::fromValue<model::BrushStyle*>(nullptr));
                fill->color.set_undoable(window->current_color());
                found_fill = true;
                continue;
            }
        }
        if ( want_stroke && !found_stroke )
        {
            if ( auto stroke = qobject_cast<model::Stroke*>(sibling) )
            {
                stroke->use.set_undoable(QVariant::fromValue<model::BrushStyle*>(nullptr));
                stroke->set_pen_style_undoable(window->current_pen_style());
                found_stroke = true;
            }
        }
    }

    // Taken once, before anything is added, and used for both additions. When both are created,
    // the fill and then the stroke are pushed with this same index.
    int index = siblings->position_of(target.data());
    using AddShape = command::AddObject<model::ShapeElement, model::ShapeListProperty>;

    if ( want_fill && !found_fill )
    {
        auto fill = std::make_unique<model::Fill>(document);
        document->set_best_name(fill.get(), Tool::tr("%1 Fill").arg(target->name.get()));
        // The new fill is not in the document yet, so a plain set is enough: the command that adds
        // it is what undo reverts. The stroke below is prepared the same way.
        fill->color.set(window->current_color());
        document->push_command(new AddShape(siblings, std::move(fill), index));
    }

    if ( want_stroke && !found_stroke )
    {
        auto stroke = std::make_unique<model::Stroke>(document);
        document->set_best_name(stroke.get(), Tool::tr("%1 Stroke").arg(target->name.get()));
        stroke->set_pen_style(window->current_pen_style());
        document->push_command(new AddShape(siblings, std::move(stroke), index));
    }

    // Selects the target's visual parent, the container of the styled shape, rather than the shape
    // itself.
    window->set_current_document_node(target->docnode_visual_parent());
}

void FillTool::mouse_double_click(const MouseEvent&) {}

void FillTool::paint(const PaintEvent& event)
{
    if ( !target || !event.window )
        return;

    QPainterPath path;
    target->to_bezier(target->time()).add_to_painter_path(path);
    // Qt applies the left matrix first, so the outline goes from the shape's own space to the
    // scene and then to the viewport. Reversing the factors would misplace the preview.
    path = (target->transform_matrix(target->time()) * event.view->viewportTransform()).map(path);

    // A style that is switched off is drawn with no pen or a transparent brush, so the preview
    // shows only what a release would apply.
    event.painter->setPen(widget()->stroke() ? event.window->current_pen_style() : QPen(Qt::NoPen));
    event.painter->setBrush(widget()->fill() ? QBrush(event.window->current_color()) : QBrush(Qt::transparent));
    event.painter->drawPath(path);
}

// Press and release both call this, and two swaps cancel out. Auto-repeat events must be ignored,
// as an uneven number of extra swaps would leave the colours exchanged after Shift is let go.
void FillTool::swap_on_shift(const KeyEvent& event)
{
    // A held key repeats its press: only the real press and release swap.
    if ( event.event->key() != Qt::Key_Shift || event.event->isAutoRepeat() )
        return;
    widget()->swap_fill_color();
    event.view->viewport()->update();
}

void FillTool::key_press(const KeyEvent& event)
{
    swap_on_shift(event);
}

void FillTool::key_release(const KeyEvent& event)
{
    swap_on_shift(event);
}

QCursor FillTool::cursor()
{
    return Qt::CrossCursor;
}

// Begins with no target, so a release does nothing until a mouse move has found a shape.
void FillTool::enable_event(const Event&)
{
    target = nullptr;
}

void FillTool::disable_event(const Event&)
{
    target = nullptr;
}

void FillTool::close_document_event(const Event&)
{
    target = nullptr;
}

} // namespace orvanth::gui::tools
