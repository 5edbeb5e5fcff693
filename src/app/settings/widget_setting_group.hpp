#pragma once

#include <memory>
#include <vector>

#include "app/settings/widget_setting_base.hpp"

namespace app::settings {

/// The remembered widgets of one dialog, handled together in the order they were added.
class WidgetSettingGroup : public WidgetSettingBase
{
public:
    ~WidgetSettingGroup() override;

    void define() override;
    void load() override;
    void save() override;
    void reset() override;

    std::vector<std::unique_ptr<WidgetSettingBase>> settings;
};

} // namespace app::settings
