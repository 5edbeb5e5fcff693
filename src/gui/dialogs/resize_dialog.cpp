/*
 * Asks for a new composition size and applies it through undoable commands. While the aspect lock
 * is checked, editing one side recomputes the other from a stored ratio. Applying either changes
 * just the two sides, or first gathers the shapes into a new layer that carries the scale.
 */
#include "gui/dialogs/resize_dialog.hpp"

#include <QEvent>

#include <algorithm>

#include "model/assets/composition.hpp"
#include "model/command/base.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/command/property_commands.hpp"
#include "model/command/structure_commands.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"
#include "ui_resize_dialog.h"

namespace orvanth::gui {

class ResizeDialog::Private
{
public:
    /// The other side from one, truncated toward zero, never below the fields' minimum.
    static int side(double value, const QSpinBox* spin)
    {
        // The inner clamp works on the double, because converting a value outside the range of int
        // is undefined. With a ratio of 2, a width of 501 gives 250.5 and so a height of 250.
        return std::clamp(int(std::clamp(value, 0., double(spin->maximum()))), spin->minimum(), spin->maximum());
    }

    /// Its sides start at 1: a side of 0 would make an empty canvas, a zero scale and an infinite ratio.
    Ui_ResizeDialog ui;
    // Width divided by height, so 800 by 400 gives 2. Edits do not change it, which keeps
    // truncation from building up as the user types.
    double ratio = 1;
};

ResizeDialog::ResizeDialog(QWidget* parent) : QDialog(parent), d(std::make_unique<Private>())
{
    d->ui.setupUi(this);
    connect(d->ui.spin_width, qOverload<int>(&QSpinBox::valueChanged), this, &ResizeDialog::width_changed);
    connect(d->ui.spin_height, qOverload<int>(&QSpinBox::valueChanged), this, &ResizeDialog::height_changed);
    connect(d->ui.check_aspect, &QPushButton::clicked, this, &ResizeDialog::lock_changed);
}

ResizeDialog::~ResizeDialog() = default;

void ResizeDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->ui.retranslateUi(this);
}

void ResizeDialog::width_changed(int w)
{
    if ( !d->ui.check_aspect->isChecked() )
        return;
    // Without the blocker the new height would trigger height_changed and overwrite what was
    // typed: at ratio 2, 501 sets the height to 250, which would turn the width into 500.
    QSignalBlocker block(d->ui.spin_height);
    d->ui.spin_height->setValue(Private::side(w / d->ratio, d->ui.spin_height));
}

void ResizeDialog::height_changed(int h)
{
    if ( !d->ui.check_aspect->isChecked() )
        return;
    QSignalBlocker block(d->ui.spin_width);
    d->ui.spin_width->setValue(Private::side(d->ratio * h, d->ui.spin_width));
}

void ResizeDialog::lock_changed(bool locked)
{
    // Locking again keeps the width and refits the height to the stored ratio, not to the sides
    // shown at that moment.
    d->ui.check_aspect->setIcon(QIcon::fromTheme(locked ? QStringLiteral("lock") : QStringLiteral("unlock")));
    if ( locked )
        width_changed(d->ui.spin_width->value());
}

void ResizeDialog::resize_composition(model::Composition* composition)
{
    d->ui.spin_width->setValue(composition->width.get());
    d->ui.spin_height->setValue(composition->height.get());
    // Compositions have positive sides; the guard keeps a broken file from an infinite ratio.
    d->ratio = composition->height.get() > 0 ? double(composition->width.get()) / composition->height.get() : 1;
    d->ui.check_aspect->setChecked(true);

    if ( exec() != QDialog::Accepted )
        return;
    apply(composition);
}

void ResizeDialog::apply(model::Composition* composition)
{
    model::Document* document = composition->document();
    int new_width = d->ui.spin_width->value();
    int new_height = d->ui.spin_height->value();
    auto size_command = [&] {
        return new command::SetMultipleProperties(
            tr("Resize Document"), true, {&composition->width, &composition->height}, new_width, new_height);
    };

    // With no content to scale, a single command is enough and no layer or macro is created.
    if ( !d->ui.check_scale_layers->isChecked() || composition->shapes.empty() )
    {
        document->push_command(size_command());
        return;
    }

    // Groups the commands pushed until the function returns, so that one undo reverts them
    // together.
    command::UndoMacroGuard guard(tr("Resize Document"), document);
    auto owned = std::make_unique<model::Layer>(document);
    // Ownership moves into the command below, so this plain pointer is kept for the later steps.
    model::Layer* layer = owned.get();
    document->set_best_name(layer, tr("Resize"));
    document->push_command(new command::AddObject<model::ShapeElement>(
        &composition->shapes, std::move(owned), composition->shapes.size()));

    // The layer was appended last, so taking the front shape until the layer itself is in front
    // moves each older shape once and keeps their order: [A, B, layer] becomes [B, layer], then
    // [layer] holding [A, B].
    while ( composition->shapes[0] != layer )
    {
        model::ShapeElement* shape = composition->shapes[0];
        document->push_command(new command::MoveObject(shape, &composition->shapes, &layer->shapes, layer->shapes.size()));
    }

    // The old sides must be read before the size command at the end overwrites them.
    double old_width = composition->width.get();
    double old_height = composition->height.get();
    double sx = old_width == 0 ? 1 : new_width / old_width;
    double sy = old_height == 0 ? 1 : new_height / old_height;
    // The smaller factor keeps the content within both sides: 1000 by 500 resized to 500 by 500
    // gives 0.5 and 1, so both become 0.5.
    if ( d->ui.check_layer_ratio->isChecked() )
        sx = sy = std::min(sx, sy);
    layer->transform->scale.set_undoable(QVariant::fromValue(QVector2D(float(sx), float(sy))), true);

    // The layer spans the composition's whole frame range, so the moved shapes are not cut short
    // in time.
    layer->animation->first_frame.set(composition->animation->first_frame.get());
    layer->animation->last_frame.set(composition->animation->last_frame.get());

    document->push_command(size_command());
}

} // namespace orvanth::gui
