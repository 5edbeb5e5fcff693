#include "gui/widgets/shape_tool_widget.hpp"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvanth::gui {

class ShapeToolWidget::Private
{
public:
    QRadioButton* check_raw_shape = nullptr;
    QRadioButton* check_group = nullptr;
    QRadioButton* check_layer = nullptr;
    QCheckBox* check_fill = nullptr;
    QCheckBox* check_stroke = nullptr;
};

ShapeToolWidget::ShapeToolWidget(QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>())
{
    if ( objectName().isEmpty() )
        setObjectName(QStringLiteral("ShapeToolWidget"));

    auto layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("layout"));
    auto box = new QGroupBox(tr("Create"), this);
    box->setObjectName(QStringLiteral("group_box"));
    layout->addWidget(box);
    auto box_layout = new QVBoxLayout(box);

    auto add = [&](auto* button, const char* name, const char* icon, bool checked) {
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
        button->setChecked(checked);
        box_layout->addWidget(button);
        connect(button, &QAbstractButton::clicked, this, &ShapeToolWidget::checks_changed);
        return button;
    };
    d->check_raw_shape = add(new QRadioButton(tr("Raw Shape"), box), "check_raw_shape", "shapes", false);
    d->check_group = add(new QRadioButton(tr("Group"), box), "check_group", "object-group", true);
    d->check_layer = add(new QRadioButton(tr("Layer"), box), "check_layer", "dialog-layers", false);
    d->check_fill = add(new QCheckBox(tr("Fill"), box), "check_fill", "format-fill-color", true);
    d->check_stroke = add(new QCheckBox(tr("Stroke"), box), "check_stroke", "format-stroke-color", true);
    layout->addStretch();
}

ShapeToolWidget::~ShapeToolWidget() = default;

bool ShapeToolWidget::create_layer() const
{
    return d->check_layer->isChecked();
}

bool ShapeToolWidget::create_group() const
{
    return d->check_group->isChecked();
}

bool ShapeToolWidget::create_fill() const
{
    return d->check_fill->isChecked();
}

bool ShapeToolWidget::create_stroke() const
{
    return d->check_stroke->isChecked();
}

} // namespace orvanth::gui
