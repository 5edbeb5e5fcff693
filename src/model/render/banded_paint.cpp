#include "model/render/banded_paint.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>

#include "model/render/band_replay.hpp"
#include "model/render/band_sharing.hpp"
#include "model/render/paint_recording.hpp"
#include "model/render/primitive_cache.hpp"

namespace orvanth::model {

namespace {

/// Below this many pixels recording and handing out bands costs more than it saves.
constexpr qint64 least_banded_pixels = 256 * 256;
/**
 * Work worth a band of its own: waking a thread and replaying the state costs about as
 * much as rasterising this many primitives or filling this many pixels.
 */
constexpr int primitives_per_band = 32;
constexpr qint64 pixels_per_band = 32 * 1024;
/// Pixels of a primitive's bounds that cost about as much to rasterise as another primitive.
constexpr qint64 pixels_per_primitive = pixels_per_band / primitives_per_band;
/// Bands thinner than this spend more on replaying state than on rows.
constexpr int least_band_rows = 16;

/// Band threads besides this one: the machines this runs on share their cores with the rest of the program.
int band_helpers()
{
    return std::clamp(band_pool_threads() - 1, 1, 8);
}

/// The rows and columns of a step's bounds that lie on an image.
struct OnImage
{
    int top;
    int bottom;
    int columns;

    OnImage(const PaintRecording::Step& step, const QSize& size)
        : top(std::max(step.top, 0)), bottom(std::min(step.bottom, size.height())),
          columns(std::min(step.right, size.width()) - std::max(step.left, 0))
    {}

