#include "model/render/paint_recording.hpp"

#include <algorithm>
#include <cmath>

#include <QPaintEngine>

namespace orvanth::model {

namespace {

/// Rows beyond a primitive's control points that antialiasing may still touch.
constexpr double coverage_margin = 2;

/// Pens that Qt draws with its own line drawer rather than as a filled outline, and which
/// it clips to the clip rectangle as lines: wider than this in device pixels they are filled.
constexpr double thin_pen_pixels = 1.5;

/// Beyond this many pixels bounds reach everything.
constexpr double far = 1e9;

/// How far a transform stretches lengths at most.
double largest_stretch(const QTransform& matrix)
{
    return std::max(std::hypot(matrix.m11(), matrix.m12()), std::hypot(matrix.m21(), matrix.m22()));
}

bool draws(const QPen& pen)
{
    return pen.style() != Qt::NoPen && pen.brush().style() != Qt::NoBrush;
}

/// Qt draws paths of separate straight segments with a line drawer of its own, clipped as lines.
bool only_lines(const QPainterPath& path)
{
    for ( int i = 0; i < path.elementCount(); i++ )
    {
        if ( path.elementAt(i).type != (i % 2 ? QPainterPath::LineToElement : QPainterPath::MoveToElement) )
            return false;
    }
    return true;
}

bool is_integer(qreal value)
{
    return value == std::floor(value);
}

/**
 * Whether @p path has the very form QPainter gives a clip rectangle with fractional sides
 * when it passes it to an engine like this one. Qt's raster engine clips by such a rectangle
 * rounded to whole pixels, but by a path of the same form with partial coverage at the
 * edges: here the two cannot be told apart.
 */
bool fractional_rectangle(const QPainterPath& path)
{
    if ( path.elementCount() != 5 || path.elementAt(0).type != QPainterPath::MoveToElement )
        return false;
    for ( int i = 1; i < 5; i++ )
    {
        if ( path.elementAt(i).type != QPainterPath::LineToElement )
            return false;
    }
    const QPointF a = path.elementAt(0), b = path.elementAt(1), c = path.elementAt(2), d = path.elementAt(3);
    if ( QPointF(path.elementAt(4)) != a || a.y() != b.y() || b.x() != c.x() || c.y() != d.y() || d.x() != a.x() )
        return false;
    return !is_integer(a.x()) || !is_integer(a.y()) || !is_integer(c.x()) || !is_integer(c.y());
}

bool uses_texture(const QBrush& brush)
{
    return brush.style() == Qt::TexturePattern;
}

/**
 * Whether Qt paints with @p brush pixel by pixel. Gradients and transformed images are
 * fetched by runs of adjacent spans, worked out step by step from the start of the run, and
 * where a run starts depends on the clip: those must be drawn under the clip of a direct paint.
 */
bool plain(const QBrush& brush)
{
    return brush.style() == Qt::SolidPattern || brush.style() == Qt::NoBrush;
}

/// Primes the type QTransform otherwise works out lazily, so that threads replaying the
/// recording only read it.
QTransform primed(const QTransform& matrix)
{
    matrix.type();
    return matrix;
}

} // namespace

class RecordingDevice::Engine : public QPaintEngine
{
public:
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        const QPaintEngine::DirtyFlags flags = state.state();
        if ( flags & DirtyTransform )
        {
            matrix_ = primed(state.transform());
            recording.add_transform(matrix_);
        }
        if ( flags & DirtyPen )
        {
            pen_ = state.pen();
            if ( uses_texture(pen_.brush()) )
                recording.mark_unrecordable();
            recording.add_state(PaintRecording::Pen{pen_});
        }
        if ( flags & DirtyBrush )
        {
            brush_ = state.brush();
            if ( uses_texture(brush_) )
                recording.mark_unrecordable();
            recording.add_state(PaintRecording::Brush{brush_});
        }
        if ( flags & DirtyBrushOrigin )
            recording.add_state(PaintRecording::BrushOrigin{state.brushOrigin()});
        if ( flags & DirtyOpacity )
            recording.add_state(PaintRecording::Opacity{state.opacity()});
        if ( flags & DirtyCompositionMode )
            recording.add_state(PaintRecording::Composition{state.compositionMode()});
        if ( flags & DirtyHints )
        {
            hints_ = state.renderHints();
            recording.add_state(PaintRecording::Hints{hints_});
        }
        // The background shows only through pattern brushes and dashes in opaque mode.
        if ( (flags & DirtyBackgroundMode) && state.backgroundMode() == Qt::OpaqueMode )
            recording.mark_unrecordable();
        if ( flags & (DirtyClipPath | DirtyClipRegion) )
            update_clip(state, flags);
        // Clipping switched off keeps the clip for when it is switched on again: not replayed.
        if ( (flags & DirtyClipEnabled) && !state.isClipEnabled() && clipped_ )
            recording.mark_unrecordable();
    }

