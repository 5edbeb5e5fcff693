/*
 * Presents a plugin's format service as an import and export format. Descriptive answers are read
 * from the service at each call, while reading and writing become script runs through the
 * service's plugin. Whether opening and saving are offered depends on which of the two scripts is
 * valid. Script arguments are positional, so their order is a contract with the plugins.
 */
#include "plugin/io_format.hpp"

#include "app/settings/settings_group.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "plugin/plugin_registry.hpp"
#include "plugin/services.hpp"

namespace orvanth::plugin {

namespace {

/// Registers the pointer types that travel to scripts inside variants.
const bool meta_types_registered = [] {
    qRegisterMetaType<IoFormat*>();
    qRegisterMetaType<ActionService*>();
    qRegisterMetaType<QIODevice*>();
    return true;
}();

} // namespace

// The service is borrowed, and its plugin pointer is followed on each open and save, so both must
// outlive the use of this format.
IoFormat::IoFormat(IoService* service)
    : service(service)
{
    (void)meta_types_registered;
}

QString IoFormat::name() const
{
    return service->format_name;
}

QString IoFormat::slug() const
{
    return service->slug;
}

QStringList IoFormat::extensions() const
{
    return service->extensions;
}

std::unique_ptr<app::settings::SettingsGroup> IoFormat::open_settings() const
{
    return std::make_unique<app::settings::SettingsGroup>(service->open.settings);
}

std::unique_ptr<app::settings::SettingsGroup> IoFormat::save_settings(model::Composition*) const
{
    return std::make_unique<app::settings::SettingsGroup>(service->save.settings);
}

bool IoFormat::can_open() const
{
    return service->open.valid();
}

bool IoFormat::can_save() const
{
    return service->save.valid();
}

bool IoFormat::auto_open() const
{
    return service->auto_open;
}

bool IoFormat::on_open(QIODevice& file, const QString& filename, model::Document* document,
                       const QVariantMap& settings)
{
    // With no executor installed the window is an invalid variant, but it still takes the first
    // place, so the document stays second.
    return service->plugin->run_script(service->open, {
        PluginRegistry::instance().global_parameter(QStringLiteral("window")),
        QVariant::fromValue<QObject*>(document),
        QVariant::fromValue<QObject*>(&file),
        filename,
        QVariant::fromValue<QObject*>(this),
        settings,
    });
}

bool IoFormat::on_save(QIODevice& file, const QString& filename, model::Composition* composition,
                       const QVariantMap& settings)
{
    // Unlike in on_open(), the composition comes third and moves the file to fourth place. The
    // document is reached through the composition, which therefore must not be null.
    return service->plugin->run_script(service->save, {
        PluginRegistry::instance().global_parameter(QStringLiteral("window")),
        QVariant::fromValue<QObject*>(composition->document()),
        QVariant::fromValue<QObject*>(composition),
        QVariant::fromValue<QObject*>(&file),
        filename,
        QVariant::fromValue<QObject*>(this),
        settings,
    });
}

} // namespace orvanth::plugin
