#pragma once

#include <memory>

#include <QWidget>

namespace orvanth::model {
class BrushStyle;
class Document;
class NamedColor;
} // namespace orvanth::model

namespace huebench {
class ColorPaletteModel;
} // namespace huebench

namespace orvanth::gui {

/**
 * The "Swatch" dock: the document's named colours as a row of cells.
 *
 * The row and the document's colour list mirror each other: an edit of the row becomes
 * one undo command, and every change of the list (undo and redo included) reaches the row.
 * Clicking a cell links the current fill, or with Shift the current stroke, to that colour.
 */
class DocumentSwatchWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DocumentSwatchWidget(QWidget* parent = nullptr);
    ~DocumentSwatchWidget() override;

    void set_document(model::Document* document);
    /// The installed palettes to import from and export to; not owned.
    void set_palette_model(huebench::ColorPaletteModel* model);
    huebench::ColorPaletteModel* palette_model() const;
    /// Adds a named colour and links the current fill to it.
    void add_new_color(const QColor& color);
    /// The named colour of the selected cell, if any.
    model::NamedColor* current_color() const;

Q_SIGNALS:
    void current_color_def(orvanth::model::BrushStyle* style);
    void secondary_color_def(orvanth::model::BrushStyle* style);
    void needs_new_color();

public Q_SLOTS:
    void swatch_link(int index, Qt::KeyboardModifiers modifiers);
    void swatch_add();
    void swatch_palette_color_added(int index);
    void swatch_palette_color_removed(int index);
    void swatch_palette_color_changed(int index);
    void swatch_doc_color_added(int index, orvanth::model::NamedColor* color);
    void swatch_doc_color_removed(int index);
    void swatch_doc_color_changed(int index, orvanth::model::NamedColor* color);
    void swatch_menu(int index);
    /// Gathers the colours of unlinked fills and strokes into named colours, and links them.
    void generate();
    void open();
    void save();

protected:
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
