/*
 * Finds a function in a shared module, trying the installed copy first and the build tree's copy
 * second. The first usable file decides the result: if it cannot be opened or lacks the symbol,
 * the error is returned and no other path is tried.
 */
#include "gui/program_module.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "utils/shared_objects.hpp"

namespace orvanth::gui {

bool lies_in_tree(const QString& file, const QString& tree)
{
    const QString path = QFileInfo(file).canonicalFilePath();
    const QString root = QFileInfo(tree).canonicalFilePath();
    // Canonical paths are empty for files that do not exist, hence the tests. The added slash
    // keeps "/work/build2/app" from counting as inside "/work/build".
    return !path.isEmpty() && !root.isEmpty() && path.startsWith(root + QLatin1Char('/'));
}

ModuleFunction program_module_function(const QString& installed, const QString& built, const char* symbol)
{
    ModuleFunction found;
    const QString beside_program = QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(installed));
    for ( const QString& path : {beside_program, built} )
    {
        if ( !QFileInfo::exists(path) )
            continue;
        if ( path == built && !lies_in_tree(QCoreApplication::applicationFilePath(), QStringLiteral(ORVANTH_BUILD_TREE)) )
            continue;
        const QByteArray file = QFile::encodeName(path);
        utils::SharedObjects module{file.constData()};
        if ( module.unopened() )
        {
            found.error = module.reason();
            return found;
        }
        found.address = module.find(symbol);
        if ( !found.address )
            found.error = QStringLiteral("%1 has no %2").arg(path, QLatin1String(symbol));
        return found;
    }
    // Reached when neither path exists or the build tree's copy was ruled out.
    found.error = QStringLiteral("%1 is not installed").arg(QFileInfo(beside_program).fileName());
    return found;
}

} // namespace orvanth::gui
