#include "model/render/band_replay.hpp"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>

#include <QCoreApplication>
#include <QPainter>
#include <QTimer>

#include "model/render/primitive_cache.hpp"
#include "model/render/replay_painter.hpp"

namespace orvanth::model {

namespace {

template<class... Ts>
struct Visitor : Ts...
{
    using Ts::operator()...;
};
template<class... Ts>
Visitor(Ts...) -> Visitor<Ts...>;

/**
 * Follows the recorded state and hands it to the painter only before a primitive that
 * reaches the band: bands skip most primitives, and with them the clips made for them.
 * Primitives are drawn under the band's clip, or, those that Qt draws differently under
 * it, under the clip of a direct paint: they lie within the band, so they cannot reach
 * another band's rows.
 */
class BandReplay
{
public:
    BandReplay(QPainter* painter, const QRect& band) : painter_(painter), band_(band) {}

    /// Paints on @p painter from now on, which holds none of the state so far.
    void attach(QPainter* painter)
    {
        painter_ = painter;
        held_.clear();
    }

    void state(const PaintRecording::Operation& operation)
    {
        std::visit(Visitor{
            [this](const PaintRecording::Pen& op) { pen_ = &op.pen; },
            [this](const PaintRecording::Brush& op) { brush_ = &op.brush; },
            [this](const PaintRecording::BrushOrigin& op) { origin_ = op.origin; origin_dirty_ = true; },
            [this](const PaintRecording::Transform& op) { matrix_ = op.matrix; },
            [this](const PaintRecording::Opacity& op) { opacity_ = op.opacity; opacity_dirty_ = true; },
            [this](const PaintRecording::Composition& op) { mode_ = op.mode; mode_dirty_ = true; },
            [this](const PaintRecording::Hints& op) { hints_ = op.hints; hints_dirty_ = true; },
            [this](const PaintRecording::ClipReset&) {
                clips_.clear();
                clip_ = ClipState::Stale;
            },
            [this](const PaintRecording::Kept<PaintRecording::Clip>& op) { clips_.push_back(op.item); },
            [](const auto&) {},
        }, operation);
    }

    /// Whether @p step fills with a plain colour and no pen, which Qt draws alike at any translation of the device.
    bool plain_fill(const PaintRecording::Step& step) const
    {
        if ( !std::holds_alternative<PaintRecording::DrawPath>(step.operation) &&
             !std::holds_alternative<PaintRecording::DrawRects>(step.operation) &&
             !std::holds_alternative<PaintRecording::DrawPolygon>(step.operation) )
            return false;
        return (!pen_ || pen_->style() == Qt::NoPen) &&
               (!brush_ || brush_->style() == Qt::SolidPattern || brush_->style() == Qt::NoBrush);
    }

    /// Draws @p step under the direct paint's clip when @p direct, else under the band's.
    void draw(const PaintRecording::Step& step, bool direct)
    {
        flush(direct ? ClipState::Direct : ClipState::Banded);
        std::visit(Visitor{
            [this](const PaintRecording::DrawPath& op) { painter_->drawPath(thread_copy(op.path)); },
            [this](const PaintRecording::DrawRects& op) { painter_->drawRects(op.rects.data(), int(op.rects.size())); },
            [this](const PaintRecording::DrawPolygon& op) {
                switch ( op.mode )
                {
                    case QPaintEngine::OddEvenMode: painter_->drawPolygon(op.points, Qt::OddEvenFill); break;
                    case QPaintEngine::WindingMode: painter_->drawPolygon(op.points, Qt::WindingFill); break;
                    case QPaintEngine::ConvexMode: painter_->drawConvexPolygon(op.points); break;
                    case QPaintEngine::PolylineMode: painter_->drawPolyline(op.points); break;
                }
            },
            [this](const PaintRecording::Kept<PaintRecording::DrawImageAt>& op) { painter_->drawImage(op->point, op->image); },
            [this](const PaintRecording::Kept<PaintRecording::DrawImage>& op) {
                painter_->drawImage(op->target, op->image, op->source, op->flags);
            },
            [](const auto&) {},
        }, step.operation);
    }

private:
    /// Which clip the painter holds: none made yet, the band's, or the direct paint's alone.
    enum class ClipState { Stale, Banded, Direct };

