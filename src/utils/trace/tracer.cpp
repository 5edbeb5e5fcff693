/*
 * Builds a one-bit map of the pixels that match a chosen target, has potrace outline it, and
 * appends the curves to a MultiBezier. The target setters only record which test to use; trace()
 * does all the work, so they must come before it. Potrace runs on a detached thread that shares a
 * PotraceJob with the calling thread, which relays queued progress and polls the cancel flag. The
 * job is reference counted, so either side may finish first and the last one to let go frees the
 * data.
 */
#include "utils/trace/tracer.hpp"

#include <potracelib.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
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
    // Two segments are the least that can be handled below, where the first and last are treated
    // apart.
    if ( n < 2 )
        return;

    // Potrace stores no start point: a closed curve begins where its last segment ends, at c[n -
    // 1][2].
    out.move_to(to_point(curve.c[n - 1][2]));
    // Stays valid throughout, as no other sub-path is started before close().
    std::vector<Point>& points = out.beziers().back().points();

    for ( int i = 0; i < n - 1; i++ )
    {
        if ( curve.tag[i] == POTRACE_CURVETO )
        {
            // A curve segment has two control points and an end. The first control belongs to the
            // point already there, the second to the new one.
            points.back().tan_out = to_point(curve.c[i][0]);
            Point end(to_point(curve.c[i][2]));
            end.tan_in = to_point(curve.c[i][1]);
            points.push_back(end);
        }
        else
        {
            // A corner segment is two straight lines, through the vertex c[i][1] to the end
            // c[i][2]; c[i][0] is unused. Four corner segments therefore give 8 points: the start,
            // two for each of the first three, and the last vertex.
            points.emplace_back(to_point(curve.c[i][1]));
            points.emplace_back(to_point(curve.c[i][2]));
        }
    }

    // The last segment ends where the sub-path started.
    if ( curve.tag[n - 1] == POTRACE_CURVETO )
    {
        // Pushing the end here would duplicate the start point, so only handles are set: the
        // outgoing one on the last point and the incoming one on the first.
        points.back().tan_out = to_point(curve.c[n - 1][0]);
        points.front().tan_in = to_point(curve.c[n - 1][1]);
    }
    else
    {
        // Just the vertex: closing the sub-path draws the line back to the start.
        points.emplace_back(to_point(curve.c[n - 1][1]));
    }

    // Closes the sub-path and makes any drawing that follows start a new one.
    out.close();
}

/// One potrace run, shared by the tracing thread and the thread that waits for it.
struct PotraceJob
{
    // Runs when the last owner lets go, which is the tracing thread if the caller gave up early.
    ~PotraceJob()
    {
        if ( state )
            potrace_state_free(state);
    }

    // Called by potrace on the tracing thread. It only queues the value, leaving signals to the
    // waiting thread.
    static void on_progress(double value, void* data)
    {
        auto job = static_cast<PotraceJob*>(data);
        std::lock_guard lock(job->mutex);
        job->progress.push_back(value);
        job->changed.notify_one();
    }

    void run()
    {
        potrace_bitmap_t bitmap{width, height, words_per_row, map.data()};
        // Must run without the mutex, since on_progress locks it from inside this call and would
        // deadlock.
        potrace_state_t* result = potrace_trace(&params, &bitmap);
        std::lock_guard lock(mutex);
        state = result;
        done = true;
        changed.notify_one();
    }

    // The map, sizes and params are written before the thread starts and not changed after, so
    // they need no lock.
    std::vector<potrace_word> map;
    int width = 0;
    int height = 0;
    int words_per_row = 0;
    potrace_param_t params;

    // Guards progress, state and done, which both threads use.
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<double> progress;
    potrace_state_t* state = nullptr;
    bool done = false;
};

/// How often the waiting thread looks at the cancel flag.
constexpr std::chrono::milliseconds cancel_poll{20};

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
                // Signed differences, squared and summed over four channels. The largest sum is 4
                // * 255 * 255 = 260100, well within an int.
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

    // With no setter called, pixels of alpha 128 and above are traced.
    Test test = Test::Alpha;
    int threshold = default_alpha_threshold;
    QRgb color = 0;
    int tolerance = 0;
    quint8 index = 0;
    QImage image;
    potrace_param_t params;
    const std::atomic<bool>* cancel = nullptr;

    bool cancelled() const { return cancel && cancel->load(); }
};

