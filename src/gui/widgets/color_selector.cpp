#include "gui/widgets/color_selector.hpp"

#include <QFormLayout>

#include "huebench/color_selector.hpp"

namespace orvanth::gui {

ColorSelector::ColorSelector(QWidget* parent)
    : QWidget(parent), main_button(new huebench::ColorSelector(this)), secondary_button(new huebench::ColorSelector(this))
{
    auto layout = new QFormLayout(this);
    layout->addRow(tr("Fill"), main_button);
    layout->addRow(tr("Stroke"), secondary_button);
    main_button->setColor(Qt::white);
    secondary_button->setColor(Qt::black);
    connect(main_button, &huebench::ColorPreview::colorChanged, this, [this](const QColor& color) {
        if ( !updating )
            Q_EMIT current_color_changed(color);
    });
    connect(secondary_button, &huebench::ColorPreview::colorChanged, this, [this](const QColor& color) {
        if ( !updating )
            Q_EMIT secondary_color_changed(color);
    });
}

ColorSelector::~ColorSelector() = default;

QColor ColorSelector::current_color() const
{
    return main_button->color();
}

QColor ColorSelector::secondary_color() const
{
    return secondary_button->color();
}

void ColorSelector::set_current_color(const QColor& color)
{
    main_button->setColor(color);
}

void ColorSelector::set_secondary_color(const QColor& color)
{
    updating = true;
    secondary_button->setColor(color);
    updating = false;
}

} // namespace orvanth::gui
