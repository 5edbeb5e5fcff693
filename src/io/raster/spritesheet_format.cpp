/*
 * Draws a composition's frames into a grid of cells in one image and writes it through
 * QImageWriter. save_settings() proposes the frame size, column count and time step, and on_save()
 * reads them back under the same keys. Saving checks the options and the frame range first, then
 * computes the sheet size in 64 bits, allocates, paints cell by cell and writes. A failed check,
 * allocation or write reports a message and returns false.
 */
#include "io/raster/spritesheet_format.hpp"

#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "io/frame_range.hpp"
#include "model/assets/composition.hpp"

namespace orvanth::io::raster {

namespace {

/// The "columns" setting's range; the layout is clamped to it whatever the options say.
constexpr int min_columns = 1;
constexpr int max_columns = 64;

/// The composition's range in whole frames; null when it is out of bounds.
std::optional<std::pair<int, int>> frame_range(model::Composition* composition, QString* error = nullptr)
{
    // Checked first: converting an out-of-range frame to int is undefined.
    if ( !FrameRange::of(*composition->animation.get(), error) )
        return {};
    // Fractions are cut off towards zero: a last frame of 59.9 counts as 59.
    return std::pair<int, int>{int(composition->animation->first_frame.get()),
                               int(composition->animation->last_frame.get())};
}

} // namespace

QStringList SpritesheetFormat::extensions() const
{
    QStringList extensions{QStringLiteral("png")};
    for ( const QByteArray& format : QImageWriter::supportedImageFormats() )
        if ( format != "jpg" && format != "svg" )
            extensions.push_back(QString::fromUtf8(format));
    return extensions;
}

std::unique_ptr<app::settings::SettingsGroup> SpritesheetFormat::save_settings(model::Composition* composition) const
{
    using app::settings::Setting;
    // A range out of bounds becomes 0 to 0 here, which gives one column; on_save() is where the
    // error is reported.
    auto [first, last] = frame_range(composition).value_or(std::pair<int, int>{0, 0});
    // About square; a single frame still needs one column.
    int columns = last > first ? int(std::ceil(std::sqrt(double(last - first)))) : 1;
    // A range of 0 to 180 has a root of about 13.4, so 14 columns are proposed; long ranges stop
    // at 64.
    columns = std::clamp(columns, min_columns, max_columns);
    return std::make_unique<app::settings::SettingsGroup>(std::vector<Setting>{
        Setting(QStringLiteral("frame_width"), QT_TRANSLATE_NOOP("Settings", "Frame Width"),
                QT_TRANSLATE_NOOP("Settings", "Width of each frame"), composition->width.get(), 1, 999999),
        Setting(QStringLiteral("frame_height"), QT_TRANSLATE_NOOP("Settings", "Frame Height"),
                QT_TRANSLATE_NOOP("Settings", "Height of each frame"), composition->height.get(), 1, 999999),
        Setting(QStringLiteral("columns"), QT_TRANSLATE_NOOP("Settings", "Columns"),
                QT_TRANSLATE_NOOP("Settings", "Number of columns in the sheet"), columns, 1, 64),
        Setting(QStringLiteral("frame_step"), QT_TRANSLATE_NOOP("Settings", "Time Step"),
                QT_TRANSLATE_NOOP("Settings", "By how much each rendered frame should increase time (in frames)"),
                1, 1, 16),
    });
}

bool SpritesheetFormat::on_save(QIODevice& device, const QString& filename, model::Composition* composition,
                                const QVariantMap& options)
{
    // An absent or non-numeric option converts to 0 and is rejected by the check below, which also
    // keeps step and columns from being zero divisors further down.
    const int frame_width = options.value(QStringLiteral("frame_width")).toInt();
    const int frame_height = options.value(QStringLiteral("frame_height")).toInt();
    int columns = options.value(QStringLiteral("columns")).toInt();
    const int step = options.value(QStringLiteral("frame_step")).toInt();
    if ( frame_width < 1 || frame_height < 1 || columns < 1 || step < 1 )
    {
        error(tr("Invalid sprite sheet settings: frame size, columns and time step must be at least 1"));
        return false;
    }

    if ( columns > max_columns )
    {
        warning(tr("%1 columns are too many for a sprite sheet, using %2").arg(columns).arg(max_columns));
        columns = max_columns;
    }

    QString range_error;
    const auto range = frame_range(composition, &range_error);
    if ( !range )
    {
        error(range_error);
        return false;
    }
    auto [first, last] = *range;
    // Both ends count: 0 to 10 with step 4 gives 10 / 4 + 1 = 3 frames, at 0, 4 and 8. Widening
    // before the subtraction keeps it from overflowing int.
    const qint64 frames = last < first ? 0 : (qint64(last) - first) / step + 1;
    // Rounds up so that a part-filled last row gets its space: 3 frames in 2 columns give (3 + 1)
    // / 2 = 2 rows.
    const qint64 rows = (frames + columns - 1) / columns;
    const qint64 sheet_width = qint64(columns) * frame_width;
    const qint64 sheet_height = rows * frame_height;
    // QImage sizes are ints; far smaller sheets already fail to allocate.
    if ( sheet_width > std::numeric_limits<int>::max() || sheet_height > std::numeric_limits<int>::max() )
    {
        error(tr("The sprite sheet would be too large (%1 by %2 pixels)").arg(sheet_width).arg(sheet_height));
        return false;
    }

    // Without frames the height is 0 and the image is null though no allocation failed; the test
    // below lets that case through to the writer.
    QImage sheet(int(sheet_width), int(sheet_height), QImage::Format_ARGB32);
    if ( sheet.isNull() && frames > 0 )
    {
        error(tr("Could not allocate a sprite sheet of %1 by %2 pixels").arg(sheet_width).arg(sheet_height));
        return false;
    }
    // A new QImage holds undefined pixels; cells after the last frame keep this transparency.
    sheet.fill(Qt::transparent);

    if ( frames > 0 )
    {
        const double scale_x = double(frame_width) / composition->width.get();
        const double scale_y = double(frame_height) / composition->height.get();
        // Lives in this block so that painting has ended before the writer reads the sheet.
        QPainter painter(&sheet);
        for ( qint64 k = 0; k < frames; k++ )
        {
            const int column = int(k % columns);
            const int row = int(k / columns);
            painter.save();
            painter.translate(column * frame_width, row * frame_height);
            // Scaling after the move keeps the cell offset in sheet pixels. The clip set next is
            // in composition units and stops artwork from spilling into neighbouring cells.
            painter.scale(scale_x, scale_y);
            painter.setClipRect(composition->rect());
            composition->paint(&painter, first + k * step, model::VisualNode::Render);
            painter.restore();
        }
    }

    // The file name's suffix names the picture format, also when the device is no file.
    QImageWriter writer(&device, QFileInfo(filename).suffix().toLatin1());
    writer.setOptimizedWrite(true);
    if ( !writer.write(sheet) )
    {
        error(writer.errorString());
        return false;
    }
    return true;
}

} // namespace orvanth::io::raster
