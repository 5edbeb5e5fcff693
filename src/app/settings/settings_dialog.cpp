/*
 * Fills a list and a page stack from the registered groups, skipping those with nothing to show,
 * and renews the title and row texts when the language changes. The constructor and changeEvent()
 * walk the groups in the same order with the same filter, which is what ties a row number to its
 * group. Texts inside a page are left to the page.
 */
#include "app/settings/settings_dialog.hpp"

#include <QEvent>

#include "app/settings/settings.hpp"
#include "app/widgets/no_close_on_enter.hpp"
#include "ui_settings_dialog.h"

class app::SettingsDialog::Private
{
public:
    Ui_SettingsDialog ui;
    widgets::NoCloseOnEnter no_close_on_enter;
};

namespace {

// Small theme icons are scaled up to the list's size rather than shown tiny.
QIcon list_icon(const QIcon& icon, const QSize& size)
{
    // Only widths are compared: for a list size of 32, an icon offering 16 and 48 is returned
    // untouched, while one offering 16 and 22, or no sizes, is replaced.
    const auto sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
    for ( const QSize& available : sizes )
        if ( available.width() >= size.width() )
            return icon;
    return QIcon(icon.pixmap(size, QIcon::Normal, QIcon::Off));
}

} // namespace

app::SettingsDialog::SettingsDialog(QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>())
{
    d->ui.setupUi(this);
    installEventFilter(&d->no_close_on_enter);

    const QSize icon_size = d->ui.list_widget->iconSize();
    for ( const auto& group : settings::Settings::instance() )
    {
        if ( !group->has_visible_settings() )
            continue;
        new QListWidgetItem(list_icon(group->icon(), icon_size), group->label(), d->ui.list_widget);
        d->ui.stacked_widget->addWidget(group->make_widget(d->ui.stacked_widget));
    }
    d->ui.list_widget->setCurrentRow(0);
}

app::SettingsDialog::~SettingsDialog()
{
    // The filter goes with d, before QDialog's own teardown still delivers events.
    removeEventFilter(&d->no_close_on_enter);
}

void app::SettingsDialog::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
    {
        setWindowTitle(tr("Settings"));
        int row = 0;
        for ( const auto& group : settings::Settings::instance() )
        {
            if ( !group->has_visible_settings() )
                continue;
            if ( auto item = d->ui.list_widget->item(row) )
                item->setData(Qt::DisplayRole, group->label());
            // Skipped groups do not advance the row: with the second of three groups hidden, the
            // third is row 1.
            row++;
        }
    }
}
