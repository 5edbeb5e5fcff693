#pragma once

#include <memory>
#include <vector>

#include <QImage>
#include <QPoint>

#include "model/render/paint_recording.hpp"

namespace orvanth::model {

/// What a primitive leaves on a transparent image of the recording's size: its pixels, placed at @p origin.
struct PrimitivePicture
{
    QImage pixels;
    QPoint origin;
};

/// For each step of a recording, the picture to blend in its place, or null to draw it.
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
 * shapes of an animation stay still, and are then only blended. A fill is kept once it was
 * drawn twice in a row exactly alike (path, transform, brush, opacity, clips, image size),
 * so what moves costs no more than a comparison; what is not drawn for a few frames is let go.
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

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::model
