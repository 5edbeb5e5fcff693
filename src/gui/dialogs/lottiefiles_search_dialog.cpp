/*
 * Searches an online animation library and lets the user pick one result to open or import.
 * Private sends a featured or search query through GraphQl, and on_response() turns the latest
 * answer into a page of tiles, each of which loads its preview picture by a separate request.
 * Clicking a tile stores its name and address and enables the two buttons that close the dialog.
 * The page field starts queries as well, so it is kept disabled while a request runs and while its
 * value is set by code.
 */
#include "gui/dialogs/lottiefiles_search_dialog.hpp"

#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNetworkReply>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>
#include <vector>

#include "app/log/log.hpp"
#include "app/settings/settings.hpp"
#include "gui/dialogs/graphql.hpp"
#include "model/assets/bitmap.hpp"
#include "ui_lottiefiles_search_dialog.h"

namespace orvanth::gui {

namespace {

// The last brace closes the query body that both callers open in front of this text, so the pieces
// are valid only together.
QString result_fields()
{
    return QStringLiteral(R"(
                {
                    query,
                    currentPage,
                    totalPages,
                    results
                    {
                        bgColor,
                        id,
                        imageFrame,
                        imageUrl,
                        lottieUrl,
                        name,
                        url,
                        likesCount,
                        commentsCount,
                        createdBy {
                            username
                        }
                    }
                }
            })");
}

bool web_url(const QUrl& url)
{
    return url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
}

// Fields that are absent or of another type do not fail: numbers become 0, texts and addresses
// empty, and the colour invalid.
LottieFilesResult parse_result(const QJsonObject& entry)
{
    LottieFilesResult result;
    result.id = entry[QStringLiteral("id")].toInt();
    result.name = entry[QStringLiteral("name")].toString();
    result.author = entry[QStringLiteral("createdBy")].toObject()[QStringLiteral("username")].toString();
    result.url = QUrl(entry[QStringLiteral("url")].toString(), QUrl::TolerantMode);
    result.image_url = QUrl(entry[QStringLiteral("imageUrl")].toString(), QUrl::TolerantMode);
    result.lottie_url = QUrl(entry[QStringLiteral("lottieUrl")].toString(), QUrl::TolerantMode);
    result.background = QColor::fromString(entry[QStringLiteral("bgColor")].toString());
    result.likes = entry[QStringLiteral("likesCount")].toInt();
    result.comments = entry[QStringLiteral("commentsCount")].toInt();
    return result;
}

} // namespace

const QString LottieFilesSearchDialog::default_endpoint = QStringLiteral("https://graphql.lottiefiles.com/");

// The GraphQl constructor takes this address only if it is http or https; with anything else the
// requests fail.
QString LottieFilesSearchDialog::endpoint()
{
    return app::settings::define<QString>(QStringLiteral("internal"), QStringLiteral("lottiefiles_graphql_url"),
                                          default_endpoint);
}

QString LottieFilesSearchDialog::featured_query_text()
{
    return QStringLiteral("\n            query Search($page: Float)\n            {\n                featured(page: $page)")
        + result_fields();
}

// The names declared here must match the keys that search_query() puts into the variables.
QString LottieFilesSearchDialog::search_query_text()
{
    return QStringLiteral("\n            query Search($withAep: Boolean, $pageSize: Float, $page: Float, $query: String!)\n"
                          "            {\n                search(withAep: $withAep, pageSize: $pageSize, page: $page, query: $query)")
        + result_fields();
}

