#pragma once

#include <QWidget>

namespace orvanth::model {
class BrushStyle;
class Document;
} // namespace orvanth::model

namespace huebench {
class ColorPaletteModel;
} // namespace huebench

namespace orvanth::gui {

/// The "Swatch" dock: the document's named colours, filled in with the style panels.
class DocumentSwatchWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    void set_document(model::Document*) {}
    /// The installed palettes to import from and export to; not owned.
    void set_palette_model(huebench::ColorPaletteModel* model) { palettes = model; }
    huebench::ColorPaletteModel* palette_model() const { return palettes; }

Q_SIGNALS:
    void needs_new_color();
    void current_color_def(orvanth::model::BrushStyle* style);
    void secondary_color_def(orvanth::model::BrushStyle* style);

private:
    huebench::ColorPaletteModel* palettes = nullptr;
};

} // namespace orvanth::gui
