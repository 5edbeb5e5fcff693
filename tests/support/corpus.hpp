#pragma once

// Real files made by other tools live beside the checkout, not in it; a user's
// clone has none, so tests that read them skip with a clear message.

#include <QDir>
#include <QString>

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

} // namespace orvanth::test

#define ORVANTH_REQUIRE_CORPUS(sub)                                                          \
    do {                                                                                     \
        if ( !QDir(::orvanth::test::corpus_dir(sub)).exists() )                              \
            GTEST_SKIP() << "corpus folder " << ::orvanth::test::corpus_dir(sub).toStdString() \
                         << " is absent (it lives beside the checkout); skipping";           \
    } while ( false )
