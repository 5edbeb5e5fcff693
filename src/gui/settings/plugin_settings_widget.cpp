/*
 * Shows the registry's plugins as a list with check boxes and a details page for the current one.
 * update_entries rebuilds the list and current_changed fills the details, and also switches a
 * plugin when its check box no longer agrees with it. The enable and disable buttons change the
 * plugin first and then rebuild the list, so check marks, buttons and details are read again from
 * the plugin's own state. The plugin on show is held as a bare pointer that clear_selection
 * resets.
 */
#include "gui/settings/plugin_settings_widget.hpp"

#include <QEvent>
#include <QHeaderView>

#include "plugin/plugin_registry.hpp"
#include "plugin/services.hpp"
#include "ui_plugin_settings_widget.h"

namespace orvanth::gui {

class PluginSettingsWidget::Private
{
public:
    Ui_PluginSettingsWidget ui;
    // Not owned; null while the page without a plugin is shown.
    plugin::Plugin* current = nullptr;
};

PluginSettingsWidget::PluginSettingsWidget(QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>())
{
    d->ui.setupUi(this);
    d->ui.list_services->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(d->ui.toolButton, &QToolButton::clicked, this, &PluginSettingsWidget::refresh_plugins);
    connect(d->ui.toolButton_2, &QToolButton::clicked, this, &PluginSettingsWidget::install_dialog);
    connect(d->ui.btn_enable, &QPushButton::clicked, this, &PluginSettingsWidget::enable_current);
    connect(d->ui.btn_disable, &QPushButton::clicked, this, &PluginSettingsWidget::disable_current);
    connect(d->ui.btn_uninstall, &QPushButton::clicked, this, &PluginSettingsWidget::uninstall_current);
    connect(d->ui.list_plugins, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { current_changed(item); });
    // Also runs for a click on the item that is already current, for which currentItemChanged
    // stays silent.
    connect(d->ui.list_plugins, &QListWidget::itemClicked, this, &PluginSettingsWidget::current_changed);
    // A click on an entry's check box changes the item without a click signal in some styles.
    connect(d->ui.list_plugins, &QListWidget::itemChanged, this, &PluginSettingsWidget::current_changed);
    update_entries();
}

// Defined here because unique_ptr can only delete Private where its definition is known.
PluginSettingsWidget::~PluginSettingsWidget() = default;

void PluginSettingsWidget::clear_selection()
{
    d->current = nullptr;
    d->ui.stacked_widget->setCurrentWidget(d->ui.page_noplugin);
}

void PluginSettingsWidget::update_entries()
{
    clear_selection();
    QString current_id;
    // The id is remembered rather than the item, since clear() below deletes the items.
    if ( QListWidgetItem* item = d->ui.list_plugins->currentItem() )
        current_id = item->data(Qt::UserRole).toString();

    // Filling the list changes check states and the current item. Unblocked, these signals would
    // reach current_changed, which would then run for items whose id is not set yet.
    QSignalBlocker blocker(d->ui.list_plugins);
    d->ui.list_plugins->clear();
    QListWidgetItem* reselect = nullptr;
    for ( const auto& plugin : plugin::PluginRegistry::instance().plugins() )
    {
        auto item = new QListWidgetItem(plugin->icon(), plugin->data().name, d->ui.list_plugins);
        item->setCheckState(plugin->enabled() ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, plugin->data().id);
        item->setToolTip(plugin->data().description);
        // Without an engine the entry is neither enabled nor checkable, so its plugin cannot be
        // switched on from the list.
        if ( plugin->data().engine )
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        else
            item->setFlags(Qt::ItemIsSelectable);
        if ( !current_id.isEmpty() && plugin->data().id == current_id )
            reselect = item;
    }
    if ( reselect )
        d->ui.list_plugins->setCurrentItem(reselect);
    blocker.unblock();
    // The signals were blocked, so the details are refreshed by hand; with no current item this
    // leaves the empty page.
    current_changed(d->ui.list_plugins->currentItem());
}

void PluginSettingsWidget::current_changed(QListWidgetItem* item)
{
    clear_selection();
    if ( !item )
        return;
    plugin::Plugin* plugin = plugin::PluginRegistry::instance().plugin(item->data(Qt::UserRole).toString());
    if ( !plugin )
        return;
    d->current = plugin;

    // update_entries gave the check box the plugin's state, so a difference here normally comes
    // from a click on the box. Merely selecting an entry whose box agrees switches nothing.
    const bool checked = item->checkState() == Qt::Checked;
    if ( checked != plugin->enabled() )
    {
        if ( checked )
            plugin->enable();
        else
            plugin->disable();
    }

    const plugin::PluginData& data = plugin->data();
    d->ui.widget_plugin->setTitle(data.name);
    d->ui.line_plugin_path->setText(data.dir.absolutePath());
    d->ui.line_version->setText(QString::number(data.version));
    d->ui.line_author->setText(data.author);
    // Read after the switch above, so the buttons show what really came of it.
    d->ui.btn_enable->setEnabled(!plugin->enabled() && data.engine);
    d->ui.btn_disable->setEnabled(plugin->enabled());
    d->ui.btn_uninstall->setEnabled(plugin->user_installed());
    d->ui.description->setPlainText(data.description);

    d->ui.list_services->setRowCount(int(data.services.size()));
    const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    for ( int row = 0; row < int(data.services.size()); row++ )
    {
        const plugin::PluginService* service = data.services[row].get();
        QString type;
        switch ( service->type() )
        {
            case plugin::PluginService::ServiceType::Action: type = tr("Menu Action"); break;
            case plugin::PluginService::ServiceType::Format: type = tr("File Format"); break;
            default: type = tr("Unknown"); break;
        }
        auto type_item = new QTableWidgetItem(service->service_icon(), type);
        type_item->setFlags(flags);
        d->ui.list_services->setItem(row, 0, type_item);
        auto name_item = new QTableWidgetItem(service->name());
        name_item->setFlags(flags);
        d->ui.list_services->setItem(row, 1, name_item);
    }
    d->ui.stacked_widget->setCurrentWidget(d->ui.page_plugin);
}

void PluginSettingsWidget::install_dialog()
{
}

void PluginSettingsWidget::refresh_plugins()
{
    // The pointer is dropped before the registry loads again, so none taken earlier is kept across
    // it.
    clear_selection();
    plugin::PluginRegistry::instance().load();
    update_entries();
}

void PluginSettingsWidget::uninstall_current()
{
}

void PluginSettingsWidget::enable_current()
{
    if ( d->current )
        d->current->enable();
    update_entries();
}

void PluginSettingsWidget::disable_current()
{
    if ( d->current )
        d->current->disable();
    update_entries();
}

void PluginSettingsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
    {
        d->ui.retranslateUi(this);
        // retranslateUi only knows the form's texts; the service types come from tr() in
        // current_changed, which this runs again.
        update_entries();
    }
}

} // namespace orvanth::gui
