#pragma once

#include <memory>

#include <QImage>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include "gui/window/window_access.hpp"

class QDataStream;
class QPainter;
class QSharedMemory;

namespace orvanth::gui {

class DocumentPause;

/**
 * The link to a host application that uses the editor as its animation editor.
 *
 * The editor connects as a client to the host's local socket, answers its commands
 * ("hello", "redraw", "clear", "open <path>", "bye"), reports the document's time while
 * linked, and paints the image the host publishes in the shared-memory segment of the
 * same name behind the canvas. Both directions carry Qt data-stream values (version 19)
 * with no framing: a command is one string.
 *
 * The host is outside input: a command split over several deliveries is read once
 * whole, a length that no command could have drops the link rather than reading
 * garbage as the next commands, and an image header that does not fit the segment
 * paints nothing.
 */
class HostLink : public QObject
{
    Q_OBJECT

public:
    /// What the link needs of the window.
    class Host : public virtual WindowAccess
    {
    public:
        /// Opens the file as the current document, as opening it by name does.
        virtual void open_document(const QString& path) = 0;
        /// Repaints the canvas, which draws the host's image again.
        virtual void repaint_canvas() = 0;
    };

    /// The data-stream version of the messages (Qt 5.13 to 5.15's encoding).
    static constexpr int stream_version = 19;
    /// The longest command accepted, in bytes of UTF-16: a path is far shorter.
    static constexpr quint32 max_command_bytes = 1 << 16;
    /// Width, height, pixel format and bytes per line, each a 32-bit integer.
    static constexpr int image_header_bytes = 16;

    HostLink(Host& host, DocumentPause* pause, QObject* parent = nullptr);
    ~HostLink() override;

    /// Connects to the host's socket @p name and follows its segment of that name.
    void ipc_connect(const QString& name);

    /// Whether time changes are reported and the host's image is painted.
    bool hooked() const { return hooks_on; }

    /// Where an image of @p image size covers a composition of @p composition size,
    /// centred and overflowing it in one direction.
    static QRectF image_rect(const QSizeF& composition, const QSizeF& image);
    /**
     * The image of a segment of @p size bytes at @p data: a copy, or null when the header
     * names no valid size or pixel format or more rows than the segment holds.
     */
    static QImage image_from_segment(const void* data, qint64 size);

public Q_SLOTS:
    void ipc_signal_connections(bool enable);
    void ipc_error(QLocalSocket::LocalSocketError socket_error);
    void ipc_read();
    void ipc_write_time(double time);
    /// Paints the host's image behind the composition while linked (the canvas's background hook).
    void ipc_draw_background(QPainter* painter);

private:
    void run_command(const QString& command);
    /// Drops the connection after the host sent something no command could be.
    void drop_link(const QString& reason);
    QImage shared_image();

    Host& host;
    DocumentPause* pause;
    QLocalSocket* socket = nullptr;
    std::unique_ptr<QDataStream> stream;
    std::unique_ptr<QSharedMemory> shared_memory;
    QPointer<model::Document> time_source;
    QMetaObject::Connection time_connection;
    bool hooks_on = false;
    bool reading = false;
    bool read_waiting = false;
};

} // namespace orvanth::gui
