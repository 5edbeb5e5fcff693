#pragma once

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

class QNetworkReply;

namespace orvanth::gui {

/**
 * A minimal GraphQL-over-HTTP client: posts a query and its variables as JSON to one
 * endpoint and reports each request's start, progress and end.
 */
class GraphQl : public QObject
{
    Q_OBJECT

public:
    /// Answers above this size are cut off: a search answer is a few kilobytes, an animation a few megabytes.
    static constexpr qint64 max_reply_size = 16 * 1024 * 1024;
    /// A request without any data for this long ends with a time-out error.
    static constexpr int transfer_timeout_ms = 30000;

    /// Only an http or https @p url is used; any other leaves the endpoint empty, so requests fail.
    explicit GraphQl(const QString& url);

    /// Starts one request; the outcome arrives through the signals. The reply is returned so
    /// that a caller can tell the answer to its latest request from older ones.
    QNetworkReply* query(const QString& query, const QJsonObject& variables);

    /// The request a GET through the client's manager should use: the same caps and redirects.
    static QNetworkRequest request(const QUrl& url);

    QUrl endpoint;
    QNetworkAccessManager network;

Q_SIGNALS:
    void query_started();
    void query_progress(qulonglong bytes, qulonglong total);
    void query_finished(QNetworkReply* reply);

public:
    /// Aborts @p reply once it announces or brings more than max_reply_size bytes.
    static void cap_size(QNetworkReply* reply);
    /// Whether a finished @p reply was cut off, or holds more than the cap: on a fast link a
    /// whole answer can arrive before any progress report could stop it.
    static bool over_cap(const QNetworkReply* reply);
};

} // namespace orvanth::gui
