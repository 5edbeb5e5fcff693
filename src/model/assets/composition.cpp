#include "model/assets/composition.hpp"

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include <QPainter>

#include "model/assets/assets.hpp"
#include "model/assets/nested_draws.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/factory.hpp"
#include "model/render/banded_paint.hpp"
#include "model/render/drawn_in_pool.hpp"
#include "model/render/straight_pixels.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/text_shape.hpp"
#include "model/shapes/released_caches.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(Composition)

Composition::Composition(Document* document)
    : VisualNode(document)
{
}

DocumentNode* Composition::docnode_parent() const
{
    if ( !document() )
        return nullptr;
    return document()->assets()->compositions.get();
}

bool Composition::remove_if_unused(bool clean_up)
{
    if ( !clean_up || has_users() || !document() )
        return false;
    push_command(new command::RemoveObject<Composition>(this, &document()->assets()->compositions->values));
    return true;
}

void Composition::paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier* modifier) const
{
    NestedDraws::Painting painting;
    VisualNode::paint(painter, t, mode, modifier);
}

QSize Composition::bounded_render_size(QSize size)
{
    const int longest = std::max(size.width(), size.height());
    if ( longest <= max_render_side )
        return size;
    const double scale = double(max_render_side) / longest;
    return QSize(std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale)));
}

QImage Composition::render_image(float time, QSize image_size, const QColor& background) const
{
    return render_image(time, image_size, background, 0);
}

namespace {

/// Frames up to this many bytes leave their pixels for the next frame of the same size.
constexpr qsizetype kept_frame_bytes = 32 << 20;

/**
 * The image of the frame painted last on this thread, once nobody else holds it: painting
 * the next frame there spares mapping and faulting in fresh memory for every frame, which
 * costs about as much as painting a light one.
 */
struct SpareFrame
{
    QImage image;
    /// Outside these pixels the image is transparent, all zeros in every format it is left in.
    QRect stale;
};

SpareFrame& spare_frame()
{
    thread_local SpareFrame spare;
    return spare;
}

/// A frame of @p size, with in @p stale the pixels that may not be transparent yet.
QImage frame_image(const QSize& size, QRect& stale)
{
    SpareFrame& spare = spare_frame();
    if ( spare.image.isDetached() && spare.image.size() == size && spare.image.depth() == 32 )
    {
        QImage image = std::move(spare.image);
        spare.image = QImage();
        if ( image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied) )
        {
            stale = spare.stale;
            return image;
        }
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    stale = image.rect();
    return image;
}

/// Keeps @p image for the next frame; the caller's copy stays its own. Outside @p painted it is all zeros.
void leave_frame(const QImage& image, const QRect& painted)
{
    SpareFrame& spare = spare_frame();
    spare.image = image.sizeInBytes() <= kept_frame_bytes ? image : QImage();
    spare.stale = painted;
}

/**
 * @p image converted to RGBA8888 where it was painted: the rest is transparent, all zeros in
 * both formats, and frames often leave much of it so.
 */
void convert_painted(QImage& image, const QRect& painted)
{
    if ( !painted.isEmpty() )
    {
        const qsizetype stride = image.bytesPerLine();
        straighten_rows(image.bits() + painted.top() * stride + painted.left() * 4, painted.width(), painted.height(),
                        stride);
    }
    image.reinterpretAsFormat(QImage::Format_RGBA8888);
}

/**
 * Converts the bands of a frame to RGBA8888 on the threads that drew them, each as soon as
 * it is final: converting the whole frame after the last band took a tenth of a light frame,
 * on one thread while the others stood idle. A frame drawn whole, on one thread, is left to
 * convert_painted(), which converts only what was painted.
 */
class BandsConverted
{
public:
    /// For @p image, detached already: bands write to these pixels while it is painted.
    explicit BandsConverted(QImage& image)
        : bits_(image.bits()), width_(image.width()), height_(image.height()), stride_(image.bytesPerLine())
    {
    }

    /// Rows from @p top to @p bottom are final; called from the band threads.
    void operator()(int top, int bottom)
    {
        if ( top <= 0 && bottom >= height_ )
            return;
        straighten_rows(bits_ + top * stride_, width_, bottom - top, stride_);
        converted_ += bottom - top;
    }

