/*
 * Draws a bezier path node by node, or continues an open end of an existing path. A press starts
 * the drawing or begins dragging the handles of its last node, and a release appends a further
 * node that follows the mouse until the next press. That trailing node is provisional: finishing
 * the drawing drops it. Until then the nodes live in scene coordinates, outside the document, with
 * an undo stack of their own. Finishing writes them to the document as a new shape or an
 * extension, and then clears the drawing and that stack.
 */
#include "gui/tools/draw_tool.hpp"

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include <QCursor>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QUndoStack>

#include "gui/graphics/document_scene.hpp"
#include "gui/window/selection_manager.hpp"
#include "model/command/base.hpp"
#include "model/document.hpp"
#include "model/math/geometry.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/path.hpp"

namespace orvanth::gui::tools {

Autoreg<DrawTool> DrawTool::autoreg{INT_MIN};

namespace {

using math::bezier::Bezier;
using math::bezier::Point;
using math::bezier::PointType;

/// One open end of a path that a new drawing may continue. Weak, so that a path
/// removed or deleted meanwhile (undo, another tool) is simply skipped.
struct ExtendPathData
{
    QPointer<model::Path> path;
    bool at_end = true;

    /// Still a node of a document: an undone path lives on, detached, in its command.
    bool valid() const { return path && DrawToolBase::in_document(path); }

    // Dereferences the path unchecked, so callers test valid() first. The matrix is taken at the
    // path's own current time.
    QTransform to_scene() const { return path->transform_matrix(path->time()); }

    /// Scene position of the end; false when the path is gone or has no nodes.
    bool pos(QPointF& out) const
    {
        if ( !valid() )
            return false;
        const Bezier& bez = path->shape.get();
        if ( bez.empty() )
            return false;
        // Read from the path on each call, so the end stays right after the path is edited or
        // extended.
        out = to_scene().map(at_end ? bez.back().pos : bez.front().pos);
        return true;
    }
};

/// Sets the drawing to a given state, so that undo and redo step through the nodes.
class BezierUndoCommand : public QUndoCommand
{
public:
    // Copies the current drawing as the state to undo to, so construct it before changing the
    // target. The target is borrowed and must outlive the command.
    BezierUndoCommand(const QString& text, Bezier* target, Bezier after)
        : QUndoCommand(text), target(target), before(*target), after(std::move(after))
    {}

    void undo() override { *target = before; }
    // QUndoStack::push() calls this at once, so pushing the command is what applies the new state.
    void redo() override { *target = after; }

private:
    Bezier* target;
    Bezier before;
    Bezier after;
};

/// The drawing's own undo history, active in the window's undo group while it exists.
class ToolUndoStack
{
public:
    // The stack is created with the first command, so a drawing without recorded steps leaves the
    // window's active stack alone. The stack that was active is remembered for reset().
    void push(QUndoCommand* command, SelectionManager* window)
    {
        if ( !stack )
        {
            group = &window->undo_group;
            previous = group->activeStack();
            stack = std::make_unique<QUndoStack>();
            group->addStack(stack.get());
            group->setActiveStack(stack.get());
        }
        stack->push(command);
    }

    // Hands undo back to the document's stack, or to the remembered one when the window has no
    // document. Does nothing if no command was pushed.
    void reset(SelectionManager* window)
    {
        if ( !stack )
            return;
        group->removeStack(stack.get());
        QUndoStack* back = previous;
        if ( window && window->document() )
            back = &window->document()->undo_stack();
        // The stack may have left the group in the meantime, so membership is checked before it is
        // activated.
        if ( back && group->stacks().contains(back) )
            group->setActiveStack(back);
        stack.reset();
    }

