/*
 * Lists the emoji sets described in a JSON data file, downloads and installs them, and lets the
 * user pick one emoji as an SVG path. reload_sets() fills d->sets and the table together, so a
 * table row is also an index into the vector. Network replies arrive later and may find another
 * list in place, so they compare the listing number they captured with the current one before
 * touching a row. Between downloads, a set counts as installed when its folder exists, and only
 * then can add_emoji() be reached from its button.
 */
#include "gui/emoji/emoji_set_dialog.hpp"
#include "ui_emoji_set_dialog.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <limits>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "app/application.hpp"
#include "emoji/emoji_set.hpp"
#include "gui/emoji/emoji_dialog.hpp"
#include "gui/emoji/emoji_set_install.hpp"

namespace orvanth::emoji {

namespace {

/// The emoji shown in the preview columns.
const char* const preview_slugs[] = {"1f61c", "1f336", "1f432", "1f1ea-1f1fa", "1faa2", "2764"};
// Must match the length of preview_slugs and the table's columns: previews take columns 2 to 7,
// and 2 + 6 = 8 is the status column.
constexpr int preview_count = 6;
constexpr int first_preview_column = 2;
constexpr int status_column = 8;
constexpr int archive_redirects = 3;

app::Application* application()
{
    return qobject_cast<app::Application*>(QCoreApplication::instance());
}

/// The size the picker shows a set at: 72 pixels, or its largest; 0 when it has none.
int picker_size(const EmojiSet& set)
{
    if ( set.has_size(72) )
        return 72;
    // The map is sorted by size, so its last key is the largest. Sizes 32 and 128 give 128; a set
    // with only the scalable size -1 gives -1.
    return set.download.paths.empty() ? 0 : set.download.paths.rbegin()->first;
}

} // namespace

class EmojiSetDialog::Private
{
public:
    // Guards the uses of currentRow(), which is -1 while no cell is current.
    bool valid_row(int row) const
    {
        return row >= 0 && row < int(sets.size());
    }

    Ui::EmojiSetDialog ui;
    std::vector<EmojiSet> sets;
    QNetworkAccessManager network;
    QString selected_svg;
    /// Grows with each listing, so that replies to an older listing leave the rows alone.
    int listing = 0;
};

EmojiSetDialog::EmojiSetDialog(QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>())
{
    d->ui.setupUi(this);
    // Redirects are followed, but not from https down to http.
    d->network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);

    QHeaderView* rows = d->ui.emoji_set_view->verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(72);
    rows->setMaximumSectionSize(72);
    rows->setDefaultSectionSize(72);
    d->ui.emoji_set_view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    d->ui.progress_bar->hide();

    connect(d->ui.pushButton_2, &QPushButton::clicked, this, &EmojiSetDialog::reload_sets);
    connect(d->ui.button_view_website, &QPushButton::clicked, this, &EmojiSetDialog::view_website);
    connect(d->ui.emoji_set_view, &QTableWidget::currentCellChanged, this,
            [this](int row) { set_selected(row); });
    connect(d->ui.button_download, &QPushButton::clicked, this, &EmojiSetDialog::download_selected);
    connect(d->ui.button_add_emoji, &QPushButton::clicked, this, &EmojiSetDialog::add_emoji);
    connect(d->ui.pushButton_3, &QPushButton::clicked, this, &QDialog::reject);

    reload_sets();
}

EmojiSetDialog::~EmojiSetDialog() = default;

const QString& EmojiSetDialog::selected_svg() const
{
    return d->selected_svg;
}

