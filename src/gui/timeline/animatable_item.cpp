/*
 * Shows the keyframes of one animatable as marks on a timeline row and turns mouse drags into
 * keyframe move commands. A mark's x position in the row is its keyframe's time. The row keeps its
 * marks in keyframe order, and model signals insert, remove or refresh them by index. Pressing a
 * mark records where the selected marks stand, moving shifts only the marks, and releasing groups
 * them by row. Each row then either pushes commands for its keys or refuses the drag and puts its
 * marks back.
 */
#include "gui/timeline/animatable_item.hpp"

#include <algorithm>
#include <cmath>

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QPalette>
#include <QWidget>

#include "gui/timeline/keyframe_transition_data.hpp"
#include "model/animation/animatable_base.hpp"
#include "model/animation/keyframe.hpp"
#include "model/command/animation_commands.hpp"
#include "model/command/base.hpp"
#include "model/document.hpp"
#include "model/visual_node.hpp"

namespace orvanth::gui::timeline {

using Transition = model::KeyframeTransition;

// The cast leaves visual_node null when the row's object is not a visual node; locked() then
// reports false.
KeyframeSplitItem::KeyframeSplitItem(AnimatableItem* line)
    : QGraphicsObject(line), visual_node(qobject_cast<model::VisualNode*>(line->object()))
{
    setFlag(ItemIsSelectable);
    // Keeps the mark the same size on screen at any zoom, while its position still follows the
    // time scale.
    setFlag(ItemIgnoresTransformations);
}

AnimatableItem* KeyframeSplitItem::line() const
{
    // The static cast holds because the constructor takes only an AnimatableItem as parent; giving
    // a mark another parent would break it.
    return static_cast<AnimatableItem*>(parentObject());
}

QRectF KeyframeSplitItem::boundingRect() const
{
    // Leaves 2 units on each side of the drawn halves, which span -8 to 8. The selection square
    // uses this same rectangle.
    return QRectF(-10, -10, 20, 20);
}

void KeyframeSplitItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget)
{
    if ( isSelected() )
    {
        QPalette palette = widget ? widget->palette() : QPalette();
        // On a selected row the square takes the highlighted text colour, so that it stands out
        // from a row painted in the highlight colour.
        QColor color = palette.color(line()->isSelected() ? QPalette::HighlightedText : QPalette::Highlight);
        painter->setPen(QPen(color, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // Lowered only after the pen is set, so the outline keeps its full colour and just the
        // fill is translucent.
        color.setAlpha(128);
        painter->setBrush(color);
        painter->drawRect(boundingRect());
    }
    // Without the preset icons (a machine missing the data files) each half is a
    // half diamond, so that the mark can still be seen and hit.
    if ( pix_enter.isNull() || pix_exit.isNull() )
    {
        painter->setPen(QPen(Qt::black, 1));
        painter->setBrush(QColor(200, 200, 200));
    }
    if ( pix_enter.isNull() )
        painter->drawPolygon(QPolygonF({{0, -8}, {-8, 0}, {0, 8}}));
    else
        painter->drawPixmap(QRectF(-8, -8, 8, 16), pix_enter, QRectF(pix_enter.rect()));
    if ( pix_exit.isNull() )
        painter->drawPolygon(QPolygonF({{0, -8}, {8, 0}, {0, 8}}));
    else
        painter->drawPixmap(QRectF(0, -8, 8, 16), pix_exit, QRectF(pix_exit.rect()));
}

// The left half shows the finishing end of the transition that arrives here, so the preset comes
// from the keyframe before this one, not from the mark's own keyframe.
void KeyframeSplitItem::set_enter(Transition::Descriptive preset)
{
    icon_enter = KeyframeTransitionData::from_descriptive(preset, KeyframeTransitionData::Finish)
                     .icon(KeyframeTransitionData::Finish);
    pix_enter = icon_enter.pixmap(16, 16);
    update();
}

// The right half shows the starting end of the transition owned by this mark's own keyframe.
void KeyframeSplitItem::set_exit(Transition::Descriptive preset)
{
    icon_exit = KeyframeTransitionData::from_descriptive(preset, KeyframeTransitionData::Start)
                    .icon(KeyframeTransitionData::Start);
    pix_exit = icon_exit.pixmap(16, 16);
    update();
}

bool KeyframeSplitItem::locked() const
{
    return visual_node && visual_node->docnode_locked_recursive();
}

// Searches the whole scene, so a drag can take in marks from several rows. Without a scene the
// result is empty.
std::vector<KeyframeSplitItem*> KeyframeSplitItem::selected_marks() const
{
    std::vector<KeyframeSplitItem*> found;
    if ( !scene() )
        return found;
    for ( QGraphicsItem* item : scene()->selectedItems() )
    {
        // toGraphicsObject() gives null for plain graphics items and qobject_cast passes null
        // through, so other kinds of selected item are skipped.
        if ( auto mark = qobject_cast<KeyframeSplitItem*>(item->toGraphicsObject()) )
            found.push_back(mark);
    }
    return found;
}

void KeyframeSplitItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if ( event->button() != Qt::LeftButton )
        return QGraphicsObject::mousePressEvent(event);
    event->accept();
    // Shift or Ctrl toggles this mark and leaves the rest of the selection alone. A mark toggled
    // off returns early, and the move and release handlers then ignore it because it is not
    // selected.
    if ( event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier) )
    {
        if ( isSelected() )
        {
            setSelected(false);
            return;
        }
        setSelected(true);
    }
    else
    {
        // A plain press on a mark that is already selected keeps the selection, so that a group
        // can be dragged by any of its marks.
        if ( !isSelected() && scene() )
            scene()->clearSelection();
        setSelected(true);
    }
    // Must run after the selection has settled: both later handlers work from the start position
    // and draggable flag stored here. Marks on locked nodes stay selected but do not move.
    for ( KeyframeSplitItem* mark : selected_marks() )
    {
        mark->drag_start = mark->x();
        mark->draggable = !mark->locked();
    }
}

void KeyframeSplitItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if ( !(event->buttons() & Qt::LeftButton) || !isSelected() )
        return QGraphicsObject::mouseMoveEvent(event);
    event->accept();
    // The pointer is rounded to a whole time, and the grabbed mark's shift is applied to the
    // others. Grabbed at 10 with the pointer at 14.4, the offset is 4, so a mark that started at
    // 25 goes to 29.
    const double offset = std::round(event->scenePos().x()) - drag_start;
    for ( KeyframeSplitItem* mark : selected_marks() )
    {
        if ( mark->draggable )
            mark->setX(mark->drag_start + offset);
    }
}

void KeyframeSplitItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if ( event->button() != Qt::LeftButton || !isSelected() )
        return QGraphicsObject::mouseReleaseEvent(event);
    event->accept();
    if ( x() == drag_start )
        return;

    // One entry per row, since each row checks and moves its own keys as a unit.
    std::vector<std::pair<AnimatableItem*, std::vector<AnimatableItem::DragData>>> lines;
    for ( KeyframeSplitItem* mark : selected_marks() )
    {
        if ( mark->draggable )
        {
            AnimatableItem* owner = mark->line();
            auto it = std::find_if(lines.begin(), lines.end(), [owner](const auto& entry) { return entry.first == owner; });
            if ( it == lines.end() )
                it = lines.insert(lines.end(), {owner, {}});
            it->second.push_back({mark, mark->drag_start, mark->x()});
        }
        mark->draggable = false;
    }
    if ( lines.empty() )
        return;

    model::Document* document = line()->object() ? line()->object()->document() : nullptr;
    if ( !document )
        return;
    command::UndoMacroGuard macro(QObject::tr("Drag Keyframes"), document, false);
    for ( auto& [owner, keys] : lines )
    {
        // Lines whose drag is refused put their marks back and add nothing to the step.
        if ( !owner->drag_allowed(keys) )
        {
            owner->reset_marks();
            continue;
        }
        // The macro is started at the first accepted row, so a drag that every row refuses starts
        // none.
        if ( !macro.started() )
            macro.start();
        owner->keyframes_dragged(keys);
    }
}

