#pragma once

#include <QWidget>

namespace orvanth::model {
class BrushStyle;
class Document;
} // namespace orvanth::model

namespace orvanth::gui {

/// The "Swatch" dock: the document's named colours, filled in with the style panels.
class DocumentSwatchWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    void set_document(model::Document*) {}

Q_SIGNALS:
    void needs_new_color();
    void current_color_def(orvanth::model::BrushStyle* style);
    void secondary_color_def(orvanth::model::BrushStyle* style);
};

} // namespace orvanth::gui
