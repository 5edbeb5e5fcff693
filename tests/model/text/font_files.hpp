#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace orvanth::test {

/// Fonts of Debian's fonts-dejavu-core, read as bytes so tests never depend on the installed font list.
inline QString dejavu_path(const char* file_name)
{
    return QStringLiteral("/usr/share/fonts/truetype/dejavu/") + QString::fromLatin1(file_name);
}

inline QByteArray read_font_bytes(const char* file_name)
{
    QFile file(dejavu_path(file_name));
    if ( !file.open(QIODevice::ReadOnly) )
        return {};
    return file.readAll();
}

} // namespace orvanth::test

/// Skips the test when a DejaVu font file is missing (install fonts-dejavu-core).
#define ORVANTH_REQUIRE_FONT(bytes, file_name) \
    if ( (bytes).isEmpty() ) \
        GTEST_SKIP() << "font file " << (file_name) << " not found; install fonts-dejavu-core"
