#pragma once

#include <QString>
#include <QUrl>

namespace orvanth {

/// The program's identity texts and the call that hands them to Qt.
class AppInfo
{
public:
    static AppInfo& instance();

    QString name() const;
    QString slug() const;
    QString version() const;
    QString organization() const;
    QString description() const;
    QUrl url_docs() const;
    QUrl url_issues() const;
    QUrl url_donate() const;

    /// Sets the application and organisation names Qt derives data folders from.
    void init_qapplication() const;

private:
    AppInfo() = default;
};

} // namespace orvanth
