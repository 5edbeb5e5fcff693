/*
 * Serves a web font catalogue as a four-column table and installs the styles of a chosen family.
 * refresh requests the catalogue, and parse_json replaces the rows with its families, reattaching
 * fonts installed earlier by the same model. download_font fetches a family's styles one after
 * another: each finished reply starts the next request through download_style. Replies arrive
 * asynchronously, so progress, errors and completion are reported by signals.
 */
#include "gui/font/google_fonts_model.hpp"

#include <map>

#include <QHash>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "app/settings/settings.hpp"
#include "gui/font/reply_error.hpp"
#include "model/text/custom_font_database.hpp"

namespace orvanth::gui::font {

namespace {

constexpr const char* css_endpoint = "https://fonts.googleapis.com/";
constexpr const char* catalogue_endpoint = "https://www.googleapis.com/webfonts/v1/webfonts";
constexpr int max_redirects = 3;
// In milliseconds: a transfer that moves no data for 30 seconds is aborted.
constexpr int transfer_timeout = 30000;
/// A catalogue is a few megabytes; anything far larger is no catalogue.
constexpr qint64 max_catalogue_size = 64 * 1024 * 1024;

using GoogleFont = GoogleFontsModel::GoogleFont;

// Catalogue and font requests both come through here and so share the same limits. The policy
// follows a redirect from http to https, but not one from https down to http.
QNetworkRequest make_request(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(max_redirects);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(transfer_timeout);
    return request;
}

// The comparison is exact and case-sensitive. Unknown or missing text becomes Any, so such a
// family still gets a row.
GoogleFont::Category category_from(const QString& text)
{
    if ( text == QLatin1String("sans-serif") ) return GoogleFont::SansSerif;
    if ( text == QLatin1String("serif") ) return GoogleFont::Serif;
    if ( text == QLatin1String("display") ) return GoogleFont::Display;
    if ( text == QLatin1String("handwriting") ) return GoogleFont::Handwriting;
    if ( text == QLatin1String("monospace") ) return GoogleFont::Monospace;
    return GoogleFont::Any;
}

QString status_icon(GoogleFont::Status status)
{
    switch ( status )
    {
        case GoogleFont::Downloading: return QStringLiteral("package-install");
        case GoogleFont::Broken: return QStringLiteral("package-broken");
        case GoogleFont::Downloaded: return QStringLiteral("package-installed-updated");
        case GoogleFont::Available: break;
    }
    return QStringLiteral("package-available");
}

} // namespace

// The style is written as an italic flag and a weight: family "Lato" in italic 700 ends in
// "css2?family=Lato:ital,wght@1,700&display=swap".
QString GoogleFont::css_url(const Style& style) const
{
    const QByteArray encoded = QUrl::toPercentEncoding(family);
    return QString::fromLatin1(css_endpoint) + QStringLiteral("css2?family=%1:ital,wght@%2,%3&display=swap")
        .arg(QString::fromLatin1(encoded)).arg(style.italic ? 1 : 0).arg(style.weight);
}

class GoogleFontsModel::Private
{
public:
    explicit Private(GoogleFontsModel* parent) : parent(parent) {}

    // Called anew for each use, so changed settings take effect at the next request. A source that
    // has been set replaces the settings entirely, including the default address.
    Credentials credentials() const
    {
        if ( source )
            return source();
        return {
            app::settings::get<QString>(QStringLiteral("api_credentials"), QStringLiteral("Google Fonts/URL"),
                                        QString::fromLatin1(catalogue_endpoint)),
            app::settings::get<QString>(QStringLiteral("api_credentials"), QStringLiteral("Google Fonts/Token"), {}),
        };
    }

    bool response_ok(QNetworkReply* reply)
    {
        // Only 200 counts as success. A reply without any HTTP status converts to 0 and is
        // reported as an error too.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if ( reply->error() == QNetworkReply::NoError && status == 200 )
            return true;
        // Offline there is no reason phrase: the network's own text says what happened.
        Q_EMIT parent->error(reply_error_text(reply));
        return false;
    }

