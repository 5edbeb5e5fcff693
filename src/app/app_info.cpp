/*
 * Supplies the program's names, version and web addresses from one shared object and registers the
 * names with Qt. The untranslated slug serves as both application and organisation name, so
 * folders Qt derives from them do not change with the language; only the display name goes through
 * tr().
 */
#include "app/app_info.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>

namespace orvanth {

namespace {

constexpr const char* site_root = "https://orvanth.org/";
constexpr const char* issues_page = "https://gitlab.com/orvanth/orvanth/-/issues";

} // namespace

AppInfo& AppInfo::instance()
{
    static AppInfo instance;
    return instance;
}

QString AppInfo::name() const
{
    return QObject::tr("Orvanth");
}

QString AppInfo::slug() const
{
    return QStringLiteral("orvanth");
}

QString AppInfo::version() const
{
    return QStringLiteral(ORVANTH_VERSION_TEXT);
}

QString AppInfo::organization() const
{
    return slug();
}

QString AppInfo::description() const
{
    return QStringLiteral("Simple vector animation program");
}

QUrl AppInfo::url_docs() const
{
    return QUrl(QString::fromLatin1(site_root));
}

QUrl AppInfo::url_issues() const
{
    return QUrl(QString::fromLatin1(issues_page));
}

QUrl AppInfo::url_donate() const
{
    // The relative path is appended to the site root because that ends in a slash.
    return url_docs().resolved(QUrl(QStringLiteral("donate/")));
}

void AppInfo::init_qapplication() const
{
    QCoreApplication::setApplicationName(slug());
    QCoreApplication::setApplicationVersion(version());
    QCoreApplication::setOrganizationName(organization());
    QGuiApplication::setApplicationDisplayName(name());
}

} // namespace orvanth