LottieFilesResultItem::LottieFilesResultItem(LottieFilesResult result, QWidget* parent)
    : QWidget(parent), result_(std::move(result))
{
    // Clicking a tile gives it the focus, and paintEvent() uses the focus to highlight it.
    setFocusPolicy(Qt::ClickFocus);
    auto layout = new QVBoxLayout(this);
    auto name = new QLabel(result_.name, this);
    QFont bold = name->font();
    bold.setWeight(QFont::Bold);
    name->setFont(bold);
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    // The text's own width is ignored, so a long name wraps within the tile instead of widening
    // its column.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(name);
    auto author = new QLabel(tr("by %1").arg(result_.author), this);
    author->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    author->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont small = author->font();
    // Scales with the user's font: 10 points become 6.
    small.setPointSizeF(small.pointSizeF() * 0.6);
    author->setFont(small);
    layout->addWidget(author);
    // Keeps a free area in the layout, where paintEvent() draws the picture. The layout owns the
    // item; the member is a plain pointer for reading its place and changing its size.
    spacer = new QSpacerItem(image_size.width(), image_size.height(), QSizePolicy::Minimum, QSizePolicy::Minimum);
    layout->addItem(spacer);

    auto counts = new QHBoxLayout();
    auto icon_label = [this](const char* icon, const QString& tooltip) {
        auto label = new QLabel(this);
        label->setPixmap(QIcon::fromTheme(QString::fromLatin1(icon)).pixmap(32, 32));
        label->setToolTip(tooltip);
        return label;
    };
    counts->addWidget(icon_label("emblem-favorite-symbolic", tr("Likes")));
    counts->addWidget(new QLabel(QString::number(result_.likes), this));
    counts->addStretch();
    counts->addWidget(icon_label("comment-symbolic", tr("Comments")));
    counts->addWidget(new QLabel(QString::number(result_.comments), this));
    layout->addLayout(counts);

    auto view = new QPushButton(QIcon::fromTheme(QStringLiteral("internet-web-browser")), tr("View on LottieFiles..."), this);
    connect(view, &QPushButton::clicked, this, [this] {
        // The address comes from the service's answer: only web pages go to the desktop.
        if ( web_url(result_.url) )
            QDesktopServices::openUrl(result_.url);
    });
    layout->addWidget(view);

    // A placeholder until set_image() brings the preview; it stays when the download fails.
    image = QIcon::fromTheme(QStringLiteral("application-x-partial-download")).pixmap(image_size).toImage();
}

void LottieFilesResultItem::set_image_size(const QSize& size)
{
    image_size = size;
    spacer->changeSize(size.width(), size.height(), QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A layout does not notice a spacer's new size by itself; without this it would keep the old
    // geometry.
    layout()->invalidate();
}

// The picture is kept at its own size; painting stretches it to the reserved area.
void LottieFilesResultItem::set_image(const QImage& picture)
{
    image = picture;
    update();
}

void LottieFilesResultItem::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // Passes on the address of the animation, not that of the preview or the web page.
    Q_EMIT selected(result_.name, result_.lottie_url);
}

void LottieFilesResultItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A default brush paints nothing, so a tile without focus keeps its normal background.
    painter.fillRect(rect(), hasFocus() ? palette().highlight() : QBrush());
    painter.drawImage(spacer->geometry(), image);
}

class LottieFilesSearchDialog::Private
{
public:
    explicit Private(LottieFilesSearchDialog* dialog) : graphql(endpoint()), dialog(dialog) {}

    // Every page request goes through here. The text and page asked for are stored at once, so
    // that clicked_search() and page_changed() compare with the request under way and do not send
    // it twice. on_started() runs inside the call to query(), before the new reply is stored as
    // the latest.
    void send(const QString& text, const QJsonObject& variables, const QString& query, int page)
    {
        current_query = query;
        current_page = page;
        // Only the answer to the latest request may replace the page.
        latest = graphql.query(text, variables);
    }

    void featured(int page)
    {
        // The empty query text marks the featured list; page_changed() goes by it when another
        // page is wanted.
        send(featured_query_text(), {{QStringLiteral("page"), page}}, QString(), page);
    }

    void search_query(const QString& text, int page)
    {
        QJsonObject variables{
            {QStringLiteral("withAep"), false},
            {QStringLiteral("pageSize"), columns * rows},
            {QStringLiteral("page"), page},
            {QStringLiteral("query"), text},
        };
        send(search_query_text(), variables, text, page);
    }

    void on_started()
    {
        ui.label_error->hide();
        ui.progress_bar->setRange(0, 100);
        ui.progress_bar->setValue(0);
        ui.progress_bar->show();
        // More than a visual hint: page_changed() ignores changes while the field is disabled,
        // which on_response() depends on.
        ui.spin_page->setEnabled(false);
        ui.button_next->setEnabled(false);
    }

    void on_progress(qulonglong bytes, qulonglong total)
    {
        constexpr qulonglong int_max = qulonglong(std::numeric_limits<int>::max());
        // Totals below 2^31 fit the bar's int range and are used directly. A total of 0 gives an
        // empty range, shown as a busy bar.
        if ( total < (qulonglong(1) << 31) )
        {
            ui.progress_bar->setMaximum(int(total));
            ui.progress_bar->setValue(int(bytes));
        }
        else
        {
            ui.progress_bar->setMaximum(int(int_max));
            // Scales large totals down: 2^31 of 2^32 bytes puts the bar at half of its maximum. An
            // unknown total arrives as -1 cast to unsigned, the largest possible value, so the bar
            // stays near 0.
            ui.progress_bar->setValue(int(double(int_max) / double(total) * double(bytes)));
        }
    }

