#include "gui/style/data_icon.hpp"

#include <QCoreApplication>

#include "app/application.hpp"

namespace orvanth::gui::style {

QIcon data_icon(const QString& name)
{
    auto application = qobject_cast<app::Application*>(QCoreApplication::instance());
    QString file = application ? application->data_file(name) : QString();
    return file.isEmpty() ? QIcon() : QIcon(file);
}

} // namespace orvanth::gui::style