    bool exists() const { return bool(stack); }

private:
    std::unique_ptr<QUndoStack> stack;
    QUndoGroup* group = nullptr;
    QPointer<QUndoStack> previous;
};

} // namespace

// State of the drawing in progress, plus the path ends that a new drawing may start from. The ends
// outlast a single drawing; the rest, apart from the join radius, is cleared by reset().
class DrawTool::Private
{
public:
    // The undo stack goes first because its commands point at the bezier: undoing one after the
    // clear would bring old nodes back.
    void reset(SelectionManager* window, bool clear_extension_points)
    {
        undo.reset(window);
        bezier.clear();
        dragging = false;
        point_type = math::bezier::Symmetrical;
        closing = false;
        extension = {};
        if ( clear_extension_points )
            extension_points.clear();
    }

    // Measured in viewport pixels, so the reach is the same at any zoom. With a radius of 5, an
    // offset of (3, 4) is exactly 5 and joins, while (4, 4) is about 5.7 and does not.
    bool within_join_distance(const MouseEvent& event, const QPointF& scene_point) const
    {
        QPointF delta = event.event->position() - QPointF(event.view->mapFromScene(scene_point));
        return std::hypot(delta.x(), delta.y()) <= join_radius;
    }

    // Starts from the first registered end within reach, or from a single new node at the mouse.
    // When continuing a path no node is added here: the path's own end becomes the last node and
    // takes the first drag.
    void prepare_draw(const MouseEvent& event)
    {
        for ( const auto& end : extension_points )
        {
            QPointF end_pos;
            if ( !end.pos(end_pos) || !within_join_distance(event, end_pos) )
                continue;
            extension = end;
            // The drawing is in scene coordinates: the path may sit in a moved group.
            bezier = end.path->shape.get().transformed(end.to_scene());
            // New nodes are appended at the back, so a path picked up at its start is turned
            // round; create() turns it back.
            if ( !end.at_end )
                reverse_open(bezier);
            bezier.front().type = math::bezier::Corner;
            bezier.back().type = math::bezier::Corner;
            return;
        }
        bezier.points().emplace_back(event.pos);
    }

    // With Control held, snaps to the nearest of four lines (horizontal, vertical and both
    // diagonals) through the second to last node. From (0, 0) with the mouse at (8, 1), the
    // horizontal candidate (8, 0) is 1 away and the nearest diagonal one about 4.9, so (8, 0)
    // wins.
    QPointF best_point(const MouseEvent& event) const
    {
        if ( !(event.event->modifiers() & Qt::ControlModifier) || bezier.size() < 2 )
            return event.pos;

        QPointF reference = bezier[bezier.size() - 2].pos;
        QPointF best = event.pos;
        double best_distance = std::numeric_limits<double>::max();
        for ( QPointF direction : {QPointF(10, 0), QPointF(0, 10), QPointF(10, 10), QPointF(10, -10)} )
        {
            QPointF p = math::line_closest_point(reference, reference + direction, event.pos);
            double distance = std::hypot(p.x() - event.pos.x(), p.y() - event.pos.y());
            // Strictly closer only: ties keep the line tried first.
            if ( distance < best_distance )
            {
                best_distance = distance;
                best = p;
            }
        }
        return best;
    }

    // Shift wins when both modifiers are held. The type goes to the last node at once and is kept
    // for the nodes added afterwards.
    void adjust_point_type(Qt::KeyboardModifiers modifiers)
    {
        if ( modifiers & Qt::ShiftModifier )
            point_type = math::bezier::Corner;
        else if ( modifiers & Qt::ControlModifier )
            point_type = math::bezier::Smooth;
        else
            point_type = math::bezier::Symmetrical;
        if ( !bezier.empty() )
            bezier.back().type = point_type;
    }

    /// Reverses the node order and keeps the first node first only for open paths,
    /// so that new nodes stay at one end of the list either way.
    static void reverse_open(Bezier& bez)
    {
        bool closed = bez.closed();
        bez.set_closed(false);
        bez.reverse();
        bez.set_closed(closed);
    }

    void add_extension_points(model::Path* path)
    {
        extension_points.push_back({path, true});
        extension_points.push_back({path, false});
    }