    void on_response(QNetworkReply* reply)
    {
        // A slower answer to an earlier request would replace the page asked for since.
        if ( reply != latest )
            return;
        ui.label_error->hide();
        ui.progress_bar->hide();

        // Tested before reading, so a cut-off or oversized body is not parsed.
        if ( GraphQl::over_cap(reply) )
        {
            ui.label_error->setText(LottieFilesSearchDialog::tr("Network Error"));
            ui.label_error->show();
            return;
        }
        // A body that is not a JSON object gives an empty object here, which then fails the test
        // for data below.
        QJsonObject top = QJsonDocument::fromJson(reply->readAll()).object();
        if ( top.contains(QStringLiteral("errors")) )
        {
            // Errors are logged but do not end the handling: a GraphQL answer can carry errors
            // next to usable data, and then the results are still shown.
            for ( const auto& error_value : top[QStringLiteral("errors")].toArray() )
            {
                QJsonObject error = error_value.toObject();
                auto stream = app::log::Log(QStringLiteral("lottiefiles"), QStringLiteral("graphql")).stream(app::log::Warning);
                stream << error[QStringLiteral("message")].toString();
                for ( const auto& location : error[QStringLiteral("locations")].toArray() )
                    stream << QStringLiteral(" ") << location[QStringLiteral("line")].toInt() << QStringLiteral(":")
                           << location[QStringLiteral("column")].toInt();
            }
        }

        QJsonObject data = top[QStringLiteral("data")].toObject();
        bool good = top[QStringLiteral("data")].isObject() &&
                    (data[QStringLiteral("search")].isObject() || data[QStringLiteral("featured")].isObject());
        if ( !good )
        {
            // There is a status code only if an HTTP answer came back. No network error at all
            // means the answer arrived but held no usable data; an error without a status means
            // that no server answered.
            QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if ( reply->error() == QNetworkReply::NoError )
            {
                ui.label_error->setText(QStringLiteral("GraphQL Error"));
            }
            else if ( !status.isValid() )
            {
                ui.label_error->setText(LottieFilesSearchDialog::tr("Network Error"));
            }
            else
            {
                QString text = LottieFilesSearchDialog::tr("HTTP Error %1: %2").arg(status.toInt())
                    .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
                app::log::Log(QStringLiteral("lottiefiles"), QStringLiteral("http")).stream(app::log::Warning)
                    << reply->url().toString() << text;
                ui.label_error->setText(text);
            }
            ui.label_error->show();
            return;
        }

        QJsonObject answer = data[QStringLiteral("featured")].isObject() ? data[QStringLiteral("featured")].toObject()
                                                                          : data[QStringLiteral("search")].toObject();
        // The service's own account of the query and page replaces what send() stored, and later
        // page changes build on it. An absent query text becomes empty, which means the featured
        // list.
        current_query = answer[QStringLiteral("query")].toString();
        current_page = answer[QStringLiteral("currentPage")].toInt();
        total_pages = answer[QStringLiteral("totalPages")].toInt();

        // The tile selected before is about to go, so there is nothing to open or import until
        // another one is clicked.
        ui.button_import->setEnabled(false);
        ui.button_open->setEnabled(false);
        // Deleting a tile also takes it out of the grid, which leaves the cells free for the new
        // page.
        while ( !results.empty() )
            results.pop_back();
        for ( const auto& entry : answer[QStringLiteral("results")].toArray() )
            add_result(parse_result(entry.toObject()));

        // Both calls can emit valueChanged. The field is still disabled from on_started(), so
        // page_changed() ignores them; enabled earlier, it could take the adjustment for a request
        // for another page. Enabling therefore comes last.
        ui.spin_page->setMaximum(total_pages);
        ui.spin_page->setValue(current_page);
        ui.label_page_count->setText(QString::number(total_pages));
        bool paging = total_pages > 1;
        ui.spin_page->setEnabled(paging);
        ui.button_next->setEnabled(paging);
    }

    void add_result(LottieFilesResult result)
    {
        int n = int(results.size());
        auto tile = std::make_unique<LottieFilesResultItem>(std::move(result), dialog);
        // The unique pointer moves into the list on the next line, so the rest of the function
        // works with the plain pointer.
        LottieFilesResultItem* raw = tile.get();
        results.push_back(std::move(tile));
        // Fills the grid row by row: with 4 columns, the tile at index 5 goes to row 1, column 1.
        int row = columns ? n / columns : 0;
        ui.result_area_layout->addWidget(raw, row, n - row * columns);
        QObject::connect(raw, &LottieFilesResultItem::selected, dialog, [this](const QString& name, const QUrl& url) {
            selected_name = name;
            selected_url = url;
            ui.button_import->setEnabled(true);
            ui.button_open->setEnabled(true);
        });
        // The address comes from the answer; request() empties it unless it is a web address, and
        // the download then fails and leaves the placeholder.
        QNetworkReply* reply = graphql.network.get(GraphQl::request(raw->result().image_url));
        GraphQl::cap_size(reply);
        // The tile may be deleted by a newer page before its picture arrives; the guard is null
        // then and the picture is dropped.
        QPointer<LottieFilesResultItem> guard(raw);
        QObject::connect(reply, &QNetworkReply::finished, dialog, [reply, guard] {
            if ( guard && reply->error() == QNetworkReply::NoError && !GraphQl::over_cap(reply) )
            {
                // The reader decodes straight from the reply, which is a readable device holding
                // the downloaded bytes.
                QImageReader reader(reply);
                guard->set_image(model::Bitmap::read_picture(reader));
            }
        });
    }

