#pragma once

#include <memory>
#include <vector>

#include <QImage>

#include "model/render/paint_recording.hpp"
#include "model/render/primitive_cache.hpp"

namespace orvanth::model {

/**
 * Where to cut an image of @p height rows into about @p bands horizontal bands for
 * @p recording: the first row of each band, then @p height. Bands are at least
 * @p least_rows high. A cut moves down by up to @p slack rows to keep clear of the
 * primitives to draw whole, which a band reaching past draws twice; past that it goes
 * through them. A single band when nothing else fits.
 */
std::vector<int> band_edges(const PaintRecording& recording, int height, int bands, int least_rows, int slack);

/**
 * Draws @p recording on rows [@p top, @p bottom) of @p image, the image it was recorded for
 * or a header over the same pixels, and leaves the other rows alone. Every coordinate is
 * that of a direct paint, so the rows come out as painting directly would leave them; bands
 * of one image may be replayed on several threads at once. A primitive to draw whole that
 * reaches past the band is drawn aside and its rows in the band copied. Where @p pictures
 * holds a picture for a step, that picture is blended in place of drawing it.
 */
void replay_band(const PaintRecording& recording, QImage& image, int top, int bottom,
                 const PrimitivePictures* pictures = nullptr);

/**
 * The memory held by images that bands draw aside on, kept for the next drawing while
 * drawings follow each other, and freed a little while after the last.
 */
qint64 scratch_bytes_kept();

/**
 * What replay_band() draws, drawn as the steps come: while the recording goes on, the steps
 * it published so far. Each call may run on another thread, never two at once; the steps
 * are read in place, so the recording must outlive the drawing.
 */
class BandDrawing
{
public:
    BandDrawing(const PaintRecording& recording, QImage& image, int top, int bottom,
                const PrimitivePictures* pictures = nullptr);
    ~BandDrawing();
    BandDrawing(const BandDrawing&) = delete;
    BandDrawing& operator=(const BandDrawing&) = delete;

    /// Draws the steps up to @p available, no more than the recording published.
    void draw_until(std::size_t available);
    /// The steps drawn so far.
    std::size_t drawn() const;
    /// Ends painting on the image: the band is done.
    void finish();

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::model
