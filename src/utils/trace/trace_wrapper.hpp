#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QRgb>
#include <QString>

#include <memory>
#include <vector>

#include "model/math/bezier/multi_bezier.hpp"
#include "utils/trace/trace_options.hpp"

namespace orvanth::model {
class Composition;
class Group;
class Image;
} // namespace orvanth::model

namespace orvanth::utils::trace {

/**
 * Traces one bitmap into filled shapes of a document: runs a tracing mode or a
 * preset into results, then adds them as one new group through an undo command.
 */
class TraceWrapper : public QObject
{
    Q_OBJECT

public:
    /// What one colour traced into.
    struct TraceResult
    {
        QColor color;
        math::bezier::MultiBezier bezier;
        /// Filled only by pixel tracing.
        std::vector<QRectF> rects;
    };

    enum Preset
    {
        ComplexPreset = 0,  ///< octree palette, then closest-colour tracing
        FlatPreset = 1,     ///< edge-exclusion palette, then closest-colour tracing
        PixelPreset = 2,    ///< pixel-exact rectangles
    };

    /// Over the bitmap of @p image; the result goes right after the node, with its transform.
    explicit TraceWrapper(model::Image* image);
    /// Over @p image; the result goes at the end of @p composition and is named after @p name.
    TraceWrapper(model::Composition* composition, const QImage& image, const QString& name);
    ~TraceWrapper() override;

    QSize size() const;
    const QImage& image() const;
    TraceOptions& options();

    /// One result: the pixels whose alpha reaches @p threshold (or, inverted, those below it).
    void trace_mono(const QColor& color, bool inverted, int threshold, std::vector<TraceResult>& results);
    /// One result per colour: the pixels within @p tolerance of it (0 matches exactly).
    void trace_exact(const std::vector<QRgb>& colors, int tolerance, std::vector<TraceResult>& results);
    /// One result per colour: the pixels closest to it among @p colors.
    void trace_closest(const std::vector<QRgb>& colors, std::vector<TraceResult>& results);
    /// One result per colour of the image, in increasing colour order, made of rectangles.
    void trace_pixel(std::vector<TraceResult>& results);

    /// The edge-exclusion palette of the image, worked out once.
    const std::vector<QRgb>& eem_colors() const;
    Preset preset_suggestion() const;
    /// Traces by @p preset; @p colors becomes the palette the preset used, if any.
    void trace_preset(Preset preset, int color_count, std::vector<QRgb>& colors, std::vector<TraceResult>& results);

    /// Builds the traced group and adds it to the document; the document owns it.
    model::Group* apply(std::vector<TraceResult>& results, double stroke_width);

    /**
     * Asks a trace running on another thread to stop: it returns as soon as it sees
     * the request, leaving @p results empty. Safe to call from any thread.
     */
    void cancel();
    bool cancelled() const;

Q_SIGNALS:
    void progress_max_changed(int max);
    void progress_changed(int progress);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::utils::trace
