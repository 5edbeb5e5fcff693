#include "gui/cli/frame_files.hpp"

#include <cmath>

#include <QDir>
#include <QFileInfo>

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

} // namespace orvanth::gui
