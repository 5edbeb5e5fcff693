/*
 * Draws the bars that show a time range on a timeline row and turns drags of their two end handles
 * into model changes. The drag slots write only to the model; its change signals then lead back to
 * the slots that place the handles, and the bar's rectangle is read from the handle positions.
 * Writes during a drag pass false to set_undoable(), and the end of the drag sets the same value
 * once more with true.
 */
#include "gui/timeline/time_rect_item.hpp"

#include <cmath>

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "model/animation_container.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/stretchable_time.hpp"
#include "model/visual_node.hpp"

namespace orvanth::gui::timeline {

namespace {

using graphics::MoveHandle;

/// Handles report x in frames; a frame is a whole number, halves away from zero.
float whole_frame(double x)
{
    return float(std::round(x));
}

} // namespace

TimeRectItem::TimeRectItem(model::VisualNode* node, double height, QGraphicsItem* parent)
    : QGraphicsObject(parent), half_height(height / 2), color_(node->docnode_group_color())
{
    update();
    connect(node, &model::VisualNode::docnode_group_color_changed, this, &TimeRectItem::update_color);
}

void TimeRectItem::update_color(const QColor& color)
{
    color_ = color;
    update();
}

QColor TimeRectItem::fill_color(const QColor& base, const QColor& color)
{
    const double a = color.alphaF();
    // Weighs the two colors by the upper one's alpha: at 0 the base remains, at 1 the color covers
    // it, and white at 0.5 over black gives a middle gray.
    auto mix = [a](double under, double over) { return under * (1 - a) + over * a; };
    QColor fill = QColor::fromRgbF(mix(base.redF(), color.redF()), mix(base.greenF(), color.greenF()),
                                   mix(base.blueF(), color.blueF()), mix(base.alphaF(), color.alphaF()));
    // The blended alpha is dropped so that nothing behind the bar shows through.
    fill.setAlpha(255);
    return fill;
}

void TimeRectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    const QColor fill = fill_color(option->palette.color(QPalette::Current, QPalette::Base), color_);
    // Dark fills get a white outline and lighter ones a black one, so that the edge stands out on
    // either.
    QPen pen(fill.lightnessF() < 0.4 ? Qt::white : Qt::black, 1, Qt::SolidLine);
    // A cosmetic pen stays one pixel wide however far the view stretches the time axis.
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(fill);
    painter->drawRect(boundingRect());
}

void TimeRectItem::setup_handle(MoveHandle& handle)
{
    handle.set_radius(half_height);
}

// The handles are members built before the bar is a complete object: they are created
// with the bar as their parent item, which only records the pointer.
AnimationContainerItem::AnimationContainerItem(model::VisualNode* node, model::AnimationContainer* animation,
                                               double height, QGraphicsItem* parent)
    : TimeRectItem(node, height, parent),
      in_handle_(this, MoveHandle::Horizontal, MoveHandle::Invisible, 1, true),
      out_handle_(this, MoveHandle::Horizontal, MoveHandle::Invisible, 1, true),
      animation(animation)
{
    setup_handle(in_handle_);
    setup_handle(out_handle_);
    // The handles take their first positions here, because the change signals connected below
    // report only later changes.
    in_handle_.setPos(animation->first_frame.get(), 0);
    out_handle_.setPos(animation->last_frame.get(), 0);
    connect(&in_handle_, &MoveHandle::dragged_x, this, [this](double x) { drag_ip(x); });
    connect(&out_handle_, &MoveHandle::dragged_x, this, [this](double x) { drag_op(x); });
    connect(animation, &model::AnimationContainer::first_frame_changed, this,
            [this](float x) { update_ip(x); });
    connect(animation, &model::AnimationContainer::last_frame_changed, this, [this](float x) { update_op(x); });
    connect(&in_handle_, &MoveHandle::drag_finished, this, &AnimationContainerItem::commit_ip);
    connect(&out_handle_, &MoveHandle::drag_finished, this, &AnimationContainerItem::commit_op);
}

// The handles sit on the bar's middle line and their x values are its ends: handles at 10 and 50
// give a bar 40 frames wide. Moving a handle therefore changes the bounds, which is why
// prepareGeometryChange() comes before each move in the update slots.
QRectF AnimationContainerItem::boundingRect() const
{
    return QRectF(in_handle_.x(), -half_height, out_handle_.x() - in_handle_.x(), 2 * half_height);
}

void AnimationContainerItem::drag_ip(double x)
{
    // The range keeps at least one frame.
    float frame = whole_frame(x);
    // With a last frame of 60, a drag to 75 is held at 59.
    if ( frame >= animation->last_frame.get() )
        frame = animation->last_frame.get() - 1;
    // The handle is not placed here; first_frame_changed leads to update_ip(), so the bar shows
    // the value the model holds.
    animation->first_frame.set_undoable(frame, false);
}

void AnimationContainerItem::drag_op(double x)
{
    float frame = whole_frame(x);
    // The mirror of drag_ip(): with a first frame of 10, a drag to 4 is held at 11.
    if ( frame <= animation->first_frame.get() )
        frame = animation->first_frame.get() + 1;
    animation->last_frame.set_undoable(frame, false);
}

