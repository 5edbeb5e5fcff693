#pragma once

#include <QDir>
#include <QDirIterator>
#include <QStringList>

namespace orvanth::test {

/// Every path below @p root, relative to it and sorted, links included and not followed:
/// what an extraction or an installation left on disk.
inline QStringList file_tree(const QString& root)
{
    QStringList paths;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while ( it.hasNext() )
        paths.push_back(QDir(root).relativeFilePath(it.next()));
    paths.sort();
    return paths;
}

} // namespace orvanth::test
