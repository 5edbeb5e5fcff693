/*
 * Lets a host program drive the editor over a local socket and supply a background image through
 * shared memory of the same name. Commands arrive as data-stream strings: ipc_read() checks the
 * length, waits for the whole string and passes it to run_command(). In return the host receives
 * the current time whenever it changes, once "hello" or "open" has turned the hooks on. Stream,
 * socket and shared memory belong together: the stream is always dropped before its socket, and
 * the loop in ipc_read() checks both again after each command, as a command can end the
 * connection.
 */
#include "gui/window/host_link.hpp"

#include <cstring>

#include <QDataStream>
#include <QPainter>
#include <QSharedMemory>
#include <QtEndian>

#include "app/log/log.hpp"
#include "gui/window/document_pause.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"

namespace orvanth::gui {

namespace {

app::log::Log ipc_log()
{
    return app::log::Log(QStringLiteral("ipc"));
}

/// The length a data-stream string gives for a null string.
constexpr quint32 null_string_length = 0xFFFFFFFF;

} // namespace

HostLink::HostLink(Host& host, DocumentPause* pause, QObject* parent)
    : QObject(parent), host(host), pause(pause)
{
}

HostLink::~HostLink()
{
    // The stream reads the socket: it goes first.
    stream.reset();
    if ( socket )
        socket->disconnect(this);
    delete socket;
}

// Replaces any earlier link. The signals are connected before connectToServer(), so an immediate
// failure is reported too. The shared memory is only named here; shared_image() attaches it.
void HostLink::ipc_connect(const QString& name)
{
    stream.reset();
    if ( socket )
    {
        // The old connection's last signals must not tear down the new one.
        socket->disconnect(this);
        socket->deleteLater();
    }
    socket = new QLocalSocket();
    stream = std::make_unique<QDataStream>(socket);
    stream->setVersion(stream_version);
    connect(socket, &QLocalSocket::errorOccurred, this, &HostLink::ipc_error);
    connect(socket, &QLocalSocket::readyRead, this, &HostLink::ipc_read);
    socket->connectToServer(name, QIODevice::ReadWrite);
    shared_memory = std::make_unique<QSharedMemory>(name);
}

void HostLink::ipc_signal_connections(bool enable)
{
    // Dropping the old connection first keeps a repeated "hello" from sending each time twice, and
    // lets "open" move the hook to the new document.
    QObject::disconnect(time_connection);
    time_source = nullptr;
    hooks_on = enable;
    if ( !enable )
        return;
    // The time hook stays on the document current now, also when the window opens another.
    if ( model::Document* document = host.document() )
    {
        time_source = document;
        time_connection = connect(document, &model::Document::current_time_changed, this, &HostLink::ipc_write_time);
    }
}

void HostLink::ipc_write_time(double time)
{
    // Unread input means the host is waiting on an answer to come: the time would get in between.
    if ( !stream || !socket || !socket->isOpen() || !stream->atEnd() )
        return;
    // A read that ran out of data leaves an error status, and QDataStream writes nothing until it
    // is reset.
    if ( stream->status() != QDataStream::Ok )
        stream->resetStatus();
    *stream << time;
    socket->flush();
}

void HostLink::ipc_error(QLocalSocket::LocalSocketError socket_error)
{
    // Taken before the switch, since one case gives up the socket.
    QString name = socket ? socket->serverName() : QStringLiteral("???");
    switch ( socket_error )
    {
        case QLocalSocket::ConnectionRefusedError:
            ipc_log().log(tr("IPC server refused connection:") + ' ' + name, app::log::Warning);
            break;
        case QLocalSocket::PeerClosedError:
            ipc_log().log(tr("IPC server closed the connection:") + ' ' + name, app::log::Info);
            // The stream reads the socket: it must not outlive it.
            stream.reset();
            if ( socket )
                socket->deleteLater();
            socket = nullptr;
            shared_memory.reset();
            break;
        case QLocalSocket::ServerNotFoundError:
            ipc_log().log(tr("IPC server not found:") + ' ' + name, app::log::Warning);
            break;
        default:
            ipc_log().log(tr("IPC error:") + ' ' + (socket ? socket->errorString() : name), app::log::Warning);
            break;
    }
}

void HostLink::drop_link(const QString& reason)
{
    // Called from within ipc_read(): clearing stream and socket also tells its callers that the
    // link is gone.
    ipc_log().log(tr("IPC server sent a malformed command:") + ' ' + reason, app::log::Warning);
    ipc_signal_connections(false);
    stream.reset();
    if ( socket )
    {
        // Disconnected before abort(), so nothing it emits comes back into ipc_error() or
        // ipc_read().
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    socket = nullptr;
    shared_memory.reset();
}

void HostLink::ipc_read()
{
    // "open " would replace the document a save is reading: commands wait for the save.
    if ( pause && pause->paused() )
    {
        // However often readyRead fires during one pause, a single read is queued. It takes
        // everything that has gathered by then.
        if ( !read_waiting )
        {
            read_waiting = true;
            pause->when_resumed(this, [this] {
                read_waiting = false;
                ipc_read();
            });
        }
        return;
    }
    // Opening a file may ask a question in a nested event loop, which delivers readyRead
    // again: the outer loop reads what came meanwhile.
    if ( reading )
        return;
    reading = true;
    while ( stream && socket && !stream->atEnd() )
    {
        // Peeking leaves the length in place for the stream to read. Fewer than four bytes wait
        // for the next delivery.
        QByteArray head = socket->peek(sizeof(quint32));
        if ( head.size() < int(sizeof(quint32)) )
            break;
        // The stream's default byte order is big-endian, and the length counts bytes of UTF-16, so
        // it must be even: "hello" announces 10. The null marker is odd but allowed, and yields a
        // null string.
        quint32 length = qFromBigEndian<quint32>(head.constData());
        if ( length != null_string_length && (length % 2 != 0 || length > max_command_bytes) )
        {
            // Without framing there is no next command to find: reading on would run garbage.
            drop_link(QStringLiteral("string length %1").arg(length));
            break;
        }

        // A command split over several deliveries is read once it is whole.
        stream->startTransaction();
        QString command;
        *stream >> command;
        if ( !stream->commitTransaction() )
            break;
        run_command(command);
    }
    reading = false;
}

// Runs with the stream and socket present, as ipc_read() has just checked. Names must match
// exactly; only "open " carries an argument.
void HostLink::run_command(const QString& command)
{
    static const QString open_prefix = QStringLiteral("open ");
    if ( command == QLatin1String("hello") )
    {
        *stream << QStringLiteral("version 1");
        socket->flush();
        ipc_signal_connections(true);
        // The time follows the version, unless more commands are already waiting: ipc_write_time()
        // then sends nothing.
        if ( model::Document* document = host.document() )
            ipc_write_time(document->current_time());
    }
    else if ( command == QLatin1String("redraw") )
    {
        // Only schedules a repaint, so several redraws in a row may end in one.
        host.repaint_canvas();
    }
    else if ( command == QLatin1String("clear") )
    {
        ipc_signal_connections(false);
    }
    else if ( command.startsWith(open_prefix) )
    {
        // All after the prefix is the path, spaces included. Opening may run an event loop in
        // which the host hangs up, which ipc_write_time() checks for.
        host.open_document(command.mid(open_prefix.size()));
        ipc_signal_connections(true);
        if ( model::Document* document = host.document() )
            ipc_write_time(document->current_time());
    }
    else if ( command == QLatin1String("bye") )
    {
        // Lets written data go out first, whereas the abort() in drop_link() discards it.
        socket->disconnectFromServer();
    }
    else
    {
        ipc_log().log(tr("IPC server sent unknown command:") + ' ' + command, app::log::Info);
    }
}

// Scales the image to cover the composition, centred and in proportion, so the rectangle may reach
// past its edges. For a 200 by 100 composition, a 400 by 100 image has ratio 4 against 2 and gets
// x -100, width 400, height 100. A 100 by 100 image gets y -50, width 200, height 200.
QRectF HostLink::image_rect(const QSizeF& composition, const QSizeF& image)
{
    if ( image.isEmpty() || composition.isEmpty() )
        return {};
    const double width = composition.width();
    const double height = composition.height();
    const double ratio = image.width() / image.height();
    if ( ratio >= width / height )
        return QRectF((width - ratio * height) / 2, 0, ratio * height, height);
    return QRectF(0, (height - width / ratio) / 2, width, width / ratio);
}

// The segment starts with width, height, format and bytes per line, then the pixels. Another
// process wrote these numbers, so each is checked before the pixels are touched; a null image
// means refusal.
QImage HostLink::image_from_segment(const void* data, qint64 size)
{
    if ( !data || size < image_header_bytes )
        return {};
    qint32 header[4];
    std::memcpy(header, data, sizeof(header));
    const qint32 width = header[0];
    const qint32 height = header[1];
    const qint32 format = header[2];
    const qint32 bytes_per_line = header[3];
    if ( width <= 0 || height <= 0 || bytes_per_line <= 0 )
        return {};
    if ( format <= QImage::Format_Invalid || format >= QImage::NImageFormats )
        return {};
    const qint64 bits = QImage::toPixelFormat(QImage::Format(format)).bitsPerPixel();
    // A line must hold its pixels rounded up to whole bytes: 10 pixels of 1 bit need (10 + 7) / 8
    // = 2. The 64-bit arithmetic keeps large widths from overflowing.
    if ( bits <= 0 || qint64(bytes_per_line) < (qint64(width) * bits + 7) / 8 )
        return {};
    // The size was checked to be at least the header, so the subtraction cannot go below zero.
    if ( qint64(height) * bytes_per_line > size - image_header_bytes )
        return {};
    const uchar* pixels = static_cast<const uchar*>(data) + image_header_bytes;
    // The inner QImage only points into the segment; copy() makes the result outlive the detach in
    // shared_image().
    return QImage(pixels, width, height, bytes_per_line, QImage::Format(format)).copy();
}

QImage HostLink::shared_image()
{
    if ( !shared_memory || !shared_memory->attach(QSharedMemory::ReadOnly) )
        return {};
    QImage image;
    // The image is copied out under the lock, and the segment is detached even when locking fails.
    if ( shared_memory->lock() )
    {
        image = image_from_segment(shared_memory->constData(), shared_memory->size());
        shared_memory->unlock();
    }
    shared_memory->detach();
    return image;
}

// Draws nothing while the hooks are off or no valid image can be read, so the caller needs no
// check of its own.
void HostLink::ipc_draw_background(QPainter* painter)
{
    if ( !hooks_on || !painter )
        return;
    model::Composition* composition = host.composition();
    if ( !composition )
        return;
    QImage image = shared_image();
    if ( image.isNull() )
        return;
    QRectF target = image_rect(QSizeF(composition->width.get(), composition->height.get()), image.size());
    painter->drawImage(target, image, QRectF(QPointF(0, 0), image.size()));
}

} // namespace orvanth::gui
