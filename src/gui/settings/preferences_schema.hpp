#pragma once

#include <vector>

#include <QStringList>

#include "app/settings/setting.hpp"

namespace app {
class Application;
}
namespace app::settings {
class Settings;
class ShortcutSettings;
} // namespace app::settings

namespace orvanth::gui::settings {

/// Limits of the new-document defaults: enough for any real animation, small
/// enough that a new document never asks for more memory than a machine has.
constexpr int max_document_side = 16384;
constexpr float min_document_fps = 1;
constexpr float max_document_fps = 1000;
constexpr float min_document_duration = 0.01f;
constexpr float max_document_duration = 3600;

/// One plain group of declared preferences.
struct PreferenceGroup
{
    QString slug;
    app::utils::TranslatedString label;
    QString icon;
    std::vector<app::settings::Setting> settings;
};

/// The editor's plain preference groups in their order, "ui" to "internal".
/// `icon_theme_paths` are searched for the icon themes offered as choices.
std::vector<PreferenceGroup> preference_groups(const QStringList& icon_theme_paths);

/// Registers every preference group, the plain ones then the custom ones, with `registry`.
/// Returns the shortcut group, which the registry owns.
app::settings::ShortcutSettings* register_preferences(app::settings::Settings& registry,
                                                     const app::Application& application);

} // namespace orvanth::gui::settings
