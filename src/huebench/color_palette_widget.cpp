/*
 * Shows the palette chosen in a combo box as a swatch and reports the colour clicked in it. Model
 * changes and combo changes both end in `show_palette`, which gives the swatch its palette and
 * then selects the remembered colour again. Only a click emits `currentColorChanged`.
 */
#include "huebench/color_palette_widget.hpp"

#include <QComboBox>
#include <QScrollArea>
#include <QVBoxLayout>

#include "huebench/color_palette_model.hpp"
#include "huebench/swatch.hpp"

namespace huebench {

ColorPaletteWidget::ColorPaletteWidget(QWidget* parent) : QWidget(parent)
{
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    combo = new QComboBox(this);
    layout->addWidget(combo);
    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    swatch_ = new Swatch(scroll);
    scroll->setWidget(swatch_);
    layout->addWidget(scroll, 1);

    connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, &ColorPaletteWidget::show_palette);
    connect(swatch_, &Swatch::clicked, this, [this](int index) {
        // A negative index stands for no cell, so the current colour is kept.
        if ( index < 0 )
            return;
        current_color = swatch_->palette().colorAt(index);
        Q_EMIT currentColorChanged(current_color);
    });
}

ColorPaletteModel* ColorPaletteWidget::model() const
{
    return model_;
}

void ColorPaletteWidget::setModel(ColorPaletteModel* model)
{
    // Drops the old model's connections to this widget; otherwise its changes would go on
    // refreshing the swatch.
    if ( model_ )
        disconnect(model_, nullptr, this, nullptr);
    // Set before the combo gets the model, because the combo may change its index at once and
    // `show_palette` reads `model_`.
    model_ = model;
    combo->setModel(model);
    if ( model )
    {
        // Edits of the shown palette, and rows coming and going, show again.
        connect(model, &QAbstractItemModel::dataChanged, this, [this] { show_palette(combo->currentIndex()); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { show_palette(combo->currentIndex()); });
    }
    // Called directly so that the swatch is right even if the combo announced no change of index.
    show_palette(combo->currentIndex());
}

int ColorPaletteWidget::currentRow() const
{
    return combo->currentIndex();
}

void ColorPaletteWidget::setCurrentRow(int row)
{
    combo->setCurrentIndex(row);
}

void ColorPaletteWidget::show_palette(int row)
{
    if ( model_ && row >= 0 && row < model_->count() )
        swatch_->setPalette(model_->palette(row));
    else
        swatch_->setPalette(ColorPalette());
    // The new palette may hold the current colour in another cell or not at all, so the selection
    // is looked up afresh.
    setCurrentColor(current_color);
}

void ColorPaletteWidget::setCurrentColor(const QColor& color)
{
    // Remembered even when the shown palette lacks it, so a later palette that has it gets the
    // cell selected. Among duplicates the first cell wins, and -1 clears the selection.
    current_color = color;
    const ColorPalette& shown = swatch_->palette();
    int found = -1;
    for ( int i = 0; i < shown.count() && found == -1; i++ )
    {
        if ( shown.colorAt(i) == color )
            found = i;
    }
    QSignalBlocker block(swatch_);
    swatch_->setSelected(found);
}

void ColorPaletteWidget::setDefaultColor(const QColor& color)
{
    default_color = color;
}

} // namespace huebench
