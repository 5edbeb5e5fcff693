#pragma once

#include <vector>

#include <QVariantMap>

#include "app/settings/setting.hpp"

class QComboBox;
class QFormLayout;
class QWidget;

namespace app::settings {

/// Turns a list of settings into a form of labelled editors that write every edit
/// at once into a value map; editors and labels are named after their settings.
class WidgetBuilder
{
public:
    using SettingList = std::vector<Setting>;

    /// Writes one edited value into the map, after telling the setting's callback.
    template<class T>
    class SettingSetter
    {
    public:
        SettingSetter(QString slug, QVariantMap* target, Setting::SideEffects side_effects)
            : slug(std::move(slug)), target(target), side_effects(std::move(side_effects))
        {}

        void operator()(T value) const
        {
            if ( side_effects )
                side_effects(QVariant::fromValue(value));
            (*target)[slug] = QVariant::fromValue(value);
        }

    private:
        QString slug;
        QVariantMap* target;
        Setting::SideEffects side_effects;
    };

    /// Runs a modal OK/Cancel dialog over the settings; true when closed with OK.
    /// The map receives the shown values and the edits only on OK.
    bool show_dialog(const SettingList& settings, QVariantMap& values, const QString& title, QWidget* parent) const;

    void add_widgets(const SettingList& settings, QWidget* parent, QFormLayout* layout,
                     QVariantMap& values, const QString& name_prefix) const;

    /// A new editor without parent, connected for write-back; null when the setting gets none.
    QWidget* make_setting_widget(const Setting& setting, QVariantMap& values) const;

    QString object_name(const QString& kind, const QString& name_prefix, const QString& slug) const;

    void translate_widgets(const SettingList& settings, QWidget* parent, const QString& name_prefix) const;
};

} // namespace app::settings
