#pragma once

#include <QStringList>

#include "app/settings/custom_settings_group_base.hpp"

namespace orvanth::gui::settings {

/// The "Plugins" page; loading it finds the plugins and enables those the user left on.
class PluginSettingsGroup : public app::settings::CustomSettingsGroupBase
{
public:
    explicit PluginSettingsGroup(QStringList default_enabled = {});

    QString slug() const override;
    QString label() const override;
    QIcon icon() const override;
    void load(QSettings& settings) override;
    void save(QSettings& settings) override;
    QWidget* make_widget(QWidget* parent) override;

    const QStringList& enabled() const { return enabled_; }

private:
    QStringList enabled_;
};

} // namespace orvanth::gui::settings
