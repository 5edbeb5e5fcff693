#include "utils/trace/trace_pixels.hpp"

#include <QList>

namespace orvanth::utils::trace {

namespace {

struct PixelRect
{
    double x;
    double y;
    double width;
    double height;
    QRgb color;
    bool merged = false;
};

/// Rectangles made so far, and which of them reach into the previous row, by start column.
class PixelTraceData
{
public:
    int add(int x, int y, QRgb color)
    {
        rects.push_back({double(x), double(y), 1, 1, color});
        return int(rects.size()) - 1;
    }

    /// Ends the open run: when a rectangle of the previous row starts at the same column
    /// with the same width and colour, that one grows instead.
    void end_run()
    {
        if ( run < 0 )
            return;
        merge_up(run);
        run = -1;
    }

    void merge_up(int index)
    {
        PixelRect& rect = rects[index];
        int column = int(rect.x);
        auto above = previous_row.find(column);
        if ( above == previous_row.end() )
            return;
        PixelRect& up = rects[above->second];
        if ( up.width != rect.width || up.color != rect.color )
            return;
        up.height += 1;
        current_row[column] = above->second;
        rect.merged = true;
    }

    /// The rectangle of the previous row at @p column when it is one pixel wide and of @p color.
    int narrow_above(int column, QRgb color) const
    {
        auto above = previous_row.find(column);
        if ( above == previous_row.end() )
            return -1;
        const PixelRect& up = rects[above->second];
        return up.width == 1 && up.color == color ? above->second : -1;
    }

    QList<PixelRect> rects;
    std::map<int, int> previous_row;
    std::map<int, int> current_row;
    int run = -1;
};

} // namespace

std::map<QRgb, std::vector<QRectF>> trace_pixels(const QImage& image)
{
    QImage rgba = image.format() == QImage::Format_RGBA8888 ? image : image.convertToFormat(QImage::Format_RGBA8888);

    PixelTraceData data;
    for ( int y = 0; y < rgba.height(); y++ )
    {
        const uchar* row = rgba.constScanLine(y);
        data.current_row.clear();
        for ( int x = 0; x < rgba.width(); x++ )
        {
            const uchar* px = row + x * 4;
            QRgb color = qRgba(px[0], px[1], px[2], px[3]);
            if ( qAlpha(color) == 0 )
            {
                data.end_run();
                continue;
            }

            if ( data.run >= 0 && data.rects[data.run].color == color )
            {
                data.rects[data.run].width += 1;
                continue;
            }

            int above = data.narrow_above(x, color);
            data.end_run();
            if ( above >= 0 )
            {
                // A one-pixel column goes on downwards; the pixel opens no run.
                data.rects[above].height += 1;
                data.current_row[x] = above;
            }
            else
            {
                data.run = data.add(x, y, color);
                data.current_row[x] = data.run;
            }
        }
        data.end_run();
        data.previous_row = std::move(data.current_row);
    }

    std::map<QRgb, std::vector<QRectF>> result;
    for ( const PixelRect& rect : data.rects )
        if ( !rect.merged )
            result[rect.color].emplace_back(rect.x, rect.y, rect.width, rect.height);
    return result;
}

} // namespace orvanth::utils::trace