    void drawPath(const QPainterPath& path) override
    {
        if ( path.isEmpty() )
            return;
        const bool stroked = draws(pen_);
        const bool splittable = plain(brush_) && (!stroked || (plain(pen_.brush()) && !thin_pen() && !only_lines(path)));
        const QRectF bounds = &path == known_path ? known_control_points : path.controlPointRect();
        add_primitive(PaintRecording::DrawPath{path}, bounds, stroked, splittable);
    }

    void drawRects(const QRectF* rects, int count) override
    {
        PaintRecording::DrawRects draw{std::vector<QRectF>(rects, rects + count)};
        QRectF bounds;
        for ( const QRectF& rect : draw.rects )
            bounds |= rect.normalized();
        add_primitive(std::move(draw), bounds, draws(pen_), false);
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        PaintRecording::DrawPolygon draw{QPolygonF(QList<QPointF>(points, points + count)), mode};
        const QRectF bounds = draw.points.boundingRect();
        const bool stroked = draws(pen_);
        add_primitive(std::move(draw), bounds, stroked, plain(brush_) && !stroked);
    }

    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override
    {
        // QPainter passes an image drawn at a point as its whole size in device-independent units.
        const QSizeF size(int(image.width() / image.devicePixelRatio()), int(image.height() / image.devicePixelRatio()));
        const bool at_point = source.topLeft().isNull() && source.size() == size && target.size() == size;
        // Only an image copied pixel for pixel is drawn the same whatever the clip.
        const QPointF device = matrix_.map(target.topLeft());
        const bool copied = at_point && image.devicePixelRatio() == 1 && matrix_.type() <= QTransform::TxTranslate &&
                            is_integer(device.x()) && is_integer(device.y());
        if ( at_point )
            add_primitive(recording.keep(PaintRecording::DrawImageAt{target.topLeft(), image}), target, false, copied);
        else
            add_primitive(recording.keep(PaintRecording::DrawImage{target, image, source, flags}), target, false, false);
    }

    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { recording.mark_unrecordable(); }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { recording.mark_unrecordable(); }
    void drawTextItem(const QPointF&, const QTextItem&) override { recording.mark_unrecordable(); }
    // Qt's raster engine draws these with algorithms of their own, not as the paths they describe.
    void drawRects(const QRect*, int) override { recording.mark_unrecordable(); }
    void drawLines(const QLine*, int) override { recording.mark_unrecordable(); }
    void drawLines(const QLineF*, int) override { recording.mark_unrecordable(); }
    void drawEllipse(const QRectF&) override { recording.mark_unrecordable(); }
    void drawEllipse(const QRect&) override { recording.mark_unrecordable(); }
    void drawPoints(const QPointF*, int) override { recording.mark_unrecordable(); }
    void drawPoints(const QPoint*, int) override { recording.mark_unrecordable(); }
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override { recording.mark_unrecordable(); }

    PaintRecording recording;
    /// The path QPainter passes on from RecordingDevice::draw_path(), and its box.
    const QPainterPath* known_path = nullptr;
    QRectF known_control_points;

private:
    void update_clip(const QPaintEngineState& state, QPaintEngine::DirtyFlags flags)
    {
        const Qt::ClipOperation operation = state.clipOperation();
        if ( operation == Qt::NoClip )
        {
            recording.add_state(PaintRecording::ClipReset{});
            clipped_ = false;
            shaped_clip_ = false;
            return;
        }
        // Both at once only come with a first update, which carries no clip.
        if ( (flags & DirtyClipPath) && (flags & DirtyClipRegion) )
        {
            recording.mark_unrecordable();
            return;
        }
        if ( operation == Qt::ReplaceClip )
        {
            recording.add_state(PaintRecording::ClipReset{});
            shaped_clip_ = false;
        }
        else if ( operation != Qt::IntersectClip )
            recording.mark_unrecordable();

        if ( flags & DirtyClipPath )
        {
            const QPainterPath path = state.clipPath();
            if ( fractional_rectangle(path) )
                recording.mark_unrecordable();
            recording.add_state(recording.keep(PaintRecording::Clip{path, {}, true, matrix_, hints_}));
            shaped_clip_ = true;
        }
        else
        {
            const QRegion region = state.clipRegion();
            recording.add_state(recording.keep(PaintRecording::Clip{{}, region, false, matrix_, hints_}));
            shaped_clip_ = shaped_clip_ || region.rectCount() > 1 || matrix_.type() > QTransform::TxScale;
        }
        clipped_ = true;
    }

