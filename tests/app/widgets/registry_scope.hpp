#pragma once

#include "app/settings/settings.hpp"

namespace orvanth::test {

/// Gives a test the settings registry to itself and puts back what was registered before.
class RegistryScope
{
public:
    RegistryScope()
    {
        auto& registry = app::settings::Settings::instance();
        saved_groups.swap(registry.groups);
        saved_order.swap(registry.order);
    }

    ~RegistryScope()
    {
        auto& registry = app::settings::Settings::instance();
        registry.groups.swap(saved_groups);
        registry.order.swap(saved_order);
    }

    RegistryScope(const RegistryScope&) = delete;
    RegistryScope& operator=(const RegistryScope&) = delete;

private:
    app::settings::Settings::GroupList saved_groups;
    QHash<QString, int> saved_order;
};

} // namespace orvanth::test
