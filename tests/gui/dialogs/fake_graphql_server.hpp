/*
 * Plays the service side of a GraphQL exchange inside the test's own event loop. Incoming bytes
 * gather per socket in pending until the head and the announced body are complete; then a POST is
 * recorded and one answer leaves through a timer. Tests push to answers before the client asks and
 * look at requests afterwards. A connection carries a single exchange, since the server closes it
 * once the answer is written.
 */
#pragma once

// A GraphQL service of the test's own on 127.0.0.1: it records each POST and answers
// with the next scripted answer; other requests get 404.

#include <deque>

#include <QByteArray>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace orvanth::test {

class FakeGraphQlServer : public QObject
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray body;
        int delay_ms = 0;
        /// Without a Content-Length: the client learns the size only at the end.
        bool unknown_length = false;
    };

    struct Request
    {
        QByteArray method;
        QByteArray content_type;
        QByteArray body;
        QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    };

    FakeGraphQlServer()
    {
        // No port is given, so the system picks a free one; url() has to ask the server for it.
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while ( QTcpSocket* socket = server.nextPendingConnection() )
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()); }

    std::deque<Answer> answers;
    std::vector<Request> requests;

private:
    // Runs on every readyRead, so possibly several times for one request; until the request is
    // complete it returns early and leaves the bytes in pending.
    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = pending[socket];
        buffer += socket->readAll();
        int end = buffer.indexOf("\r\n\r\n");
        if ( end < 0 )
            return;
        QByteArray head = buffer.left(end);
        Request request;
        request.method = head.left(head.indexOf(' '));
        int length = 0;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed()
        // removes. Header names are matched in lower case because HTTP ignores their case, while
        // the content type's value is taken from the unchanged line.
        for ( const QByteArray& line : head.split('\n') )
        {
            QByteArray lower = line.trimmed().toLower();
            if ( lower.startsWith("content-length:") )
                length = lower.mid(15).trimmed().toInt();
            else if ( lower.startsWith("content-type:") )
                request.content_type = line.trimmed().mid(13).trimmed();
        }
        // The 4 is the blank line's length: with the head ending at 100 and a length of 20, the
        // request is complete at 124 bytes.
        if ( buffer.size() < end + 4 + length )
            return;
        request.body = buffer.mid(end + 4, length);
        // The reference buffer is dead from here on; head and body were taken out of it before.
        pending.erase(socket);

        // A POST that finds no scripted answer left gets these defaults, status 200 with an empty
        // body.
        Answer answer;
        if ( request.method != "POST" )
        {
            answer.status = 404;
            answer.reason = "Not Found";
        }
        else
        {
            requests.push_back(request);
            if ( !answers.empty() )
            {
                answer = answers.front();
                answers.pop_front();
            }
        }
        // The socket is the timer's context, so nothing is written if it is destroyed first. The
        // answer is captured by value because the local one is gone when the timer fires.
        QTimer::singleShot(answer.delay_ms, socket, [socket, answer] {
            QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + " " + answer.reason + "\r\n"
                             "Content-Type: application/json\r\nConnection: close\r\n";
            if ( !answer.unknown_length )
                out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
            out += "\r\n";
            if ( !answer.unknown_length )
            {
                socket->write(out + answer.body);
                socket->disconnectFromHost();
                return;
            }
            // In two parts, so the client sees progress before it knows the size.
            socket->write(out + answer.body.left(1));
            socket->flush();
            // Closing the connection is what marks the end of a body sent without a length.
            QTimer::singleShot(100, socket, [socket, answer] {
                socket->write(answer.body.mid(1));
                socket->disconnectFromHost();
            });
        });
    }

    QTcpServer server;
    std::map<QTcpSocket*, QByteArray> pending;
};

} // namespace orvanth::test
