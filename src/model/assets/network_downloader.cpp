/*
 * Downloads http and https addresses within a size limit and reports combined progress. start()
 * files a record for each request in pending, keyed by its reply; progress signals update that
 * record and the shared sums. finish() hands the body or an error message to the caller, then
 * drop() removes the record and emits download_finished when no other is left. A request whose
 * receiver dies goes to drop() through abandon(), without a callback.
 */
#include "model/assets/network_downloader.hpp"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace orvanth::model {

NetworkDownloader::PendingRequest::~PendingRequest()
{
    aborted = true;
    if ( !reply )
        return;
    // abort() emits finished() at once: cut our handlers first so nothing reaches a
    // record that is being destroyed.
    for ( const auto& connection : connections )
        QObject::disconnect(connection);
    if ( reply->isRunning() )
        reply->abort();
    // Deferred because this can run inside the reply's own finished() signal, where deleting it
    // directly would destroy the emitter.
    reply->deleteLater();
}

NetworkDownloader::NetworkDownloader() = default;

NetworkDownloader::~NetworkDownloader()
{
    // Releases the replies while the network manager still exists, and without the
    // download_finished signal that drop() would emit.
    pending.clear();
}

bool NetworkDownloader::is_fetchable(const QUrl& url)
{
    if ( !url.isValid() || url.host().isEmpty() )
        return false;
    // QUrl keeps schemes in lower case, so an address typed with HTTP matches too.
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void NetworkDownloader::start(const QUrl& url, DataCallback callback, QObject* receiver, app::log::MessageCallback on_error)
{
    if ( !is_fetchable(url) )
    {
        if ( on_error )
            on_error(tr("Only http and https addresses are downloaded, not \"%1\"").arg(url.toString()));
        return;
    }

    QNetworkRequest request(url);
    request.setTransferTimeout(timeout_ms);
    QNetworkReply* reply = manager.get(request);

    auto record = std::make_unique<PendingRequest>(reply);
    record->connections.push_back(
        connect(reply, &QNetworkReply::downloadProgress, this, &NetworkDownloader::on_download_progress)
    );
    // With the receiver as context, Qt cuts the finished() connection when it is destroyed, so the
    // callback does not run for a dead object.
    QObject* context = receiver ? receiver : this;
    record->connections.push_back(
        connect(reply, &QNetworkReply::finished, context, [this, reply, callback, on_error]{
            finish(reply, callback, on_error);
        })
    );
    if ( receiver )
    {
        // A request whose receiver is gone is abandoned, so the sums settle.
        record->connections.push_back(
            connect(receiver, &QObject::destroyed, this, [this, reply]{ abandon(reply); })
        );
    }
    pending.emplace(reply, std::move(record));
}

void NetworkDownloader::finish(QNetworkReply* reply, const DataCallback& callback, const app::log::MessageCallback& on_error)
{
    auto it = pending.find(reply);
    PendingRequest* record = it == pending.end() ? nullptr : it->second.get();
    if ( record && record->aborted )
        return;

    // Checked before the reply's error, because aborting an oversized download sets an error too
    // and would be reported as a plain failure.
    const bool too_large = record && record->too_large;
    if ( too_large )
    {
        if ( on_error )
            on_error(tr("The download of \"%1\" is larger than %2 bytes").arg(reply->url().toString()).arg(size_limit_));
    }
    else if ( reply->error() != QNetworkReply::NoError )
    {
        if ( on_error )
            on_error(tr("Could not download \"%1\": %2").arg(reply->url().toString(), reply->errorString()));
    }
    else
    {
        // One byte past the limit is enough to tell: with a limit of 100, a body of 150 bytes is
        // read up to 101 and refused.
        QByteArray body = reply->read(size_limit_ + 1);
        if ( body.size() > size_limit_ )
        {
            if ( on_error )
                on_error(tr("The download of \"%1\" is larger than %2 bytes").arg(reply->url().toString()).arg(size_limit_));
        }
        else if ( callback )
        {
            callback(body);
        }
    }

    // Comes after the callback, so download_finished follows the last result.
    if ( record )
        drop(reply);
}

void NetworkDownloader::abandon(QNetworkReply* reply)
{
    if ( pending.count(reply) )
        drop(reply);
}

void NetworkDownloader::drop(QNetworkReply* reply)
{
    auto it = pending.find(reply);
    if ( it == pending.end() )
        return;
    // The sums cover pending requests only, so this one's share leaves with it.
    received -= it->second->received;
    total -= it->second->total;
    // Destroying the record releases the reply; take it out of the map first so a
    // re-entrant call does not find it half-destroyed.
    std::unique_ptr<PendingRequest> record = std::move(it->second);
    pending.erase(it);
    record.reset();
    if ( pending.empty() )
        Q_EMIT download_finished();
}

void NetworkDownloader::on_download_progress(qint64 bytes_received, qint64 bytes_total)
{
    auto reply = qobject_cast<QNetworkReply*>(sender());
    auto it = pending.find(reply);
    if ( it == pending.end() )
        return;
    PendingRequest* record = it->second.get();

    // Only an announced size counts: at the end Qt reports an unknown total as the bytes received.
    if ( bytes_total == -1 || !reply->header(QNetworkRequest::ContentLengthHeader).isValid() )
        bytes_total = 0;

    if ( bytes_total != record->total )
    {
        total += bytes_total - record->total;
        record->total = bytes_total;
    }
    // Qt reports running totals per reply, so only the difference is added: from 300 to 500 bytes
    // the sum grows by 200.
    received += bytes_received - record->received;
    record->received = bytes_received;

    if ( bytes_received > size_limit_ || bytes_total > size_limit_ )
    {
        // finished() follows synchronously and reports the refusal.
        record->too_large = true;
        reply->abort();
        // finish() has dropped the record during abort(), so it must not be touched from here on.
        return;
    }

    if ( record->total > 0 )
        Q_EMIT download_progress(received, total);
}

} // namespace orvanth::model