    /// Whether the painter holds a direct clip made of clips like @p clips, in the same order.
    bool holds(const std::vector<const PaintRecording::Clip*>& clips) const
    {
        return std::equal(clips.begin(), clips.end(), held_.begin(), held_.end(),
                          [](const PaintRecording::Clip* a, const PaintRecording::Clip* b) {
                              return a == b || same_clip(*a, *b);
                          });
    }

    void flush(ClipState wanted)
    {
        if ( clip_ != wanted && wanted == ClipState::Direct && !clips_.empty() && holds(clips_) )
        {
            // Masks drawn one after the other often clip alike (a matte used by several
            // layers): rasterising a clip path costs far more than the primitives it clips.
            painter_->setClipping(true);
            clip_ = wanted;
            applied_clips_ = clips_.size();
        }
        if ( clip_ != wanted || applied_clips_ < clips_.size() )
        {
            std::size_t from = applied_clips_;
            if ( clip_ != wanted )
            {
                from = 0;
                painter_->setTransform(QTransform());
                if ( wanted == ClipState::Banded )
                {
                    painter_->setClipRect(band_, Qt::ReplaceClip);
                    held_.clear();
                }
                else
                {
                    // Switched off, Qt keeps the clip for when it is switched on again.
                    painter_->setClipping(false);
                }
            }
            for ( std::size_t i = from; i < clips_.size(); i++ )
            {
                // Under a direct paint's clip the first clip replaces none, as it did there;
                // under the band's, a clip that replaced another must not lift the band's.
                const bool first = i == 0 && wanted == ClipState::Direct;
                apply_clip(*painter_, *clips_[i], first ? Qt::ReplaceClip : Qt::IntersectClip);
            }
            if ( wanted == ClipState::Direct && !clips_.empty() )
                held_ = clips_;
            clip_ = wanted;
            applied_clips_ = clips_.size();
            hints_dirty_ = true;
            applied_matrix_ = nullptr;
        }
        if ( matrix_ && matrix_ != applied_matrix_ )
        {
            painter_->setTransform(*matrix_);
            applied_matrix_ = matrix_;
        }
        if ( hints_dirty_ )
        {
            set_hints(*painter_, hints_);
            hints_dirty_ = false;
        }
        if ( pen_ != applied_pen_ )
        {
            painter_->setPen(*pen_);
            applied_pen_ = pen_;
        }
        if ( brush_ != applied_brush_ )
        {
            painter_->setBrush(*brush_);
            applied_brush_ = brush_;
        }
        if ( origin_dirty_ )
        {
            painter_->setBrushOrigin(origin_);
            origin_dirty_ = false;
        }
        if ( opacity_dirty_ )
        {
            painter_->setOpacity(opacity_);
            opacity_dirty_ = false;
        }
        if ( mode_dirty_ )
        {
            painter_->setCompositionMode(mode_);
            mode_dirty_ = false;
        }
    }

    QPainter* painter_;
    QRect band_;

