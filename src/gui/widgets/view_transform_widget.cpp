/*
 * Converts between the units on show, percent and degrees, and those the slots take and the
 * signals carry, a factor and radians. An edit in a field goes out through the apply slots as a
 * signal; a value set from outside is written with the field's signals blocked, so it does not
 * come back as a new request.
 */
#include "gui/widgets/view_transform_widget.hpp"

#include <cmath>

#include <QSignalBlocker>

#include "ui_view_transform_widget.h"

namespace orvanth::gui {

ViewTransformWidget::ViewTransformWidget(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::ViewTransformWidget>())
{
    ui->setupUi(this);
    ui->spin_zoom->setStepType(QAbstractSpinBox::AdaptiveDecimalStepType);

    // The resets only write the field, whose valueChanged then sends the request; a field already
    // at that value sends nothing.
    connect(ui->btn_angle_reset, &QToolButton::clicked, this, [this] { ui->spin_angle->setValue(0); });
    connect(ui->btn_zoom_reset, &QToolButton::clicked, this, [this] { ui->spin_zoom->setValue(100); });
    connect(ui->btn_zoom_in, &QToolButton::clicked, this, &ViewTransformWidget::zoom_in);
    connect(ui->btn_zoom_out, &QToolButton::clicked, this, &ViewTransformWidget::zoom_out);
    connect(ui->spin_angle, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &ViewTransformWidget::apply_angle_spin);
    connect(ui->spin_zoom, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &ViewTransformWidget::apply_zoom_spin);
    connect(ui->btn_view_fit, &QToolButton::clicked, this, &ViewTransformWidget::view_fit);
    connect(ui->btn_flip_view, &QToolButton::clicked, this, &ViewTransformWidget::flip_view);
}

ViewTransformWidget::~ViewTransformWidget() = default;

void ViewTransformWidget::set_zoom(double percent)
{
    // Unblocked, setValue would emit valueChanged and send the value, rounded to the field's
    // decimals, out again. A factor of 1.5 shows as 150.
    QSignalBlocker blocker(ui->spin_zoom);
    ui->spin_zoom->setValue(percent * 100);
}

void ViewTransformWidget::set_angle(double radians)
{
    QSignalBlocker blocker(ui->spin_angle);
    ui->spin_angle->setValue(radians * 180 / M_PI);
}

void ViewTransformWidget::set_flip(bool flipped)
{
    // setChecked does not emit clicked, the signal connected above, so no blocker is needed.
    ui->btn_flip_view->setChecked(flipped);
}

void ViewTransformWidget::apply_zoom_spin(double percent)
{
    Q_EMIT zoom_changed(percent / 100);
}

void ViewTransformWidget::apply_angle_spin(double degrees)
{
    Q_EMIT angle_changed(degrees * M_PI / 180);
}

void ViewTransformWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        ui->retranslateUi(this);
}

} // namespace orvanth::gui
