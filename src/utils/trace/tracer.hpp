#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

#include "model/math/bezier/multi_bezier.hpp"
#include "utils/trace/trace_options.hpp"

namespace orvanth::utils::trace {

/// Traces the pixels of one target (by alpha, colour or palette index) into outlines.
class Tracer : public QObject
{
    Q_OBJECT

public:
    /// Pixels with at least this alpha are traced by default.
    static constexpr int default_alpha_threshold = 128;

    Tracer(const QImage& image, const TraceOptions& options);
    ~Tracer() override;

    /// Traces pixels whose alpha reaches @p threshold, or, inverted, those below it.
    void set_target_alpha(int threshold, bool invert = false);
    /// Traces pixels of @p color: exactly for a tolerance of 0 or less, else within the
    /// squared distance @p tolerance over red, green, blue and alpha.
    void set_target_color(const QColor& color, int tolerance = 0);
    /// Traces pixels of palette index @p index (the image is read as 8-bit indexed).
    void set_target_index(quint8 index);
    void set_progress_range(double min, double max);
    /**
     * Once @p flag is set (from any thread), trace() gives up and returns false.
     * The flag must outlive the tracer.
     */
    void set_cancel_flag(const std::atomic<bool>* flag);

    /**
     * Appends the outlines to @p out; answers whether potrace succeeded.
     *
     * potrace itself cannot be interrupted, and a hostile picture keeps it busy for
     * minutes: it runs on a thread of its own while this one relays its progress and
     * watches the cancel flag. Cancelled, this returns false at once, adds nothing, and
     * the abandoned run frees its own data when it ends.
     */
    bool trace(math::bezier::MultiBezier& out);

    static QString potrace_version();

Q_SIGNALS:
    void progress(double value);

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace orvanth::utils::trace
