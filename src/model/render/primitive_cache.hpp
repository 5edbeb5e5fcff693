#pragma once

#include <memory>
#include <vector>

#include <QImage>
#include <QRgb>

#include "model/render/paint_recording.hpp"

namespace orvanth::model {

/**
 * What a primitive leaves on a transparent image of the recording's size, as runs of
 * pixels that are not transparent on each row: the opaque ones replace what is below.
 */
struct PrimitivePicture
{
    struct Run
    {
        int x;
        int length;
        bool opaque;
        /// All of one colour, kept as one pixel.
        bool uniform;
        /// Where the run's pixels start in `pixels`.
        std::size_t offset;
    };

    /// The rows' pixels, run after run.
    std::vector<QRgb> pixels;
    std::vector<Run> runs;
    /// The first row with runs, and where each row's runs start in `runs` (one more than rows).
    int top = 0;
    std::vector<std::size_t> row_runs;

    qsizetype bytes() const { return qsizetype(pixels.size() * sizeof(QRgb) + runs.size() * sizeof(Run)); }
};

/// For each step of a recording, the picture to blend in its place, or null to draw it; empty when none is kept.
using PrimitivePictures = std::vector<const PrimitivePicture*>;

/**
 * Blends the rows [@p top, @p bottom) of @p picture over the ARGB32_Premultiplied pixels at
 * @p pixels, as Qt blends a source-over fill: each pixel of the picture is its colour times
 * its coverage, and over what lies below it gives what filling there would have left.
 */
void blend_picture(const PrimitivePicture& picture, uchar* pixels, qsizetype stride, int top, int bottom);

/**
 * The pixels of filled paths that frame after frame are drawn alike, kept from one recording
 * to the next. Rasterising a detailed outline costs many times blending what it left: most
 * shapes of an animation stay still, and are then only blended. A fill is kept once three
 * frames in a row drew it exactly alike (path, transform, brush, opacity, clips, image size),
 * so what moves costs no more than a comparison; what is not drawn for a few frames is let go.
 * When few of the fills drawn over the last frames were kept, the cache rests for a while,
 * comparing nothing, then tries again: drawings where everything moves pay nothing.
 */
class PrimitiveCache
{
public:
    PrimitiveCache();
    ~PrimitiveCache();
    PrimitiveCache(const PrimitiveCache&) = delete;
    PrimitiveCache& operator=(const PrimitiveCache&) = delete;

    /**
     * The pictures to blend for the steps of @p recording, made for images like @p like:
     * valid until the next call. Reads and keeps what the recording shares (paths, brushes),
     * so the recording may go before the pictures are used, but not change.
     */
    PrimitivePictures pictures_for(const PaintRecording& recording, const QImage& like);

    /// Bytes of pixels kept.
    qsizetype kept_bytes() const;

    /// Whether the next pictures_for() rests, keeping and blending nothing.
    bool resting() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::model