    // Drops both ends of the path, along with entries whose path has been deleted.
    void remove_extension_points(model::Path* path)
    {
        auto end = std::remove_if(extension_points.begin(), extension_points.end(), [path](const ExtendPathData& p) {
            return !p.path || p.path == path;
        });
        extension_points.erase(end, extension_points.end());
    }

    // Descends through groups, so selecting a group offers the ends of every open path inside it.
    // Closed paths have no end to continue, and other kinds of node are ignored.
    void recursive_add_selection(model::VisualNode* node)
    {
        if ( auto path = qobject_cast<model::Path*>(node) )
        {
            if ( !path->closed.get() )
                add_extension_points(path);
        }
        else if ( auto group = qobject_cast<model::Group*>(node) )
        {
            for ( const auto& child : group->shapes )
                recursive_add_selection(child.get());
        }
    }

    // Unlike the adding side this does not look at the closed flag, since a path may have been
    // closed after its ends were registered.
    void recursive_remove_selection(model::VisualNode* node)
    {
        if ( auto path = qobject_cast<model::Path*>(node) )
            remove_extension_points(path);
        else if ( auto group = qobject_cast<model::Group*>(node) )
            for ( const auto& child : group->shapes )
                recursive_remove_selection(child.get());
    }

    // Finishes the drawing and always ends in a reset. Without nodes or a target, nothing is
    // written and the drawing is dropped.
    void create(const Event& event, DrawTool* tool)
    {
        if ( bezier.empty() || !has_target(event) )
        {
            reset(event.window, false);
            return;
        }

        // The last node is the one following the mouse, or on closing the duplicate lying on the
        // first node; neither belongs to the result.
        bezier.points().pop_back();
        for ( Point& p : bezier.points() )
            if ( p.type == math::bezier::Symmetrical )
                p.type = math::bezier::Smooth;

        // The path may have been removed since the drawing began. In that case the whole drawing,
        // including the nodes copied from that path, becomes a new shape below.
        if ( extension.valid() && !bezier.empty() )
        {
            QPointer<model::Path> path = extension.path;
            // Makes the extension and the closing below one undo step.
            command::UndoMacroGuard macro(Tool::tr("Extend Path"), event.window->document());
            if ( !extension.at_end )
                reverse_open(bezier);
            // Back from scene to path coordinates, in the path's own node order. Continuing A B
            // from A works on B A; adding C gives B A C, which was reversed to C A B above.
            path->shape.extend(bezier.transformed(extension.to_scene().inverted()), extension.at_end);
            if ( bezier.closed() )
            {
                path->closed.set_undoable(true);
                remove_extension_points(path);
            }
        }
        else if ( !bezier.empty() )
        {
            auto path = std::make_unique<model::Path>(event.window->document());
            path->shape.set(bezier);
            if ( bezier.closed() )
                path->closed.set(true);
            auto added = qobject_cast<model::Path*>(tool->create_shape(Tool::tr("Draw Shape"), event, std::move(path)));
            // Registers the new path's ends, so the next press near one of them continues it.
            if ( added && !added->closed.get() )
                add_extension_points(added);
        }

        reset(event.window, false);
        if ( event.view )
            event.view->viewport()->update();
    }

    void push(const QString& text, Bezier after, SelectionManager* window)
    {
        undo.push(new BezierUndoCommand(text, &bezier, std::move(after)), window);
    }

