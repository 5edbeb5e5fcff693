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
#include "utils/tar/tape_archive.hpp"
#include "utils/trace/tracer.hpp"

namespace orvanth::gui {

namespace {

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
        height += table->rowHeight(row);
    }
    int extra = table->rowCount() ? height / table->rowCount() / 2 : 0;
    table->setMinimumHeight(height + table->horizontalHeader()->height() +
                            table->horizontalScrollBar()->sizeHint().height() + extra);
}

QTableWidget* format_table(QWidget* parent, const char* name)
{
    auto table = new QTableWidget(parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setColumnCount(3);
    table->verticalHeader()->hide();
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTextElideMode(Qt::ElideNone);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    return table;
}

QListWidget* path_list(QWidget* parent, const char* name)
{
    auto list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideMiddle);
    return list;
}

void open_local(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

class AboutDialog::Private
{
public:
    QLineEdit* path_row(QVBoxLayout* layout, QLabel*& label, QToolButton*& button, const char* name,
                        const char* button_name, const char* icon)
    {
        label = new QLabel();
        layout->addWidget(label);
        auto row = new QHBoxLayout();
        auto line = new QLineEdit();
        line->setObjectName(QString::fromLatin1(name));
        line->setReadOnly(true);
        button = new QToolButton();
        button->setObjectName(QString::fromLatin1(button_name));
        button->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
        row->addWidget(line);
        row->addWidget(button);
        layout->addLayout(row);
        return line;
    }

    void setup_ui(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("orvanth__gui__AboutDialog"));
        dialog->resize(505, 540);
        auto layout = new QVBoxLayout(dialog);
        auto header = new QHBoxLayout();
        label_icon = new QLabel(QStringLiteral("icon"), dialog);
        label_icon->setObjectName(QStringLiteral("label_icon"));
        label_icon->setFixedSize(80, 80);
        header->addWidget(label_icon);
        auto titles = new QVBoxLayout();
        label_title = new QLabel(QStringLiteral("Title"), dialog);
        label_title->setObjectName(QStringLiteral("label_title"));
        QFont font = label_title->font();
        font.setPointSize(32);
        font.setBold(true);
        label_title->setFont(font);
        label_version = new QLabel(QStringLiteral("Version"), dialog);
        label_version->setObjectName(QStringLiteral("label_version"));
        label_version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label_version->setTextInteractionFlags(Qt::TextSelectableByMouse);
        titles->addWidget(label_title);
        titles->addWidget(label_version);
        header->addLayout(titles);
        layout->addLayout(header);

        tabWidget = new QTabWidget(dialog);
        tabWidget->setObjectName(QStringLiteral("tabWidget"));
        layout->addWidget(tabWidget);

        // Credits.
        auto credits_area = new QScrollArea();
        credits_area->setFrameShape(QFrame::NoFrame);
        credits_area->setMinimumWidth(480);
        credits_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        credits_area->setWidgetResizable(true);
        credits = new QLabel();
        credits->setObjectName(QStringLiteral("credits"));
        credits->setTextFormat(Qt::MarkdownText);
        credits->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        credits->setWordWrap(true);
        credits->setOpenExternalLinks(true);
        credits_area->setWidget(credits);
        tabWidget->addTab(credits_area, QString());

        // Paths.
        auto paths_area = new QScrollArea();
        paths_area->setWidgetResizable(true);
        auto paths = new QWidget();
        auto paths_layout = new QVBoxLayout(paths);
        line_user_data = path_row(paths_layout, label_user_data, toolButton, "line_user_data", "toolButton", "folder-open");
        line_settings = path_row(paths_layout, label_settings, toolButton_2, "line_settings", "toolButton_2", "document-open");
        line_backup = path_row(paths_layout, label_backup, toolButton_3, "line_backup", "toolButton_3", "folder-open");
        label_data = new QLabel();
        paths_layout->addWidget(label_data);
        view_data = path_list(paths, "view_data");
        paths_layout->addWidget(view_data);
        label_icons = new QLabel();
        paths_layout->addWidget(label_icons);
        view_icons = path_list(paths, "view_icons");
        paths_layout->addWidget(view_icons);
        paths_layout->addStretch();
        paths_area->setWidget(paths);
        tabWidget->addTab(paths_area, QString());

        // System.
        auto system = new QWidget();
        auto system_layout = new QVBoxLayout(system);
        view_system = new QTableWidget(10, 1, system);
        view_system->setObjectName(QStringLiteral("view_system"));
        view_system->horizontalHeader()->hide();
        view_system->horizontalHeader()->setStretchLastSection(true);
        system_layout->addWidget(view_system);
        auto system_buttons = new QHBoxLayout();
        pushButton_2 = new QPushButton(system);
        pushButton_2->setObjectName(QStringLiteral("pushButton_2"));
        pushButton_2->setIcon(QIcon::fromTheme(QStringLiteral("qtcreator")));
        pushButton = new QPushButton(system);
        pushButton->setObjectName(QStringLiteral("pushButton"));
        pushButton->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
        system_buttons->addWidget(pushButton_2);
        system_buttons->addStretch();
        system_buttons->addWidget(pushButton);
        system_layout->addLayout(system_buttons);
        tabWidget->addTab(system, QString());

        // Formats.
        auto formats_area = new QScrollArea();
        formats_area->setFrameShape(QFrame::NoFrame);
        formats_area->setWidgetResizable(true);
        auto formats = new QWidget();
        auto formats_layout = new QVBoxLayout(formats);
        formats_layout->setContentsMargins(0, 0, 0, 0);
        label_input = new QLabel();
        formats_layout->addWidget(label_input);
        table_formats_input = format_table(formats, "table_formats_input");
        formats_layout->addWidget(table_formats_input);
        label_output = new QLabel();
        formats_layout->addWidget(label_output);
        table_formats_output = format_table(formats, "table_formats_output");
        formats_layout->addWidget(table_formats_output);
        formats_area->setWidget(formats);
        tabWidget->addTab(formats_area, QString());
        tabWidget->setCurrentIndex(0);

        buttonBox = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        layout->addWidget(buttonBox);
        retranslate(dialog);
    }

    void retranslate(QDialog* dialog)
    {
        using D = AboutDialog;
        dialog->setWindowTitle(D::tr("About"));
        tabWidget->setTabText(0, D::tr("Credits"));
        tabWidget->setTabText(1, D::tr("Paths"));
        tabWidget->setTabText(2, D::tr("System"));
        tabWidget->setTabText(3, D::tr("Formats"));
        if ( credits_text.isEmpty() )
            credits->setText(D::tr("Could not find AUTHORS.md"));
        label_user_data->setText(D::tr("User Data Directory:"));
        label_settings->setText(D::tr("Settings File:"));
        label_backup->setText(D::tr("Backup Directory:"));
        for ( auto button : {toolButton, toolButton_2, toolButton_3} )
        {
            button->setText(D::tr("Open"));
            button->setToolTip(D::tr("Open"));
        }
        label_data->setText(D::tr("Data Directories:"));
        label_icons->setText(D::tr("Icon Theme Paths:"));
        const char* rows[] = {nullptr, "System", "Kernel", "CPU", "Application Qt", "System Qt",
                              "ZLib", "Potrace", "Libav", "libarchive"};
        view_system->setHorizontalHeaderLabels({D::tr("Version")});
        for ( int row = 1; row < 10; row++ )
            view_system->setVerticalHeaderItem(row, new QTableWidgetItem(D::tr(rows[row])));
        pushButton_2->setText(D::tr("About Qt"));
        pushButton->setText(D::tr("Copy"));
        label_input->setText(D::tr("Input Formats"));
        label_output->setText(D::tr("Output Formats "));
        QStringList headers = {D::tr("Name"), D::tr("ID"), D::tr("Extensions")};
        table_formats_input->setHorizontalHeaderLabels(headers);
        table_formats_output->setHorizontalHeaderLabels(headers);
    }

    QString credits_text;
    QLabel* label_icon = nullptr;
    QLabel* label_title = nullptr;
    QLabel* label_version = nullptr;
    QTabWidget* tabWidget = nullptr;
    QLabel* credits = nullptr;
    QLabel* label_user_data = nullptr;
    QLabel* label_settings = nullptr;
    QLabel* label_backup = nullptr;
    QLineEdit* line_user_data = nullptr;
    QLineEdit* line_settings = nullptr;
    QLineEdit* line_backup = nullptr;
    QToolButton* toolButton = nullptr;
    QToolButton* toolButton_2 = nullptr;
    QToolButton* toolButton_3 = nullptr;
    QLabel* label_data = nullptr;
    QListWidget* view_data = nullptr;
    QLabel* label_icons = nullptr;
    QListWidget* view_icons = nullptr;
    QTableWidget* view_system = nullptr;
    QPushButton* pushButton = nullptr;
    QPushButton* pushButton_2 = nullptr;
    QLabel* label_input = nullptr;
    QTableWidget* table_formats_input = nullptr;
    QLabel* label_output = nullptr;
    QTableWidget* table_formats_output = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent), d(std::make_unique<Private>())
{
    d->setup_ui(this);
    connect(d->toolButton, &QToolButton::clicked, this, &AboutDialog::open_user_data);
    connect(d->toolButton_2, &QToolButton::clicked, this, &AboutDialog::open_settings_file);
    connect(d->toolButton_3, &QToolButton::clicked, this, &AboutDialog::open_backup);
    connect(d->pushButton, &QPushButton::clicked, this, &AboutDialog::copy_system);
    connect(d->pushButton_2, &QPushButton::clicked, this, &AboutDialog::about_qt);
    connect(d->view_data, &QListWidget::doubleClicked, this, &AboutDialog::dir_open);
    connect(d->view_icons, &QListWidget::doubleClicked, this, &AboutDialog::dir_open);

    const auto& info = AppInfo::instance();
    d->label_icon->setPixmap(QApplication::windowIcon().pixmap(d->label_icon->minimumSize()));
    d->label_title->setText(info.name());
    d->label_version->setText(info.version());

    auto app = OrvanthApp::instance();
    if ( app )
    {
        d->line_settings->setText(app->data_file(QStringLiteral("settings.ini")));
        d->line_user_data->setText(app->writable_data_path(QString()));
        d->line_backup->setText(app->backup_path());
        populate_view(d->view_data, app->data_paths_unchecked(QString()));
    }
    populate_view(d->view_icons, QIcon::themeSearchPaths());

    d->view_system->setVerticalHeaderItem(0, new QTableWidgetItem(info.name()));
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
    for ( int row = 0; row < 10; row++ )
        d->view_system->setItem(row, 0, new QTableWidgetItem(values[row]));

    populate_io(d->table_formats_input, io::IoRegistry::instance().importers());
    populate_io(d->table_formats_output, io::IoRegistry::instance().exporters());

    if ( app )
    {
        QFile authors(app->data_file(QStringLiteral("AUTHORS.md")));
        if ( !authors.fileName().isEmpty() && authors.open(QIODevice::ReadOnly | QIODevice::Text) )
        {
            d->credits_text = QString::fromUtf8(authors.readAll());
            d->credits->setText(d->credits_text);
        }
    }
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->retranslate(this);
}

void AboutDialog::populate_view(QListWidget* view, const QList<QString>& paths)
{
    int height = 0;
    int count = 0;
    for ( const QString& path : paths )
    {
        if ( path.startsWith(QLatin1String(":/")) )
            continue;
        view->addItem(path);
        height += view->sizeHintForRow(view->count() - 1);
        count++;
    }
    if ( count )
        view->setMinimumHeight(height + height / count / 2);
}

QString AboutDialog::system_text() const
{
    QString text;
    for ( int row = 0; row < d->view_system->rowCount(); row++ )
    {
        auto header = d->view_system->verticalHeaderItem(row);
        auto cell = d->view_system->item(row, 0);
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
    open_local(d->line_user_data->text());
}

void AboutDialog::open_settings_file()
{
    open_local(d->line_settings->text());
}

void AboutDialog::open_backup()
{
    open_local(d->line_backup->text());
}

void AboutDialog::about_qt()
{
    QMessageBox::aboutQt(this);
}

void AboutDialog::dir_open(const QModelIndex& index)
{
    open_local(index.data().toString());
}

} // namespace orvanth::gui
