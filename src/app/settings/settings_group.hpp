#pragma once

#include <vector>

#include <QVariantMap>

#include "app/settings/custom_settings_group_base.hpp"
#include "app/settings/setting.hpp"

namespace app::settings {

/// An INI section made of declared settings and their current values.
class SettingsGroup : public CustomSettingsGroupBase
{
public:
    SettingsGroup(QString slug, utils::TranslatedString label, QString icon, std::vector<Setting> settings);
    /// An option list that is never stored (format options).
    explicit SettingsGroup(std::vector<Setting> settings);

    QString slug() const override;
    QString label() const override;
    QIcon icon() const override;

    /// Declared keys take the file's value or their default; keys nobody declared
    /// are kept so a later define() finds them.
    void load(QSettings& settings) override;
    /// Writes declared keys only; the file keeps undeclared keys as they are.
    void save(QSettings& settings) override;

    /// Defined with the settings widgets.
    QWidget* make_widget(QWidget* parent) override;

    bool has_visible_settings() const override;
    QVariant get_variant(const QString& slug) const override;
    bool set_variant(const QString& slug, const QVariant& value) override;
    QVariant get_default(const QString& slug) const override;
    QVariant define(const QString& slug, const QVariant& default_value) override;

    QString group_slug;
    utils::TranslatedString group_label;
    QString group_icon;
    std::vector<Setting> settings;
    QVariantMap values;

private:
    const Setting* find(const QString& slug) const;
};

} // namespace app::settings
