/*
 * Turns the form's choices into a call to one of four palette algorithms, and keeps those choices
 * in the application settings. The combo box index selects the algorithm, and each one reads only
 * the parameters it uses. The settings entries refer to the form's widgets, so init_settings() has
 * to run before saving or resetting has anything to work on.
 */
#include "gui/dialogs/color_quantization_dialog.hpp"

#include <QEvent>
#include <QImage>

#include "app/settings/widget_setting.hpp"
#include "app/settings/widget_setting_group.hpp"
#include "ui_color_quantization_dialog.h"
#include "utils/quantize/quantize.hpp"

namespace orvanth::gui {

namespace {

const QString settings_group = QStringLiteral("internal");
const QString settings_prefix = QStringLiteral("color_quantization_dialog_");

} // namespace

class ColorQuantizationDialog::Private
{
public:
    // The values are indexes into combo_algo, so they must follow the order of the entries in the
    // form.
    enum Algorithm
    {
        KMeans = 0,
        KModes = 1,
        Octree = 2,
        EdgeExclusion = 3,
    };

    Ui_ColorQuantizationDialog ui;
    // Its entries point at widgets of the form. They are destroyed with this class, before the
    // dialog's base class deletes its child widgets.
    app::settings::WidgetSettingGroup settings;
};

ColorQuantizationDialog::ColorQuantizationDialog(QWidget* parent) : QDialog(parent), d(std::make_unique<Private>())
{
    d->ui.setupUi(this);
}

ColorQuantizationDialog::~ColorQuantizationDialog() = default;

void ColorQuantizationDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->ui.retranslateUi(this);
}

std::vector<QRgb> ColorQuantizationDialog::quantize(const QImage& image, int count) const
{
    switch ( d->ui.combo_algo->currentIndex() )
    {
        case Private::KMeans:
            // The match index is cast straight to KMeansMatch, so the entries of that combo box
            // must keep the order of the enumerators.
            return utils::quantize::k_means(image, count, d->ui.spin_means_iterations->value(),
                                            utils::quantize::KMeansMatch(d->ui.combo_means_match->currentIndex()));
        case Private::KModes:
            return utils::quantize::k_modes(image, count);
        case Private::Octree:
            return utils::quantize::octree(image, count);
        case Private::EdgeExclusion:
            // The box holds a percentage and the function is given a fraction: 5 becomes 0.05.
            return utils::quantize::edge_exclusion_modes(image, count, d->ui.spin_eem_min_frequency->value() / 100);
        default:
            // Reached when no algorithm is selected, as the index is then -1; the palette is
            // empty.
            return {};
    }
}

// Ties the four option widgets to their stored settings. The list is emptied first, so a second
// call does not register a widget twice, and define() comes last, once the list is complete.
void ColorQuantizationDialog::init_settings()
{
    using app::settings::WidgetSetting;
    auto& list = d->settings.settings;
    list.clear();
    list.push_back(std::make_unique<WidgetSetting<QComboBox>>(d->ui.combo_algo, settings_group, settings_prefix));
    list.push_back(std::make_unique<WidgetSetting<QSpinBox>>(d->ui.spin_means_iterations, settings_group, settings_prefix));
    list.push_back(std::make_unique<WidgetSetting<QComboBox>>(d->ui.combo_means_match, settings_group, settings_prefix));
    list.push_back(std::make_unique<WidgetSetting<QDoubleSpinBox>>(d->ui.spin_eem_min_frequency, settings_group, settings_prefix));
    d->settings.define();
}

void ColorQuantizationDialog::save_settings()
{
    d->settings.save();
}

void ColorQuantizationDialog::reset_settings()
{
    d->settings.reset();
}

} // namespace orvanth::gui