    Ui_LottieFilesSearchDialog ui;
    GraphQl graphql;
    LottieFilesSearchDialog* dialog;
    QString current_query;
    int current_page = -1;
    int total_pages = 0;
    std::vector<std::unique_ptr<LottieFilesResultItem>> results;
    QSize image_size{200, 200};
    int columns = 4;
    int rows = 3;
    QUrl selected_url;
    QString selected_name;
    // The reply on_response() accepts; answers to earlier requests are ignored.
    QPointer<QNetworkReply> latest;
};

LottieFilesSearchDialog::LottieFilesSearchDialog(QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>(this))
{
    d->ui.setupUi(this);
    d->ui.progress_bar->hide();
    d->ui.button_import->setEnabled(false);
    d->ui.button_open->setEnabled(false);
    // Room for a full row of pictures and the space around them: 200 times 4 plus 128 is 928
    // pixels.
    d->ui.result_area->setMinimumWidth(d->image_size.width() * d->columns + 128);
    connect(d->ui.button_open, &QPushButton::clicked, this, &LottieFilesSearchDialog::clicked_open);
    connect(d->ui.button_import, &QPushButton::clicked, this, &LottieFilesSearchDialog::clicked_import);
    connect(d->ui.pushButton_3, &QPushButton::clicked, this, &QDialog::reject);
    connect(d->ui.pushButton_4, &QPushButton::clicked, this, &LottieFilesSearchDialog::clicked_search);
    connect(d->ui.button_next, &QPushButton::clicked, this, &LottieFilesSearchDialog::clicked_next);
    connect(d->ui.spin_page, qOverload<int>(&QSpinBox::valueChanged), this, &LottieFilesSearchDialog::page_changed);
    connect(&d->graphql, &GraphQl::query_started, this, [this] { d->on_started(); });
    connect(&d->graphql, &GraphQl::query_progress, this, [this](qulonglong bytes, qulonglong total) {
        d->on_progress(bytes, total);
    });
    connect(&d->graphql, &GraphQl::query_finished, this, [this](QNetworkReply* reply) { d->on_response(reply); });
    // Sent after the connections above, because query_started is emitted during this call and
    // would otherwise be missed.
    d->featured(1);
}

LottieFilesSearchDialog::~LottieFilesSearchDialog()
{
    // The tiles first, then the client with what it still has in flight.
    d->results.clear();
}

void LottieFilesSearchDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->ui.retranslateUi(this);
}

const QUrl& LottieFilesSearchDialog::selected_url() const
{
    return d->selected_url;
}

const QString& LottieFilesSearchDialog::selected_name() const
{
    return d->selected_name;
}

// The dialog's result tells the caller which button was used. Both buttons stay disabled until a
// tile is clicked, so selected_url() and selected_name() belong to a click by then.
void LottieFilesSearchDialog::clicked_open()
{
    done(Open);
}

void LottieFilesSearchDialog::clicked_import()
{
    done(Import);
}

void LottieFilesSearchDialog::clicked_search()
{
    QString text = d->ui.input_query->text();
    // A text equal to the current query sends nothing; at the start that includes the empty text,
    // as the featured list is already requested.
    if ( text == d->current_query )
        return;
    // An emptied field goes back to the featured list. Texts of one or two characters are ignored:
    // "ca" sends nothing, "cat" starts a search at page 1.
    if ( text.isEmpty() )
        d->featured(1);
    else if ( text.size() >= 3 )
        d->search_query(text, 1);
}

void LottieFilesSearchDialog::clicked_next()
{
    if ( d->ui.spin_page->value() < d->total_pages )
        d->ui.spin_page->setValue(d->ui.spin_page->value() + 1);
}

void LottieFilesSearchDialog::page_changed(int page)
{
    // Skips the page already shown or requested, and changes made by code while a request has the
    // field disabled.
    if ( page == d->current_page || !d->ui.spin_page->isEnabled() )
        return;
    if ( !d->current_query.isEmpty() )
        d->search_query(d->current_query, page);
    else
        d->featured(page);
}

} // namespace orvanth::gui
