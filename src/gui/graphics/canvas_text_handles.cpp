/*
 * Turns drags of on-canvas handles into undoable edits of a composition's size and of a text's
 * position, font size and line height. While a handle moves, a slot writes the new value with the
 * commit flag false; when the drag ends, the value already stored is written once more with the
 * flag true. Handle places are derived from the model: size_changed() and on_prop_changed()
 * compute them from the stored values, so a change made elsewhere moves the handles too.
 */
#include "gui/graphics/canvas_text_handles.hpp"

#include <cmath>

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "gui/graphics/editor_pen.hpp"
#include "model/assets/composition.hpp"
#include "model/command/property_commands.hpp"
#include "model/shapes/text_shape.hpp"

namespace orvanth::gui::graphics {

CompositionTransformItem::CompositionTransformItem(model::Composition* composition)
    : composition(composition),
      handle_x(new MoveHandle(this, MoveHandle::Horizontal, MoveHandle::Diamond, 8)),
      handle_y(new MoveHandle(this, MoveHandle::Vertical, MoveHandle::Diamond, 8)),
      handle_xy(new MoveHandle(this, MoveHandle::DiagonalDown, MoveHandle::Square, 6))
{
    connect(composition, &model::Composition::width_changed, this, &CompositionTransformItem::size_changed);
    connect(composition, &model::Composition::height_changed, this, &CompositionTransformItem::size_changed);
    connect(handle_x, &MoveHandle::dragged_x, this, &CompositionTransformItem::dragged_x);
    connect(handle_y, &MoveHandle::dragged_y, this, &CompositionTransformItem::dragged_y);
    connect(handle_xy, &MoveHandle::dragged, this, &CompositionTransformItem::dragged_xy);
    // One slot ends the drag for the three handles, because by then both sizes are already in the
    // model.
    for ( auto handle : {handle_x, handle_y, handle_xy} )
        connect(handle, &MoveHandle::drag_finished, this, &CompositionTransformItem::drag_finished);
    size_changed();
}

// Puts the handles at the middle of the right edge, the middle of the bottom edge and the corner:
// for 640 by 480 at (640, 240), (320, 480) and (640, 480).
void CompositionTransformItem::size_changed()
{
    double width = composition->width.get();
    double height = composition->height.get();
    handle_x->setPos(width, height / 2);
    handle_y->setPos(width / 2, height);
    handle_xy->setPos(width, height);
}

// An edge handle changes one side; the other is passed on as stored.
void CompositionTransformItem::dragged_x(double x)
{
    update_size(x, composition->height.get(), false);
}

void CompositionTransformItem::dragged_y(double y)
{
    update_size(composition->width.get(), y, false);
}

void CompositionTransformItem::dragged_xy(const QPointF& p)
{
    update_size(p.x(), p.y(), false);
}

void CompositionTransformItem::drag_finished()
{
    update_size(composition->width.get(), composition->height.get(), true);
}

// Rounds before comparing, so a drag within the same pixel pushes no command: 640.4 becomes 640,
// 1.5 becomes 2, and 0.3 or -5 becomes 1.
void CompositionTransformItem::update_size(double x, double y, bool commit)
{
    // A canvas is at least one pixel wide and high, and always a whole number of them.
    auto whole = [](double v) { int rounded = int(std::round(v)); return rounded < 2 ? 1 : rounded; };
    int w = whole(x);
    int h = whole(y);
    // A commit goes through even with an unchanged size: the drag has already stored the final
    // one, and without this the closing command would be skipped.
    if ( commit || w != composition->width.get() || h != composition->height.get() )
    {
        composition->push_command(new command::SetMultipleProperties(
            QObject::tr("Resize Canvas"), {&composition->width, &composition->height}, {}, {w, h}, commit));
    }
    // Runs even when nothing was pushed, so the handles end on the whole-pixel size and not where
    // the pointer was.
    size_changed();
}

TextAttributesEditor::TextAttributesEditor(model::TextShape* shape)
    : shape(shape),
      handle_baseline(this, MoveHandle::Any, MoveHandle::Square),
      handle_size(this, MoveHandle::Vertical, MoveHandle::Circle),
      handle_line_gap(this, MoveHandle::Vertical, MoveHandle::Diamond)
{
    handle_baseline.set_associated_property(&shape->position);
    connect(&handle_baseline, &MoveHandle::dragged, this, &TextAttributesEditor::on_drag_baseline);
    connect(&handle_baseline, &MoveHandle::drag_finished, this, &TextAttributesEditor::on_commit_baseline);
    connect(&handle_size, &MoveHandle::dragged, this, &TextAttributesEditor::on_drag_size);
    connect(&handle_size, &MoveHandle::drag_finished, this, &TextAttributesEditor::on_commit_size);
    connect(&handle_line_gap, &MoveHandle::dragged, this, &TextAttributesEditor::on_drag_line_gap);
    connect(&handle_line_gap, &MoveHandle::drag_finished, this, &TextAttributesEditor::on_commit_line_gap);
    connect(shape, &model::Object::property_changed, this, &TextAttributesEditor::on_prop_changed);
    // Size and line height belong to the font, a separate object with a signal of its own.
    connect(shape->font.get(), &model::Object::property_changed, this, &TextAttributesEditor::on_prop_changed);
    // Places the handles for the first time; the slot ignores its argument, so null will do.
    on_prop_changed(nullptr);
}

QRectF TextAttributesEditor::boundingRect() const
{
    return shape->local_bounding_rect(shape->time());
}

void TextAttributesEditor::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    painter->save();
    painter->setPen(editor_pen(option));
    painter->setBrush(Qt::NoBrush);
    QPointF start = handle_baseline.pos();
    painter->drawLine(start, start + QPointF(boundingRect().width(), 0));
    painter->restore();
}

void TextAttributesEditor::on_drag_baseline(const QPointF& p)
{
    shape->position.set_undoable(p, false);
}

void TextAttributesEditor::on_commit_baseline()
{
    shape->position.set_undoable(shape->position.get(), true);
}

// The size is the distance from the baseline start, in any direction: a pointer 3 right and 4 up
// gives 5.
void TextAttributesEditor::on_drag_size(const QPointF& p)
{
    QPointF d = p - shape->position.get();
    // A text of size 0 could not be grown back by its handle.
    shape->font->size.set_undoable(std::max(std::hypot(d.x(), d.y()), 1.0), false);
}

void TextAttributesEditor::on_commit_size()
{
    shape->font->size.set_undoable(shape->font->size.get(), true);
}

void TextAttributesEditor::on_drag_line_gap(const QPointF& p)
{
    // The line height is a factor on the unscaled spacing: with a spacing of 20, a pointer 30 away
    // gives 1.5. A spacing of 0 has no such factor, so the drag is ignored.
    double spacing = shape->font->line_spacing_unscaled();
    if ( spacing == 0 )
        return;
    QPointF d = p - shape->position.get();
    shape->font->line_height.set_undoable(std::hypot(d.x(), d.y()) / spacing, false);
}

void TextAttributesEditor::on_commit_line_gap()
{
    shape->font->line_height.set_undoable(shape->font->line_height.get(), true);
}

// Y grows downwards, so the size handle stands above the baseline start and the line gap handle
// below it.
void TextAttributesEditor::on_prop_changed(const model::BaseProperty*)
{
    QPointF position = shape->position.get();
    handle_baseline.setPos(position);
    handle_size.setPos(position + QPointF(0, -shape->font->size.get()));
    handle_line_gap.setPos(position + QPointF(0, shape->font->line_spacing()));
}

} // namespace orvanth::gui::graphics