    const QPen* pen_ = nullptr;
    const QPen* applied_pen_ = nullptr;
    const QBrush* brush_ = nullptr;
    const QBrush* applied_brush_ = nullptr;
    const QTransform* matrix_ = nullptr;
    const QTransform* applied_matrix_ = nullptr;
    QPointF origin_;
    bool origin_dirty_ = false;
    qreal opacity_ = 1;
    bool opacity_dirty_ = false;
    QPainter::CompositionMode mode_ = QPainter::CompositionMode_SourceOver;
    bool mode_dirty_ = false;
    QPainter::RenderHints hints_;
    bool hints_dirty_ = false;
    /// The clips in force since the last reset, as recorded, and how many the painter has.
    std::vector<const PaintRecording::Clip*> clips_;
    std::size_t applied_clips_ = 0;
    ClipState clip_ = ClipState::Stale;
    /// The clips the painter's direct clip was made of, kept by Qt while clipping is off.
    std::vector<const PaintRecording::Clip*> held_;
};

} // namespace

std::vector<int> band_edges(const PaintRecording& recording, int height, int bands, int least_rows, int slack)
{
    // Rows a cut may not fall on: a cut at row e separates rows e - 1 and e.
    std::vector<std::pair<int, int>> kept;
    for ( const PaintRecording::Step& step : recording.steps() )
    {
        if ( slack > 0 && step.whole && step.bottom - step.top > 1 && step.bottom > 0 && step.top < height )
            kept.emplace_back(step.top, step.bottom);
    }
    std::sort(kept.begin(), kept.end());
    std::vector<std::pair<int, int>> merged;
    for ( const auto& range : kept )
    {
        if ( !merged.empty() && range.first < merged.back().second )
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    auto allowed = [&merged](int edge) {
        auto after = std::upper_bound(merged.begin(), merged.end(), std::make_pair(edge, INT_MAX));
        return after == merged.begin() || std::prev(after)->second <= edge || std::prev(after)->first >= edge;
    };
    // The nearest allowed cut at or after @p edge: the end of the range covering it.
    auto next_allowed = [&merged, &allowed](int edge) {
        if ( allowed(edge) )
            return edge;
        auto after = std::upper_bound(merged.begin(), merged.end(), std::make_pair(edge, INT_MAX));
        return std::prev(after)->second;
    };

    std::vector<int> edges{0};
    for ( int i = 1; i < bands; i++ )
    {
        const int even = std::max(int(qint64(height) * i / bands), edges.back() + least_rows);
        int edge = next_allowed(even);
        if ( edge - even > slack )
            edge = even;
        if ( edge > height - least_rows )
            break;
        edges.push_back(edge);
    }
    edges.push_back(height);
    return edges;
}

namespace {

/**
 * Images to draw whole primitives aside on, kept for the next bands: mapping fresh memory
 * for each band costs more than drawing. A band takes one for as long as it draws, on
 * whichever threads it goes on. A view can keep one for each band thread, each the size of
 * the view: once no band has taken one for a while, the drawing is still and they are freed.
 */
class ScratchImages
{
public:
    /// How long images stay unused before they are freed: far more than between two frames.
    static constexpr std::chrono::milliseconds kept_unused{2000};

    QImage take(const QSize& size, QImage::Format format)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        last_use_ = std::chrono::steady_clock::now();
        for ( auto it = free_.begin(); it != free_.end(); ++it )
        {
            if ( it->size() == size && it->format() == format )
            {
                QImage image = std::move(*it);
                free_.erase(it);
                return image;
            }
        }
        return QImage(size, format);
    }

    void give(QImage image)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        last_use_ = std::chrono::steady_clock::now();
        // Images of another size belong to views that changed: only the newest kind stays.
        free_.erase(std::remove_if(free_.begin(), free_.end(), [&image](const QImage& other) {
            return other.size() != image.size() || other.format() != image.format();
        }), free_.end());
        free_.push_back(std::move(image));
        if ( !release_pending_ )
            release_pending_ = release_later(kept_unused);
    }

    qint64 bytes_kept()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        qint64 bytes = 0;
        for ( const QImage& image : free_ )
            bytes += image.sizeInBytes();
        return bytes;
    }

