#include "gui/window/fallback_icons.hpp"

#include <QIcon>

// Resources of a static library must be registered by name, from the global namespace.
static void init_fallback_icon_resource()
{
    Q_INIT_RESOURCE(fallback_icons);
}

namespace orvanth::gui {

void install_fallback_icons()
{
    static const QString path = QStringLiteral(":/orvanth/fallback-icons");
    init_fallback_icon_resource();
    QStringList paths = QIcon::fallbackSearchPaths();
    if ( !paths.contains(path) )
    {
        paths.push_back(path);
        QIcon::setFallbackSearchPaths(paths);
    }
}

} // namespace orvanth::gui
