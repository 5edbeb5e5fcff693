#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

#include <cstddef>
#include <memory>
#include <vector>

#include "model/render/frame_pixels.hpp"

namespace orvanth::model {
class Composition;
class Document;
} // namespace orvanth::model

namespace orvanth::io {

/**
 * Renders the frames of an export ahead of whatever writes them (a video encoder,
 * image files), on threads of Qt's shared pool, and hands them out in order.
 *
 * The shapes keep caches while they paint, so a document cannot be painted by two
 * threads at once: each thread paints its own copy of the document, which it makes
 * itself (by the document's copier when it has one, see document_copies.hpp, else from
 * the document saved when the threads start). At most a few frames per thread wait to
 * be taken, whatever the length of the animation. Without copies (a single thread, a
 * document that cannot be copied faithfully) take() renders each frame itself from the
 * composition it was given, as it does while the threads are making their copies.
 */
class RenderAhead
{
public:
    /// The pixels of the frames handed out: premultiplied for writers that convert the picture themselves.
    using Pixels = model::FramePixels;

    /// The frames at @p times, each drawn on one thread.
    RenderAhead(model::Composition* composition, std::vector<float> times, QSize size,
                const QColor& background, int threads, Pixels pixels = Pixels::Straight);
    /// Stops the threads; frames not taken are dropped.
    ~RenderAhead();

    RenderAhead(const RenderAhead&) = delete;
    RenderAhead& operator=(const RenderAhead&) = delete;

    /// Threads rendering ahead; 0 when frames are rendered by take().
    int threads() const;

    /// The frame of times[@p index], waiting for it when needed; indexes are taken in order.
    /// Frames no thread has started yet are rendered by this call itself, and so are later
    /// ones while the frame asked for is still being drawn by a thread.
    QImage take(std::size_t index);

    /// Threads worth using beside a writer that runs threads of its own.
    static int default_threads();

    /// How the threads make their copies of a document.
    enum class Copies
    {
        /// The document is saved here, and each thread reads that back.
        Saved,
        /// Each thread reads the document again as its copier does.
        ReadAgain,
    };

    /// How copies of @p document would be made.
    static Copies copies_of(const model::Document* document);

    /**
     * Threads worth copying the document for when drawing a frame took @p frame_seconds,
     * @p frames are left and reading the document from its file took @p read_seconds:
     * none when drawing them all here takes less time than the copies would take to
     * make (as @p copies makes them), else one for each twentieth of a second of drawing,
     * up to default_threads() and at most four.
     */
    static int threads_worth(double frame_seconds, std::size_t frames, double read_seconds,
                             Copies copies = Copies::Saved);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::io
