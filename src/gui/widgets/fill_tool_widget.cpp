/*
 * Reads the fill and stroke choice from the form's check buttons: each side applies unless the
 * other's button is checked, so with neither checked both apply.
 */
#include "gui/widgets/fill_tool_widget.hpp"

#include <QEvent>

#include "ui_fill_tool_widget.h"

namespace orvanth::gui {

FillToolWidget::FillToolWidget(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FillToolWidget>())
{
    ui->setupUi(this);
}

FillToolWidget::~FillToolWidget() = default;

bool FillToolWidget::fill() const
{
    return !ui->check_stroke->isChecked();
}

bool FillToolWidget::stroke() const
{
    return !ui->check_fill->isChecked();
}

void FillToolWidget::swap_fill_color()
{
    // The else matters: a second plain test would find check_fill just checked and turn the choice
    // straight back.
    if ( ui->check_stroke->isChecked() )
        ui->check_fill->setChecked(true);
    else if ( ui->check_fill->isChecked() )
        ui->check_stroke->setChecked(true);
}

void FillToolWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        ui->retranslateUi(this);
}

} // namespace orvanth::gui
