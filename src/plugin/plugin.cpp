/*
 * Holds a parsed manifest, switches its services on and off together and runs scripts on their
 * behalf. Construction gives each service a pointer back to its plugin, and the executor is
 * fetched from the registry at each run, so it may be installed after the plugins are loaded. A
 * plugin starts disabled, and disable() does nothing in that state, which lets the destructor call
 * it unconditionally.
 */
#include "plugin/plugin.hpp"

#include <QFileInfo>

#include "app/log/log.hpp"
#include "plugin/plugin_registry.hpp"
#include "plugin/services.hpp"

namespace orvanth::plugin {

PluginData::PluginData() = default;
PluginData::PluginData(PluginData&&) noexcept = default;
PluginData& PluginData::operator=(PluginData&&) noexcept = default;
PluginData::~PluginData() = default;

Plugin::Plugin(PluginData data, bool user_installed)
    : data_(std::move(data)), user_installed_(user_installed)
{
    // This must be set before make_icon() runs, which returns the current icon for an empty text
    // or a file that does not exist.
    icon_ = QIcon::fromTheme(QStringLiteral("libreoffice-extension"));
    icon_ = make_icon(data_.icon);
    for ( const auto& service : data_.services )
        service->plugin = this;
}

Plugin::~Plugin()
{
    // Formats and menu actions must not outlive the scripts they run.
    disable();
}

bool Plugin::run_script(const PluginScript& script, const QVariantList& arguments) const
{
    app::log::Log log(QStringLiteral("Plugins"), data_.name);
    if ( !data_.engine )
    {
        log.log(QStringLiteral("Can't run script from a plugin with no engine"), app::log::Error);
        return false;
    }
    Executor* executor = PluginRegistry::instance().executor();
    if ( !executor )
    {
        log.log(QStringLiteral("No script executor"), app::log::Error);
        return false;
    }
    return executor->execute(*this, script, arguments);
}

QIcon Plugin::make_icon(const QString& text) const
{
    if ( text.isEmpty() )
        return icon_;
    // The prefix is six characters long: "theme:edit-copy" looks up "edit-copy" in the icon theme.
    if ( text.startsWith(QLatin1String("theme:")) )
        return QIcon::fromTheme(text.mid(6));
    QFileInfo file(data_.dir, text);
    if ( file.exists() )
        return QIcon(file.absoluteFilePath());
    return icon_;
}

void Plugin::enable()
{
    // A plugin with an unknown engine stays listed but silently remains disabled.
    if ( enabled_ || !data_.engine )
        return;
    for ( const auto& service : data_.services )
        service->enable();
    enabled_ = true;
}

void Plugin::disable()
{
    if ( !enabled_ )
        return;
    for ( const auto& service : data_.services )
        service->disable();
    enabled_ = false;
}

} // namespace orvanth::plugin
