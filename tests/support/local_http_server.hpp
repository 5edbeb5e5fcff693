#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace orvanth::test {

/// A tiny HTTP/1.0 server on 127.0.0.1 for download tests; nothing leaves the machine.
/// A path without a route answers 404.
class LocalHttpServer : public QObject
{
public:
    struct Route
    {
        int status = 200;
        QByteArray body;
        /// Send a Content-Length header (otherwise the size is only known at the end).
        bool announce_size = true;
        /// Send the headers and then nothing: the client has to give up.
        bool stall = false;
        /// Reason phrase of the status line.
        QByteArray reason = "Status";
        /// Sent as a Location header when not empty (for redirects).
        QByteArray location = QByteArray();
    };

    LocalHttpServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this]{
            while ( QTcpSocket* socket = server.nextPendingConnection() )
            {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket]{ serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    /// A route answering @p status with @p body.
    static Route reply(int status, QByteArray body = {})
    {
        Route route;
        route.status = status;
        route.body = std::move(body);
        return route;
    }

    void add(const QString& path, Route route) { routes.insert(path, std::move(route)); }

    QUrl url(const QString& path) const
    {
        return QUrl(QString("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path));
    }

    int requests = 0;
    /// The path of every request, in order.
    QStringList paths;

private:
    void serve(QTcpSocket* socket)
    {
        QByteArray& request = buffers[socket];
        request += socket->readAll();
        if ( !request.contains("\r\n\r\n") )
            return;
        requests++;
        const QList<QByteArray> request_line = request.left(request.indexOf("\r\n")).split(' ');
        const QString path = request_line.size() > 1 ? QString::fromLatin1(request_line[1]) : QString();
        paths.push_back(path);
        buffers.remove(socket);

        const auto it = routes.find(path);
        Route route = it == routes.end() ? Route{404, "missing", true, false, "Status", {}} : *it;

        QByteArray response = "HTTP/1.0 " + QByteArray::number(route.status) + " " + route.reason + "\r\n";
        response += "Content-Type: application/octet-stream\r\nConnection: close\r\n";
        if ( !route.location.isEmpty() )
            response += "Location: " + route.location + "\r\n";
        if ( route.announce_size && !route.stall )
            response += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
        response += "\r\n";
        if ( route.stall )
        {
            socket->write(response);
            return;
        }
        response += route.body;
        socket->write(response);
        socket->disconnectFromHost();
    }

    QTcpServer server;
    QHash<QString, Route> routes;
    QHash<QTcpSocket*, QByteArray> buffers;
};

} // namespace orvanth::test
