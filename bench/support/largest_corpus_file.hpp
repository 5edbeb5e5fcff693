#pragma once

// Benchmarks that time real files take the largest one of a corpus folder, so the
// figure is for the heaviest case users meet.

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QString>

namespace orvanth::bench {

/// The path of the largest file under `folder` matching `pattern`, empty when there is none.
inline QString largest_corpus_file(const QString& folder, const QString& pattern)
{
    QString largest;
    qint64 largest_size = 0;
    QDirIterator it(folder, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while ( it.hasNext() )
    {
        QFileInfo info(it.next());
        if ( info.size() > largest_size )
        {
            largest_size = info.size();
            largest = info.filePath();
        }
    }
    return largest;
}

} // namespace orvanth::bench