    static ScratchImages& instance()
    {
        static ScratchImages images;
        return images;
    }

private:
    /**
     * Checks again after @p delay on the application's thread, whose timers run whatever the
     * band threads do. Without an application the images stay, as many as there are bands.
     */
    static bool release_later(std::chrono::milliseconds delay)
    {
        QCoreApplication* app = QCoreApplication::instance();
        if ( !app )
            return false;
        QMetaObject::invokeMethod(app, [app, delay] {
            QTimer::singleShot(delay, app, [] { instance().release_if_unused(); });
        }, Qt::QueuedConnection);
        return true;
    }

    void release_if_unused()
    {
        std::vector<QImage> unused;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            const auto idle = std::chrono::steady_clock::now() - last_use_;
            if ( idle < kept_unused )
            {
                release_pending_ = release_later(
                    std::chrono::ceil<std::chrono::milliseconds>(kept_unused - idle));
                return;
            }
            unused.swap(free_);
            release_pending_ = false;
        }
    }

    std::mutex mutex_;
    std::vector<QImage> free_;
    std::chrono::steady_clock::time_point last_use_;
    bool release_pending_ = false;
};

} // namespace

class BandDrawing::Private
{
public:
    Private(const PaintRecording& recording, QImage& image, int top, int bottom, const PrimitivePictures* pictures)
        : recording(recording), image(image), top(top), bottom(bottom), pictures(pictures),
          pixel_bytes(std::size_t(image.depth() / 8)), pixels(image.bits()), stride(image.bytesPerLine()),
          rows(rows_to(image, pixels, bottom)), painter(std::make_unique<QPainter>(rows.isNull() ? &image : &rows)),
          replay(painter.get(), QRect(0, top, image.width(), bottom - top)),
          shifted(nullptr, QRect(0, top, image.width(), bottom - top)),
          aside(nullptr, QRect(0, top, image.width(), bottom - top)), cursor(recording.steps())
    {
    }

    /// The painter for plain fills, begun on the first.
    BandReplay& plain_fills()
    {
        if ( top <= 0 )
            return replay;
        if ( !shifted_painter )
        {
            band_rows = QImage(pixels + top * stride, image.width(), bottom - top, stride, image.format());
            band_rows.setDevicePixelRatio(image.devicePixelRatio());
            shifted_painter = std::make_unique<QPainter>(&band_rows);
            // The image's coordinates, as the other painters have them.
            shifted_painter->setWindow(0, top, image.width(), bottom - top);
            shifted_painter->setViewport(0, 0, image.width(), bottom - top);
            shifted.attach(shifted_painter.get());
        }
        return shifted;
    }

    void draw(const PaintRecording::Step& step, std::size_t index);
    void draw_aside(const PaintRecording::Step& step);

    /// A header over the rows of @p image down to @p bottom, null when that is all of them.
    static QImage rows_to(const QImage& image, uchar* pixels, int bottom)
    {
        if ( bottom >= image.height() )
            return {};
        QImage rows(pixels, image.width(), std::max(bottom, 1), image.bytesPerLine(), image.format());
        rows.setDevicePixelRatio(image.devicePixelRatio());
        return rows;
    }

    const PaintRecording& recording;
    QImage& image;
    const int top;
    const int bottom;
    const PrimitivePictures* pictures;
    const std::size_t pixel_bytes;
    uchar* const pixels;
    const qsizetype stride;
    /**
     * The image's rows down to the band's last, at the image's coordinates, drawn on in place
     * (null for the last band, which paints on the image): Qt rasterises paths and clip paths
     * over the whole of its device whatever the clip, and much of a tall one lies below the
     * upper bands.
     */
    QImage rows;
    std::unique_ptr<QPainter> painter;
    BandReplay replay;
    /**
     * Plain fills, most of a drawing, are drawn on the band's rows alone, translated: Qt then
     * skips the rows above the band too, and rasterises only the band's. Their pixels come out
     * the same at any whole translation; a gradient's do not, so all but plain fills stay with
     * the painter above.
     */
    QImage band_rows;
    std::unique_ptr<QPainter> shifted_painter;
    BandReplay shifted;

