#pragma once

// What the font tests share: where the corpus fonts are and whether the private
// font configuration (set up by the test main) lists them.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QString>

#include "support/corpus.hpp"

/// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace orvanth::gui::font::test {

/// Corpus fonts the private configuration hides from the system's font list.
inline constexpr const char* non_system_fonts[] = {"Yellowtail-Regular.ttf", "SourceSansPro-Regular.ttf"};

inline QString fonts_dir()
{
    return orvanth::test::corpus_dir(QStringLiteral("svg/resvg/fonts"));
}

inline QString font_file(const QString& name)
{
    return fonts_dir() + '/' + name;
}

inline bool have_fonts()
{
    return QFile::exists(font_file(QStringLiteral("NotoSans-Regular.ttf")));
}

inline QByteArray read_font(const QString& name)
{
    QFile file(font_file(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

/**
 * An icon theme of our own holding @p names, so that icons asked for by theme name
 * can be told apart on a machine without any icon theme.
 */
inline void install_test_icon_theme(const QStringList& names)
{
    static QTemporaryDir dir;
    QDir root(dir.path());
    root.mkpath(QStringLiteral("orvanth-test/16x16/actions"));
    QFile index(root.filePath(QStringLiteral("orvanth-test/index.theme")));
    index.open(QIODevice::WriteOnly);
    index.write("[Icon Theme]\nName=orvanth-test\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    for ( const QString& name : names )
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        image.save(root.filePath(QStringLiteral("orvanth-test/16x16/actions/%1.png").arg(name)));
    }
    QIcon::setThemeSearchPaths({dir.path()});
    QIcon::setThemeName(QStringLiteral("orvanth-test"));
}

} // namespace orvanth::gui::font::test

#define ORVANTH_REQUIRE_FONTS() \
    if ( !orvanth::gui::font::test::have_fonts() ) \
        GTEST_SKIP() << "corpus fonts not found in " << orvanth::gui::font::test::fonts_dir().toStdString()
