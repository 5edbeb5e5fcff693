#pragma once

// Runs the external programs that check SVG output (xmllint, rsvg-convert, headless
// Chromium, Inkscape, gzip) and compares their renders with the model's own.

#include <optional>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace orvanth::test {

/// Skips the test when @p program is not on PATH, naming the Debian package that has it.
#define ORVANTH_REQUIRE_TOOL(program, package)                                                 \
    do {                                                                                       \
        if ( QStandardPaths::findExecutable(QStringLiteral(program)).isEmpty() )               \
            GTEST_SKIP() << program << " is not installed (Debian package " << package          \
                         << ", listed in scripts/setup.sh); skipping";                          \
    } while ( false )

struct ToolResult
{
    bool finished = false;
    int exit_code = -1;
    QByteArray out;
    QByteArray err;
};

/// Runs a program to its end, processing events meanwhile (a loopback server may be serving it).
inline ToolResult run_tool(const QString& program, const QStringList& args, const QByteArray& input = {},
                           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                           int limit_ms = 120000)
{
    ToolResult result;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    if ( !process.waitForStarted() )
        return result;
    if ( !input.isEmpty() )
        process.write(input);
    process.closeWriteChannel();
    QElapsedTimer timer;
    timer.start();
    while ( process.state() != QProcess::NotRunning && timer.elapsed() < limit_ms )
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        process.waitForFinished(20);
    }
    if ( process.state() != QProcess::NotRunning )
    {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exit_code = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

/// Share of pixels (0..1) whose channels, premultiplied and over white, differ by more than @p tolerance.
inline double image_difference(QImage a, QImage b, int tolerance = 48)
{
    if ( a.size() != b.size() )
        return 1;
    const auto flatten = [](QImage image) {
        QImage out(image.size(), QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter painter(&out);
        painter.drawImage(0, 0, image);
        return out;
    };
    a = flatten(a);
    b = flatten(b);
    int off = 0;
    for ( int y = 0; y < a.height(); y++ )
    {
        const QRgb* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for ( int x = 0; x < a.width(); x++ )
        {
            if ( std::abs(qRed(la[x]) - qRed(lb[x])) > tolerance || std::abs(qGreen(la[x]) - qGreen(lb[x])) > tolerance ||
                 std::abs(qBlue(la[x]) - qBlue(lb[x])) > tolerance )
                off++;
        }
    }
    return double(off) / (a.width() * a.height());
}

/**
 * Serves one page from 127.0.0.1 to whoever asks, for as long as it lives. Requests
 * are answered from the event loop, so the caller must process events (run_tool does).
 */
class LoopbackPage
{
public:
    explicit LoopbackPage(QByteArray page) : page(std::move(page))
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while ( QTcpSocket* socket = server.nextPendingConnection() )
            {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    const bool icon = request.startsWith("GET /favicon");
                    const QByteArray body = icon ? QByteArray() : this->page;
                    socket->write((icon ? "HTTP/1.1 404 Not Found\r\n" : "HTTP/1.1 200 OK\r\n"));
                    socket->write("Content-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n");
                    socket->write(body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/page.html").arg(server.serverPort()); }
    bool listening() const { return server.isListening(); }

private:
    QByteArray page;
    QTcpServer server;
};

/// Headless Chromium's screenshot of @p page at its window size, and its console lines.
struct BrowserShot
{
    QImage image;
    QStringList console;
    QString error;
};

inline BrowserShot chromium_screenshot(const QByteArray& page, QSize size)
{
    BrowserShot shot;
    QTemporaryDir profile;
    LoopbackPage server(page);
    if ( !server.listening() )
    {
        shot.error = QStringLiteral("cannot listen on 127.0.0.1");
        return shot;
    }
    const QString png = profile.filePath(QStringLiteral("shot.png"));
    QStringList args{
        QStringLiteral("--headless"), QStringLiteral("--disable-gpu"), QStringLiteral("--disable-quic"),
        QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
        QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
        QStringLiteral("--hide-scrollbars"), QStringLiteral("--force-device-scale-factor=1"),
        QStringLiteral("--enable-logging=stderr"), QStringLiteral("--v=0"),
        QStringLiteral("--user-data-dir=") + profile.filePath(QStringLiteral("profile")),
        // Headless screenshots of very small windows come out blank: take a larger one and crop.
        QStringLiteral("--window-size=%1,%2").arg(std::max(size.width(), 500)).arg(std::max(size.height(), 400)),
        QStringLiteral("--screenshot=") + png,
    };
#ifdef Q_OS_UNIX
    if ( ::geteuid() == 0 )
        args.push_back(QStringLiteral("--no-sandbox"));
#endif
    args.push_back(server.url());

    const ToolResult result = run_tool(QStandardPaths::findExecutable(QStringLiteral("chromium")), args);
    if ( !result.finished )
    {
        shot.error = QStringLiteral("chromium did not finish");
        return shot;
    }
    for ( const QByteArray& line : result.err.split('\n') )
        if ( line.contains("CONSOLE") )
            shot.console.push_back(QString::fromUtf8(line));
    shot.image = QImage(png).copy(QRect(QPoint(0, 0), size));
    if ( shot.image.isNull() )
        shot.error = QStringLiteral("no screenshot: ") + QString::fromUtf8(result.err.right(2000));
    return shot;
}

} // namespace orvanth::test
