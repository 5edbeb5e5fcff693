/*
 * Sets the interpreter's home and library path through environment variables, so it has to run
 * before the interpreter reads them. A PYTHONHOME that is already set leaves PYTHONPATH untouched
 * as well.
 */
#include "editor/python_environment.hpp"

#include <QDir>

#include "app/environment.hpp"
#include "app/log/log.hpp"

namespace orvanth::editor {

void setup_python_environment(const QString& python_home, const QString& python_lib)
{
    app::Environment::Variable home("PYTHONHOME");
    if ( !home.empty() )
        return;

    home.set(python_home);
    app::log::Log(QStringLiteral("Python")).log(QStringLiteral("Setting PYTHONHOME to ") + python_home, app::log::Info);

    if ( !python_lib.isEmpty() )
    {
        app::Environment::Variable path("PYTHONPATH");
        path.push_back(python_lib, QString(QDir::listSeparator()));
    }
}

} // namespace orvanth::editor
