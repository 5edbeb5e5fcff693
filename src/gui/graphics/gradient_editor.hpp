#pragma once

#include <list>

#include <QGraphicsObject>

#include "gui/graphics/move_handle.hpp"

namespace orvanth::model {
class BrushStyle;
class Gradient;
class Styler;
} // namespace orvanth::model

namespace orvanth::gui::graphics {

/**
 * Edits on the canvas the gradient a fill or stroke uses: start and finish handles,
 * one handle per colour stop along the line between them and, for radial gradients,
 * the highlight. Positions are in the styled shape's local coordinates.
 */
class GradientEditor : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit GradientEditor(model::Styler* styler);
    ~GradientEditor() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    model::Styler* styler() const { return styler_; }
    model::Gradient* gradient() const { return gradient_; }
    bool highlight_visible() const { return handle_highlight.isVisible(); }
    QString command_name() const;

    MoveHandle* start_handle() { return &handle_start; }
    MoveHandle* finish_handle() { return &handle_finish; }
    MoveHandle* highlight_handle() { return &handle_highlight; }
    std::vector<MoveHandle*> stop_handles();

public Q_SLOTS:
    void on_use_changed(model::BrushStyle* use);
    void update_stops();
    void update_stops_from_gradient();
    void update_stop_pos();
    void start_dragged(QPointF p, Qt::KeyboardModifiers modifiers);
    void start_committed();
    void finish_dragged(QPointF p, Qt::KeyboardModifiers modifiers);
    void finish_committed();
    void highlight_dragged(const QPointF& p);
    void highlight_committed();
    void stop_dragged();
    void stop_committed();
    void stop_move(bool commit);
    void show_highlight();
    void remove_highlight();

private:
    void push_start(const QPointF& p, bool commit);
    QPointF project(const QPointF& p) const;

    MoveHandle handle_start;
    MoveHandle handle_finish;
    MoveHandle handle_highlight;
    std::list<MoveHandle> stops;
    model::Styler* styler_;
    model::Gradient* gradient_ = nullptr;
};

} // namespace orvanth::gui::graphics