    bool empty() const { return top >= bottom || columns <= 0; }
    qint64 pixels() const { return empty() ? 0 : qint64(bottom - top) * columns; }
};

/**
 * Whether drawing in bands cut at @p edges beats drawing on one thread by a good margin, with
 * each primitive weighed as rasterised_weight() weighs them: a band rasterises its rows of
 * each primitive, but all of one to draw whole that it reaches, and kept primitives are only
 * blended, each band its own rows. The band with the most to draw sets the pace.
 */
bool bands_pay(const PaintRecording& recording, const PrimitivePictures& pictures, const std::vector<int>& edges,
               const QSize& size)
{
    // In quarters, as kept primitives count for a quarter.
    std::vector<qint64> quarters(edges.size() - 1, 0);
    qint64 alone = 0;
    std::size_t index = 0;
    for ( auto it = recording.steps().begin(); it != recording.steps().end(); ++it, index++ )
    {
        if ( !it->is_primitive() )
            continue;
        const OnImage on_image(*it, size);
        if ( on_image.empty() )
            continue;
        const bool kept = index < pictures.size() && pictures[index];
        const qint64 weight = kept ? 1 : 4 * (1 + on_image.pixels() / pixels_per_primitive);
        alone += weight;
        const bool whole = it->whole && !kept;
        const int rows = on_image.bottom - on_image.top;
        const std::size_t first = std::size_t(std::upper_bound(edges.begin(), edges.end(), on_image.top) - edges.begin()) - 1;
        for ( std::size_t band = first; band + 1 < edges.size() && edges[band] < on_image.bottom; band++ )
        {
            const int shared_rows = std::min(edges[band + 1], on_image.bottom) - std::max(edges[band], on_image.top);
            quarters[band] += whole ? weight : weight * shared_rows / rows;
        }
    }
    // A band also pays for starting and replaying the state, and for drawing aside.
    const qint64 busiest = *std::max_element(quarters.begin(), quarters.end()) + 4 * primitives_per_band;
    return busiest * 4 < alone * 3;
}

/**
 * Primitives that @p recording rasterises, each counting once more for every
 * pixels_per_primitive pixels of its bounds: Qt rasterises a path row by row and blends its
 * spans, so a few that cover the image cost as much as many small ones and are as worth
 * sharing among threads. Kept ones, only blended, count for a quarter.
 */
qint64 rasterised_weight(const PaintRecording& recording, const PrimitivePictures& pictures, const QSize& size)
{
    qint64 primitives = 0;
    qint64 kept = 0;
    qint64 pixels = 0;
    std::size_t index = 0;
    for ( auto it = recording.steps().begin(); it != recording.steps().end(); ++it, index++ )
    {
        if ( !it->is_primitive() )
            continue;
        if ( index < pictures.size() && pictures[index] )
        {
            kept++;
            continue;
        }
        primitives++;
        pixels += OnImage(*it, size).pixels();
    }
    return primitives + kept / 4 + pixels / pixels_per_primitive;
}

void fill_pixels(QRgb* from, QRgb* to, QRgb pixel)
{
    // Transparent, the usual case, is the C library's fastest write.
    if ( !pixel )
        std::memset(from, 0, std::size_t(to - from) * sizeof(QRgb));
    else
        std::fill(from, to, pixel);
}

/// Fills columns @p left to @p right of rows @p top to @p bottom with @p pixel.
void fill_rows(QImage& image, QRgb pixel, int top, int bottom, int left, int right)
{
    if ( top >= bottom || left >= right )
        return;
    // Rows are contiguous: whole ones, with no padding or one that may be cleared too, are one run.
    const std::size_t stride = std::size_t(image.bytesPerLine()) / sizeof(QRgb);
    if ( left == 0 && right == image.width() && (!pixel || stride == std::size_t(image.width())) )
    {
        auto first = reinterpret_cast<QRgb*>(image.scanLine(top));
        fill_pixels(first, first + std::size_t(bottom - top) * stride, pixel);
        return;
    }
    for ( int y = top; y < bottom; y++ )
    {
        auto line = reinterpret_cast<QRgb*>(image.scanLine(y));
        fill_pixels(line + left, line + right, pixel);
    }
}

/**
 * The picture kept for the first primitive of @p recording, or null when it is drawn. Nothing
 * is drawn before it, and its opaque runs replace what is below them: the background there
 * needs no filling.
 */
const PrimitivePicture* first_picture(const PaintRecording& recording, const PrimitivePictures& pictures)
{
    std::size_t index = 0;
    for ( auto it = recording.steps().begin(); it != recording.steps().end(); ++it, index++ )
        if ( it->is_primitive() )
            return index < pictures.size() ? pictures[index] : nullptr;
    return nullptr;
}

/**
 * Fills columns @p left to @p right of rows @p top to @p bottom with @p pixel, but the pixels
 * of the opaque runs of @p over.
 */
void fill_rows_under(QImage& image, QRgb pixel, int top, int bottom, int left, int right, const PrimitivePicture& over)
{
    const int rows = int(over.row_runs.size()) - 1;
    for ( int y = top; y < bottom; y++ )
    {
        auto line = reinterpret_cast<QRgb*>(image.scanLine(y));
        int x = left;
        auto fill_to = [&](int end) {
            end = std::min(end, right);
            if ( end > x )
                fill_pixels(line + x, line + end, pixel);
        };
        if ( y >= over.top && y < over.top + rows )
        {
            const std::size_t end = over.row_runs[std::size_t(y - over.top) + 1];
            for ( std::size_t r = over.row_runs[std::size_t(y - over.top)]; r < end; r++ )
            {
                const PrimitivePicture::Run& run = over.runs[r];
                if ( !run.opaque )
                    continue;
                // Runs of a row come left to right, apart.
                fill_to(run.x);
                x = std::max(x, run.x + run.length);
            }
        }
        fill_to(right);
    }
}

/**
 * Pixels that need filling, rows @p top to @p bottom of columns @p left to @p right: the
 * others already hold the background.
 */
struct StalePixels
{
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;

    static StalePixels of(const QImage& image, const std::optional<QRect>& stale)
    {
        if ( !stale )
            return all(image);
        const QRect area = *stale & image.rect();
        if ( area.isEmpty() )
            return {};
        return {area.top(), area.bottom() + 1, area.left(), area.right() + 1};
    }

    static StalePixels all(const QImage& image) { return {0, image.height(), 0, image.width()}; }

    bool whole(const QImage& image) const
    {
        return top <= 0 && bottom >= image.height() && left <= 0 && right >= image.width();
    }

