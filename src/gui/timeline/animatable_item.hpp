#pragma once

#include <utility>

#include <QIcon>
#include <QPixmap>

#include "gui/timeline/line_item.hpp"
#include "model/animation/keyframe_transition.hpp"

namespace orvanth::model {
class AnimatableBase;
class KeyframeBase;
class VisualNode;
} // namespace orvanth::model

namespace orvanth::gui::timeline {

class AnimatableItem;

/// The mark of one keyframe: the left half shows the easing that arrives at it, the
/// right half the easing that leaves it. Its size is in pixels at every zoom.
class KeyframeSplitItem : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit KeyframeSplitItem(AnimatableItem* line);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void set_enter(model::KeyframeTransition::Descriptive preset);
    void set_exit(model::KeyframeTransition::Descriptive preset);
    AnimatableItem* line() const;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool locked() const;
    std::vector<KeyframeSplitItem*> selected_marks() const;

    QPixmap pix_enter;
    QPixmap pix_exit;
    QIcon icon_enter;
    QIcon icon_exit;
    double drag_start = 0;
    bool draggable = false;
    model::VisualNode* visual_node;
};

/// The row of an animated property, with one mark per keyframe in keyframe order.
class AnimatableItem : public LineItem
{
    Q_OBJECT

public:
    enum
    {
        Type = UserType + 3
    };

    /// One dragged mark: where it was when the drag started and where it ended.
    struct DragData
    {
        KeyframeSplitItem* item;
        double time_before;
        double time_after;
    };

    AnimatableItem(quintptr id, model::Object* object, model::AnimatableBase* animatable, int time_start,
                   int time_end, int height);

    item_models::PropertyModelBase::Item property_item() const override;
    int type() const override { return Type; }

    model::AnimatableBase* animatable() const { return animatable_; }
    int mark_count() const { return int(marks.size()); }
    KeyframeSplitItem* mark(int index) const;

    /// The keyframe before the mark's and the mark's own; both null for a foreign mark.
    std::pair<model::KeyframeBase*, model::KeyframeBase*> keyframes(KeyframeSplitItem* item) const;

    /**
     * Moves the keyframes of this line's dragged marks. All of them are found before any
     * moves, and they move in the drag's direction, so that a key landing on the time
     * of another dragged key never takes that key's place. A drag that would put a key
     * onto a key that stays, or two keys onto one time, moves nothing.
     * @return whether the keyframes moved.
     */
    bool keyframes_dragged(const std::vector<DragData>& keys);
    /// Whether keyframes_dragged() would move anything.
    bool drag_allowed(const std::vector<DragData>& keys) const;
    /// Puts every mark back onto its keyframe's time.
    void reset_marks();

public Q_SLOTS:
    void add_keyframe(int index);
    void remove_keyframe(int index);

private Q_SLOTS:
    void transition_changed(model::KeyframeTransition::Descriptive before,
                            model::KeyframeTransition::Descriptive after);
    void update_keyframe(int index, model::KeyframeBase* kf);

private:
    model::AnimatableBase* animatable_;
    std::vector<KeyframeSplitItem*> marks;
};

} // namespace orvanth::gui::timeline
