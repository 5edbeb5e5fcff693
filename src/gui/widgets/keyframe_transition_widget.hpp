#pragma once

#include <memory>

#include <QDialog>
#include <QWidget>

#include "model/animation/keyframe_transition.hpp"

namespace orvanth::gui {

/// The easing curve of one transition in a unit square, with its two handles to drag.
/// The transition is edited in place; margins above and below leave room for handles
/// that overshoot.
class KeyframeTransitionWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KeyframeTransitionWidget(QWidget* parent = nullptr);
    ~KeyframeTransitionWidget() override;

    void set_target(model::KeyframeTransition* target);
    model::KeyframeTransition* target() const;
    double y_margin() const;
    void set_y_margin(double margin);

    QSize sizeHint() const override;

    /// Where a point of the unit square is drawn.
    QPointF map_from_unit(const QPointF& point) const;
    /// The point of the unit square drawn at @p pos, within the reachable range.
    QPointF map_to_unit(const QPointF& pos) const;

Q_SIGNALS:
    void before_changed(orvanth::model::KeyframeTransition::Descriptive value);
    void after_changed(orvanth::model::KeyframeTransition::Descriptive value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

/// The easing curve above one preset list for each of its handles.
class KeyframeEditorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KeyframeEditorWidget(QWidget* parent = nullptr);
    ~KeyframeEditorWidget() override;

    void set_target(model::KeyframeTransition* target);
    KeyframeTransitionWidget* bezier_editor() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

/// Edits a copy of a transition; the caller reads `transition` once it is accepted.
class KeyframeEditorDialog : public QDialog
{
public:
    explicit KeyframeEditorDialog(const model::KeyframeTransition& transition, QWidget* parent = nullptr);

    KeyframeEditorWidget* editor() const { return editor_; }

    model::KeyframeTransition transition;

private:
    KeyframeEditorWidget* editor_;
};

} // namespace orvanth::gui
