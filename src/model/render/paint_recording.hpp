#pragma once

#include <climits>
#include <memory>
#include <variant>
#include <vector>

#include <QBrush>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>

namespace orvanth::model {

/**
 * What a QPainter did on a RecordingDevice: the state changes and primitives in the order
 * the painter handed them over, each primitive with the device rows it can touch. Made to
 * be drawn again, whole or in horizontal bands, with the pixels of painting directly.
 */
class PaintRecording
{
public:
    struct Pen { QPen pen; };
    struct Brush { QBrush brush; };
    struct BrushOrigin { QPointF origin; };
    struct Transform { QTransform matrix; };
    struct Opacity { qreal opacity; };
    struct Composition { QPainter::CompositionMode mode; };
    struct Hints { QPainter::RenderHints hints; };
    /// The clip given up, or replaced by what follows.
    struct ClipReset {};
    /// Intersects the clip with a path or a region, at the transform and hints of the time.
    struct Clip
    {
        QPainterPath path;
        QRegion region;
        bool is_path;
        QTransform matrix;
        QPainter::RenderHints hints;
    };

    struct DrawPath { QPainterPath path; };
    struct DrawRects { std::vector<QRectF> rects; };
    struct DrawPolygon { QPolygonF points; QPaintEngine::PolygonDrawMode mode; };
    /// An image at a point, its size in device-independent units.
    struct DrawImageAt { QPointF point; QImage image; };
    struct DrawImage { QRectF target; QImage image; QRectF source; Qt::ImageConversionFlags flags; };

    using Operation = std::variant<Pen, Brush, BrushOrigin, Transform, Opacity, Composition, Hints, ClipReset, Clip,
                                   DrawPath, DrawRects, DrawPolygon, DrawImageAt, DrawImage>;

    struct Step
    {
        Operation operation;
        /// For primitives, the device rows they reach, top included, bottom excluded.
        int top = 0;
        int bottom = 0;
        /// The device columns they reach, for copying what is drawn aside.
        int left = INT_MIN;
        int right = INT_MAX;
        /**
         * Qt draws this primitive differently under a band's clip (thin pens, gradients,
         * transformed images, what a shaped clip clips): it is drawn under the clip of a
         * direct paint, and must lie within one band.
         */
        bool whole = false;

        /// Whether the step draws, rather than changes the state.
        bool is_primitive() const
        {
            return std::holds_alternative<DrawPath>(operation) || std::holds_alternative<DrawRects>(operation) ||
                   std::holds_alternative<DrawPolygon>(operation) || std::holds_alternative<DrawImageAt>(operation) ||
                   std::holds_alternative<DrawImage>(operation);
        }
    };

    bool recordable() const { return recordable_; }
    /// Something was drawn that only a direct paint gets right (text, pixmaps, what reads the device).
    void mark_unrecordable() { recordable_ = false; }

    const std::vector<Step>& steps() const { return steps_; }
    /// Makes room for @p steps at once, rather than growing step by step over fresh memory.
    void reserve(std::size_t steps) { steps_.reserve(steps); }
    int primitives() const { return primitives_; }

    void add_state(Operation operation) { steps_.push_back(Step{std::move(operation), 0, 0, INT_MIN, INT_MAX, false}); }
    void add_primitive(Operation operation, int top, int bottom, bool whole, int left = INT_MIN, int right = INT_MAX)
    {
        steps_.push_back(Step{std::move(operation), top, bottom, left, right, whole});
        primitives_++;
    }

private:
    std::vector<Step> steps_;
    int primitives_ = 0;
    bool recordable_ = true;
};

/**
 * A paint device that stands for an image of a given size and pixel ratio and records what
 * is painted on it. Its engine claims every feature, so QPainter hands it pens, brushes,
 * transforms, clips and primitives unchanged rather than breaking them down.
 */
class RecordingDevice : public QPaintDevice
{
public:
    /// Records for an image like @p like (its size, format and device pixel ratio).
    explicit RecordingDevice(const QImage& like);
    ~RecordingDevice() override;

    RecordingDevice(const RecordingDevice&) = delete;
    RecordingDevice& operator=(const RecordingDevice&) = delete;

    QPaintEngine* paintEngine() const override;
    int devType() const override { return QInternal::CustomRaster; }

    PaintRecording& recording();
    /// The device's pixels, as an image of the same size would have them.
    QRect pixel_rect() const;

    /// @p device as a recording device, or null.
    static RecordingDevice* from(QPaintDevice* device);

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QSize size_;
    /// A pixel of the image's format, pixel ratio and resolution, to answer as it would.
    QImage probe_;
    std::unique_ptr<Engine> engine_;
};

} // namespace orvanth::model