// Connected to the model's signal, so it also follows changes of the first frame that do not come
// from the handle.
void AnimationContainerItem::update_ip(double x)
{
    prepareGeometryChange();
    in_handle_.setPos(x, 0);
    update();
}

void AnimationContainerItem::update_op(double x)
{
    prepareGeometryChange();
    out_handle_.setPos(x, 0);
    update();
}

void AnimationContainerItem::commit_ip()
{
    // The model already holds the dragged value; setting it again with true commits the drag as a
    // whole.
    animation->first_frame.set_undoable(animation->first_frame.get(), true);
}

void AnimationContainerItem::commit_op()
{
    animation->last_frame.set_undoable(animation->last_frame.get(), true);
}

StretchableTimeItem::StretchableTimeItem(model::PreCompLayer* layer, double height, QGraphicsItem* parent)
    : TimeRectItem(layer, height, parent),
      layer(layer),
      timing(layer->timing.get()),
      owner_animation(layer->owner_composition() ? layer->owner_composition()->animation.get() : nullptr),
      in_handle_(this, MoveHandle::Horizontal, MoveHandle::Invisible, 1, true),
      out_handle_(this, MoveHandle::Horizontal, MoveHandle::Invisible, 1, true)
{
    setup_handle(in_handle_);
    setup_handle(out_handle_);
    update_handles();
    connect(&in_handle_, &MoveHandle::dragged_x, this, [this](double x) { drag_ip(x); });
    connect(&out_handle_, &MoveHandle::dragged_x, this, [this](double x) { drag_op(x); });
    connect(timing, &model::StretchableTime::timing_changed, this, &StretchableTimeItem::update_handles);
    connect(layer, &model::PreCompLayer::composition_changed, this, &StretchableTimeItem::update_handles);
    connect(layer, &model::PreCompLayer::time_mapping_changed, this, &StretchableTimeItem::update_handles);
    connect(&in_handle_, &MoveHandle::drag_finished, this, &StretchableTimeItem::commit_ip);
    connect(&out_handle_, &MoveHandle::drag_finished, this, &StretchableTimeItem::commit_op);
    // The bar's end is scaled by the composition's last frame, and a remapped bar also starts at
    // its first frame, so changes to either have to move the handles.
    if ( owner_animation )
    {
        connect(owner_animation, &model::AnimationContainer::first_frame_changed, this,
                &StretchableTimeItem::update_handles);
        connect(owner_animation, &model::AnimationContainer::last_frame_changed, this,
                &StretchableTimeItem::update_handles);
    }
}

QRectF StretchableTimeItem::boundingRect() const
{
    return QRectF(in_handle_.x(), -half_height, out_handle_.x() - in_handle_.x(), 2 * half_height);
}

// Works out both ends again from the model, whichever input changed, so one slot serves all the
// connected signals.
void StretchableTimeItem::update_handles()
{
    prepareGeometryChange();
    // A remapped layer plays over its holder's whole range, whatever its start time and stretch.
    const bool remapped = layer->remaps_time.get();
    // Disabled items get no mouse events, so a remapped bar cannot be dragged by its ends; the
    // handles come back when the mapping is switched off.
    in_handle_.setEnabled(!remapped);
    out_handle_.setEnabled(!remapped);
    // A layer outside any composition has no range to stretch: its bar is empty.
    const float last = owner_animation ? owner_animation->last_frame.get() : 0;
    if ( remapped )
    {
        in_handle_.setPos(owner_animation ? owner_animation->first_frame.get() : 0, 0);
        out_handle_.setPos(last, 0);
    }
    else
    {
        const float start = timing->start_time.get();
        in_handle_.setPos(start, 0);
        // The end is stretch times last frame plus start: a start of 10, a stretch of 2 and a last
        // frame of 60 put it at 130.
        out_handle_.setPos(std::fma(timing->stretch.get(), last, start), 0);
    }
    update();
}

void StretchableTimeItem::drag_ip(double x)
{
    // Only the start time changes. The end is computed from it, so the whole bar moves and keeps
    // its length: a start moved from 10 to 20 takes an end at 130 to 140.
    timing->start_time.set_undoable(whole_frame(x), false);
}

void StretchableTimeItem::drag_op(double x)
{
    // A range that ends where it starts (or before) has no duration to stretch against.
    const float last = owner_animation ? owner_animation->last_frame.get() : 0;
    if ( last <= 0 )
        return;
    // Reverses the sum in update_handles(): with a start of 10 and a last frame of 60, a drag to
    // 130 gives a duration of 120 and a stretch of 2. The duration stays at one frame or more, so
    // dragging the end past the start cannot make the stretch zero or negative.
    const float duration = std::max(1.f, whole_frame(x) - timing->start_time.get());
    timing->stretch.set_undoable(duration / last, false);
}

void StretchableTimeItem::commit_ip()
{
    timing->start_time.set_undoable(timing->start_time.get(), true);
}

void StretchableTimeItem::commit_op()
{
    // Like commit_ip(), this repeats the current value with true, here for the stretch that
    // drag_op() left uncommitted.
    timing->stretch.set_undoable(timing->stretch.get(), true);
}

} // namespace orvanth::gui::timeline
