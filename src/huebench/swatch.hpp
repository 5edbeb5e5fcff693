#pragma once

#include <QWidget>

#include "huebench/color_palette.hpp"

namespace huebench {

/// A grid of the colours of one palette. With the clear cell shown, the first cell
/// stands for "no colour" and reports the index -1.
class Swatch : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(QSize colorSize READ colorSize WRITE setColorSize)
    Q_PROPERTY(bool showClearColor READ showClearColor WRITE setShowClearColor)

public:
    explicit Swatch(QWidget* parent = nullptr);

    ColorPalette& palette() { return palette_; }
    const ColorPalette& palette() const { return palette_; }
    void setPalette(const ColorPalette& palette);

    /// The selected colour's index, -1 when none is.
    int selected() const { return selected_; }
    void setSelected(int index);

    QSize colorSize() const { return color_size; }
    void setColorSize(const QSize& size);
    bool showClearColor() const { return show_clear; }
    void setShowClearColor(bool show);

    /// The palette index under a point: -1 for the clear cell, -2 where there is no cell.
    int indexAt(const QPoint& point) const;
    /// The rectangle of a cell, by palette index (-1: the clear cell).
    QRect cellRect(int index) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

public Q_SLOTS:
    void removeSelected();

Q_SIGNALS:
    void clicked(int index, Qt::KeyboardModifiers modifiers);
    void rightClicked(int index, Qt::KeyboardModifiers modifiers);
    void selectedChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int columns_for(int width) const;
    int cell_count() const;

    ColorPalette palette_;
    int selected_ = -1;
    QSize color_size{16, 16};
    bool show_clear = false;
};

} // namespace huebench
