#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QImage>

class QPainter;

namespace orvanth::model {

enum class StillFills
{
    Kept,
    Drawn,
};
using RowsDone = std::function<void(int top, int bottom)>;

/// How paint_banded() shares a drawing out, and what it tells its caller.
struct BandedPaintOptions
{
    /**
     * Bounds the threads that draw, this one included when it belongs to the application's
     * pool and the bands do not draw while it records (any other thread records and waits,
     * and draws only an image it does not cut);
     * 0 takes what the band threads offer, 1 paints directly (callers that already render
     * frames on several threads).
     */
    int threads = 0;
    /**
     * At Kept, fills drawn alike on consecutive calls from this thread are kept as pixels and
     * blended (see PrimitiveCache). Callers whose drawings change as a whole from one call to
     * the next (the canvas redraws only after a change, mostly a time change that moves
     * everything) pass Drawn: they would pay for the comparisons and keep nothing. With Drawn,
     * and with Kept while the kept fills rest (nothing was kept over the last frames), the
     * bands draw what was recorded while the rest is recorded.
     */
    StillFills still_fills = StillFills::Kept;
    /**
     * When set, called once for each range of rows [top, bottom) as soon as those rows are
     * final, together covering the image: on band threads, several at once for ranges apart,
     * before paint_banded() returns. Callers pass on the finished rows there while other bands
     * draw.
     */
    RowsDone rows_done;
    /**
     * When set, only the pixels it reaches are filled: the caller knows that every other pixel
     * already is the background (an image kept from the last frame, say).
     */
    std::optional<QRect> stale;
};

/**
 * Fills @p image with @p background, then paints on it with @p paint, as painting
 * directly would, but rasterised in horizontal bands on several threads when the image
 * is large and the drawing is worth it. @p paint gets a painter that may record rather
 * than draw: it sets its own hints and transform, and may run twice (when what it drew
 * can only be painted directly, it paints directly after all).
 *
 * Returns the pixels that may differ from @p background; the others were only filled.
 */
QRect paint_banded(QImage& image, const QColor& background, const std::function<void(QPainter*)>& paint,
                   const BandedPaintOptions& options = {});

} // namespace orvanth::model
