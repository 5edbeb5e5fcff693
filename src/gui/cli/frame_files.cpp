#include "gui/cli/frame_files.hpp"

#include <cmath>

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

namespace orvanth::gui {

int frame_digits(float last_frame)
{
    // Also no frame at all, or a range without a last frame: one digit, never a NaN.
    if ( !(last_frame > 1) )
        return 1;
    // Single-precision logarithm over the double one: this is what names the
    // files of a full render, so renders of the same file keep the same names.
    float log = std::log(last_frame);
    return int(std::ceil(log / std::log(10.0)));
}

QString frame_file_name(const QString& output, int frame, int digits)
{
    QFileInfo info(output);
    QString name = info.baseName() + QStringLiteral("%1").arg(frame, digits, 10, QChar('0'))
                   + '.' + info.completeSuffix();
    return info.dir().filePath(name);
}

bool is_png(const QByteArray& format, const QString& path)
{
    if ( !format.isEmpty() )
        return format.toLower() == "png";
    return QFileInfo(path).suffix().toLower() == QLatin1String("png");
}

void prefer_fast_png(QImageWriter& writer, const QString& path)
{
    // Qt's PNG writer maps quality 80 to 89 onto zlib level 1. The pixels are the same
    // and the files a little larger, while at the default level the encoding of a frame
    // took up to many times its drawing.
    constexpr int fastest_png_quality = 85;
    if ( is_png(writer.format(), path) )
        writer.setQuality(fastest_png_quality);
}

} // namespace orvanth::gui
