/*
 * Edits a primary and a secondary colour and applies the primary to stylers. The primary has a
 * single home, color_preview: an edit by slider, wheel, palette or text field ends in
 * Private::update_color, which writes it there, brings the other editors into line and emits
 * current_color_changed. A flag stops the signals those editors send back from starting another
 * round. current_color_committed marks a finished edit, such as a released slider, apart from the
 * running changes. from_styler reads a styler's colour into the selector, while apply_to_targets
 * and clear_targets write to stylers through one command on the document.
 */
#include "gui/widgets/color_selector.hpp"

#include <QComboBox>
#include <QEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

#include "app/settings/settings.hpp"
#include "gui/widgets/color_selector_form.hpp"
#include "huebench/color_line_edit.hpp"
#include "huebench/color_palette_widget.hpp"
#include "huebench/color_selector.hpp"
#include "huebench/color_wheel.hpp"
#include "huebench/gradient_slider.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/named_color.hpp"
#include "model/command/animation_commands.hpp"
#include "model/document.hpp"
#include "model/shapes/styler.hpp"

namespace orvanth::gui {

namespace {

const QString settings_group = QStringLiteral("tools");

using ComponentFunction = QColor (*)(const QColor&, int);

/// How each slider turns its value into a colour, by the slider's object name.
ComponentFunction component_function(const QString& name)
{
    // Keyed by object name, so renaming a slider in the form cuts it off from its entry. Each
    // function replaces one component and keeps the others: slider_rgb_r at 255 turns #102030 into
    // #ff2030.
    static const std::pair<const char*, ComponentFunction> functions[] = {
        {"slider_alpha", [](const QColor& c, int v) { QColor r = c; r.setAlpha(v); return r; }},
        {"slider_hsv_hue", [](const QColor& c, int v) { return QColor::fromHsv(v, c.hsvSaturation(), c.value(), c.alpha()); }},
        {"slider_hsv_sat", [](const QColor& c, int v) { return QColor::fromHsv(c.hsvHue(), v, c.value(), c.alpha()); }},
        {"slider_hsv_value", [](const QColor& c, int v) { return QColor::fromHsv(c.hsvHue(), c.hsvSaturation(), v, c.alpha()); }},
        {"slider_hsl_hue", [](const QColor& c, int v) { return QColor::fromHsl(v, c.hslSaturation(), c.lightness(), c.alpha()); }},
        {"slider_hsl_sat", [](const QColor& c, int v) { return QColor::fromHsl(c.hslHue(), v, c.lightness(), c.alpha()); }},
        {"slider_hsl_light", [](const QColor& c, int v) { return QColor::fromHsl(c.hslHue(), c.hslSaturation(), v, c.alpha()); }},
        {"slider_rgb_r", [](const QColor& c, int v) { QColor r = c; r.setRed(v); return r; }},
        {"slider_rgb_g", [](const QColor& c, int v) { QColor r = c; r.setGreen(v); return r; }},
        {"slider_rgb_b", [](const QColor& c, int v) { QColor r = c; r.setBlue(v); return r; }},
        {"slider_cmyk_c", [](const QColor& c, int v) { return QColor::fromCmyk(v, c.magenta(), c.yellow(), c.black(), c.alpha()); }},
        {"slider_cmyk_m", [](const QColor& c, int v) { return QColor::fromCmyk(c.cyan(), v, c.yellow(), c.black(), c.alpha()); }},
        {"slider_cmyk_y", [](const QColor& c, int v) { return QColor::fromCmyk(c.cyan(), c.magenta(), v, c.black(), c.alpha()); }},
        {"slider_cmyk_k", [](const QColor& c, int v) { return QColor::fromCmyk(c.cyan(), c.magenta(), c.yellow(), v, c.alpha()); }},
    };
    for ( const auto& [slider, function] : functions )
    {
        if ( name == QLatin1String(slider) )
            return function;
    }
    // update_color_component ignores a source that isn't listed, but update_color_slider calls the
    // result unchecked, so a slider handed to that one needs an entry.
    return nullptr;
}

bool locked(model::Styler* styler)
{
    return styler->docnode_locked_recursive();
}


/// An opaque colour as "#rrggbb"; a translucent one keeps its alpha as "#aarrggbb", which
/// reads back the same, so it comes back translucent after a restart.
QString setting_text(const QColor& color)
{
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

} // namespace

class ColorSelector::Private
{
public:
    void setup_ui(ColorSelector* parent);
    void update_color(const QColor& color, bool alpha, QObject* source);
    void update_color_component(int value, QObject* source);
    void update_color_slider(huebench::GradientSlider* slider, const QColor& color, int value);