    void parse_json(const QJsonDocument& json)
    {
        // The reset brackets the whole rebuild, because views must drop their indexes before the
        // rows go away. Listeners to refresh_finished see the new rows, as it is emitted after the
        // reset ends.
        parent->beginResetModel();
        fonts.clear();
        const QJsonArray items = json.object().value(QStringLiteral("items")).toArray();
        for ( int n = 0; n < items.size(); n++ )
        {
            const QJsonObject item = items[n].toObject();
            auto font = std::make_shared<GoogleFont>();
            font->status = GoogleFont::Available;
            // The rank is the position in the answer, which refresh requests by popularity.
            // Families skipped below leave a gap: if the first item has no files, the second fills
            // row 0 with rank 2.
            font->rank = n + 1;
            font->family = item.value(QStringLiteral("family")).toString();
            const QJsonObject files = item.value(QStringLiteral("files")).toObject();
            // value() returns a copy, and the const reference keeps it alive for the loop. An
            // unknown family gives an empty map.
            const auto& known = installed.value(font->family);
            for ( auto it = files.begin(); it != files.end(); ++it )
            {
                GoogleFont::Style style = style_from_slug(it.key());
                style.url = QUrl(it.value().toString());
                auto found = known.find({style.weight, style.italic});
                if ( found != known.end() )
                    style.font = found->second;
                font->styles.push_back(style);
            }
            // Orders by weight, upright before italic: the keys "700", "italic" and "regular" end
            // up as 400, 400 italic, 700.
            std::stable_sort(font->styles.begin(), font->styles.end(), [](const GoogleFont::Style& a, const GoogleFont::Style& b) {
                return a.weight != b.weight ? a.weight < b.weight : (!a.italic && b.italic);
            });
            // A family with nothing to download gets no row. Leaving before the subsets are read
            // also keeps its subsets out of the shared set.
            if ( font->styles.empty() )
                continue;
            for ( const auto& subset : item.value(QStringLiteral("subsets")).toArray() )
            {
                font->subsets.insert(subset.toString());
                subsets.insert(subset.toString());
            }
            font->category = category_from(item.value(QStringLiteral("category")).toString());
            fonts.push_back(font);
        }
        parent->endResetModel();
        Q_EMIT parent->refresh_finished();
    }

    // Compares pointers, not names. A record replaced by a refresh gives -1 even if the same
    // family is listed again.
    int row_of(const std::shared_ptr<GoogleFont>& font) const
    {
        for ( int i = 0; i < int(fonts.size()); i++ )
            if ( fonts[i] == font )
                return i;
        return -1;
    }

    void changed(const std::shared_ptr<GoogleFont>& font)
    {
        const int row = row_of(font);
        if ( row != -1 )
            Q_EMIT parent->dataChanged(parent->index(row, 0), parent->index(row, 3));
    }

