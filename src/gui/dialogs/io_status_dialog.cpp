/*
 * Shows the progress and messages of one format run at a time. reset() clears the last run and
 * connects to the format's signals; the slots then fill the bar and the list, and bring the dialog
 * up when there is something to see. _on_completed() settles the final look, hides a quiet success
 * and lets go of the format. A dialog made with delete_on_close deletes itself once the run is
 * finished and it is no longer on screen.
 */
#include "gui/dialogs/io_status_dialog.hpp"

#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>

#include "io/base.hpp"
#include "ui_io_status_dialog.h"

namespace orvanth::gui {

namespace {

constexpr int icon_side = 64;

QPixmap icon_pixmap(const QIcon& icon)
{
    return icon.pixmap(icon_side, icon_side);
}

QIcon severity_icon(app::log::Severity severity)
{
    switch ( severity )
    {
        case app::log::Error: return QIcon::fromTheme(QStringLiteral("data-error"));
        case app::log::Warning: return QIcon::fromTheme(QStringLiteral("data-warning"));
        case app::log::Info: break;
    }
    return QIcon::fromTheme(QStringLiteral("data-information"));
}

} // namespace

class IoStatusDialog::Private
{
public:
    void add_row(const QIcon& icon, const QString& text)
    {
        ui.list_widget->addItem(new QListWidgetItem(icon, text));
    }

    Ui_IoStatusDialog ui;
    // Such a dialog ends in deleteLater(), so it must be created with new and not be owned by
    // anything that deletes it as well.
    bool delete_on_close = false;
    QStringList lines;
    QIcon icon;
    // Set by a message of any severity, Info included.
    bool has_errors = false;
    bool finished = false;
    QPointer<io::ImportExport> format;
};

IoStatusDialog::IoStatusDialog(const QIcon& icon, const QString& title, bool delete_on_close, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>())
{
    d->ui.setupUi(this);
    setWindowTitle(title);
    setWindowIcon(icon);
    d->icon = icon;
    d->delete_on_close = delete_on_close;
}

IoStatusDialog::~IoStatusDialog() = default;

void IoStatusDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->ui.retranslateUi(this);
}

void IoStatusDialog::closeEvent(QCloseEvent* event)
{
    // Closed during a run, the dialog stays alive, because the format still reports to it;
    // _on_completed() deletes it then, unless it has come back on screen.
    if ( d->finished && d->delete_on_close )
        deleteLater();
    QDialog::closeEvent(event);
}

void IoStatusDialog::reset(io::ImportExport* format, const QString& text)
{
    // A format followed before and never completed would otherwise add its rows twice.
    disconnect_import_export();
    d->ui.progress_bar->show();
    d->ui.progress_bar->setValue(0);
    // A range of 0 to 0 makes the bar a busy indicator until the format announces a maximum.
    d->ui.progress_bar->setMaximum(0);
    d->ui.list_widget->clear();
    d->lines.clear();
    // The buttons stay disabled until the run completes or show_errors() ends it.
    d->ui.button_box->setEnabled(false);
    d->ui.group_box->hide();
    d->ui.label->setText(text);
    d->finished = false;
    d->ui.icon_label->setPixmap(icon_pixmap(d->icon));
    d->has_errors = false;
    d->format = format;
    if ( !format )
        return;
    connect(format, &io::ImportExport::message, this, &IoStatusDialog::_on_error);
    connect(format, &io::ImportExport::progress, this, &IoStatusDialog::_on_progress);
    connect(format, &io::ImportExport::progress_max_changed, this, &IoStatusDialog::_on_progress_max_changed);
    connect(format, &io::ImportExport::completed, this, &IoStatusDialog::_on_completed);
}

void IoStatusDialog::_on_error(const QString& message, app::log::Severity severity)
{
    d->ui.group_box->show();
    d->add_row(severity_icon(severity), message);
    d->lines.push_back(message);
    d->has_errors = true;
    show();
}

void IoStatusDialog::_on_progress(int value)
{
    d->ui.progress_bar->setValue(value);
}

void IoStatusDialog::_on_progress_max_changed(int maximum)
{
    d->ui.progress_bar->setMaximum(maximum);
    show();
}

void IoStatusDialog::_on_completed(bool success)
{
    d->finished = true;
    // Messages keep the dialog open even after a success, so that they can be read.
    if ( !success || d->has_errors )
        show();
    else
        hide();
    d->ui.progress_bar->hide();
    d->ui.button_box->setEnabled(true);
    if ( success )
    {
        // Seen when a successful run left messages; without any, the dialog was hidden above.
        d->ui.icon_label->setPixmap(icon_pixmap(QIcon::fromTheme(QStringLiteral("dialog-warning"))));
    }
    else
    {
        d->ui.icon_label->setPixmap(icon_pixmap(QIcon::fromTheme(QStringLiteral("dialog-error"))));
        d->ui.group_box->show();
        d->add_row(QIcon::fromTheme(QStringLiteral("data-error")), tr("Operation Failed"));
    }
    // Asked after show() or hide(), whose result it depends on. The deletion waits for the event
    // loop, so the object can still be used below.
    if ( d->delete_on_close && !isVisible() )
        deleteLater();
    disconnect_import_export();
}

void IoStatusDialog::show_errors(const QString& success_text, const QString& failure_text)
{
    d->ui.progress_bar->hide();
    d->ui.button_box->setEnabled(true);
    // The caller's texts are chosen by whether any message came in, not by the run's own success
    // flag.
    if ( d->has_errors )
    {
        d->ui.group_box->show();
        d->ui.icon_label->setPixmap(icon_pixmap(QIcon::fromTheme(QStringLiteral("dialog-error"))));
        d->ui.label->setText(failure_text);
    }
    else
    {
        d->ui.icon_label->setPixmap(icon_pixmap(QIcon::fromTheme(QStringLiteral("dialog-positive"))));
        d->ui.label->setText(success_text);
    }
}

void IoStatusDialog::disconnect_import_export()
{
    // Removes all connections from the format to this dialog. The guarded pointer is null if the
    // format was deleted, and its connections went with it.
    if ( d->format )
        disconnect(d->format, nullptr, this, nullptr);
    d->format = nullptr;
}

bool IoStatusDialog::has_errors() const
{
    return d->has_errors;
}

QStringList IoStatusDialog::messages() const
{
    return d->lines;
}

} // namespace orvanth::gui
