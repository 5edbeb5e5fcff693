#pragma once

#include <memory>

#include <QWidget>

namespace app::settings { class PaletteSettings; }

/// Preferences page of the widget theme: picks a style and a palette, adds, removes
/// and edits palettes colour by colour with a live preview, and applies the result.
class WidgetPaletteEditor : public QWidget
{
    Q_OBJECT

public:
    WidgetPaletteEditor(app::settings::PaletteSettings* settings, QWidget* parent = nullptr);
    ~WidgetPaletteEditor() override;

public Q_SLOTS:
    void update_color(int row, int column);
    void select_palette(const QString& name);
    void add_palette();
    void apply_palette();
    void remove_palette();

protected:
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> const d;
};