    /// Fills the stale pixels of rows @p first to @p last with @p pixel, but under the opaque runs of @p over.
    void fill(QImage& image, QRgb pixel, int first, int last, const PrimitivePicture* over = nullptr) const
    {
        const int from = std::max(first, top);
        const int to = std::min(last, bottom);
        if ( over )
            fill_rows_under(image, pixel, from, to, left, right, *over);
        else
            fill_rows(image, pixel, from, to, left, right);
    }
};

/// The pixel QImage::fill() would write, so that rows filled apart match the whole image filled.
QRgb fill_pixel(const QImage& image, const QColor& background)
{
    QImage probe(1, 1, image.format());
    probe.fill(background);
    return reinterpret_cast<const QRgb*>(probe.constScanLine(0))[0];
}

QRect paint_directly(QImage& image, const QColor& background, const std::function<void(QPainter*)>& paint,
                     const StalePixels& stale, const RowsDone& rows_done)
{
    if ( image.depth() == 32 && !stale.whole(image) )
        stale.fill(image, fill_pixel(image, background), 0, image.height());
    else
        image.fill(background);
    {
        QPainter painter(&image);
        paint(&painter);
    }
    if ( rows_done )
        rows_done(0, image.height());
    return image.rect();
}

/// The pixels the primitives of @p recording can reach on @p image.
QRect reached(const PaintRecording& recording, const QImage& image)
{
    int top = image.height(), bottom = 0, left = image.width(), right = 0;
    for ( const PaintRecording::Step& step : recording.steps() )
    {
        if ( !step.is_primitive() )
            continue;
        top = std::min(top, std::max(step.top, 0));
        bottom = std::max(bottom, std::min(step.bottom, image.height()));
        left = std::min(left, std::max(step.left, 0));
        right = std::max(right, std::min(step.right, image.width()));
    }
    if ( top >= bottom || left >= right )
        return {};
    return QRect(left, top, right - left, bottom - top);
}

/**
 * Draws bands 0 to @p bands - 1 with @p draw on up to @p threads threads. A thread of the
 * pool draws with up to @p threads - 1 band threads, and needs none: when every thread of
 * the pool paints in bands, each draws its own. Any other thread only waits for the pool to
 * draw several bands: Qt would hand each large fill it drew to the pool and wait anyway. A
 * single band, the whole image, it draws itself: Qt draws gradients and transformed images
 * it hands to the pool in parts differently, and painting directly here would.
 */
void draw_bands(int bands, int threads, const std::function<void(int)>& draw)
{
    share_bands(bands, threads, draw, bands == 1 || on_band_pool() ? BandCaller::Draws : BandCaller::Waits);
}

/**
 * Bands drawn while the drawing is still recorded: each follows the steps published so far
 * on a pool thread and gives the thread back once it has caught up, to be started again
 * with the next ones. A band never waits on a pool thread, as the recording thread may hand
 * work of its own to the pool and wait for it.
 */
class BandsAhead
{
public:
    /// Bands cut at @p edges of @p image, to clear with @p clear before drawing.
    BandsAhead(const PaintRecording& recording, QImage& image, const std::vector<int>& edges, QRgb clear,
               const StalePixels& stale, const RowsDone& rows_done)
        : recording_(recording), clear_(clear), stale_(stale), rows_done_(rows_done)
    {
        // Detached here, once: the bands write through headers over these pixels.
        uchar* const bits = image.bits();
        for ( std::size_t i = 0; i + 1 < edges.size(); i++ )
        {
            auto band = std::make_unique<Band>();
            band->rows = QImage(bits, image.width(), image.height(), image.bytesPerLine(), image.format());
            band->top = edges[i];
            band->bottom = edges[i + 1];
            band->drawing = std::make_unique<BandDrawing>(recording, band->rows, band->top, band->bottom);
            bands_.push_back(std::move(band));
        }
    }

    /// Starts the bands that caught up with the steps published before.
    static void wake(const std::shared_ptr<BandsAhead>& ahead)
    {
        for ( auto& band : ahead->bands_ )
        {
            bool idle = false;
            if ( band->running.compare_exchange_strong(idle, true) )
                band_pool().start([ahead, band = band.get()] { ahead->run(*band); });
        }
    }

