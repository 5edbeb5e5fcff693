/*
 * Turns declared settings into form rows whose editors write each change straight into a value map
 * and pass the setting's callback along. add_widgets() settles the map, creates the editors and
 * gives them predictable object names; translate_widgets() later finds them by those names, so no
 * list of widgets is kept. show_dialog() runs the same path on a copy of the map. The editors hold
 * the map's address, so the map must stay in place while they can still be edited.
 */
#include "app/settings/widget_builder.hpp"

#include <algorithm>
#include <limits>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "huebench/color_selector.hpp"

namespace app::settings {

namespace {

// Only both limits at -1 mean no range; limits of -1 and 5 are a real range.
bool has_limits(const Setting& setting)
{
    return !(setting.min == Setting::no_limit && setting.max == Setting::no_limit);
}

// Truncates toward zero; limits beyond what an int holds stop at the int limits.
int int_limit(float limit)
{
    // The comparison is done in double because float cannot hold 2147483647 exactly, and
    // converting its rounded neighbour 2147483648 to int is undefined. So 2.9 gives 2, -2.9 gives
    // -2 and 1e12 gives 2147483647.
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return int(std::clamp(double(limit), lowest, highest));
}

QWidget* make_choice_widget(const Setting& setting, QVariantMap& values)
{
    auto combo = new QComboBox();
    const QVariant current = setting.get_variant(values);
    // Choices appear in the map's key order: the key is the text shown, the value is what gets
    // stored.
    for ( auto it = setting.choices.begin(); it != setting.choices.end(); ++it )
    {
        combo->addItem(it.key(), it.value());
        // The last choice equal to the current value wins.
        if ( it.value() == current )
            combo->setCurrentIndex(combo->count() - 1);
    }

    // Connected only after the initial selection, so building the box neither writes to the map
    // nor runs the callback. Slug and callback are copied, which lets the lambda outlive the
    // Setting; the value map is held by address.
    QObject::connect(combo, &QComboBox::currentTextChanged, combo,
        [combo, slug = setting.slug, target = &values, side_effects = setting.side_effects]{
            const QVariant value = combo->currentData(Qt::UserRole);
            (*target)[slug] = value;
            if ( side_effects )
                side_effects(value);
        }
    );
    return combo;
}

} // namespace

QWidget* WidgetBuilder::make_setting_widget(const Setting& setting, QVariantMap& values) const
{
    // Choices take precedence over the type, so even a Bool or Int setting with choices gets a
    // combo box.
    if ( !setting.choices.isEmpty() )
        return make_choice_widget(setting, values);

    switch ( setting.type )
    {
        case Setting::Info:
            return new QLabel(setting.description.translated());

        case Setting::Bool:
        {
            auto box = new QCheckBox();
            box->setChecked(setting.get<bool>(values));
            QObject::connect(box, &QCheckBox::toggled, box,
                             SettingSetter<bool>(setting.slug, &values, setting.side_effects));
            return box;
        }

        case Setting::Int:
        {
            auto spin = new QSpinBox();
            // The range has to be set before the value: a new spin box allows 0 to 99, so a stored
            // 500 would be cut to 99.
            if ( has_limits(setting) )
                spin->setRange(int_limit(setting.min), int_limit(setting.max));
            else
                spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            spin->setValue(setting.get<int>(values));
            // The overload is named because valueChanged may exist in more than one form.
            // Connecting after setValue() keeps the initial value from counting as an edit.
            QObject::connect(spin, qOverload<int>(&QSpinBox::valueChanged), spin,
                             SettingSetter<int>(setting.slug, &values, setting.side_effects));
            return spin;
        }

        case Setting::Float:
        {
            auto spin = new QDoubleSpinBox();
            if ( has_limits(setting) )
                spin->setRange(setting.min, setting.max);
            else
                spin->setRange(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
            spin->setValue(setting.get<float>(values));
            SettingSetter<float> setter(setting.slug, &values, setting.side_effects);
            // The spin box reports a double while the setting is a float, so the value is narrowed
            // before it reaches the setter.
            QObject::connect(spin, qOverload<double>(&QDoubleSpinBox::valueChanged), spin,
                             [setter](double value){ setter(float(value)); });
            return spin;
        }

        case Setting::String:
        {
            auto line = new QLineEdit();
            line->setText(setting.get<QString>(values));
            QObject::connect(line, &QLineEdit::textChanged, line,
                             SettingSetter<QString>(setting.slug, &values, setting.side_effects));
            return line;
        }

        case Setting::Color:
        {
            auto selector = new huebench::ColorSelector();
            selector->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            selector->setColor(setting.get<QColor>(values));
            QObject::connect(selector, &huebench::ColorPreview::colorChanged, selector,
                             SettingSetter<QColor>(setting.slug, &values, setting.side_effects));
            return selector;
        }

        case Setting::Internal:
        default:
            // A null result tells add_widgets() to leave the row out.
            return nullptr;
    }
}

QString WidgetBuilder::object_name(const QString& kind, const QString& name_prefix, const QString& slug) const
{
    // For kind "widget", prefix "view__" and slug "zoom" the name is
    // "__settings_widget__view__zoom". The kind keeps an editor and its label apart, and the
    // prefix separates groups that use the same slug.
    return QStringLiteral("__settings_%1__%2%3").arg(kind).arg(name_prefix).arg(slug);
}

void WidgetBuilder::add_widgets(const SettingList& settings, QWidget* parent, QFormLayout* layout,
                                QVariantMap& values, const QString& name_prefix) const
{
    for ( const Setting& setting : settings )
    {
        if ( setting.type == Setting::Internal )
            continue;

        // The map holds what the form shows, also for settings that get no editor.
        values[setting.slug] = setting.get_variant(values);

        QWidget* editor = make_setting_widget(setting, values);
        if ( !editor )
            continue;

        const QString description = setting.description.translated();
        auto label = new QLabel(setting.label.translated(), parent);
        label->setToolTip(description);

        // The editor is created without a parent; from here on the form's widget owns and deletes
        // it.
        editor->setParent(parent);
        editor->setToolTip(description);
        editor->setWhatsThis(description);

        editor->setObjectName(object_name(QStringLiteral("widget"), name_prefix, setting.slug));
        label->setObjectName(object_name(QStringLiteral("label"), name_prefix, setting.slug));

        layout->addRow(label, editor);
    }
}

// Uses the settings list and prefix given to add_widgets(). Settings without a widget of that name
// are passed over, so a list that has grown since then does no harm.
void WidgetBuilder::translate_widgets(const SettingList& settings, QWidget* parent, const QString& name_prefix) const
{
    for ( const Setting& setting : settings )
    {
        if ( setting.type == Setting::Internal )
            continue;

        const QString description = setting.description.translated();
        if ( auto editor = parent->findChild<QWidget*>(object_name(QStringLiteral("widget"), name_prefix, setting.slug)) )
        {
            editor->setToolTip(description);
            editor->setWhatsThis(description);
            // An information line shows the description itself.
            if ( setting.type == Setting::Info && setting.choices.isEmpty() )
                if ( auto info = qobject_cast<QLabel*>(editor) )
                    info->setText(description);
        }

        if ( auto label = parent->findChild<QLabel*>(object_name(QStringLiteral("label"), name_prefix, setting.slug)) )
        {
            label->setToolTip(description);
            label->setText(setting.label.translated());
        }
    }
}

// Returns true and replaces the caller's values only on OK. Since add_widgets() fills in the value
// of each shown setting, the accepted map also contains defaults the user never touched.
bool WidgetBuilder::show_dialog(const SettingList& settings, QVariantMap& values, const QString& title, QWidget* parent) const
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto layout = new QFormLayout(&dialog);
    dialog.setLayout(layout);

    // Edits go to a scratch copy, so Cancel leaves the caller's values as they were.
    QVariantMap scratch = values;
    add_widgets(settings, &dialog, layout, scratch, QString());

    auto buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // rowCount() is the first row after the settings, so the buttons span the bottom of the form.
    layout->setWidget(layout->rowCount(), QFormLayout::SpanningRole, buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    // exec() blocks until the dialog closes; Escape and the window's close button count as
    // Rejected, just like Cancel.
    if ( dialog.exec() == QDialog::Rejected )
        return false;

    values = scratch;
    return true;
}

} // namespace app::settings