    /// Holds the family's record, so a refresh meanwhile cannot free it under the download.
    void download_style(std::shared_ptr<GoogleFont> font, int index)
    {
        if ( index >= int(font->styles.size()) )
        {
            // Still Downloading means that no style failed. A Broken family ends here without
            // download_finished, and so does one whose row a refresh has replaced.
            if ( font->status == GoogleFont::Downloading )
            {
                font->status = GoogleFont::Downloaded;
                changed(font);
                const int row = row_of(font);
                if ( row != -1 )
                    Q_EMIT parent->download_finished(row);
            }
            return;
        }

        QNetworkReply* reply = network.get(make_request(font->styles[index].url));
        QObject::connect(reply, &QNetworkReply::downloadProgress, parent, [this, index, reply](qint64 received, qint64 total) {
            // Stops an oversized font during the transfer, before it is handed to the database.
            // Aborting still leads to finished, where response_ok reports the error.
            if ( received > model::CustomFontDatabase::max_font_data_size )
                reply->abort();
            // Each style counts for 100 steps, matching the maximum set in download_font: half of
            // the second style gives 1 * 100 + 50 = 150. With an unknown total only the finished
            // styles count.
            Q_EMIT parent->progress_changed(int(index * 100 + (total > 0 ? received * 100 / total : 0)));
        });
        QObject::connect(reply, &QNetworkReply::finished, parent, [this, font, index, reply] {
            // Deletion waits for the event loop, so the reply can still be read below.
            reply->deleteLater();
            Q_EMIT parent->progress_changed(index * 100 + 100);
            if ( !response_ok(reply) )
            {
                // One failed style marks the family for good in this run; the other styles are
                // still fetched, but the status is not set back.
                font->status = GoogleFont::Broken;
                changed(font);
            }
            else
            {
                const QByteArray body = reply->readAll();
                reply->close();
                GoogleFont::Style& style = font->styles[index];
                style.font = model::CustomFontDatabase::instance().add_font({}, body);
                if ( style.font.is_valid() )
                {
                    // Remembered apart from the row, so parse_json can attach the font again after
                    // a refresh has built new records.
                    installed[font->family][{style.weight, style.italic}] = style.font;
                    style.font.set_source_url(style.url.toString());
                    style.font.set_css_url(font->css_url(style));
                }
                else
                {
                    font->status = GoogleFont::Broken;
                    changed(font);
                    Q_EMIT parent->error(tr("Could not add font"));
                }
            }
            // Runs after success and failure alike. The next request starts only now, so a
            // family's styles load one at a time and in order.
            download_style(font, index + 1);
        });
    }

    static QString tr(const char* text) { return GoogleFontsModel::tr(text); }

    GoogleFontsModel* parent;
    CredentialSource source;
    // The position in this vector is the table row.
    std::vector<std::shared_ptr<GoogleFont>> fonts;
    QNetworkAccessManager network;
    // Keyed by family, then by weight and italic flag, so 700 and 700 italic are separate entries.
    QHash<QString, std::map<std::pair<int, bool>, model::CustomFont>> installed;
    std::set<QString> subsets;
};

GoogleFontsModel::GoogleFontsModel()
    : d(std::make_unique<Private>(this))
{
}

GoogleFontsModel::~GoogleFontsModel() = default;

void GoogleFontsModel::set_credential_source(CredentialSource source)
{
    d->source = std::move(source);
}

void GoogleFontsModel::refresh()
{
    const Credentials credentials = d->credentials();
    // The query is appended as text, so the configured address must not carry one of its own.
    // Sorting by popularity is what gives the ranks their meaning.
    const QUrl url(credentials.url + QStringLiteral("?sort=popularity&key=") + credentials.token, QUrl::TolerantMode);
    Q_EMIT max_progress_changed(100);
    Q_EMIT progress_changed(0);
    QNetworkReply* reply = d->network.get(make_request(url));
    // Replaces the 0 to 100 scale set above with byte counts once data arrives.
    connect(reply, &QNetworkReply::downloadProgress, this, &GoogleFontsModel::response_progress);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if ( received > max_catalogue_size )
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // Sent before the reply is checked, so the progress display is reset after a failure as
        // well.
        Q_EMIT max_progress_changed(0);
        if ( !d->response_ok(reply) )
            return;
        const QByteArray body = reply->readAll();
        reply->close();
        QJsonParseError parse_error;
        const QJsonDocument json = QJsonDocument::fromJson(body, &parse_error);
        if ( parse_error.error != QJsonParseError::NoError )
            Q_EMIT error(parse_error.errorString());
        d->parse_json(json);
    });
}

bool GoogleFontsModel::has_token() const
{
    return !d->credentials().token.isEmpty();
}