Tracer::Tracer(const QImage& image, const TraceOptions& options)
    : d(std::make_unique<Private>())
{
    d->image = image;
    // A copy, so options changed after construction do not reach this tracer.
    d->params = *options.params();
    d->params.progress.callback = &PotraceJob::on_progress;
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
    // Potrace scales its own progress to this range, so values arrive ready to be passed on.
    d->params.progress.min = min;
    d->params.progress.max = max;
}

void Tracer::set_cancel_flag(const std::atomic<bool>* flag)
{
    d->cancel = flag;
}

bool Tracer::trace(math::bezier::MultiBezier& out)
{
    if ( d->cancelled() )
        return false;

    // foreground() reads one byte per pixel for an index and four in RGBA order otherwise, so the
    // format has to follow the test.
    QImage::Format format = d->test == Private::Test::Index ? QImage::Format_Indexed8 : QImage::Format_RGBA8888;
    if ( d->image.format() != format )
        d->image = d->image.convertToFormat(format);

    auto job = std::make_shared<PotraceJob>();
    job->width = d->image.width();
    job->height = d->image.height();
    const int bytes_per_pixel = format == QImage::Format_Indexed8 ? 1 : 4;
    // Rounds up to whole words: a width of 65 needs 2 words of 64 bits, or 3 of 32 bits.
    job->words_per_row = (job->width + word_bits - 1) / word_bits;

    // Starts all clear, as the loop below only sets bits. The sizes are widened before multiplying
    // so that a large image cannot overflow int.
    job->map.assign(size_t(job->words_per_row) * size_t(job->height), 0);
    for ( int y = 0; y < job->height; y++ )
    {
        // Rows are fetched one by one because QImage may pad them, and the const call avoids
        // detaching the shared pixels.
        const uchar* row = d->image.constScanLine(y);
        potrace_word* words = job->map.data() + size_t(y) * size_t(job->words_per_row);
        for ( int x = 0; x < job->width; x++ )
            if ( d->foreground(row + x * bytes_per_pixel) )
                words[x / word_bits] |= potrace_word(1) << (word_bits - 1 - x % word_bits);
    }

    // The job gets its own copy of the parameters, since an abandoned run can outlive this tracer.
    job->params = d->params;
    job->params.progress.data = job.get();
    // The thread keeps the job alive: abandoned, it still frees what potrace made.
    std::thread([job] { job->run(); }).detach();

    // Declared after the job, so on return the mutex is released before the job can be destroyed.
    std::unique_lock lock(job->mutex);
    while ( true )
    {
        // Wakes on news from potrace or when the poll interval ends, so the cancel flag is looked
        // at even while potrace reports nothing.
        job->changed.wait_for(lock, cancel_poll, [&job] { return job->done || !job->progress.empty(); });
        // Progress is told on this thread, in the order potrace reported it.
        while ( !job->progress.empty() )
        {
            const double value = job->progress.front();
            job->progress.pop_front();
            // Receivers run unlocked, so a slow one does not hold up potrace, whose callback needs
            // the mutex. The lock is taken again before the queue is touched.
            lock.unlock();
            Q_EMIT progress(value);
            if ( d->cancelled() )
                return false;
            lock.lock();
        }
        // Looked at only once the queue is empty, so the final progress values are told before the
        // outlines are added.
        if ( job->done )
            break;
        if ( d->cancelled() )
            return false;
    }

    potrace_state_t* state = job->state;
    if ( !state )
        return false;

    // Decided before any curve is added, so the output gets either the whole trace or nothing.
    bool ok = state->status == POTRACE_STATUS_OK && !d->cancelled();
    // The next links run through all the paths, holes included, and each becomes its own sub-path.
    if ( ok )
        for ( potrace_path_t* path = state->plist; path; path = path->next )
            add_curve(path->curve, out);
    return ok;
}

QString Tracer::potrace_version()
{
    // The leading :: selects potrace's function; the bare name would find this method.
    return QString::fromUtf8(::potrace_version());
}

} // namespace orvanth::utils::trace