AnimatableItem::AnimatableItem(quintptr id, model::Object* object, model::AnimatableBase* animatable,
                               int time_start, int time_end, int height)
    : LineItem(id, object, time_start, time_end, height), animatable_(animatable)
{
    // Existing keyframes get their marks before the signals are connected; from then on the slots
    // keep marks[i] in step with keyframe i.
    for ( int i = 0; i < animatable->keyframe_count(); i++ )
        add_keyframe(i);
    connect(animatable, &model::AnimatableBase::keyframe_added, this, &AnimatableItem::add_keyframe);
    connect(animatable, &model::AnimatableBase::keyframe_removed, this, &AnimatableItem::remove_keyframe);
    connect(animatable, &model::AnimatableBase::keyframe_updated, this, &AnimatableItem::update_keyframe);
}

item_models::PropertyModelBase::Item AnimatableItem::property_item() const
{
    return {object(), animatable_};
}

KeyframeSplitItem* AnimatableItem::mark(int index) const
{
    return index >= 0 && index < int(marks.size()) ? marks[index] : nullptr;
}

// Returns the keyframes on both sides of the mark's left half: the previous one, null for the
// first mark, and the mark's own. An item that is not in this row gives two nulls.
std::pair<model::KeyframeBase*, model::KeyframeBase*> AnimatableItem::keyframes(KeyframeSplitItem* item) const
{
    auto it = std::find(marks.begin(), marks.end(), item);
    if ( it == marks.end() )
        return {nullptr, nullptr};
    const int index = int(it - marks.begin());
    return {index > 0 ? animatable_->keyframe(index - 1) : nullptr, animatable_->keyframe(index)};
}

void AnimatableItem::add_keyframe(int index)
{
    model::KeyframeBase* kf = animatable_->keyframe(index);
    if ( !kf )
        return;
    index = qBound(0, index, int(marks.size()));
    // The new mark is not inserted yet, so mark(index) is still the one that will follow it. Its
    // incoming transition now belongs to the new keyframe.
    if ( KeyframeSplitItem* following = mark(index) )
        following->set_enter(kf->transition().after_descriptive());

    auto item = new KeyframeSplitItem(this);
    item->setPos(kf->time(), row_height() / 2.0);
    item->set_exit(kf->transition().before_descriptive());
    if ( index > 0 )
        item->set_enter(animatable_->keyframe(index - 1)->transition().after_descriptive());
    else
        item->set_enter(Transition::Hold);
    // Inserting at the keyframe's index keeps both lists parallel, which the lookups by index rely
    // on.
    marks.insert(marks.begin() + index, item);
    connect(kf, &model::KeyframeBase::transition_changed, this, &AnimatableItem::transition_changed);
}

void AnimatableItem::remove_keyframe(int index)
{
    if ( index < 0 || index >= int(marks.size()) )
        return;
    delete marks[index];
    marks.erase(marks.begin() + index);
    // After the erase, index names the mark that followed the deleted one. Removing 1 from 0, 1, 2
    // leaves old mark 2 at index 1, now entered from keyframe 0; a mark that becomes first gets
    // Hold.
    if ( KeyframeSplitItem* following = mark(index) )
    {
        if ( index > 0 )
            following->set_enter(animatable_->keyframe(index - 1)->transition().after_descriptive());
        else
            following->set_enter(Transition::Hold);
    }
}

void AnimatableItem::update_keyframe(int index, model::KeyframeBase* kf)
{
    KeyframeSplitItem* item = mark(index);
    if ( !item || !kf )
        return;
    item->setPos(kf->time(), row_height() / 2.0);
    item->set_exit(kf->transition().before_descriptive());
    if ( index == 0 )
        item->set_enter(Transition::Hold);
    // A keyframe's transition is drawn on two marks, so the next mark's left half must be
    // refreshed as well.
    if ( KeyframeSplitItem* following = mark(index + 1) )
        following->set_enter(kf->transition().after_descriptive());
}

void AnimatableItem::transition_changed(Transition::Descriptive before, Transition::Descriptive after)
{
    // The signal carries no index, so the keyframe is found by comparing with sender(). This slot
    // therefore works only when run by a signal.
    auto sender_kf = sender();
    for ( int i = 0; i < animatable_->keyframe_count(); i++ )
    {
        if ( animatable_->keyframe(i) != sender_kf )
            continue;
        if ( KeyframeSplitItem* item = mark(i) )
            item->set_exit(before);
        if ( KeyframeSplitItem* following = mark(i + 1) )
            following->set_enter(after);
        return;
    }
}