void EmojiSetDialog::reload_sets()
{
    QTableWidget* table = d->ui.emoji_set_view;
    table->setRowCount(0);
    // Raised before the early returns below, so that late replies add no cells even when the new
    // list stays empty.
    d->listing++;

    // An empty list says why, or the user is left looking at a blank table.
    auto show_empty = [this](const QString& reason) {
        d->ui.label_no_sets->setText(reason);
        d->ui.label_no_sets->show();
    };
    d->ui.label_no_sets->hide();

    const QString name = QStringLiteral("emoji/sets.json");
    app::Application* app = application();
    QString data_file = app ? app->data_file(name) : QString();
    if ( data_file.isEmpty() )
    {
        QString reason = tr("No emoji sets are on offer: none of the data folders holds %1.").arg(name);
        const QStringList searched = app ? app->data_paths_unchecked(name) : QStringList();
        if ( !searched.isEmpty() )
            reason += QLatin1Char('\n') + tr("Looked for: %1").arg(searched.join(QStringLiteral(", ")));
        show_empty(reason);
        return;
    }
    QFile file(data_file);
    if ( !file.open(QIODevice::ReadOnly) )
    {
        show_empty(tr("No emoji sets are on offer: could not read %1: %2").arg(data_file, file.errorString()));
        return;
    }

    d->sets.clear();
    // Broken JSON, or a top level that is no array, yields an empty array and so ends in the
    // message below.
    for ( const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array() )
        d->sets.push_back(EmojiSet::load(value.toObject()));
    if ( d->sets.empty() )
        show_empty(tr("No emoji sets are on offer: %1 describes none.").arg(data_file));

    int listing = d->listing;
    for ( int row = 0; row < int(d->sets.size()); row++ )
    {
        EmojiSet& set = d->sets[row];
        // app is not null here, as data_file would be empty without it. The folder need not exist
        // yet.
        set.path = QDir(app->writable_data_path(QStringLiteral("emoji/") + install_folder_name(set.name)));
        table->setRowCount(row + 1);
        table->setItem(row, 0, new QTableWidgetItem(set.name));
        table->setItem(row, 1, new QTableWidgetItem(set.license));

        // Without a scalable folder there is nothing to preview.
        for ( int index = 0; index < preview_count && set.has_size(-1); index++ )
        {
            QString slug = QString::fromLatin1(preview_slugs[index]);
            QFile local(set.image_path(-1, slug));
            if ( set.path.exists() && local.open(QIODevice::ReadOnly) )
            {
                show_preview(&local, row, index);
                continue;
            }

            QNetworkReply* reply = d->network.get(QNetworkRequest(set.preview_url(slug)));
            // row and index are captured by value, since the loop has moved on when the reply
            // arrives. A failed reply leaves its cell empty.
            connect(reply, &QNetworkReply::finished, this, [this, reply, row, index, listing] {
                reply->deleteLater();
                if ( reply->error() == QNetworkReply::NoError && listing == d->listing )
                    show_preview(reply, row, index);
            });
        }

        if ( set.path.exists() )
            set_download_status(row, "package-installed-updated", tr("Installed"));
        else
            set_download_status(row, "package-available", tr("Not Installed"));
    }
    // The current row may now stand for another set or for none, so the buttons are set again.
    set_selected(table->currentRow());
}

void EmojiSetDialog::show_preview(QIODevice* source, int row, int index)
{
    QPixmap pixmap(72, 72);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(source->readAll());
    if ( renderer.isValid() )
    {
        // The block ends the painter before the pixmap is copied into the item; a pixmap must not
        // be copied while it is being painted on.
        QPainter painter(&pixmap);
        renderer.render(&painter);
    }
    auto item = new QTableWidgetItem();
    item->setData(Qt::DecorationRole, pixmap);
    item->setSizeHint(pixmap.size() + QSize(5, 5));
    d->ui.emoji_set_view->setItem(row, index + first_preview_column, item);
}

void EmojiSetDialog::set_download_status(int row, const char* icon_name, const QString& text)
{
    // A new item each time: setItem() takes ownership and deletes the one it replaces.
    auto item = new QTableWidgetItem();
    item->setIcon(QIcon::fromTheme(QString::fromLatin1(icon_name)));
    item->setToolTip(text);
    d->ui.emoji_set_view->setItem(row, status_column, item);
}

void EmojiSetDialog::set_selected(int row)
{
    bool valid = d->valid_row(row);
    d->ui.button_view_website->setEnabled(valid);
    d->ui.button_download->setEnabled(valid);
    // The order matters: sets[row] is read only for a valid row. Adding needs the installed
    // folder, the other two buttons do not.
    d->ui.button_add_emoji->setEnabled(valid && d->sets[row].path.exists());
}

