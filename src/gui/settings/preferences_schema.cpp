/*
 * Declares the editor's plain preferences as data and registers them, together with the custom
 * groups, in the settings registry. preference_groups builds the plain groups, working out the
 * language and icon theme choices as it goes; register_preferences moves them into the registry,
 * then adds the toolbar, plugin, clipboard, palette, shortcut and credential groups in that order.
 * The choices are computed once per call, so languages or themes that turn up later are not
 * offered until the groups are built again.
 */
#include "gui/settings/preferences_schema.hpp"

#include <map>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include "app/application.hpp"
#include "app/settings/palette_settings.hpp"
#include "app/settings/settings.hpp"
#include "app/settings/shortcut_settings.hpp"
#include "app/translation_service.hpp"
#include "gui/orvanth_app.hpp"
#include "gui/settings/api_credentials.hpp"
#include "gui/settings/clipboard_settings.hpp"
#include "gui/settings/plugin_settings_group.hpp"
#include "gui/settings/toolbar_settings_group.hpp"

namespace orvanth::gui::settings {

namespace {

using app::settings::Setting;

QVariantMap language_choices()
{
    QVariantMap choices;
    const auto& languages = app::TranslationService::instance().available_languages();
    for ( auto it = languages.begin(); it != languages.end(); ++it )
        choices[it.key()] = it.value();
    return choices;
}

// A folder counts as an icon theme only if it holds an index.theme file. The map is keyed by name,
// so a theme found under several search paths is offered once, and the choices come out sorted by
// name whatever order the folders are read in.
QVariantMap icon_theme_choices(const QStringList& search_paths)
{
    QVariantMap choices;
    choices[QCoreApplication::translate("Settings", "Orvanth Default")] = QString();
    for ( const QString& path : search_paths )
    {
        QDir folder(path);
        // NoDotAndDotDot keeps the search path itself and its parent from being taken for themes.
        for ( const QFileInfo& entry : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort) )
        {
            if ( QFileInfo::exists(QDir(entry.absoluteFilePath()).filePath(QStringLiteral("index.theme"))) )
                choices[entry.baseName()] = entry.baseName();
        }
    }
    return choices;
}

// A setting with neither label nor description, for state the program keeps for itself, such as
// the window layout.
Setting internal(const char* slug, QVariant default_value)
{
    return Setting(QString::fromLatin1(slug), {}, {}, Setting::Internal, std::move(default_value));
}

} // namespace

std::vector<PreferenceGroup> preference_groups(const QStringList& icon_theme_paths)
{
    std::vector<PreferenceGroup> groups;

    groups.push_back({"ui", "User Interface", "preferences-desktop-theme", {
        Setting("language", "Language", "Interface Language", Setting::String,
                app::TranslationService::instance().current_language_code(), language_choices(),
                &set_language),
        Setting("icon_theme", "Icon Theme", "", Setting::String, QString(),
                icon_theme_choices(icon_theme_paths), &set_icon_theme),
        Setting("startup_dialog", "Show startup dialog", "", true),
        Setting("timeline_scroll_horizontal", "Horizontal Timeline Scroll",
                "If enabled, the timeline will scroll horizontally by default and vertically with Shift or Alt",
                false),
        internal("layout", 0),
        internal("window_state", QByteArray()),
        internal("window_geometry", QByteArray()),
        internal("timeline_splitter", QByteArray()),
    }});

    // Each row gives the default, then the lowest and highest value: width starts at 512 and
    // ranges from 1 to 16384. The defaults together make 3 seconds at 60 frames per second, so 180
    // frames.
    groups.push_back({"defaults", "New Animation Defaults", "video-webm", {
        Setting("width", "Width", "", 512, 1, max_document_side),
        Setting("height", "Height", "", 512, 1, max_document_side),
        Setting("fps", "FPS", "Frames per second", 60.f, min_document_fps, max_document_fps),
        Setting("duration", "Duration", "Duration in seconds", 3.f, min_document_duration, max_document_duration),
    }});

    groups.push_back({"open_save", "Open / Save", "kfloppy", {
        Setting("max_recent_files", "Max Recent Files", "", 5, 0, 16),
        internal("path", QString()),
        internal("recent_files", QStringList()),
        Setting("backup_frequency", "Backup Frequency", "How often to save a backup copy (in minutes)", 5, 0, 60),
        internal("render_path", QString()),
        internal("import_path", QString()),
        Setting("native_dialog", "Use system file dialog", "", true),
    }});

    groups.push_back({"scripting", "Scripting", "utilities-terminal", {
        internal("history", QStringList()),
        internal("max_history", 100),
    }});

    // Cap and join are stored as the numbers of Qt's enums, 32 for RoundCap and 128 for RoundJoin,
    // so a reader has to cast them back.
    groups.push_back({"tools", "Tools", "tools", {
        internal("shape_group", true),
        internal("shape_fill", true),
        internal("shape_stroke", true),
        internal("edit_mask", false),
        internal("color_main", QStringLiteral("#ffffff")),
        internal("color_secondary", QStringLiteral("#000000")),
        internal("stroke_width", 1.0),
        internal("stroke_cap", int(Qt::RoundCap)),
        internal("stroke_join", int(Qt::RoundJoin)),
        internal("stroke_miter", 4.0),
        internal("star_type", 1),
        internal("star_ratio", 0.5),
        internal("star_points", 5),
    }});

    // Declares no settings and has no label or icon; only its slug is registered.
    groups.push_back({"internal", {}, {}, {}});

    return groups;
}

app::settings::ShortcutSettings* register_preferences(app::settings::Settings& registry,
                                                     const app::Application& application)
{
    for ( PreferenceGroup& group : preference_groups(QIcon::themeSearchPaths()) )
        registry.add_group(group.slug, group.label, group.icon, std::move(group.settings));

    registry.add_group(std::make_unique<ToolbarSettingsGroup>());
    registry.add_group(std::make_unique<PluginSettingsGroup>());
    registry.add_group(std::make_unique<ClipboardSettings>());

    auto palettes = std::make_unique<app::settings::PaletteSettings>();
    for ( const QString& themes : application.data_paths(QStringLiteral("themes")) )
    {
        QDir folder(themes);
        // Sorting by name without regard to case loads a folder's palettes in a steady order,
        // where the file system's own order may differ between machines.
        const auto files = folder.entryInfoList({QStringLiteral("*.ini")}, QDir::Files | QDir::Readable,
                                                QDir::Name | QDir::IgnoreCase);
        for ( const QFileInfo& file : files )
        {
            QSettings palette_file(file.absoluteFilePath(), QSettings::IniFormat);
            palettes->load_palette(palette_file, true);
        }
    }
    registry.add_group(std::move(palettes));

    auto shortcuts = std::make_unique<app::settings::ShortcutSettings>();
    // Taken before the move below, which leaves the unique_ptr null. The pointer stays valid only
    // as long as the registry keeps the group.
    app::settings::ShortcutSettings* shortcut_group = shortcuts.get();
    registry.add_group(std::move(shortcuts));

    registry.add_group(std::make_unique<ApiCredentials>());
    return shortcut_group;
}

} // namespace orvanth::gui::settings