    bool thin_pen() const
    {
        const double width = pen_.widthF();
        return pen_.isCosmetic() || width == 0 || width * largest_stretch(matrix_) <= thin_pen_pixels;
    }

    /**
     * Adds a primitive that Qt draws the same under a band's clip as under a direct paint's
     * when @p splittable, else one to draw under the clip of a direct paint, within one band.
     * A clip other than rectangles, cut by a band, may come out as a rectangle of the band,
     * which Qt then takes for fully covered: whatever it clips is drawn whole too.
     */
    void add_primitive(PaintRecording::Operation operation, const QRectF& logical_bounds, bool stroked, bool splittable)
    {
        const bool whole = !splittable || shaped_clip_;
        QRectF bounds = matrix_.mapRect(logical_bounds);
        double margin = coverage_margin;
        if ( stroked )
        {
            // Miter joins reach furthest from the outline, up to the width times the limit.
            const double width = pen_.isCosmetic() || pen_.widthF() == 0
                                     ? std::max(1.0, pen_.widthF())
                                     : pen_.widthF() * largest_stretch(matrix_);
            margin += width * std::max(2.0, pen_.miterLimit());
        }
        // Bounds that are not numbers reach every row.
        auto low = [margin](double value) { return int(std::floor(std::isfinite(value) ? std::clamp(value - margin, -far, far) : -far)); };
        auto high = [margin](double value) { return int(std::ceil(std::isfinite(value) ? std::clamp(value + margin, -far, far) : far)) + 1; };
        recording.add_primitive(std::move(operation), low(bounds.top()), high(bounds.bottom()), whole, low(bounds.left()),
                                high(bounds.right()));
    }

    QTransform matrix_;
    QPen pen_;
    QBrush brush_;
    QPainter::RenderHints hints_;
    bool clipped_ = false;
    /// A clip other than rectangles in device pixels is in force.
    bool shaped_clip_ = false;
};

RecordingDevice::RecordingDevice(const QImage& like)
    : size_(like.size()), probe_(1, 1, like.format()), engine_(std::make_unique<Engine>())
{
    probe_.setDevicePixelRatio(like.devicePixelRatio());
    probe_.setDotsPerMeterX(like.dotsPerMeterX());
    probe_.setDotsPerMeterY(like.dotsPerMeterY());
}

RecordingDevice::~RecordingDevice() = default;

QPaintEngine* RecordingDevice::paintEngine() const
{
    return engine_.get();
}

PaintRecording& RecordingDevice::recording()
{
    return engine_->recording;
}

QRect RecordingDevice::pixel_rect() const
{
    return QRect(QPoint(0, 0), size_);
}

RecordingDevice* RecordingDevice::from(QPaintDevice* device)
{
    if ( !device || device->devType() != QInternal::CustomRaster )
        return nullptr;
    return dynamic_cast<RecordingDevice*>(device);
}

void RecordingDevice::draw_path(QPainter* painter, const QPainterPath& path, const QRectF& control_points)
{
    // QPainter hands an engine that draws paths itself the very path it was given; any
    // other path reaching the engine meanwhile has its box worked out.
    engine_->known_path = &path;
    engine_->known_control_points = control_points;
    painter->drawPath(path);
    engine_->known_path = nullptr;
}

int RecordingDevice::metric(PaintDeviceMetric metric) const
{
    // Whatever the painter asks, it must get the image's answer: the same viewport, pixel
    // ratio and fonts give the same transforms and primitives.
    switch ( metric )
    {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return qRound(size_.width() * 1000 / qreal(probe_.dotsPerMeterX()));
        case PdmHeightMM: return qRound(size_.height() * 1000 / qreal(probe_.dotsPerMeterY()));
        case PdmNumColors: return probe_.colorCount();
        case PdmDepth: return probe_.depth();
        case PdmDpiX: return probe_.logicalDpiX();
        case PdmDpiY: return probe_.logicalDpiY();
        case PdmPhysicalDpiX: return probe_.physicalDpiX();
        case PdmPhysicalDpiY: return probe_.physicalDpiY();
        case PdmDevicePixelRatio: return int(probe_.devicePixelRatio());
        case PdmDevicePixelRatioScaled: return int(probe_.devicePixelRatio() * devicePixelRatioFScale());
    }
    return QPaintDevice::metric(metric);
}

} // namespace orvanth::model
