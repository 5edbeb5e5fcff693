/*
 * Shows the options for new shapes and keeps fill and stroke usable only while a group or layer is
 * chosen. A click runs check_checks, which hides or restores those two boxes, then stores the
 * state and emits checks_changed. The remembered pair old_fill and old_stroke carries the hidden
 * choice through saving and through showEvent, which reads the shared settings again. Derived
 * panels join in through the virtual hooks of Private.
 */
#include "gui/widgets/shape_tool_widget.hpp"

#include <QEvent>

#include "app/settings/settings.hpp"
#include "app/settings/widget_setting.hpp"
#include "gui/widgets/shape_tool_widget_p.hpp"

namespace orvanth::gui {

namespace {

const QString settings_group = QStringLiteral("tools");
const QString settings_prefix = QStringLiteral("shape_");

template<class W>
void add_setting(app::settings::WidgetSettingGroup& group, W* widget)
{
    group.settings.push_back(std::make_unique<app::settings::WidgetSetting<W>>(widget, settings_group, settings_prefix));
}

} // namespace

ShapeToolWidget::Private::~Private() = default;

void ShapeToolWidget::Private::on_setup_ui(ShapeToolWidget*, QVBoxLayout*) {}

void ShapeToolWidget::Private::setup_ui(ShapeToolWidget* widget)
{
    if ( widget->objectName().isEmpty() )
        widget->setObjectName(QStringLiteral("ShapeToolWidget"));
    ui.setupUi(widget);
    // The boxes exist only after setupUi, so they are registered here and not earlier.
    add_setting(settings, ui.check_group);
    add_setting(settings, ui.check_layer);
    add_setting(settings, ui.check_raw_shape);
    add_setting(settings, ui.check_fill);
    add_setting(settings, ui.check_stroke);
    on_setup_ui(widget, ui.layout);
}

// Uses the enabled state of the fill box as the record of which mode is active, so repeated calls
// change nothing. With fill on and stroke off, choosing raw remembers (true, false) and clears
// both boxes; going back to a group enables them and checks fill again.
void ShapeToolWidget::Private::check_checks()
{
    if ( ui.check_group->isChecked() || ui.check_layer->isChecked() )
    {
        if ( !ui.check_fill->isEnabled() )
        {
            ui.check_fill->setEnabled(true);
            ui.check_fill->setChecked(old_fill);
            ui.check_stroke->setEnabled(true);
            ui.check_stroke->setChecked(old_stroke);
        }
    }
    else if ( ui.check_fill->isEnabled() )
    {
        // Read before the box is cleared below, or the remembered choice would always be false.
        old_fill = ui.check_fill->isChecked();
        ui.check_fill->setEnabled(false);
        ui.check_fill->setChecked(false);
        old_stroke = ui.check_stroke->isChecked();
        ui.check_stroke->setEnabled(false);
        ui.check_stroke->setChecked(false);
    }
}

void ShapeToolWidget::Private::save()
{
    settings.save();
    // A raw shape only hides fill and stroke: the choice comes back with a group or layer,
    // also in a panel built later, so the hidden state is not what is stored.
    if ( !ui.check_fill->isEnabled() )
    {
        // Runs after settings.save(), which has just stored the boxes as they look, so that the
        // remembered values are the ones that last. The key contains the box's object name:
        // renaming the box in the form abandons the stored choice.
        app::settings::set<bool>(settings_group, settings_prefix + ui.check_fill->objectName(), old_fill);
        app::settings::set<bool>(settings_group, settings_prefix + ui.check_stroke->objectName(), old_stroke);
    }
    on_save_settings();
}

ShapeToolWidget::ShapeToolWidget(QWidget* parent)
    : ShapeToolWidget(std::make_unique<Private>(), parent)
{
}

// Derived panels pass their own Private here. Its hooks already dispatch to the derived versions,
// but the derived widget is not constructed yet, so a hook may use only the ShapeToolWidget part
// of the pointer it gets.
ShapeToolWidget::ShapeToolWidget(std::unique_ptr<Private> d_ptr, QWidget* parent)
    : QWidget(parent), d(std::move(d_ptr))
{
    d->setup_ui(this);
    d->settings.define();
    // Follows define(), which fills the boxes from the settings: a stored raw choice must disable
    // fill and stroke at once.
    d->check_checks();
    d->on_load_settings();

    // The clicked signal comes from the user and not from setChecked, so loading or restoring the
    // boxes does not trigger a save.
    for ( auto button : std::initializer_list<QAbstractButton*>{d->ui.check_raw_shape, d->ui.check_group,
          d->ui.check_layer, d->ui.check_fill, d->ui.check_stroke} )
        connect(button, &QAbstractButton::clicked, this, &ShapeToolWidget::check_checks);
}

ShapeToolWidget::~ShapeToolWidget() = default;

bool ShapeToolWidget::create_layer() const
{
    return d->ui.check_layer->isChecked();
}

bool ShapeToolWidget::create_group() const
{
    return d->ui.check_group->isChecked();
}

// False for a raw shape whatever choice is remembered, because check_checks clears the box.
bool ShapeToolWidget::create_fill() const
{
    return d->ui.check_fill->isChecked();
}

bool ShapeToolWidget::create_stroke() const
{
    return d->ui.check_stroke->isChecked();
}

void ShapeToolWidget::check_checks()
{
    d->check_checks();
    d->save();
    Q_EMIT checks_changed();
}

void ShapeToolWidget::save_settings()
{
    d->save();
}

void ShapeToolWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Another tool's panel may have changed the shared choice since this one was shown.
    d->settings.define();
    if ( !d->ui.check_fill->isEnabled() )
    {
        // Disabled boxes now show the stored choice: keep it for when they come back.
        d->old_fill = d->ui.check_fill->isChecked();
        d->old_stroke = d->ui.check_stroke->isChecked();
        d->ui.check_fill->setChecked(false);
        d->ui.check_stroke->setChecked(false);
    }
    // If another panel switched to a group meanwhile, this enables the boxes and puts back the
    // values just moved to old_fill and old_stroke.
    d->check_checks();
    d->on_load_settings();
}

void ShapeToolWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
    {
        d->ui.retranslateUi(this);
        d->on_retranslate();
    }
}

} // namespace orvanth::gui
