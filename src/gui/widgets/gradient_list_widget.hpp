#pragma once

#include <QWidget>

namespace orvanth::model {
class BrushStyle;
class Document;
} // namespace orvanth::model

namespace orvanth::gui {

class SelectionManager;

/// The "Gradients" dock, filled in with the style panels.
class GradientListWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    void set_document(model::Document*) {}
    void set_window(SelectionManager* window) { this->window = window; }

Q_SIGNALS:
    void selected(orvanth::model::BrushStyle* gradient, bool secondary);

private:
    SelectionManager* window = nullptr;
};

} // namespace orvanth::gui
