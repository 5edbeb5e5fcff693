#pragma once

#include <QWidget>

namespace orvanth::model {
class Composition;
class Document;
class VisualNode;
} // namespace orvanth::model

namespace orvanth::gui {

class SelectionManager;

/// The "Timeline" dock's keyframe view; an empty area until the timeline is built.
class CompoundTimelineWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    void set_controller(SelectionManager* controller) { this->controller = controller; }
    void set_document(model::Document*) {}
    void set_composition(model::Composition*) {}
    void reset_view() {}

Q_SIGNALS:
    void current_node_changed(orvanth::model::VisualNode* node);
    void switch_composition(orvanth::model::Composition* composition, int index);

private:
    SelectionManager* controller = nullptr;
};

} // namespace orvanth::gui
