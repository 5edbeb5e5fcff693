#include "gui/font/font_loader.hpp"

#include <set>

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>

#include "gui/font/reply_error.hpp"
#include "io/svg/detail/css_parser.hpp"
#include "model/document.hpp"
#include "model/text/custom_font_database.hpp"

namespace orvanth::gui::font {

namespace {

constexpr int max_redirects = 3;
constexpr int default_transfer_timeout = 30000;

bool is_web(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

/// Base64 in either alphabet: data URLs written by browsers and most tools use the
/// standard one, some writers the URL-safe one; characters of neither are skipped.
QByteArray decode_base64(const QByteArray& text)
{
    QByteArray standard = text;
    for ( char& c : standard )
    {
        if ( c == '-' )
            c = '+';
        else if ( c == '_' )
            c = '/';
    }
    return QByteArray::fromBase64(standard);
}

/**
 * The sheet with every unquoted url() value quoted: such a value may hold ";"
 * (as data: URLs do, and as this editor's SVG export writes them), which the style
 * sheet reader would otherwise take for the end of the declaration.
 */
QString quote_urls(const QString& css)
{
    static const QRegularExpression unquoted(QStringLiteral(R"(url\(\s*([^'"\s)][^)\s]*)\s*\))"));
    QString result = css;
    result.replace(unquoted, QStringLiteral("url(\"\\1\")"));
    return result;
}

QString unquote(const QString& text)
{
    if ( text.size() >= 2 && (text[0] == '"' || text[0] == '\'') )
        return text.mid(1, text.size() - 2);
    return text;
}

} // namespace

class FontLoader::Private
{
public:
    struct QueueItem
    {
        int id = -1;
        QString name;
        QUrl url;
        QUrl css_url;
    };

    explicit Private(FontLoader* parent) : parent(parent)
    {
        QObject::connect(&network, &QNetworkAccessManager::finished, parent,
                         [this](QNetworkReply* reply) { handle_response(reply); });
    }

    void queue_item(QueueItem item)
    {
        for ( const QueueItem& other : queue )
            if ( other.url == item.url )
                return;
        queue.push_back(std::move(item));
        if ( loading )
        {
            load_item(int(queue.size()) - 1);
            Q_EMIT parent->fonts_queued(int(queue.size()));
        }
    }

    void load_item(int index)
    {
        // A copy: loading may append to the queue.
        QueueItem item = queue[index];
        if ( item.url.isLocalFile() )
            load_file(item);
        else if ( item.url.scheme() == QLatin1String("data") )
            load_data(item);
        else if ( is_web(item.url) && remote_allowed )
            request(item);
        else if ( is_web(item.url) )
            fail(tr("Not fetched without asking: %1").arg(item.url.toString()), item.id);
        else
            fail(tr("Unsupported address %1").arg(item.url.toString()), item.id);
    }

    void fail(const QString& message, int id)
    {
        Q_EMIT parent->error(message, id);
        complete();
    }

    void load_file(const QueueItem& item)
    {
        QFile file(item.url.toLocalFile());
        if ( !file.open(QIODevice::ReadOnly) )
        {
            Q_EMIT parent->error(tr("Could not open file %1").arg(file.fileName()), item.id);
        }
        else if ( file.size() > max_size )
        {
            Q_EMIT parent->error(tr("File too large: %1").arg(file.fileName()), item.id);
        }
        else
        {
            parse(item.name, item.id, file.readAll(), item.css_url, item.url);
        }
        complete();
    }

    void load_data(const QueueItem& item)
    {
        const QStringList parts = item.url.path(QUrl::FullyDecoded).split(';');
        if ( !parts.isEmpty() && parts.back().startsWith(QLatin1String("base64,")) )
        {
            QByteArray bytes = decode_base64(parts.back().mid(7).toLatin1());
            if ( bytes.size() > max_size )
                Q_EMIT parent->error(tr("Data URL too large"), item.id);
            else
                parse(item.name, item.id, bytes, item.css_url, item.url);
        }
        else
        {
            Q_EMIT parent->error(tr("Invalid data URL"), item.id);
        }
        complete();
    }

