#include "gui/dialogs/resize_dialog.hpp"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "model/assets/composition.hpp"
#include "model/command/base.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/command/property_commands.hpp"
#include "model/command/structure_commands.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"

namespace orvanth::gui {

class ResizeDialog::Private
{
public:
    void setup_ui(QDialog* dialog)
    {
        auto layout = new QVBoxLayout(dialog);
        auto grid = new QGridLayout();
        layout->addLayout(grid);
        label_width = new QLabel(dialog);
        label_height = new QLabel(dialog);
        spin_width = new QSpinBox(dialog);
        spin_width->setObjectName(QStringLiteral("spin_width"));
        spin_height = new QSpinBox(dialog);
        spin_height->setObjectName(QStringLiteral("spin_height"));
        // A side of 0 would make an empty canvas, a zero scale and an infinite ratio.
        for ( auto spin : {spin_width, spin_height} )
            spin->setRange(1, 99999);
        label_width->setBuddy(spin_width);
        label_height->setBuddy(spin_height);
        check_aspect = new QPushButton(dialog);
        check_aspect->setObjectName(QStringLiteral("check_aspect"));
        check_aspect->setCheckable(true);
        check_aspect->setIcon(QIcon::fromTheme(QStringLiteral("lock")));
        grid->addWidget(label_width, 0, 0);
        grid->addWidget(spin_width, 0, 1);
        grid->addWidget(label_height, 1, 0);
        grid->addWidget(spin_height, 1, 1);
        grid->addWidget(check_aspect, 0, 2, 2, 1);

        check_scale_layers = new QCheckBox(dialog);
        check_scale_layers->setObjectName(QStringLiteral("check_scale_layers"));
        check_scale_layers->setChecked(true);
        layout->addWidget(check_scale_layers);
        check_layer_ratio = new QCheckBox(dialog);
        check_layer_ratio->setObjectName(QStringLiteral("check_layer_ratio"));
        check_layer_ratio->setChecked(true);
        layout->addWidget(check_layer_ratio);
        QObject::connect(check_scale_layers, &QCheckBox::toggled, check_layer_ratio, &QWidget::setEnabled);

        buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        layout->addWidget(buttonBox);
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        retranslate(dialog);
    }

    void retranslate(QDialog* dialog)
    {
        dialog->setWindowTitle(ResizeDialog::tr("Resize Document"));
        label_width->setText(ResizeDialog::tr("Width"));
        label_height->setText(ResizeDialog::tr("Height"));
        check_aspect->setToolTip(ResizeDialog::tr("Lock Aspect Ratio"));
        check_scale_layers->setText(ResizeDialog::tr("Scale Layers"));
        check_layer_ratio->setText(ResizeDialog::tr("Preserve Layer Aspect Ratio"));
    }

    /// The other side from one, truncated toward zero, never below the fields' minimum.
    static int side(double value, const QSpinBox* spin)
    {
        return std::clamp(int(std::clamp(value, 0., double(spin->maximum()))), spin->minimum(), spin->maximum());
    }

    double ratio = 1;
    QLabel* label_width = nullptr;
    QLabel* label_height = nullptr;
    QSpinBox* spin_width = nullptr;
    QSpinBox* spin_height = nullptr;
    QPushButton* check_aspect = nullptr;
    QCheckBox* check_scale_layers = nullptr;
    QCheckBox* check_layer_ratio = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};

ResizeDialog::ResizeDialog(QWidget* parent) : QDialog(parent), d(std::make_unique<Private>())
{
    d->setup_ui(this);
    connect(d->spin_width, qOverload<int>(&QSpinBox::valueChanged), this, &ResizeDialog::width_changed);
    connect(d->spin_height, qOverload<int>(&QSpinBox::valueChanged), this, &ResizeDialog::height_changed);
    connect(d->check_aspect, &QPushButton::clicked, this, &ResizeDialog::lock_changed);
}

ResizeDialog::~ResizeDialog() = default;

void ResizeDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->retranslate(this);
}

void ResizeDialog::width_changed(int w)
{
    if ( !d->check_aspect->isChecked() )
        return;
    QSignalBlocker block(d->spin_height);
    d->spin_height->setValue(Private::side(w / d->ratio, d->spin_height));
}

void ResizeDialog::height_changed(int h)
{
    if ( !d->check_aspect->isChecked() )
        return;
    QSignalBlocker block(d->spin_width);
    d->spin_width->setValue(Private::side(d->ratio * h, d->spin_width));
}

void ResizeDialog::lock_changed(bool locked)
{
    d->check_aspect->setIcon(QIcon::fromTheme(locked ? QStringLiteral("lock") : QStringLiteral("unlock")));
    if ( locked )
        width_changed(d->spin_width->value());
}

void ResizeDialog::resize_composition(model::Composition* composition)
{
    d->spin_width->setValue(composition->width.get());
    d->spin_height->setValue(composition->height.get());
    // Compositions have positive sides; the guard keeps a broken file from an infinite ratio.
    d->ratio = composition->height.get() > 0 ? double(composition->width.get()) / composition->height.get() : 1;
    d->check_aspect->setChecked(true);

    if ( exec() != QDialog::Accepted )
        return;
    apply(composition);
}

void ResizeDialog::apply(model::Composition* composition)
{
    model::Document* document = composition->document();
    int new_width = d->spin_width->value();
    int new_height = d->spin_height->value();
    auto size_command = [&] {
        return new command::SetMultipleProperties(
            tr("Resize Document"), true, {&composition->width, &composition->height}, new_width, new_height);
    };

    if ( !d->check_scale_layers->isChecked() || composition->shapes.empty() )
    {
        document->push_command(size_command());
        return;
    }

    command::UndoMacroGuard guard(tr("Resize Document"), document);
    auto owned = std::make_unique<model::Layer>(document);
    model::Layer* layer = owned.get();
    document->set_best_name(layer, tr("Resize"));
    document->push_command(new command::AddObject<model::ShapeElement>(
        &composition->shapes, std::move(owned), composition->shapes.size()));

    while ( composition->shapes[0] != layer )
    {
        model::ShapeElement* shape = composition->shapes[0];
        document->push_command(new command::MoveObject(shape, &composition->shapes, &layer->shapes, layer->shapes.size()));
    }

    double old_width = composition->width.get();
    double old_height = composition->height.get();
    double sx = old_width == 0 ? 1 : new_width / old_width;
    double sy = old_height == 0 ? 1 : new_height / old_height;
    if ( d->check_layer_ratio->isChecked() )
        sx = sy = std::min(sx, sy);
    layer->transform->scale.set_undoable(QVariant::fromValue(QVector2D(float(sx), float(sy))), true);

    layer->animation->first_frame.set(composition->animation->first_frame.get());
    layer->animation->last_frame.set(composition->animation->last_frame.get());

    document->push_command(size_command());
}

} // namespace orvanth::gui
