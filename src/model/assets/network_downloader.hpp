#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include "app/log/message_callback.hpp"

class QNetworkReply;

namespace orvanth::model {

/**
 * Fetches remote resources for the assets of one document and sums the progress
 * of every request in flight.
 *
 * Document files name the addresses, so only http and https are fetched, bodies
 * are capped in size and a stalled transfer is given up after a time-out.
 */
class NetworkDownloader : public QObject
{
    Q_OBJECT

public:
    /// Largest body accepted, in bytes: a remote image bigger than this is refused.
    static constexpr qint64 default_size_limit = 64 * 1024 * 1024;
    /// Milliseconds without data after which a transfer is abandoned.
    static constexpr int default_timeout_ms = 30000;

    using DataCallback = std::function<void(const QByteArray& body)>;

    /// One request in flight.
    struct PendingRequest
    {
        explicit PendingRequest(QNetworkReply* reply) : reply(reply) {}
        PendingRequest(const PendingRequest&) = delete;
        PendingRequest& operator=(const PendingRequest&) = delete;
        /// Aborts a running reply, without letting it report back, and schedules its deletion.
        ~PendingRequest();

        QNetworkReply* reply = nullptr;
        qint64 received = 0;
        qint64 total = 0;
        bool aborted = false;
        /// The body grew past the size limit: the reply was aborted for that reason.
        bool too_large = false;
        std::vector<QMetaObject::Connection> connections;
    };

    NetworkDownloader();
    ~NetworkDownloader() override;

    /// Whether get() would fetch @p url at all.
    static bool is_fetchable(const QUrl& url);

    /**
     * Starts a GET request for @p url. When it finishes, @p callback receives the whole
     * body or @p on_error a message; neither is called once @p receiver is destroyed
     * (which also abandons the request). An address that may not be fetched reports
     * its error at once and starts nothing.
     */
    template<class Callback>
    void get(const QUrl& url, Callback callback, QObject* receiver, app::log::MessageCallback on_error = {})
    {
        start(url, DataCallback(std::move(callback)), receiver, std::move(on_error));
    }

    qint64 bytes_received() const { return received; }
    qint64 bytes_total() const { return total; }
    int pending_count() const { return int(pending.size()); }

    qint64 size_limit() const { return size_limit_; }
    void set_size_limit(qint64 bytes) { size_limit_ = bytes; }
    int timeout() const { return timeout_ms; }
    void set_timeout(int milliseconds) { timeout_ms = milliseconds; }

Q_SIGNALS:
    void download_progress(qint64 bytes_received, qint64 bytes_total);
    void download_finished();

public Q_SLOTS:
    void on_download_progress(qint64 bytes_received, qint64 bytes_total);

private:
    void start(const QUrl& url, DataCallback callback, QObject* receiver, app::log::MessageCallback on_error);
    void finish(QNetworkReply* reply, const DataCallback& callback, const app::log::MessageCallback& on_error);
    void abandon(QNetworkReply* reply);
    void drop(QNetworkReply* reply);

    QNetworkAccessManager manager;
    std::unordered_map<QNetworkReply*, std::unique_ptr<PendingRequest>> pending;
    qint64 total = 0;
    qint64 received = 0;
    qint64 size_limit_ = default_size_limit;
    int timeout_ms = default_timeout_ms;
};

} // namespace orvanth::model
