#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QComboBox;

namespace huebench {

class ColorPaletteModel;
class Swatch;

/// Picks a colour from one of the installed palettes.
class ColorPaletteWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor currentColor READ currentColor WRITE setCurrentColor NOTIFY currentColorChanged USER true)
    Q_PROPERTY(QColor defaultColor READ defaultColor WRITE setDefaultColor)
    Q_PROPERTY(int currentRow READ currentRow WRITE setCurrentRow)

public:
    explicit ColorPaletteWidget(QWidget* parent = nullptr);

    void setModel(ColorPaletteModel* model);
    ColorPaletteModel* model() const;
    int currentRow() const;
    void setCurrentRow(int row);

    QColor currentColor() const { return current_color; }
    QColor defaultColor() const { return default_color; }
    Swatch* swatch() const { return swatch_; }

public Q_SLOTS:
    /// Selects the cell of that colour, when the shown palette has one; emits nothing.
    void setCurrentColor(const QColor& color);
    /// The colour the palette starts from when a new one is made.
    void setDefaultColor(const QColor& color);

Q_SIGNALS:
    /// The user picked a colour.
    void currentColorChanged(const QColor& color);

private:
    void show_palette(int row);

    QPointer<ColorPaletteModel> model_;
    QComboBox* combo;
    Swatch* swatch_;
    QColor current_color;
    QColor default_color;
};

} // namespace huebench