    /// Whether every row was converted, else none was.
    bool all() const { return converted_.load() >= height_; }

private:
    uchar* const bits_;
    const int width_;
    const int height_;
    const qsizetype stride_;
    std::atomic<int> converted_{0};
};

/**
 * The frame in ARGB32_Premultiplied, and in @p painted the pixels that may not be all zeros:
 * transparent in every format, elsewhere. Over an opaque background that is the whole image.
 */
QImage paint_frame(const Composition& composition, float time, QSize image_size, const QColor& background,
                   int threads, Composition::FrameCaches caches, QRect& painted,
                   std::unique_ptr<BandsConverted>* straight_bands)
{
    if ( !image_size.isValid() )
        image_size = composition.size();
    image_size = Composition::bounded_render_size(image_size);

    QRect stale;
    QImage image = frame_image(image_size, stale);
    const QColor clear = background.isValid() ? background : QColor(Qt::transparent);
    // What the last frame left elsewhere is all zeros, which only a transparent fill writes.
    const bool opaque = clear.alpha() > 0;
    painted = opaque ? image.rect() : QRect();
    if ( image.isNull() || composition.width.get() <= 0 || composition.height.get() <= 0 )
    {
        image.fill(clear);
        return image;
    }
    if ( opaque )
        stale = image.rect();

    const double scale_x = double(image.width()) / composition.width.get();
    const double scale_y = double(image.height()) / composition.height.get();
    const bool released = caches == Composition::FrameCaches::Released;
    BandedPaintOptions options;
    options.threads = threads;
    options.stale = stale;
    if ( straight_bands )
    {
        *straight_bands = std::make_unique<BandsConverted>(image);
        options.rows_done = [converted = straight_bands->get()](int top, int bottom) { (*converted)(top, bottom); };
    }
    // Fills are kept as pixels only once frames in a row drew them alike: a single frame
    // would only pay for comparing and holding them.
    if ( released )
        options.still_fills = StillFills::Drawn;
    const QRect drawn = paint_banded(image, clear, [&](QPainter* painter) {
        std::optional<ReleasedCachesScope> releasing;
        if ( released )
            releasing.emplace();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->scale(scale_x, scale_y);
        composition.paint(painter, time, VisualNode::Render);
        // The recording holds what it draws: the shapes' own copies can go before the bands draw.
        if ( released )
            for ( int i = 0; i < composition.shapes.size(); i++ )
                composition.shapes[i]->release_caches();
    }, options);
    if ( !opaque )
        painted = drawn;
    return image;
}

/// Makes the faces of the texts under @p node, and of the compositions it shows, on this thread.
void prepare_text_faces(const DocumentNode* node, std::vector<const Composition*>& walked)
{
    // Every node of every frame goes through here: the exact types are compared, not cast to.
    const QMetaObject* type = node->metaObject();
    if ( type == &TextShape::staticMetaObject )
    {
        static_cast<const TextShape*>(node)->font->prepare_faces();
        return;
    }
    if ( type == &PreCompLayer::staticMetaObject )
    {
        const Composition* shown = static_cast<const PreCompLayer*>(node)->composition.get();
        if ( shown && std::find(walked.begin(), walked.end(), shown) == walked.end() )
        {
            walked.push_back(shown);
            prepare_text_faces(shown, walked);
        }
        return;
    }
    for ( int i = 0, count = node->docnode_child_count(); i < count; i++ )
        if ( const DocumentNode* child = node->docnode_child(i) )
            prepare_text_faces(child, walked);
}

} // namespace

QImage Composition::render_frame(Pixels pixels, float time, QSize image_size, const QColor& background, int threads,
                                 FrameCaches caches) const
{
    // Off the pool, Qt's raster engine would share the spans of large fills out among the
    // pool's threads: handing them over cost a fifth of a light frame, and where it cuts
    // them changes a gradient's pixels by a step. The texts' faces are made here, on the
    // thread the document belongs to, which outlives the pool's.
    std::vector<const Composition*> walked{this};
    prepare_text_faces(this, walked);
    return drawn_in_pool([&] {
        QRect painted;
        // Painting straight into RGBA8888 converts every span back and forth; converting
        // the premultiplied frame once costs far less.
        std::unique_ptr<BandsConverted> bands;
        QImage image = paint_frame(*this, time, image_size, background, threads, caches, painted,
                                   pixels == Pixels::Straight ? &bands : nullptr);
        if ( image.isNull() )
            return image;
        if ( pixels == Pixels::Straight )
        {
            if ( bands && bands->all() )
                image.reinterpretAsFormat(QImage::Format_RGBA8888);
            else
                convert_painted(image, painted);
        }
        leave_frame(image, painted);
        return image;
    });
}

QImage Composition::render_image(float time, QSize image_size, const QColor& background, int threads,
                                 FrameCaches caches) const
{
    return render_frame(Pixels::Straight, time, image_size, background, threads, caches);
}

QImage Composition::render_premultiplied(float time, QSize image_size, const QColor& background, int threads,
                                         FrameCaches caches) const
{
    return render_frame(Pixels::Premultiplied, time, image_size, background, threads, caches);
}

QImage Composition::render_image() const
{
    return render_image(document() ? document()->current_time() : 0, size(), QColor());
}

} // namespace orvanth::model

#include "moc_composition.cpp"