    /**
     * The recording is over: waits for every band to draw the rest, or, with @p drop, only to
     * stop drawing. Nothing follows the recording after this returns.
     */
    static void finish(const std::shared_ptr<BandsAhead>& ahead, bool drop)
    {
        ahead->dropped_.store(drop);
        ahead->finished_.store(true);
        wake(ahead);
        // A thread of the pool waiting here lends its place to the bands: were every thread
        // of the pool waiting for bands, none would be left to draw them.
        const bool lent = on_band_pool();
        if ( lent )
            band_pool().releaseThread();
        ahead->done_.acquire(int(ahead->bands_.size()));
        if ( lent )
            band_pool().reserveThread();
    }

private:
    struct Band
    {
        QImage rows;
        int top = 0;
        int bottom = 0;
        std::unique_ptr<BandDrawing> drawing;
        bool cleared = false;
        std::atomic<bool> running{false};
    };

    void run(Band& band)
    {
        for ( ;; )
        {
            // Once the recording is over, what it published is all there is.
            const bool finished = finished_.load();
            if ( !dropped_.load() )
            {
                if ( !band.cleared )
                {
                    stale_.fill(band.rows, clear_, band.top, band.bottom);
                    band.cleared = true;
                }
                band.drawing->draw_until(recording_.published());
            }
            if ( finished )
            {
                band.drawing->finish();
                if ( rows_done_ && !dropped_.load() )
                    rows_done_(band.top, band.bottom);
                done_.release();
                return;
            }
            band.running.store(false);
            // Steps published, or the end told, while this band stopped would wake nobody.
            if ( !finished_.load() && recording_.published() == band.drawing->drawn() )
                return;
            bool idle = false;
            if ( !band.running.compare_exchange_strong(idle, true) )
                return;
        }
    }

