/*
 * Wraps a generated form whose widgets hold all the state: the colour lives in the preview, the
 * fill or stroke choice in the two check controls.
 */
#include "gui/widgets/color_picker_widget.hpp"

#include <QEvent>

#include "ui_color_picker_widget.h"

namespace orvanth::gui {

ColorPickerWidget::ColorPickerWidget(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::ColorPickerWidget>())
{
    ui->setupUi(this);
}

ColorPickerWidget::~ColorPickerWidget() = default;

void ColorPickerWidget::set_color(const QColor& color)
{
    ui->color_preview->setColor(color);
}

QColor ColorPickerWidget::color() const
{
    return ui->color_preview->color();
}

bool ColorPickerWidget::set_fill() const
{
    return ui->check_fill->isChecked();
}

bool ColorPickerWidget::set_stroke() const
{
    return ui->check_stroke->isChecked();
}

// Checks one control and unchecks none itself, so a swap relies on the two being exclusive in the
// form.
void ColorPickerWidget::swap_fill_color()
{
    if ( ui->check_fill->isChecked() )
        ui->check_stroke->setChecked(true);
    else
        ui->check_fill->setChecked(true);
}

void ColorPickerWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        ui->retranslateUi(this);
}

} // namespace orvanth::gui