    void request(const QueueItem& item)
    {
        QNetworkRequest request(item.url);
        request.setMaximumRedirectsAllowed(max_redirects);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setTransferTimeout(transfer_timeout);
        QNetworkReply* reply = network.get(request);
        reply->setProperty("css_url", item.css_url);
        reply->setProperty("id", item.id);
        reply->setProperty("name_alias", item.name);
        active.insert(reply);
        // A server may send anything: stop reading once the body passes the cap.
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [this, reply](qint64 received, qint64 total) {
            if ( received > max_size || total > max_size )
            {
                reply->setProperty("too_large", true);
                reply->abort();
            }
        });
    }

    void handle_response(QNetworkReply* reply)
    {
        reply->deleteLater();
        // Replies aborted by clear() were forgotten first and count for nothing.
        if ( active.erase(reply) == 0 )
            return;

        const int id = reply->property("id").toInt();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Progress reports may come too late to stop a fast answer: check what arrived too.
        if ( reply->bytesAvailable() > max_size )
            reply->setProperty("too_large", true);
        if ( reply->error() == QNetworkReply::NoError && status == 200 && !reply->property("too_large").toBool() )
        {
            const QByteArray body = reply->readAll();
            reply->close();
            parse(reply->property("name_alias").toString(), id, body,
                  reply->property("css_url").toUrl(), reply->url());
        }
        else if ( reply->property("too_large").toBool() )
        {
            Q_EMIT parent->error(tr("Download too large: %1").arg(reply->url().toString()), id);
        }
        else
        {
            Q_EMIT parent->error(reply_error_text(reply), id);
        }
        complete();
    }

    void complete()
    {
        completed++;
        Q_EMIT parent->fonts_loaded(completed);
        if ( completed >= int(queue.size()) )
            Q_EMIT parent->finished();
    }

    void parse(const QString& name, int id, const QByteArray& bytes, const QUrl& css_url, const QUrl& source_url)
    {
        switch ( model::CustomFontDatabase::font_data_format(bytes) )
        {
            case model::CustomFontDatabase::TrueType:
            case model::CustomFontDatabase::OpenType:
            {
                model::CustomFont font = model::CustomFontDatabase::instance().add_font(name, bytes);
                // A refused font would become a bogus asset and an empty family: report it instead.
                if ( !font.is_valid() )
                {
                    Q_EMIT parent->error(tr("Could not add font from %1").arg(source_url.toString()), id);
                    return;
                }
                font.set_source_url(source_url.toString());
                font.set_css_url(css_url.toString());
                fonts.push_back(font);
                if ( id != -1 )
                    Q_EMIT parent->success(id);
                return;
            }
            case model::CustomFontDatabase::Unrecognized:
                parse_css(id, bytes, source_url);
                return;
            case model::CustomFontDatabase::Woff2:
            case model::CustomFontDatabase::Woff:
                Q_EMIT parent->error(tr("Font format not supported for %1").arg(source_url.toString()), id);
                return;
        }
    }

    /// Whether a sheet at @p sheet may make the loader read @p address.
    static bool source_allowed(const QUrl& address, const QUrl& sheet)
    {
        if ( address.scheme() == QLatin1String("data") || is_web(address) )
            return true;
        // Only a sheet that is itself a local file may name local files (its neighbours).
        return address.isLocalFile() && sheet.isLocalFile();
    }

    void parse_css(int id, const QByteArray& bytes, const QUrl& sheet_url)
    {
        if ( !bytes.contains("@font-face") )
        {
            Q_EMIT parent->error(tr("No font found in %1").arg(
                sheet_url.isEmpty() ? tr("the data") : sheet_url.toString()), id);
            return;
        }

        std::vector<io::svg::detail::CssStyleBlock> blocks;
        io::svg::detail::CssParser(blocks).parse(quote_urls(QString::fromUtf8(bytes)));

        static const QRegularExpression url_pattern(QStringLiteral(R"(url\s*\(\s*(['"]?)([^'")]+)(\1)\s*\))"));
        std::set<QString> taken;
        for ( const auto& block : blocks )
        {
            if ( block.selector.at_rule != QLatin1String("@font-face") )
                continue;
            QRegularExpressionMatch match = url_pattern.match(block.style.value(QStringLiteral("src")));
            if ( !match.hasMatch() )
                continue;
            const QString address = match.captured(2).trimmed();
            if ( !taken.insert(address).second )
                continue;

            QUrl url(address, QUrl::TolerantMode);
            if ( url.isRelative() && sheet_url.isValid() && !sheet_url.isEmpty() )
                url = sheet_url.resolved(url);
            if ( !source_allowed(url, sheet_url) )
            {
                Q_EMIT parent->error(tr("Unsupported address %1").arg(url.toString()), -1);
                continue;
            }
            const int batch = generation;
            queue_item({-1, unquote(block.style.value(QStringLiteral("font-family"))), url, sheet_url});
            // A user that cleared the loader from a signal ended this batch.
            if ( batch != generation )
                return;
        }

        Q_EMIT parent->fonts_queued(int(queue.size()));
        if ( id != -1 )
            Q_EMIT parent->success(id);
    }

    void abort_active()
    {
        // Aborting may report the reply finished at once: forget them all first.
        std::set<QNetworkReply*> replies;
        replies.swap(active);
        for ( QNetworkReply* reply : replies )
            reply->abort();
    }

    QNetworkAccessManager network;
    std::vector<model::CustomFont> fonts;
    int completed = 0;
    std::vector<QueueItem> queue;
    std::set<QNetworkReply*> active;
    bool loading = false;
    FontLoader* parent;
    bool remote_allowed = true;
    /// Counts clear() calls, so that a walk can tell its batch was ended under it.
    int generation = 0;
    int transfer_timeout = default_transfer_timeout;
    qint64 max_size = model::CustomFontDatabase::max_font_data_size;
};

FontLoader::FontLoader()
    : d(std::make_unique<Private>(this))
{
}

FontLoader::~FontLoader()
{
    d->abort_active();
}

void FontLoader::queue(const QString& name, const QUrl& url, int id)
{
    d->queue_item({id, name, url, {}});
}

void FontLoader::queue_data(const QString& name, const QByteArray& data, int id)
{
    if ( data.size() > d->max_size )
    {
        Q_EMIT error(tr("Data too large"), id);
        return;
    }
    d->parse(name, id, data, {}, {});
}

void FontLoader::queue_pending(model::Document* document, bool all)
{
    connect(this, &FontLoader::success, document, &model::Document::mark_asset_loaded, Qt::UniqueConnection);
    for ( const model::PendingAsset& asset : document->pending_assets() )
    {
        if ( asset.loaded && !all )
            continue;
        if ( asset.url.isValid() )
            queue(asset.name, asset.url, asset.id);
        else if ( !asset.data.isEmpty() )
            queue_data(asset.name, asset.data, asset.id);
    }
}

void FontLoader::load_queue()
{
    d->loading = true;
    // The batch's start comes first: files and data URLs end inside the walk below, and
    // a user that takes the fonts on finished() must not see a start after that.
    Q_EMIT fonts_queued(queued_total());
    Q_EMIT fonts_loaded(d->completed);
    // By index over the items there now: those queued meanwhile start as they come.
    const int count = int(d->queue.size());
    const int batch = d->generation;
    for ( int i = 0; i < count && batch == d->generation; i++ )
        d->load_item(i);
    // Nothing to wait for (fonts given as bytes only): the batch is done already.
    if ( batch == d->generation && d->queue.empty() )
        Q_EMIT finished();
}

void FontLoader::cancel()
{
    if ( !d->loading )
        return;
    clear();
}

void FontLoader::clear()
{
    d->abort_active();
    d->generation++;
    d->fonts.clear();
    d->queue.clear();
    d->completed = 0;
    d->loading = false;
    Q_EMIT fonts_queued(0);
    Q_EMIT fonts_loaded(0);
}

int FontLoader::queued_total() const
{
    return int(d->queue.size());
}

const std::vector<model::CustomFont>& FontLoader::fonts() const
{
    return d->fonts;
}

bool FontLoader::loading() const
{
    return d->loading;
}

void FontLoader::set_remote_allowed(bool allowed)
{
    d->remote_allowed = allowed;
}

bool FontLoader::remote_allowed() const
{
    return d->remote_allowed;
}

void FontLoader::set_transfer_timeout(int milliseconds)
{
    d->transfer_timeout = milliseconds;
}

void FontLoader::set_max_size(qint64 bytes)
{
    d->max_size = bytes;
}

} // namespace orvanth::gui::font