    // The drawing in scene coordinates. Undo commands keep a pointer to this member, so it must
    // stay at the same address while the stack exists.
    Bezier bezier;
    bool dragging = false;
    PointType point_type = math::bezier::Symmetrical;
    double join_radius = 5.0;
    bool closing = false;
    ExtendPathData extension;
    std::vector<ExtendPathData> extension_points;
    ToolUndoStack undo;
};

DrawTool::DrawTool()
    : d(std::make_unique<Private>())
{}

DrawTool::~DrawTool() = default;

QString DrawTool::id() const
{
    return QStringLiteral("draw-bezier");
}

QIcon DrawTool::icon() const
{
    return QIcon::fromTheme(QStringLiteral("draw-bezier-curves"));
}

QString DrawTool::name() const
{
    return QObject::tr("Draw Bezier");
}

QKeySequence DrawTool::key_sequence() const
{
    return QKeySequence(QObject::tr("F3"), QKeySequence::PortableText);
}

int DrawTool::group() const
{
    return 1;
}

const math::bezier::Bezier& DrawTool::drawing() const
{
    return d->bezier;
}

// Counts ends, not paths: an open path gives two. Ends whose path is detached from its document
// stay in the list but are not counted.
int DrawTool::extension_point_count() const
{
    return int(std::count_if(d->extension_points.begin(), d->extension_points.end(),
                             [](const ExtendPathData& p) { return p.valid(); }));
}

void DrawTool::mouse_press(const MouseEvent& event)
{
    if ( event.event->button() != Qt::LeftButton || !has_target(event) )
        return;
    // Later presses add nothing: the last node is already in place from the mouse moves, and the
    // press just starts dragging its handles.
    if ( d->bezier.empty() )
        d->prepare_draw(event);
    d->dragging = true;
}

void DrawTool::mouse_move(const MouseEvent& event)
{
    if ( d->bezier.empty() )
        return;

    Point& last = d->bezier.back();
    // Dragging is tested first, so the node stays put, and a pending close stays pending, while
    // its handles are shaped.
    if ( d->dragging )
    {
        last.drag_tan_out(event.pos);
    }
    else if ( d->bezier.size() > 2 && d->within_join_distance(event, d->bezier.front().pos) )
    {
        last.translate_to(d->bezier.front().pos);
        d->closing = true;
    }
    else
    {
        d->closing = false;
        last.translate_to(d->best_point(event));
    }
    event.view->viewport()->update();
}

// Ends the drag, then either closes and finishes the path or appends the next provisional node.
void DrawTool::mouse_release(const MouseEvent& event)
{
    if ( !d->dragging || event.event->button() != Qt::LeftButton )
        return;

    d->dragging = false;
    if ( d->closing )
    {
        // The last node lies on the first, and its incoming handle shapes the closing segment. It
        // has to be copied before create() removes that node.
        d->bezier.front().tan_in = d->bezier.back().tan_in;
        d->bezier.close();
        d->create(event, this);
        return;
    }

    // The change is made on a copy, because the command needs the untouched drawing as its undo
    // state. Undoing A B P gives A B, and B follows the mouse again.
    Bezier after = d->bezier;
    QPointF pos = d->best_point(event);
    after.points().emplace_back(pos, pos, pos, d->point_type);
    d->push(Tool::tr("Add curve point"), std::move(after), event.window);
    event.view->viewport()->update();
}

// The double click's first press and release have already placed a node, so create() drops just
// the provisional one after it. The release that follows finds no drag and is ignored.
void DrawTool::mouse_double_click(const MouseEvent& event)
{
    d->create(event, this);
    const_cast<QMouseEvent*>(event.event)->accept();
}

void DrawTool::remove_last(SelectionManager* window)
{
    if ( d->bezier.empty() )
        return;
    if ( d->bezier.size() > 2 )
    {
        Bezier after = d->bezier;
        // Index size - 2 is the last placed node; the one under the mouse stays. A B P becomes A
        // P, and a further call discards the drawing along with its undo steps.
        after.remove_point(after.size() - 2);
        d->push(Tool::tr("Delete curve point"), std::move(after), window);
    }
    else
    {
        d->reset(window, false);
    }
}

void DrawTool::key_press(const KeyEvent& event)
{
    // Without a drawing the keys are left unaccepted, free for other uses.
    if ( d->bezier.empty() )
        return;

    auto key_event = const_cast<QKeyEvent*>(event.event);
    switch ( key_event->key() )
    {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            d->create(event, this);
            key_event->accept();
            break;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Back:
            remove_last(event.window);
            event.view->viewport()->update();
            key_event->accept();
            break;
        case Qt::Key_Shift:
        case Qt::Key_Control:
            d->adjust_point_type(key_event->modifiers());
            event.view->viewport()->update();
            key_event->accept();
            break;
        case Qt::Key_Escape:
            // Left unaccepted, so the window may still use the key.
            d->reset(event.window, false);
            event.view->viewport()->update();
            break;
        default:
            break;
    }
}

void DrawTool::paint(const PaintEvent& event)
{
    QPainter* painter = event.painter;
    const double r = d->join_radius;
    QPen pen(event.palette.highlight(), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    painter->save();

    if ( d->bezier.empty() )
    {
        painter->setPen(pen);
        painter->setBrush(event.palette.brush(QPalette::Active, QPalette::HighlightedText));
        // The real cursor position is queried because a paint event carries no mouse position.
        QPointF cursor = event.view->viewport()->mapFromGlobal(QCursor::pos());
        bool hovered = false;
        for ( const auto& end : d->extension_points )
        {
            QPointF scene_pos;
            if ( !end.pos(scene_pos) )
                continue;
            QPointF view_pos = event.view->mapFromScene(scene_pos);
            QPointF delta = view_pos - cursor;
            double radius = r;
            // Just the first end within reach is enlarged, from 5 to 7.5 pixels. prepare_draw()
            // searches the same list in the same order, so this marks the end a press would
            // continue.
            if ( !hovered && std::hypot(delta.x(), delta.y()) <= r )
            {
                hovered = true;
                radius = r * 1.5;
            }
            painter->drawEllipse(view_pos, radius, radius);
        }
        painter->restore();
        return;
    }

    QPainterPath path;
    d->bezier.add_to_painter_path(path);
    draw_shape(event, event.view->mapFromScene(path));

    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // With a single node there is no start to return to yet, so no circle is drawn for it.
    if ( d->bezier.size() >= 2 )
    {
        QPointF first = event.view->mapFromScene(d->bezier.front().pos);
        if ( d->closing )
        {
            painter->setBrush(event.palette.highlightedText());
            painter->drawEllipse(first, r * 1.5, r * 1.5);
            painter->setBrush(Qt::NoBrush);
        }
        else
        {
            painter->drawEllipse(first, r, r);
        }
    }

    if ( d->dragging )
    {
        pen.setWidth(2);
        painter->setPen(pen);
        const Point& last = d->bezier.back();
        QPolygonF handles;
        // A lone first node has no segment leading into it, so its incoming handle is left out.
        if ( d->bezier.size() >= 2 )
            handles << event.view->mapFromScene(last.tan_in);
        QPointF last_view = event.view->mapFromScene(last.pos);
        handles << last_view << event.view->mapFromScene(last.tan_out);
        painter->drawPolyline(handles);
        painter->drawEllipse(last_view, r, r);
    }
    painter->restore();
}

void DrawTool::enable_event(const Event& event)
{
    // Ends registered through on_selected() are kept, so they can be continued straight away.
    d->reset(event.window, false);
    if ( event.view )
        event.view->viewport()->update();
}

void DrawTool::disable_event(const Event& event)
{
    // Leaving the tool commits an unfinished drawing instead of losing it. The full reset must
    // come second, because create() may register the ends of the path it has just added.
    d->create(event, this);
    d->reset(event.window, true);
}

void DrawTool::close_document_event(const Event& event)
{
    // Nothing of the drawing or the old document's paths may outlive it.
    d->reset(event.window, true);
}

void DrawTool::on_selected(graphics::DocumentScene*, model::VisualNode* node)
{
    d->recursive_add_selection(node);
}

void DrawTool::on_deselected(graphics::DocumentScene* scene, model::VisualNode* node)
{
    d->recursive_remove_selection(node);
    Tool::on_deselected(scene, node);
}

void DrawTool::initialize(const Event&)
{
    d->join_radius = 5.0;
}

} // namespace orvanth::gui::tools