    // Set while update_color writes to the editors, so that the valueChanged signals this causes
    // are dropped.
    bool updating = false;
    Ui_ColorSelector ui;
    ColorSelector* parent = nullptr;
    huebench::ColorPaletteModel* palettes = nullptr;
};

// Paints the track with the colours the slider would give at its two ends and its middle, then
// moves the handle: over 0 to 255 the samples are at 0, 127 and 255.
void ColorSelector::Private::update_color_slider(huebench::GradientSlider* slider, const QColor& color, int value)
{
    ComponentFunction function = component_function(slider->objectName());
    const int min = slider->minimum();
    const int max = slider->maximum();
    slider->setColors({function(color, min), function(color, (min + max) / 2), function(color, max)});
    slider->setValue(value);
}

// Takes a colour from an editor or from code and makes it the primary one. alpha says whether its
// alpha counts; if not, the present alpha stays. source is the editor that sent it, or null to
// refresh them all.
void ColorSelector::Private::update_color(const QColor& color, bool alpha, QObject* source)
{
    if ( updating )
        return;
    updating = true;

    QColor c = color;
    if ( !alpha )
        c.setAlpha(ui.color_preview->color().alpha());

    // A grey has no hue: it keeps the one of the colour before it.
    int hue = c.hsvHue();
    if ( hue == -1 )
        hue = c.hslHue();
    if ( hue == -1 )
        hue = ui.color_preview->color().hsvHue();
    if ( hue == -1 )
        hue = 0;

    // The old alpha and hue are read from the preview above, so it may only be overwritten from
    // here on.
    ui.color_preview->setColor(c);
    ui.color_line_edit->setColor(c);

    QColor transparent = c;
    transparent.setAlpha(0);
    QColor half = c;
    half.setAlpha(127);
    QColor opaque = c;
    opaque.setAlpha(255);
    ui.slider_alpha->setColors({transparent, half, opaque});
    ui.slider_alpha->setValue(c.alpha());

    if ( source != ui.color_hsv )
        ui.color_hsv->setColor(c);
    ui.slider_hsv_hue->setColorSaturation(c.hsvSaturationF());
    ui.slider_hsv_hue->setColorValue(c.valueF());
    ui.slider_hsv_hue->setValue(hue);
    // Built with the hue found above, because c itself would hand on -1 for a grey and the
    // saturation ramp would lose its hue.
    const QColor hued = QColor::fromHsv(hue, c.hsvSaturation(), c.value(), c.alpha());
    update_color_slider(ui.slider_hsv_sat, hued, c.hsvSaturation());
    update_color_slider(ui.slider_hsv_value, hued, c.value());

    if ( source != ui.color_hsl )
        ui.color_hsl->setColor(c);
    ui.slider_hsl_hue->setColorSaturation(c.hsvSaturationF());
    ui.slider_hsl_hue->setColorValue(c.valueF());
    ui.slider_hsl_hue->setValue(hue);
    const QColor hued_hsl = QColor::fromHsl(hue, c.hslSaturation(), c.lightness(), c.alpha());
    update_color_slider(ui.slider_hsl_sat, hued_hsl, c.hslSaturation());
    update_color_slider(ui.slider_hsl_light, hued_hsl, c.lightness());

    update_color_slider(ui.slider_rgb_r, c, c.red());
    update_color_slider(ui.slider_rgb_g, c, c.green());
    update_color_slider(ui.slider_rgb_b, c, c.blue());

    update_color_slider(ui.slider_cmyk_c, c, c.cyan());
    update_color_slider(ui.slider_cmyk_m, c, c.magenta());
    update_color_slider(ui.slider_cmyk_y, c, c.yellow());
    update_color_slider(ui.slider_cmyk_k, c, c.black());

    if ( source != ui.palette_widget )
        ui.palette_widget->setCurrentColor(c);
    ui.palette_widget->setDefaultColor(c);

    // Cleared before the signal, so a receiver may set a colour again without being ignored.
    updating = false;
    Q_EMIT parent->current_color_changed(c);
}

void ColorSelector::Private::update_color_component(int value, QObject* source)
{
    if ( updating || !source )
        return;
    ComponentFunction function = component_function(source->objectName());
    if ( !function )
        return;
    update_color(function(ui.color_preview->color(), value), true, source);
}

void ColorSelector::Private::setup_ui(ColorSelector* parent)
{
    // Has to come first: the update_color call below emits through it.
    this->parent = parent;
    ui.setupUi(parent);

    for ( auto slider : parent->findChildren<huebench::GradientSlider*>() )
        QObject::connect(slider, &QSlider::valueChanged, parent, &ColorSelector::color_update_component);
    for ( auto wheel : {ui.color_hsv, ui.color_hsl} )
        QObject::connect(wheel, &huebench::ColorWheel::colorSelected, parent, &ColorSelector::color_update_noalpha);
    QObject::connect(ui.color_line_edit, &huebench::ColorLineEdit::colorEdited, parent,
                     &ColorSelector::color_update_alpha);
    QObject::connect(ui.palette_widget, &huebench::ColorPaletteWidget::currentColorChanged, parent,
                     &ColorSelector::color_update_alpha);
    QObject::connect(ui.color_preview, &huebench::ColorSelector::colorSelected, parent,
                     &ColorSelector::color_update_alpha);
    QObject::connect(ui.color_swap, &QToolButton::clicked, parent, &ColorSelector::color_swap);

    update_color(QColor::fromString(app::settings::get<QString>(settings_group, QStringLiteral("color_main"),
                                                                QStringLiteral("#ffffff"))),
                 true, nullptr);
    ui.color_preview_secondary->setColor(QColor::fromString(
        app::settings::get<QString>(settings_group, QStringLiteral("color_secondary"), QStringLiteral("#000000"))));

    // Connected once the stored colour is in place, so loading it isn't passed on as a change.
    QObject::connect(ui.color_preview_secondary, &huebench::ColorSelector::colorSelected, parent,
                     &ColorSelector::secondary_color_changed);

    // Dragging sends a stream of valueChanged signals; the release, the end of spin box editing
    // and the end of wheel editing each commit the result once.
    for ( auto slider : parent->findChildren<QSlider*>() )
        QObject::connect(slider, &QSlider::sliderReleased, parent, &ColorSelector::commit_current_color);
    for ( auto spin : parent->findChildren<QSpinBox*>() )
        QObject::connect(spin, &QSpinBox::editingFinished, parent, &ColorSelector::commit_current_color);
    for ( auto wheel : parent->findChildren<huebench::ColorWheel*>() )
        QObject::connect(wheel, &huebench::ColorWheel::editingFinished, parent, &ColorSelector::commit_current_color);

    // activated comes from the user's choice and not from setting the index in code. The last
    // entry means no colour: of three entries, index 2 clears, while 0 and 1 commit the current
    // colour.
    QObject::connect(ui.combo_box, qOverload<int>(&QComboBox::activated), parent, [this](int index) {
        if ( index + 1 == ui.combo_box->count() )
            Q_EMIT this->parent->current_color_cleared();
        else
            Q_EMIT this->parent->current_color_committed(this->parent->current_color());
    });
    QObject::connect(ui.btn_clear, &QToolButton::clicked, parent, &ColorSelector::current_color_cleared);
}

ColorSelector::ColorSelector(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>())
{
    d->setup_ui(this);
}

ColorSelector::~ColorSelector() = default;

QColor ColorSelector::current_color() const
{
    return d->ui.color_preview->color();
}

QColor ColorSelector::secondary_color() const
{
    return d->ui.color_preview_secondary->color();
}

// Hides the controls only; the secondary colour stays readable and save_settings still writes it.
void ColorSelector::hide_secondary()
{
    d->ui.color_preview_secondary->hide();
    d->ui.color_swap->hide();
}

void ColorSelector::set_palette_model(huebench::ColorPaletteModel* model)
{
    d->palettes = model;
    d->ui.palette_widget->setModel(model);
}

huebench::ColorPaletteModel* ColorSelector::palette_model() const
{
    return d->palettes;
}

void ColorSelector::save_settings()
{
    app::settings::set(settings_group, QStringLiteral("color_main"), setting_text(current_color()));
    app::settings::set(settings_group, QStringLiteral("color_secondary"), setting_text(secondary_color()));
}

void ColorSelector::set_current_color(const QColor& color)
{
    d->update_color(color, true, nullptr);
}

void ColorSelector::set_secondary_color(const QColor& color)
{
    d->ui.color_preview_secondary->setColor(color);
}

// Used by the wheels, which pick no alpha: the current one is kept. The commit follows with the
// wheel's editingFinished.
void ColorSelector::color_update_noalpha(const QColor& color)
{
    d->update_color(color, false, sender());
}

// For the text field, the palette and the preview a change is already a finished choice, so it is
// committed at once.
void ColorSelector::color_update_alpha(const QColor& color)
{
    d->update_color(color, true, sender());
    Q_EMIT current_color_committed(color);
}

void ColorSelector::color_update_component(int value)
{
    d->update_color_component(value, sender());
}

void ColorSelector::color_swap()
{
    // Both are read before either is written; otherwise one colour would end up in both places.
    const QColor old_primary = current_color();
    const QColor old_secondary = secondary_color();
    d->ui.color_preview_secondary->setColor(old_primary);
    d->update_color(old_secondary, true, nullptr);
    Q_EMIT secondary_color_changed(old_primary);
}

void ColorSelector::commit_current_color()
{
    Q_EMIT current_color_committed(current_color());
}

void ColorSelector::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->ui.retranslateUi(this);
}

// Looks for the colour in this order: a named colour, the chosen gradient stop, the styler's own
// colour. A gradient without stops falls through to the last.
void ColorSelector::from_styler(model::Styler* styler, int gradient_stop)
{
    if ( !styler )
        return;
    model::BrushStyle* use = styler->use.get();
    if ( auto named = qobject_cast<model::NamedColor*>(use) )
        return set_current_color(named->color.get());
    if ( auto gradient = qobject_cast<model::Gradient*>(use) )
    {
        if ( auto colors = gradient->colors.get(); colors && !colors->colors.get().empty() )
        {
            const QGradientStops& stops = colors->colors.get();
            // An index out of range takes the nearest stop: of three stops, 5 gives 2 and -1 gives
            // 0.
            const int index = std::clamp(gradient_stop, 0, int(stops.size()) - 1);
            return set_current_color(stops[index].second);
        }
    }
    set_current_color(styler->color.get());
}

// Collects the changes for all unlocked targets in one command, so a single undo step covers them.
// A negative gradient_stop stands for no stop chosen. The targets must share a document, as the
// command goes to the first one's.
void ColorSelector::apply_to_targets(const QString& name, const std::vector<model::Styler*>& targets,
                                     int gradient_stop, bool commit)
{
    auto command = std::make_unique<command::SetMultipleAnimated>(name, commit);
    const QColor color = current_color();
    for ( model::Styler* target : targets )
    {
        if ( locked(target) )
            continue;
        // Reverses what clear_targets does: a hidden styler becomes visible when it gets a colour.
        command->push_property_not_animated(&target->visible, true);
        model::BrushStyle* use = target->use.get();
        if ( auto named = qobject_cast<model::NamedColor*>(use) )
        {
            // Changes the NamedColor itself, so the new colour isn't limited to this target.
            command->push_property(&named->color, color);
        }
        else if ( auto gradient = qobject_cast<model::Gradient*>(use) )
        {
            if ( gradient_stop < 0 )
            {
                // A flat colour chosen for a gradient style replaces the gradient.
                command->push_property_not_animated(&target->use, QVariant::fromValue<model::BrushStyle*>(nullptr));
            }
            else if ( auto colors = gradient->colors.get(); colors && !colors->colors.get().empty() )
            {
                // Works on a copy, since the document's stops should change through the command;
                // the whole list is pushed with one entry replaced.
                QGradientStops stops = colors->colors.get();
                stops[std::clamp(gradient_stop, 0, int(stops.size()) - 1)].second = color;
                command->push_property(&colors->colors, QVariant::fromValue(stops));
            }
        }
        // Written in each of the cases above, so the styler has a matching colour of its own once
        // the gradient is removed.
        command->push_property(&target->color, color);
    }
    // Also covers an empty list of targets, for which front() below would be invalid.
    if ( command->empty() )
        return;
    targets.front()->document()->push_command(command.release());
}

// Only hides the stylers; colour and style stay, and applying a colour shows them again.
void ColorSelector::clear_targets(const QString& name, const std::vector<model::Styler*>& targets)
{
    auto command = std::make_unique<command::SetMultipleAnimated>(name, true);
    for ( model::Styler* target : targets )
    {
        if ( !locked(target) )
            command->push_property_not_animated(&target->visible, false);
    }
    if ( command->empty() )
        return;
    targets.front()->document()->push_command(command.release());
}

} // namespace orvanth::gui
