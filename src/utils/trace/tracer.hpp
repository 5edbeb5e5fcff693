#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>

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

    /// Appends the outlines to @p out; answers whether potrace succeeded.
    bool trace(math::bezier::MultiBezier& out);

    static QString potrace_version();

Q_SIGNALS:
    void progress(double value);

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace orvanth::utils::trace
