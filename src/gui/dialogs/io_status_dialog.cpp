#include "gui/dialogs/io_status_dialog.hpp"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "io/base.hpp"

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
    void setup_ui(QDialog* dialog)
    {
        dialog->resize(455, 298);
        auto layout = new QVBoxLayout(dialog);
        auto top = new QHBoxLayout();
        icon_label = new QLabel(dialog);
        icon_label->setObjectName(QStringLiteral("icon_label"));
        icon_label->setFixedSize(icon_side, icon_side);
        top->addWidget(icon_label);
        auto column = new QVBoxLayout();
        label = new QLabel(QStringLiteral("/path/to/your/file/in.here"), dialog);
        label->setObjectName(QStringLiteral("label"));
        column->addWidget(label);
        progress_bar = new QProgressBar(dialog);
        progress_bar->setObjectName(QStringLiteral("progress_bar"));
        progress_bar->setMaximum(0);
        column->addWidget(progress_bar);
        top->addLayout(column);
        layout->addLayout(top);
        layout->addStretch();
        group_box = new QGroupBox(dialog);
        group_box->setObjectName(QStringLiteral("group_box"));
        auto group_layout = new QVBoxLayout(group_box);
        list_widget = new QListWidget(group_box);
        list_widget->setObjectName(QStringLiteral("list_widget"));
        group_layout->addWidget(list_widget);
        layout->addWidget(group_box);
        button_box = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        button_box->setObjectName(QStringLiteral("button_box"));
        button_box->setEnabled(false);
        QObject::connect(button_box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        layout->addWidget(button_box);
        retranslate();
    }

    void retranslate()
    {
        group_box->setTitle(IoStatusDialog::tr("Issues"));
    }

    void add_row(const QIcon& icon, const QString& text)
    {
        list_widget->addItem(new QListWidgetItem(icon, text));
    }

    bool delete_on_close = false;
    QStringList lines;
    QIcon icon;
    bool has_errors = false;
    bool finished = false;
    QPointer<io::ImportExport> format;
    QLabel* icon_label = nullptr;
    QLabel* label = nullptr;
    QProgressBar* progress_bar = nullptr;
    QGroupBox* group_box = nullptr;
    QListWidget* list_widget = nullptr;
    QDialogButtonBox* button_box = nullptr;
};

IoStatusDialog::IoStatusDialog(const QIcon& icon, const QString& title, bool delete_on_close, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>())
{
    d->setup_ui(this);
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
        d->retranslate();
}

void IoStatusDialog::closeEvent(QCloseEvent* event)
{
    if ( d->finished && d->delete_on_close )
        deleteLater();
    QDialog::closeEvent(event);
}

void IoStatusDialog::reset(io::ImportExport* format, const QString& text)
{
    // A format followed before and never completed would otherwise add its rows twice.
    disconnect_import_export();
    d->progress_bar->show();
    d->progress_bar->setValue(0);
    d->progress_bar->setMaximum(0);
    d->list_widget->clear();
    d->lines.clear();
    d->button_box->setEnabled(false);
    d->group_box->hide();
    d->label->setText(text);
    d->finished = false;
    d->icon_label->setPixmap(icon_pixmap(d->icon));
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
    d->group_box->show();
    d->add_row(severity_icon(severity), message);
    d->lines.push_back(message);
    d->has_errors = true;
    show();
}

void IoStatusDialog::_on_progress(int value)
{
    d->progress_bar->setValue(value);
}

void IoStatusDialog::_on_progress_max_changed(int maximum)
{
    d->progress_bar->setMaximum(maximum);
    show();
}

void IoStatusDialog::_on_completed(bool success)
{
    d->finished = true;
    if ( !success || d->has_errors )
        show();
    else
        hide();
    d->progress_bar->hide();
    d->button_box->setEnabled(true);
    if ( success )
    {
        d->icon_label->setPixmap(icon_pixmap(QIcon::fromTheme(QStringLiteral("dialog-warning"))));
    }
    else
    {
        d->icon_label->setPixmap(icon_pixmap(QIcon::fromTheme(QStringLiteral("dialog-error"))));
        d->group_box->show();
        d->add_row(QIcon::fromTheme(QStringLiteral("data-error")), tr("Operation Failed"));
    }
    if ( d->delete_on_close && !isVisible() )
        deleteLater();
    disconnect_import_export();
}

void IoStatusDialog::show_errors(const QString& success_text, const QString& failure_text)
{
    d->progress_bar->hide();
    d->button_box->setEnabled(true);
    if ( d->has_errors )
    {
        d->group_box->show();
        d->icon_label->setPixmap(icon_pixmap(QIcon::fromTheme(QStringLiteral("dialog-error"))));
        d->label->setText(failure_text);
    }
    else
    {
        d->icon_label->setPixmap(icon_pixmap(QIcon::fromTheme(QStringLiteral("dialog-positive"))));
        d->label->setText(success_text);
    }
}

void IoStatusDialog::disconnect_import_export()
{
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
