#pragma once

#include <QColor>
#include <QGraphicsObject>

#include "gui/graphics/move_handle.hpp"

namespace orvanth::model {
class AnimationContainer;
class PreCompLayer;
class StretchableTime;
class VisualNode;
} // namespace orvanth::model

namespace orvanth::gui::timeline {

/**
 * A bar over a span of time in a timeline row, filled with its node's group colour.
 * x is time in frames, y pixels with the bar centred on 0.
 */
class TimeRectItem : public QGraphicsObject
{
public:
    TimeRectItem(model::VisualNode* node, double height, QGraphicsItem* parent);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void update_color(const QColor& color);
    QColor color() const { return color_; }

    /// The fill the bar gets over @p base: the group colour blended by its alpha, then opaque.
    static QColor fill_color(const QColor& base, const QColor& color);

protected:
    /// An invisible handle that reports drags of one end and leaves moving to the bar.
    void setup_handle(graphics::MoveHandle& handle);

    double half_height;

private:
    QColor color_;
};

/// The in and out frames of a layer or a composition, dragged by their ends.
class AnimationContainerItem : public TimeRectItem
{
public:
    AnimationContainerItem(model::VisualNode* node, model::AnimationContainer* animation, double height,
                           QGraphicsItem* parent);

    QRectF boundingRect() const override;

    graphics::MoveHandle* in_handle() { return &in_handle_; }
    graphics::MoveHandle* out_handle() { return &out_handle_; }

    void drag_ip(double x);
    void drag_op(double x);
    void update_ip(double x);
    void update_op(double x);
    void commit_ip();
    void commit_op();

private:
    graphics::MoveHandle in_handle_;
    graphics::MoveHandle out_handle_;
    model::AnimationContainer* animation;
};

/// A precomposition layer's timing: from its start time over its stretched duration.
class StretchableTimeItem : public TimeRectItem
{
public:
    StretchableTimeItem(model::PreCompLayer* layer, double height, QGraphicsItem* parent);

    QRectF boundingRect() const override;

    graphics::MoveHandle* in_handle() { return &in_handle_; }
    graphics::MoveHandle* out_handle() { return &out_handle_; }

    void update_handles();
    void drag_ip(double x);
    void drag_op(double x);
    void commit_ip();
    void commit_op();

private:
    model::PreCompLayer* layer;
    model::StretchableTime* timing;
    model::AnimationContainer* owner_animation;
    graphics::MoveHandle in_handle_;
    graphics::MoveHandle out_handle_;
};

} // namespace orvanth::gui::timeline
