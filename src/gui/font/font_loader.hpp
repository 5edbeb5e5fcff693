#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include "model/text/custom_font.hpp"

namespace orvanth::model {
class Document;
} // namespace orvanth::model

namespace orvanth::gui::font {

/**
 * Fetches font data from local files, data: URLs, web addresses and bytes in
 * memory, installs it in the custom font database and keeps the handles.
 * Bytes that are a CSS style sheet have their "@font-face" sources fetched too.
 *
 * Signals may come from inside load_queue() or queue(), so a user that wants to
 * delete the loader on finished() must use deleteLater().
 */
class FontLoader : public QObject
{
    Q_OBJECT

public:
    FontLoader();
    ~FontLoader() override;

    void queue(const QString& name, const QUrl& url, int id = -1);
    /// Parses @p data at once: a font is installed, a style sheet queues its sources.
    void queue_data(const QString& name, const QByteArray& data, int id = -1);
    /// Queues the document's pending assets (only those not loaded yet unless @p all);
    /// each success marks its asset loaded.
    void queue_pending(model::Document* document, bool all);
    void load_queue();
    /// Stops a running batch; does nothing while idle.
    void cancel();
    void clear();

    int queued_total() const;
    const std::vector<model::CustomFont>& fonts() const;
    bool loading() const;

    /// Whether http(s) addresses are fetched. Opening a document must not reach the
    /// network unless the user asked, so its loader turns this off.
    void set_remote_allowed(bool allowed);
    bool remote_allowed() const;
    /// Milliseconds a request may stall before it is given up.
    void set_transfer_timeout(int milliseconds);
    /// Largest body accepted from any source, in bytes.
    void set_max_size(qint64 bytes);

Q_SIGNALS:
    void finished();
    void fonts_loaded(int count);
    void fonts_queued(int total);
    void error(const QString& message, int id);
    void success(int id);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui::font
