#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

namespace orvanth::test {

/// Stands for the desktop's browser: catches the local files it is asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.push_back(url); }
};

} // namespace orvanth::test
