#include "gui/dialogs/plugin_form_module.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "utils/shared_objects.hpp"

namespace orvanth::gui {

namespace {

struct OpenedModule
{
    form_loader::LoadForm entry = nullptr;
    QString error;
};

/// Where the module is: installed beside the program's folder, else where the build put it,
/// for the program and the tests run from the build tree.
QStringList module_candidates()
{
    const QString installed = QDir(QCoreApplication::applicationDirPath()).filePath(
        QStringLiteral(ORVANTH_FORM_LOADER_INSTALLED));
    return {QDir::cleanPath(installed), QStringLiteral(ORVANTH_FORM_LOADER_BUILT)};
}

OpenedModule open_module()
{
    OpenedModule opened;
    for ( const QString& path : module_candidates() )
    {
        if ( !QFileInfo::exists(path) )
            continue;
        const QByteArray file = QFile::encodeName(path);
        utils::SharedObjects module{file.constData()};
        if ( module.unopened() )
        {
            opened.error = module.reason();
            return opened;
        }
        opened.entry = reinterpret_cast<form_loader::LoadForm>(module.find(form_loader::load_form_symbol));
        if ( !opened.entry )
            opened.error = QStringLiteral("%1 has no %2").arg(path, QLatin1String(form_loader::load_form_symbol));
        return opened;
    }
    opened.error = QStringLiteral("the form module is not installed");
    return opened;
}

} // namespace

form_loader::LoadForm plugin_form_loader(QString& error)
{
    static const OpenedModule opened = open_module();
    if ( !opened.entry )
        error = opened.error;
    return opened.entry;
}

} // namespace orvanth::gui