void EmojiSetDialog::view_website()
{
    int row = d->ui.emoji_set_view->currentRow();
    if ( !d->valid_row(row) )
        return;
    // The address comes from a data file: a file or custom-scheme address could start
    // a program through the desktop's handler, so only web pages are opened.
    const QUrl& url = d->sets[row].url;
    if ( url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https") )
        QDesktopServices::openUrl(url);
}

void EmojiSetDialog::download_selected()
{
    int row = d->ui.emoji_set_view->currentRow();
    if ( !d->valid_row(row) )
        return;

    QNetworkRequest request(d->sets[row].download.url);
    request.setMaximumRedirectsAllowed(archive_redirects);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = d->network.get(request);

    d->ui.progress_bar->setMaximum(100);
    d->ui.progress_bar->setValue(0);
    d->ui.progress_bar->show();
    set_download_status(row, "package-installed-outdated", tr("Downloading"));

    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // A bar counts in int: large downloads count in kilobytes. An unknown total (-1)
        // shows a busy bar.
        int shift = total > std::numeric_limits<int>::max() ? 10 : 0;
        // A total of 3221225472 bytes exceeds the int limit of 2147483647 and becomes 3145728. A
        // maximum of 0 is what puts the bar in its busy state.
        d->ui.progress_bar->setMaximum(total < 0 ? 0 : int(total >> shift));
        d->ui.progress_bar->setValue(int(received >> shift));
    });

    // The set as it was asked for: a reload meanwhile may give the row another set.
    EmojiSet set = d->sets[row];
    int listing = d->listing;
    connect(reply, &QNetworkReply::finished, this, [this, reply, row, listing, set] {
        reply->deleteLater();
        // Decides only whether the row is updated; the archive is installed even when the list was
        // reloaded meanwhile.
        bool same_rows = listing == d->listing;
        int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Success needs the exact status 200. A reply without any HTTP status converts to 0 and
        // counts as failed.
        if ( reply->error() != QNetworkReply::NoError || status != 200 )
        {
            d->ui.progress_bar->hide();
            if ( same_rows )
                set_download_status(row, "package-broken", tr("Could not download: %1")
                    .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
            return;
        }

        QStringList folders;
        // The dialog works with two folders: the scalable one for previews and the final path, and
        // the one shown in the picker. If both sizes share a path, or picker_size() is itself -1,
        // the folder is listed once.
        for ( int size : {-1, picker_size(set)} )
            if ( set.has_size(size) && !folders.contains(set.download.paths.at(size).path) )
                folders.push_back(set.download.paths.at(size).path);
        QByteArray body = reply->readAll();
        reply->close();

        EmojiSetInstallResult result = install_emoji_set(body, folders, set.path);
        if ( same_rows )
        {
            if ( result.installed )
                set_download_status(row, "package-installed-updated", tr("Installed"));
            else
                set_download_status(row, "package-broken", result.error);
            // The selection may have moved during the download, so the buttons are refreshed for
            // the row current now; adding becomes possible if that is the set just installed.
            set_selected(d->ui.emoji_set_view->currentRow());
        }
        d->ui.progress_bar->hide();
    });
}

void EmojiSetDialog::add_emoji()
{
    int row = d->ui.emoji_set_view->currentRow();
    if ( !d->valid_row(row) )
        return;
    // Cleared first, so a cancelled picker leaves no path from an earlier choice.
    d->selected_svg.clear();

    const EmojiSet& set = d->sets[row];
    int size = picker_size(set);
    // picker_size() returns 0 for a set without any sizes, which leaves nothing to pick from.
    if ( !set.has_size(size) )
        return;

    EmojiDialog picker;
    picker.from_emoji_set(set, size);
    picker.load_emoji(EmojiDialog::Image);
    // exec() runs its own event loop while set still refers into d->sets. The picker is modal, so
    // the list cannot be reloaded from this dialog meanwhile and the reference stays valid.
    if ( picker.exec() != QDialog::Accepted )
        return;

    // The result is the path of the scalable file, whatever size the picker showed.
    d->selected_svg = set.image_path(-1, picker.current_slug());
    accept();
}

void EmojiSetDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // A language switch at run time applies the form's texts again in place, without rebuilding
    // the rows.
    if ( event->type() == QEvent::LanguageChange )
        d->ui.retranslateUi(this);
}

} // namespace orvanth::emoji
