/*
 * Sends GraphQL queries as JSON over HTTP and passes each reply's progress and end on as signals.
 * The constructor and request() both drop addresses that are not http or https. query() announces
 * the start, posts the body, then attaches the size limit and the forwarding to the reply it
 * returns.
 */
#include "gui/dialogs/graphql.hpp"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace orvanth::gui {

namespace {

bool web_url(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

} // namespace

GraphQl::GraphQl(const QString& url)
{
    QUrl parsed(url, QUrl::TolerantMode);
    // The address is a setting: a file or custom-scheme address must not be read from.
    if ( web_url(parsed) )
        endpoint = parsed;
}

QNetworkRequest GraphQl::request(const QUrl& url)
{
    // An address of another scheme is replaced by an empty one, so the request fails instead of
    // reading a local file.
    QNetworkRequest request(web_url(url) ? url : QUrl());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    request.setTransferTimeout(transfer_timeout_ms);
    return request;
}

void GraphQl::cap_size(QNetworkReply* reply)
{
    // A missing Content-Length reads as 0 and passes here; the count of received bytes below then
    // stops an oversized reply. Aborting still emits finished(), so handlers must ask over_cap().
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        if ( reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > max_reply_size )
            reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 bytes, qint64) {
        if ( bytes > max_reply_size && reply->isRunning() )
            reply->abort();
    });
}

bool GraphQl::over_cap(const QNetworkReply* reply)
{
    return reply->bytesAvailable() > max_reply_size || reply->error() == QNetworkReply::OperationCanceledError;
}

QNetworkReply* GraphQl::query(const QString& query, const QJsonObject& variables)
{
    QJsonObject body;
    body[QStringLiteral("query")] = query;
    body[QStringLiteral("variables")] = variables;

    QNetworkRequest request = GraphQl::request(endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));

    // Listeners run before the request is posted, so they cannot know its reply yet.
    Q_EMIT query_started();
    QNetworkReply* reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Indented));
    cap_size(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { Q_EMIT query_finished(reply); });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 bytes, qint64 total) {
        Q_EMIT query_progress(qulonglong(bytes), qulonglong(total));
    });
    return reply;
}

} // namespace orvanth::gui
