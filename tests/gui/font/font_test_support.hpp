#pragma once

// What the font tests share: where the corpus fonts are and whether the private
// font configuration (set up by the test main) lists them.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include "support/corpus.hpp"

namespace orvanth::gui::font::test {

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

} // namespace orvanth::gui::font::test

#define ORVANTH_REQUIRE_FONTS() \
    if ( !orvanth::gui::font::test::have_fonts() ) \
        GTEST_SKIP() << "corpus fonts not found in " << orvanth::gui::font::test::fonts_dir().toStdString()