QUrl GoogleFontsModel::insecure_address() const
{
    const QUrl address(d->credentials().url, QUrl::TolerantMode);
    if ( address.scheme() == QLatin1String("https") )
        return {};
    // Only scheme, host and path: a query may carry a key.
    return address.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

void GoogleFontsModel::download_font(int row)
{
    if ( row < 0 || row >= int(d->fonts.size()) )
        return;
    auto font = d->fonts[row];
    // Set before the first request, because download_style announces success only if it still
    // finds this status at the end.
    font->status = GoogleFont::Downloading;
    Q_EMIT dataChanged(index(row, 0), index(row, 3));
    Q_EMIT progress_changed(0);
    // One hundred steps per style: a family with four styles runs to 400. parse_json keeps no
    // family without styles, so this is at least 100.
    Q_EMIT max_progress_changed(100 * int(font->styles.size()));
    d->download_style(font, 0);
}

// The record stays owned by the model. A refresh can free it, so the pointer must not be kept
// across one; a row out of range gives null.
const GoogleFont* GoogleFontsModel::font(int row) const
{
    if ( row < 0 || row >= int(d->fonts.size()) )
        return nullptr;
    return d->fonts[row].get();
}

bool GoogleFontsModel::has_subset(const QModelIndex& index, const QString& subset) const
{
    const GoogleFont* font = index.isValid() ? this->font(index.row()) : nullptr;
    return font && font->subsets.count(subset);
}

// Any is compared like the other values: it matches families without a known category, not all
// families.
bool GoogleFontsModel::has_category(const QModelIndex& index, GoogleFont::Category category) const
{
    const GoogleFont* font = index.isValid() ? this->font(index.row()) : nullptr;
    return font && font->category == category;
}

const std::set<QString>& GoogleFontsModel::subsets() const
{
    return d->subsets;
}

QString GoogleFontsModel::category_name(GoogleFont::Category category)
{
    switch ( category )
    {
        case GoogleFont::Display: return tr("Display");
        case GoogleFont::Handwriting: return tr("Handwriting");
        case GoogleFont::Monospace: return tr("Monospace");
        case GoogleFont::SansSerif: return tr("Sans-Serif");
        case GoogleFont::Serif: return tr("Serif");
        case GoogleFont::Any: break;
    }
    return tr("Any");
}

// The third character tells a weight from a word: "700italic" has '0' there and gives 700 italic,
// while "regular" and "italic" do not and keep the default of 400.
GoogleFont::Style GoogleFontsModel::style_from_slug(const QString& slug)
{
    GoogleFont::Style style;
    style.italic = slug.endsWith(QLatin1String("italic"));
    if ( slug.size() >= 3 && slug[2] == '0' )
        style.weight = slug.left(3).toInt();
    return style;
}

int GoogleFontsModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(d->fonts.size());
}

int GoogleFontsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant GoogleFontsModel::data(const QModelIndex& index, int role) const
{
    const GoogleFont* font = index.isValid() ? this->font(index.row()) : nullptr;
    if ( !font )
        return {};
    switch ( index.column() )
    {
        case 0:
            if ( role == Qt::DisplayRole || role == Qt::UserRole )
                return font->family;
            break;
        case 1:
            if ( role == Qt::DisplayRole )
                return category_name(font->category);
            break;
        case 2:
            // Returned as a number, so ranks compare as 2 before 10, not as text.
            if ( role == Qt::DisplayRole || role == Qt::UserRole )
                return font->rank;
            break;
        case 3:
            // The status has no display text: code reads the enum value through UserRole, and the
            // user sees the icon.
            if ( role == Qt::UserRole )
                return int(font->status);
            if ( role == Qt::DecorationRole )
                return QIcon::fromTheme(status_icon(font->status));
            break;
    }
    return {};
}

QVariant GoogleFontsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if ( orientation != Qt::Horizontal || role != Qt::DisplayRole )
        return {};
    switch ( section )
    {
        case 0: return tr("Family");
        case 1: return tr("Category");
        case 2: return tr("Rank");
        case 3: return tr("Status");
    }
    return {};
}

// The maximum goes out first, so the byte count that follows is measured against the right range.
void GoogleFontsModel::response_progress(qint64 received, qint64 total)
{
    Q_EMIT max_progress_changed(int(total));
    Q_EMIT progress_changed(int(received));
}

} // namespace orvanth::gui::font
