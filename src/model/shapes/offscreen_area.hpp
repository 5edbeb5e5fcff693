#pragma once

#include <optional>

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTransform>

namespace orvanth::model {

class RecordingDevice;

/**
 * The device pixels a painter reaches, for painting part of a drawing apart (a matte, a
 * blended group) and putting the result back where it would have been drawn.
 */
class OffscreenArea
{
public:
    /// Null when the painter's device takes no raster (printing, SVG generation).
    static std::optional<OffscreenArea> of(const QPainter* painter);

    bool empty() const { return region_.isEmpty(); }

    /// A transparent image of the area, painted by @p paint with the painter's transform and hints.
    template<class Func>
    QImage paint(const QPainter* painter, const Func& paint) const
    {
        QImage image(region_.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter offscreen(&image);
        offscreen.setRenderHints(painter->renderHints());
        offscreen.setTransform(to_region_);
        paint(offscreen);
        return image;
    }

    /// What the device of @p painter, the one the area is of, shows under the area so far;
    /// null when it cannot be read back.
    QImage backdrop(const QPainter* painter) const;

    /// Draws @p image, made by paint(), back over the area with @p mode.
    void draw(QPainter* painter, QImage image, QPainter::CompositionMode mode) const;

    /// Whether draw_part() can put back part of an image made by paint(): its pixels are the device's.
    static bool pixel_for_pixel(const QPainter* painter) { return painter->device()->devicePixelRatioF() == 1; }

    /**
     * Draws @p part, the pixels from @p at of an image made by paint(), back over the area
     * with SourceOver, where pixel_for_pixel() holds.
     */
    void draw_part(QPainter* painter, const QImage& part, const QPoint& at) const;

private:
    QRect region_;
    QTransform to_region_;
    /// The painter's device when it records, which holds no pixels to read back.
    RecordingDevice* recording_ = nullptr;
};

/**
 * The smallest rectangle of @p image, premultiplied ARGB32, outside which every pixel has no
 * alpha; empty when none has any.
 */
QRect alpha_bounds(const QImage& image);

/// The part @p rect of @p image, whose pixels it shares unless @p image is shared.
QImage image_part(QImage image, const QRect& rect);

} // namespace orvanth::model
