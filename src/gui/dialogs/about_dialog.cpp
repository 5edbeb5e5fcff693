/*
 * Fills the form once, in the constructor, with the application's paths, the versions of its
 * libraries, its file formats and the credits. The buttons and lists then work from the widgets
 * themselves: opening a folder or copying the system table reads back the text on display. A
 * language change resets the form's own texts, so the private class puts back those that were set
 * at run time. The paths and credits need a running OrvanthApp and are skipped without one.
 */
#include "gui/dialogs/about_dialog.hpp"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSysInfo>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/app_info.hpp"
#include "gui/orvanth_app.hpp"
#include "io/io_registry.hpp"
#include "io/video/video_format.hpp"
#include "utils/gzip/gzip.hpp"
#include "ui_about_dialog.h"
#include "utils/tar/tape_archive.hpp"
#include "utils/trace/tracer.hpp"

namespace orvanth::gui {

namespace {

// Lists one format per row and makes the table tall enough to show them all without scrolling. The
// table must already have its three columns from the form.
void populate_io(QTableWidget* table, const io::IoRegistry::FormatList& formats)
{
    for ( int column = 0; column < 3; column++ )
        table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    table->setRowCount(int(formats.size()));
    int height = 0;
    for ( int row = 0; row < int(formats.size()); row++ )
    {
        table->setItem(row, 0, new QTableWidgetItem(formats[row]->name()));
        table->setItem(row, 1, new QTableWidgetItem(formats[row]->slug()));
        table->setItem(row, 2, new QTableWidgetItem(formats[row]->extensions().join(QStringLiteral(", "))));
        // Summed after the row's items are set, for the minimum height below.
        height += table->rowHeight(row);
    }
    // Half an average row of slack: 10 rows of 30 pixels give 300 / 10 / 2 = 15. An empty list
    // would divide by zero, hence the check.
    int extra = table->rowCount() ? height / table->rowCount() / 2 : 0;
    table->setMinimumHeight(height + table->horizontalHeader()->height() +
                            table->horizontalScrollBar()->sizeHint().height() + extra);
}

void open_local(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

class AboutDialog::Private
{
public:
    /// The form's texts again; the credits read from the file and the name row stay.
    void retranslate(QDialog* dialog)
    {
        // This overwrites every translatable text of the form, so the run-time texts have to be
        // set after it.
        ui.retranslateUi(dialog);
        if ( !credits_text.isEmpty() )
            ui.credits->setText(credits_text);
        // Row 0 is labelled with the application's name, which the form cannot know. The header
        // item must exist in the form, as it is not checked for null here or in the constructor.
        ui.view_system->verticalHeaderItem(0)->setText(AppInfo::instance().name());
    }

    Ui_AboutDialog ui;
    // Kept apart from the widget so that a language change can restore it without reading the file
    // again; empty when the file could not be read.
    QString credits_text;
};

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent), d(std::make_unique<Private>())
{
    d->ui.setupUi(this);
    connect(d->ui.toolButton, &QToolButton::clicked, this, &AboutDialog::open_user_data);
    connect(d->ui.toolButton_2, &QToolButton::clicked, this, &AboutDialog::open_settings_file);
    connect(d->ui.toolButton_3, &QToolButton::clicked, this, &AboutDialog::open_backup);
    connect(d->ui.pushButton, &QPushButton::clicked, this, &AboutDialog::copy_system);
    connect(d->ui.pushButton_2, &QPushButton::clicked, this, &AboutDialog::about_qt);
    connect(d->ui.view_data, &QListWidget::doubleClicked, this, &AboutDialog::dir_open);
    connect(d->ui.view_icons, &QListWidget::doubleClicked, this, &AboutDialog::dir_open);

    const auto& info = AppInfo::instance();
    d->ui.label_icon->setPixmap(QApplication::windowIcon().pixmap(d->ui.label_icon->minimumSize()));
    d->ui.label_title->setText(info.name());
    d->ui.label_version->setText(info.version());

    // Null when the running application is not an OrvanthApp; the path fields then keep what the
    // form gave them.
    auto app = OrvanthApp::instance();
    if ( app )
    {
        d->ui.line_settings->setText(app->data_file(QStringLiteral("settings.ini")));
        d->ui.line_user_data->setText(app->writable_data_path(QString()));
        d->ui.line_backup->setText(app->backup_path());
        populate_view(d->ui.view_data, app->data_paths_unchecked(QString()));
    }
    populate_view(d->ui.view_icons, QIcon::themeSearchPaths());

    d->ui.view_system->verticalHeaderItem(0)->setText(info.name());
    // The order must match the row headers in the form, which name each value. The Qt version
    // appears twice: QT_VERSION_STR is the one compiled against, qVersion() the one loaded at run
    // time.
    const QString values[] = {
        info.version(),
        QSysInfo::prettyProductName(),
        QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion(),
        QSysInfo::currentCpuArchitecture(),
        QStringLiteral(QT_VERSION_STR),
        QString::fromLatin1(qVersion()),
        utils::gzip::zlib_version(),
        utils::trace::Tracer::potrace_version(),
        io::video::VideoFormat::library_version(),
        utils::tar::libarchive_version(),
    };
    // The bound repeats the length of the array above, so the two have to change together. The
    // table takes ownership of the items.
    for ( int row = 0; row < 10; row++ )
        d->ui.view_system->setItem(row, 0, new QTableWidgetItem(values[row]));

    populate_io(d->ui.table_formats_input, io::IoRegistry::instance().importers());
    populate_io(d->ui.table_formats_output, io::IoRegistry::instance().exporters());

    if ( app )
    {
        QFile authors(app->data_file(QStringLiteral("AUTHORS.md")));
        if ( !authors.fileName().isEmpty() && authors.open(QIODevice::ReadOnly | QIODevice::Text) )
        {
            d->credits_text = QString::fromUtf8(authors.readAll());
            d->ui.credits->setText(d->credits_text);
        }
    }
}

// Defined here because the unique_ptr needs the complete Private class to delete it.
AboutDialog::~AboutDialog() = default;

void AboutDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->retranslate(this);
}

// Adds the paths to the list and sets its minimum height to fit them plus half an average row.
// With no path added, the height stays as the form set it.
void AboutDialog::populate_view(QListWidget* view, const QList<QString>& paths)
{
    int height = 0;
    int count = 0;
    for ( const QString& path : paths )
    {
        // Paths starting with ":/" lie in Qt's compiled-in resources, and no file manager could
        // open them.
        if ( path.startsWith(QLatin1String(":/")) )
            continue;
        view->addItem(path);
        height += view->sizeHintForRow(view->count() - 1);
        count++;
    }
    if ( count )
        view->setMinimumHeight(height + height / count / 2);
}

// Reads the table as displayed, so the headers come out in the current language. A missing header
// or cell gives an empty text and not a crash.
QString AboutDialog::system_text() const
{
    QString text;
    for ( int row = 0; row < d->ui.view_system->rowCount(); row++ )
    {
        auto header = d->ui.view_system->verticalHeaderItem(row);
        auto cell = d->ui.view_system->item(row, 0);
        // Both values go into a single arg() call, so a "%1" or "%2" inside the first is not taken
        // for a placeholder.
        text += QStringLiteral("%1: %2\n").arg(header ? header->text() : QString(), cell ? cell->text() : QString());
    }
    return text;
}

void AboutDialog::copy_system()
{
    QGuiApplication::clipboard()->setText(system_text());
}

void AboutDialog::open_user_data()
{
    open_local(d->ui.line_user_data->text());
}

void AboutDialog::open_settings_file()
{
    open_local(d->ui.line_settings->text());
}

void AboutDialog::open_backup()
{
    open_local(d->ui.line_backup->text());
}

void AboutDialog::about_qt()
{
    QMessageBox::aboutQt(this);
}

// The item's display text is the path itself, as populate_view added it, so the index alone is
// enough for both lists.
void AboutDialog::dir_open(const QModelIndex& index)
{
    open_local(index.data().toString());
}

} // namespace orvanth::gui
