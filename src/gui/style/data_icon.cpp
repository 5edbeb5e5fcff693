#include "gui/style/data_icon.hpp"

#include <QCoreApplication>
#include <QHash>

#include "app/application.hpp"

namespace orvanth::gui::style {

QIcon data_icon(const QString& name)
{
    auto application = qobject_cast<app::Application*>(QCoreApplication::instance());
    if ( !application )
        return {};
    // One icon per file: the timeline asks for one per keyframe mark, and each lookup
    // searches every data folder on disk and parses the SVG again, where a shared icon
    // renders from the pixmap cache. Never destroyed, as the application it needs is
    // gone by the time static objects are.
    static auto* icons = new QHash<QString, QIcon>();
    auto found = icons->constFind(name);
    if ( found != icons->constEnd() )
        return *found;
    QString file = application->data_file(name);
    QIcon icon = file.isEmpty() ? QIcon() : QIcon(file);
    icons->insert(name, icon);
    return icon;
}

} // namespace orvanth::gui::style