    const PaintRecording& recording_;
    const QRgb clear_;
    const StalePixels stale_;
    /// Only followed while finish() waits for the bands.
    const RowsDone& rows_done_;
    std::vector<std::unique_ptr<Band>> bands_;
    std::atomic<bool> finished_{false};
    std::atomic<bool> dropped_{false};
    QSemaphore done_;
};

/**
 * Frees a recording on a band thread, which has nothing left to draw: a drawing of thousands
 * of paths takes about as long to free as to blend on a view, which a caller that drew bands
 * ahead does next.
 */
void free_elsewhere(std::unique_ptr<RecordingDevice> device)
{
    RecordingDevice* done = device.release();
    band_pool().start([done] { delete done; });
}

} // namespace

QRect paint_banded(QImage& image, const QColor& background, const std::function<void(QPainter*)>& paint,
                   const BandedPaintOptions& options)
{
    const StillFills still_fills = options.still_fills;
    const RowsDone& rows_done = options.rows_done;
    const StalePixels stale_pixels = StalePixels::of(image, options.stale);
    const int available = band_helpers() + 1;
    const int threads = options.threads <= 0 ? available : std::min(options.threads, available);
    if ( threads < 2 || image.format() != QImage::Format_ARGB32_Premultiplied ||
         qint64(image.width()) * image.height() < least_banded_pixels || image.height() < 2 * least_band_rows )
    {
        return paint_directly(image, background, paint, stale_pixels, rows_done);
    }

    const QRgb clear = fill_pixel(image, background);
    const qint64 pixels = qint64(image.width()) * image.height();

    auto device = std::make_unique<RecordingDevice>(image);
    PaintRecording& recorded = device->recording();
    // Kept by the thread that paints, for the next frame of the same drawing: band threads
    // only read the pictures.
    thread_local PrimitiveCache cache;
    // Where the cuts fell on the last drawing: the next frame of the same view mostly has its
    // whole primitives at about the same rows.
    thread_local std::vector<int> edges_before;
    // A thread outside the pool only waits for the bands: they may draw what is recorded so
    // far as soon as there is enough for all of them, cut before the recording is over, since
    // where the cuts fall changes no pixel. A thread of the pool, which would draw a band of
    // its own, has them draw ahead only after a drawing that was worth bands: a light one is
    // replayed here faster. Kept fills need the whole recording to be told apart: not while
    // the cache rests, as it does on drawings where everything moves.
    const bool after_bands = edges_before.size() > 2;
    const bool drawn_ahead = (still_fills == StillFills::Drawn && !on_band_pool()) ||
                             ((still_fills == StillFills::Drawn || cache.resting()) && after_bands);
    std::shared_ptr<BandsAhead> ahead;
    const int bands_ahead = int(std::min<qint64>(threads, pixels / pixels_per_band));
    // Each wake may start a task for every band: they come further apart as the recording
    // grows, a few for the whole drawing.
    int next_wake = bands_ahead * primitives_per_band;
    if ( drawn_ahead && bands_ahead > 1 )
    {
        recorded.set_on_primitive([&] {
            if ( recorded.primitives() < next_wake || !recorded.recordable() )
                return;
            next_wake = recorded.primitives() + std::max(bands_ahead * primitives_per_band, recorded.primitives() / 2);
            if ( !ahead )
            {
                std::vector<int> cuts = edges_before;
                if ( cuts.size() != std::size_t(bands_ahead) + 1 || cuts.back() != image.height() )
                    cuts = band_edges(recorded, image.height(), bands_ahead, least_band_rows, 0);
                if ( cuts.size() <= 2 )
                    return;
                ahead = std::make_shared<BandsAhead>(recorded, image, cuts, clear, stale_pixels, rows_done);
            }
            BandsAhead::wake(ahead);
        });
    }
    {
        QPainter painter(device.get());
        paint(&painter);
    }
    recorded.set_on_primitive(nullptr);
    const PaintRecording& recording = recorded;
    if ( !recording.recordable() )
    {
        if ( ahead )
            BandsAhead::finish(ahead, true);
        // Bands ahead may have drawn anywhere.
        return paint_directly(image, background, paint, ahead ? StalePixels::all(image) : stale_pixels,
                              rows_done);
    }
    const PrimitivePictures pictures = still_fills == StillFills::Kept ? cache.pictures_for(recording, image)
                                                                       : PrimitivePictures();

    // Light drawings, and those that cannot be cut, are replayed on this thread, which
    // beats painting them again.
    // Kept pixels are blended at a fraction of the cost of rasterising them, so they count for
    // a quarter: a frame of few moving shapes stays on this thread, a large still one is shared.
    const qint64 rasterised = rasterised_weight(recording, pictures, image.size());
    const int worth = int(std::min<qint64>({threads, rasterised / primitives_per_band, pixels / pixels_per_band}));
    std::vector<int> edges = worth > 1 ? band_edges(recording, image.height(), worth, least_band_rows,
                                                    image.height() / (worth * 4))
                                       : std::vector<int>{0, image.height()};
    // A primitive to draw whole is drawn by each band it reaches: bands pay only while the
    // busiest of them has well below the whole drawing to rasterise.
    if ( edges.size() > 2 && !bands_pay(recording, pictures, edges, image.size()) )
        edges = {0, image.height()};

    edges_before = edges;
    if ( ahead )
    {
        // One band is drawn here, as it always was: the bands ahead only stop.
        BandsAhead::finish(ahead, edges.size() <= 2);
        if ( edges.size() > 2 )
        {
            const QRect result = reached(recording, image);
            free_elsewhere(std::move(device));
            return result;
        }
    }

    // Detached here, once: the bands write through headers over these pixels. Bands ahead
    // that stopped may have drawn anywhere.
    uchar* const bits = image.bits();
    const int bands = int(edges.size()) - 1;
    const StalePixels to_fill = ahead ? StalePixels::all(image) : stale_pixels;
    const PrimitivePicture* const first = first_picture(recording, pictures);
    auto draw_band = [&](int band) {
        QImage rows(bits, image.width(), image.height(), image.bytesPerLine(), image.format());
        to_fill.fill(rows, clear, edges[band], edges[band + 1], first);
        replay_band(recording, rows, edges[band], edges[band + 1], pictures.empty() ? nullptr : &pictures);
        if ( rows_done )
            rows_done(edges[band], edges[band + 1]);
    };

    draw_bands(bands, threads, draw_band);
    const QRect result = reached(recording, image);
    // Other callers free it here: a frame rendered next would queue its bands behind the free.
    if ( ahead )
        free_elsewhere(std::move(device));
    return result;
}

} // namespace orvanth::model
