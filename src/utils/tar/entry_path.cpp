#include "utils/tar/entry_path.hpp"

#include <QRegularExpression>
#include <QStringList>

namespace orvanth::utils::tar {

std::optional<QString> safe_relative_path(const QString& entry_path)
{
    if ( entry_path.isEmpty() || entry_path.startsWith('/') || entry_path.startsWith('\\') )
        return {};

    // "C:x" is relative to the current folder of drive C, "C:\x" absolute: both leave.
    if ( entry_path.size() >= 2 && entry_path[1] == ':' )
        return {};

    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    QStringList kept;
    for ( const QString& part : entry_path.split(separators, Qt::SkipEmptyParts) )
    {
        if ( part == QLatin1String("..") || part.contains(QChar(0)) )
            return {};
        if ( part != QLatin1String(".") )
            kept.push_back(part);
    }
    // Only "." parts: the folder itself.
    return kept.join('/');
}

} // namespace orvanth::utils::tar