    // Whole primitives that reach past the band are drawn on an image aside, over a copy of
    // the band's rows, and only the band's rows are copied back: other bands draw the rest.
    // Only the rows drawn on are ever touched.
    BandReplay aside;
    QImage scratch;
    std::unique_ptr<QPainter> scratch_painter;

    PaintRecording::StepList::Cursor cursor;
};

void BandDrawing::Private::draw(const PaintRecording::Step& step, std::size_t index)
{
    if ( !step.is_primitive() )
    {
        replay.state(step.operation);
        shifted.state(step.operation);
        aside.state(step.operation);
        return;
    }
    if ( step.bottom <= top || step.top >= bottom )
        return;
    // What it left on a transparent image holds its clip too: only the band's rows count.
    if ( pictures && (*pictures)[index] )
    {
        blend_picture(*(*pictures)[index], pixels, stride, top, bottom);
        return;
    }
    // Rows past the image's are none of another band's: a primitive whose rows on the image
    // lie within the band, as all do on a band of the whole image, is drawn in place.
    if ( !step.whole && shifted.plain_fill(step) )
    {
        plain_fills().draw(step, false);
        return;
    }
    if ( !step.whole || (std::max(step.top, 0) >= top && std::min(step.bottom, image.height()) <= bottom) )
    {
        replay.draw(step, step.whole);
        return;
    }
    draw_aside(step);
}

void BandDrawing::Private::draw_aside(const PaintRecording::Step& step)
{
    if ( !scratch_painter )
    {
        scratch = ScratchImages::instance().take(image.size(), image.format());
        scratch_painter = std::make_unique<QPainter>(&scratch);
        aside.attach(scratch_painter.get());
    }
    uchar* const scratch_pixels = scratch.bits();
    const qsizetype scratch_stride = scratch.bytesPerLine();
    const int from = std::max(step.top, 0);
    const int to = std::min(step.bottom, image.height());
    const int left = std::clamp(step.left, 0, image.width());
    const int right = std::clamp(step.right, left, image.width());
    const std::size_t skip = std::size_t(left) * pixel_bytes;
    const std::size_t bytes = std::size_t(right - left) * pixel_bytes;
    for ( int y = from; y < to; y++ )
    {
        uchar* line = scratch_pixels + y * scratch_stride + skip;
        if ( y >= top && y < bottom )
            std::memcpy(line, pixels + y * stride + skip, bytes);
        else
            std::memset(line, 0, bytes);
    }
    aside.draw(step, true);
    for ( int y = std::max(from, top); y < std::min(to, bottom); y++ )
        std::memcpy(pixels + y * stride + skip, scratch_pixels + y * scratch_stride + skip, bytes);
}

BandDrawing::BandDrawing(const PaintRecording& recording, QImage& image, int top, int bottom,
                         const PrimitivePictures* pictures)
    : d(std::make_unique<Private>(recording, image, top, bottom, pictures))
{
}

BandDrawing::~BandDrawing()
{
    finish();
}

void BandDrawing::draw_until(std::size_t available)
{
    while ( d->cursor.position() < available )
    {
        const std::size_t index = d->cursor.position();
        d->draw(d->cursor.next(), index);
    }
}

std::size_t BandDrawing::drawn() const
{
    return d->cursor.position();
}

void BandDrawing::finish()
{
    d->painter.reset();
    d->shifted_painter.reset();
    if ( d->scratch_painter )
    {
        d->scratch_painter.reset();
        ScratchImages::instance().give(std::move(d->scratch));
    }
}

qint64 scratch_bytes_kept()
{
    return ScratchImages::instance().bytes_kept();
}

void replay_band(const PaintRecording& recording, QImage& image, int top, int bottom, const PrimitivePictures* pictures)
{
    BandDrawing band(recording, image, top, bottom, pictures);
    band.draw_until(recording.steps().size());
}

} // namespace orvanth::model
