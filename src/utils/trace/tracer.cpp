#include "utils/trace/tracer.hpp"

#include <potracelib.h>

#include <climits>
#include <vector>

namespace orvanth::utils::trace {

namespace {

// potrace_word is unsigned long: 64 bits on Linux, 32 on Windows. Rows are laid out in
// whatever it is here, or positions drift on images wider than one word.
constexpr int word_bits = int(sizeof(potrace_word) * CHAR_BIT);

using math::bezier::MultiBezier;
using math::bezier::Point;

QPointF to_point(const potrace_dpoint_t& p)
{
    return {p.x, p.y};
}

/// Adds one closed potrace curve to @p out as a closed sub-path.
void add_curve(const potrace_curve_t& curve, MultiBezier& out)
{
    const int n = curve.n;
    if ( n < 2 )
        return;

    out.move_to(to_point(curve.c[n - 1][2]));
    std::vector<Point>& points = out.beziers().back().points();

    for ( int i = 0; i < n - 1; i++ )
    {
        if ( curve.tag[i] == POTRACE_CURVETO )
        {
            points.back().tan_out = to_point(curve.c[i][0]);
            Point end(to_point(curve.c[i][2]));
            end.tan_in = to_point(curve.c[i][1]);
            points.push_back(end);
        }
        else
        {
            points.emplace_back(to_point(curve.c[i][1]));
            points.emplace_back(to_point(curve.c[i][2]));
        }
    }

    // The last segment ends where the sub-path started.
    if ( curve.tag[n - 1] == POTRACE_CURVETO )
    {
        points.back().tan_out = to_point(curve.c[n - 1][0]);
        points.front().tan_in = to_point(curve.c[n - 1][1]);
    }
    else
    {
        points.emplace_back(to_point(curve.c[n - 1][1]));
    }

    // Closes the sub-path and makes any drawing that follows start a new one.
    out.close();
}

} // namespace

class Tracer::Private
{
public:
    enum class Test { Alpha, InvertedAlpha, Color, ColorTolerance, Index };

    bool foreground(const uchar* px) const
    {
        switch ( test )
        {
            case Test::Alpha:
                return px[3] >= threshold;
            case Test::InvertedAlpha:
                return px[3] < threshold;
            case Test::Color:
                return qRgba(px[0], px[1], px[2], px[3]) == color;
            case Test::ColorTolerance:
            {
                int dr = px[0] - qRed(color);
                int dg = px[1] - qGreen(color);
                int db = px[2] - qBlue(color);
                int da = px[3] - qAlpha(color);
                return dr * dr + dg * dg + db * db + da * da <= tolerance;
            }
            case Test::Index:
                return px[0] == index;
        }
        return false;
    }

    static void on_progress(double value, void* data)
    {
        Q_EMIT static_cast<Tracer*>(data)->progress(value);
    }

    Test test = Test::Alpha;
    int threshold = default_alpha_threshold;
    QRgb color = 0;
    int tolerance = 0;
    quint8 index = 0;
    QImage image;
    potrace_param_t params;
};

Tracer::Tracer(const QImage& image, const TraceOptions& options)
    : d(std::make_unique<Private>())
{
    d->image = image;
    d->params = *options.params();
    d->params.progress.callback = &Private::on_progress;
    d->params.progress.data = this;
    d->params.progress.min = 0;
    d->params.progress.max = 100;
    d->params.progress.epsilon = 1;
}

Tracer::~Tracer() = default;

void Tracer::set_target_alpha(int threshold, bool invert)
{
    d->test = invert ? Private::Test::InvertedAlpha : Private::Test::Alpha;
    d->threshold = threshold;
}

void Tracer::set_target_color(const QColor& color, int tolerance)
{
    d->color = color.rgba();
    d->tolerance = tolerance;
    d->test = tolerance <= 0 ? Private::Test::Color : Private::Test::ColorTolerance;
}

void Tracer::set_target_index(quint8 index)
{
    d->index = index;
    d->test = Private::Test::Index;
}

void Tracer::set_progress_range(double min, double max)
{
    d->params.progress.min = min;
    d->params.progress.max = max;
}

bool Tracer::trace(math::bezier::MultiBezier& out)
{
    QImage::Format format = d->test == Private::Test::Index ? QImage::Format_Indexed8 : QImage::Format_RGBA8888;
    if ( d->image.format() != format )
        d->image = d->image.convertToFormat(format);

    const int width = d->image.width();
    const int height = d->image.height();
    const int bytes_per_pixel = format == QImage::Format_Indexed8 ? 1 : 4;
    const int words_per_row = (width + word_bits - 1) / word_bits;

    std::vector<potrace_word> map(size_t(words_per_row) * size_t(height), 0);
    for ( int y = 0; y < height; y++ )
    {
        const uchar* row = d->image.constScanLine(y);
        potrace_word* words = map.data() + size_t(y) * size_t(words_per_row);
        for ( int x = 0; x < width; x++ )
            if ( d->foreground(row + x * bytes_per_pixel) )
                words[x / word_bits] |= potrace_word(1) << (word_bits - 1 - x % word_bits);
    }

    potrace_bitmap_t bitmap{width, height, words_per_row, map.data()};
    potrace_state_t* state = potrace_trace(&d->params, &bitmap);
    if ( !state )
        return false;

    bool ok = state->status == POTRACE_STATUS_OK;
    if ( ok )
        for ( potrace_path_t* path = state->plist; path; path = path->next )
            add_curve(path->curve, out);

    potrace_state_free(state);
    return ok;
}

QString Tracer::potrace_version()
{
    return QString::fromUtf8(::potrace_version());
}

} // namespace orvanth::utils::trace
