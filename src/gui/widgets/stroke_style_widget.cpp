#include "gui/widgets/stroke_style_widget.hpp"

#include <QDoubleSpinBox>
#include <QFormLayout>

#include "huebench/color_selector.hpp"

namespace orvanth::gui {

StrokeStyleWidget::StrokeStyleWidget(QWidget* parent) : QWidget(parent), color_button(new huebench::ColorSelector(this))
{
    auto layout = new QFormLayout(this);
    color_button->setColor(Qt::black);
    layout->addRow(tr("Color"), color_button);
    auto width_box = new QDoubleSpinBox(this);
    width_box->setRange(0, 1000);
    width_box->setValue(width);
    layout->addRow(tr("Width"), width_box);
    connect(color_button, &huebench::ColorPreview::colorChanged, this, [this](const QColor& color) {
        if ( updating )
            return;
        Q_EMIT color_changed(color);
        Q_EMIT pen_style_changed();
    });
    connect(width_box, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this](double value) {
        width = value;
        Q_EMIT pen_style_changed();
    });
}

StrokeStyleWidget::~StrokeStyleWidget() = default;

QColor StrokeStyleWidget::current_color() const
{
    return color_button->color();
}

QPen StrokeStyleWidget::pen_style() const
{
    return QPen(color_button->color(), width);
}

void StrokeStyleWidget::set_color(const QColor& color)
{
    updating = true;
    color_button->setColor(color);
    updating = false;
}

} // namespace orvanth::gui
