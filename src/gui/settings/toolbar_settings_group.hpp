#pragma once

#include "app/settings/custom_settings_group_base.hpp"

namespace orvanth::gui::settings {

/// Icon sizes and button style of the main windows' toolbars, shared by every window.
class ToolbarSettingsGroup : public app::settings::CustomSettingsGroupBase
{
public:
    /// Limits of the page's controls; a hand-edited file is held to them too.
    static constexpr int min_icon_size = 8;
    static constexpr int min_tool_icon_size = 0;
    static constexpr int max_icon_size = 999;

    static int icon_size_extent;
    static int tool_icon_size_extent;
    static int button_style;

    ~ToolbarSettingsGroup() override;

    QString slug() const override;
    QString label() const override;
    QIcon icon() const override;
    void load(QSettings& settings) override;
    void save(QSettings& settings) override;
    QWidget* make_widget(QWidget* parent) override;

    /// Pushes the current values to every open main window.
    static void apply();
};

} // namespace orvanth::gui::settings