void AnimatableItem::reset_marks()
{
    // Bounded by both lists, so a mark without a matching keyframe is left where it is.
    for ( int i = 0; i < int(marks.size()) && i < animatable_->keyframe_count(); i++ )
        marks[i]->setPos(animatable_->keyframe(i)->time(), row_height() / 2.0);
}

namespace {

/// The index of the keyframe exactly at @p time, or -1.
int keyframe_at(const model::AnimatableBase* animatable, double time)
{
    // Exact comparison works for a drag's start time because marks are placed at time() itself.
    for ( int i = 0; i < animatable->keyframe_count(); i++ )
    {
        if ( animatable->keyframe(i)->time() == time )
            return i;
    }
    return -1;
}

} // namespace

// Refuses a drag that would put two keys at one time. With keys at 10, 20 and 30, moving the first
// two by 10 fails because 30 stays occupied; moving all three is allowed, since their old places
// are vacated. Entries with no keyframe at their start time are skipped, and if none match the
// answer is false.
bool AnimatableItem::drag_allowed(const std::vector<DragData>& keys) const
{
    std::vector<const model::KeyframeBase*> moving;
    std::vector<double> targets;
    for ( const DragData& key : keys )
    {
        int index = keyframe_at(animatable_, key.time_before);
        if ( index == -1 )
            continue;
        moving.push_back(animatable_->keyframe(index));
        if ( std::find(targets.begin(), targets.end(), key.time_after) != targets.end() )
            return false;
        targets.push_back(key.time_after);
    }
    if ( moving.empty() )
        return false;
    for ( int i = 0; i < animatable_->keyframe_count(); i++ )
    {
        const model::KeyframeBase* kf = animatable_->keyframe(i);
        if ( std::find(moving.begin(), moving.end(), kf) == moving.end()
             && std::find(targets.begin(), targets.end(), kf->time()) != targets.end() )
            return false;
    }
    return true;
}

bool AnimatableItem::keyframes_dragged(const std::vector<DragData>& keys)
{
    // Besides refusing collisions, this ensures that at least one key matches, so moves.front()
    // below is valid.
    if ( !drag_allowed(keys) )
    {
        reset_marks();
        return false;
    }

    struct Move
    {
        // The keyframe is kept by pointer because its index can change as the other moves are
        // carried out.
        model::KeyframeBase* keyframe;
        DragData key;
    };
    std::vector<Move> moves;
    for ( const DragData& key : keys )
    {
        int index = keyframe_at(animatable_, key.time_before);
        if ( index != -1 )
            moves.push_back({animatable_->keyframe(index), key});
    }
    // Every mark moved by the same offset: going that way, each key leaves its place
    // before another one arrives there.
    const bool forward = moves.front().key.time_after > moves.front().key.time_before;
    // Moving 10 and 20 forward by 10 handles 20 first, to 30, and then 10, to 20. A backward drag
    // starts with the earliest key.
    std::stable_sort(moves.begin(), moves.end(), [forward](const Move& a, const Move& b) {
        return forward ? a.key.time_before > b.key.time_before : a.key.time_before < b.key.time_before;
    });

    for ( const Move& move : moves )
    {
        // Marks belong to list positions, not to keyframes, so after a reorder this item may stand
        // for another key. The selection is dropped here and rebuilt by time afterwards.
        move.key.item->setSelected(false);
        int index = -1;
        for ( int i = 0; i < animatable_->keyframe_count(); i++ )
        {
            if ( animatable_->keyframe(i) == move.keyframe )
                index = i;
        }
        if ( index == -1 )
            continue;
        animatable_->object()->push_command(new command::MoveKeyframe(animatable_, index, move.key.time_after));
    }

    // Runs only after all the moves, when the final order is known. mark() returns null for -1, so
    // a time that is not found selects nothing.
    for ( const Move& move : moves )
    {
        if ( KeyframeSplitItem* item = mark(keyframe_at(animatable_, move.key.time_after)) )
            item->setSelected(true);
    }
    reset_marks();
    return true;
}

} // namespace orvanth::gui::timeline
