#pragma once

// Real files made by other tools live beside the checkout, not in it; a user's
// clone has none, so tests that read them skip with a clear message.

#include <QDir>
#include <QDirIterator>
#include <QString>
#include <QStringList>

namespace orvanth::test {

inline QString corpus_dir(const QString& sub = {})
{
    QDir dir(QStringLiteral(ORVANTH_CORPUS_DIR));
    return sub.isEmpty() ? dir.absolutePath() : dir.absoluteFilePath(sub);
}

inline QString data_dir(const QString& file = {})
{
    QDir dir(QStringLiteral(ORVANTH_TEST_DATA_DIR));
    return file.isEmpty() ? dir.absolutePath() : dir.absoluteFilePath(file);
}

/// The files under @p sub matching @p patterns, at any depth, sorted. Format schemas
/// and bundled copies describe or repeat the samples and are left out.
inline QStringList corpus_files(const QString& sub, const QStringList& patterns)
{
    QStringList files;
    QDirIterator it(corpus_dir(sub), patterns, QDir::Files, QDirIterator::Subdirectories);
    while ( it.hasNext() )
    {
        const QString path = it.next();
        if ( !path.contains(QLatin1String("/schema/")) && !path.contains(QLatin1String("/bundled/")) )
            files.push_back(path);
    }
    files.sort();
    return files;
}

} // namespace orvanth::test

#define ORVANTH_REQUIRE_CORPUS(sub)                                                          \
    do {                                                                                     \
        if ( !QDir(::orvanth::test::corpus_dir(sub)).exists() )                              \
            GTEST_SKIP() << "corpus folder " << ::orvanth::test::corpus_dir(sub).toStdString() \
                         << " is absent (it lives beside the checkout); skipping";           \
    } while ( false )
