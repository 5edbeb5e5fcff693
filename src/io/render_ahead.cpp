#include "io/render_ahead.hpp"

#include <QJsonDocument>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>

#include "io/document_copies.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/assets/font_list.hpp"
#include "model/document.hpp"

namespace orvanth::io {

namespace {

/// Frames each thread may have waiting: enough to keep it busy while the encoder catches up.
constexpr std::size_t frames_ahead_per_thread = 2;

/// Making a copy (saving the document here, then reading that on the copy's thread, which
/// is slower than reading most files) took three to nine times as long as reading the
/// document from its file: the drawing left must outlast that for the threads to finish
/// sooner than this one alone, which goes on drawing meanwhile. Copies that come too
/// late are worse than none: the run waits for them to be made before it ends.
constexpr double saved_copies_pay_off_after_reads = 8;
/// Reading the file again on each thread, side by side, took one to three times as long
/// as the first read, as the threads share the cores with the writers and the memory bus
/// with each other; the run also waits for the copies to be made before it ends.
constexpr double read_copies_pay_off_after_reads = 3;
/// Each copy costs a read of the document and the filling of its caches, and threads
/// drawing and encoding side by side each ran slower, the more of them there were: below
/// a twentieth of a second of drawing per copy, and beyond four copies, the frame files of
/// the corpus took hardly less time for much more processor time; two copies left the
/// longest runs a fifth slower than four.
constexpr double drawing_per_copy_seconds = 0.05;
constexpr int most_copies = 4;
/// Ahead of what else waits for the pool: the copies take long to make.
constexpr int worker_priority = 2;

/**
 * Where the frames are drawn. Qt's raster engine hands the spans of a large fill to this
 * pool and waits for them, unless it runs on one of the pool's threads: drawing on a
 * thread of its own, a frame waited for the pool at nearly every fill, behind whatever
 * else the pool was running, such as the encoders of the frames before.
 */
QThreadPool& drawing_pool()
{
    return *QThreadPool::globalInstance();
}

/**
 * Whether copies of the document can be made and painted on other threads. Remote
 * images are fetched only on request, so a copy would lack them. Embedded fonts would be
 * installed again by each copy, and fonts are installed on the GUI thread only. Texts
 * may be copied: Qt's font database, font engines and layout serve any thread (each has
 * engines of its own), and the font registry is locked for look-ups.
 */
bool copies_allowed(model::Document* document)
{
    if ( !document || !document->assets() || !document->assets()->fonts->values.empty() )
        return false;
    for ( const auto& bitmap : document->assets()->images->values )
        if ( bitmap->remote() )
            return false;
    return true;
}

/// The composition at @p index of @p document's own.
model::Composition* composition_at(model::Document* document, int index)
{
    if ( !document->assets() || index < 0 || index >= int(document->assets()->compositions->values.size()) )
        return nullptr;
    return document->assets()->compositions->values[index];
}

int composition_index(const model::Composition* composition)
{
    model::Document* document = composition->document();
    if ( !document || !document->assets() )
        return -1;
    const auto& compositions = document->assets()->compositions->values;
    for ( int i = 0; i < int(compositions.size()); i++ )
        if ( compositions[i] == composition )
            return i;
    return -1;
}

/// Whether a copy read again draws what the original draws: a file changed since it
/// was read must not lend its frames to the export.
bool same_frames(const model::Composition* original, const model::Composition* copy)
{
    return copy->width.get() == original->width.get() && copy->height.get() == original->height.get()
           && copy->fps.get() == original->fps.get()
           && copy->animation->first_frame.get() == original->animation->first_frame.get()
           && copy->animation->last_frame.get() == original->animation->last_frame.get();
}

} // namespace

class RenderAhead::Private
{
public:
    model::Composition* source = nullptr;
    std::vector<float> times;
    QSize size;
    QColor background;
    Pixels pixels = Pixels::Straight;

    /// The document in the native format, from which each thread makes its copy,
    /// unless it has a copier.
    QByteArray saved;
    DocumentCopier copier;
    /// Of the source among its document's compositions, to find it in a copy read again.
    int index_in_document = -1;
    QString filename;
    /// Owned here rather than by the pool, so that those it has not started yet can be
    /// taken back when the frames are no longer wanted.
    std::vector<std::unique_ptr<QRunnable>> workers;

    std::mutex mutex;
    std::condition_variable changed;
    /// Workers started and not yet returned.
    int running = 0;
    std::map<std::size_t, QImage> ready;
    std::size_t next_claim = 0;
    std::size_t next_take = 0;
    std::size_t capacity = 0;
    bool stopping = false;

    QImage render(const model::Composition* composition, std::size_t index) const
    {
        // Frames are drawn side by side, or beside an encoder that keeps the other cores
        // busy: each frame on one thread.
        return composition->render_frame(pixels, times[index], size, background, 1);
    }

    /// The composition to paint in @p copy, filled here; null when no faithful copy was made.
    model::Composition* make_copy(model::Document& copy) const
    {
        if ( !copier )
        {
            ::orvanth::io::orvanth::OrvanthFormat format;
            if ( !format.load(&copy, saved, {}, filename) )
                return nullptr;
            return qobject_cast<model::Composition*>(copy.find_by_uuid(source->uuid.get()));
        }
        if ( !copier(copy) || !copies_allowed(&copy) )
            return nullptr;
        model::Composition* composition = composition_at(&copy, index_in_document);
        return composition && same_frames(source, composition) ? composition : nullptr;
    }

    /// Each thread makes, paints and destroys its own copy: the copies' objects then
    /// live on the thread that uses them, and the copies are made side by side. A thread
    /// ends once every frame is claimed, so its copy is torn down while the last frames
    /// are written rather than when the caller is done.
    void work()
    {
        model::Document copy(filename);
        model::Composition* composition = make_copy(copy);
        // Without a copy this thread takes no frame: take() renders those itself.
        if ( !composition )
            return;

        for ( ;; )
        {
            std::size_t index;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [this] {
                    return stopping || next_claim >= times.size() || next_claim < next_take + capacity;
                });
                if ( stopping || next_claim >= times.size() )
                    return;
                index = next_claim++;
            }
            QImage image = render(composition, index);
            {
                std::lock_guard<std::mutex> lock(mutex);
                ready.emplace(index, std::move(image));
            }
            changed.notify_all();
        }
    }
};

RenderAhead::RenderAhead(model::Composition* composition, std::vector<float> times, QSize size,
                         const QColor& background, int threads, Pixels pixels)
    : d(std::make_unique<Private>())
{
    d->source = composition;
    d->times = std::move(times);
    d->size = size;
    d->background = background;
    d->pixels = pixels;

    model::Document* document = composition->document();
    // A single frame gains nothing from a copy of the document.
    const int wanted = d->times.size() > 1 ? std::min<int>(threads, int(d->times.size())) : 0;
    // One of the pool's threads is left to the fills of the threads outside it, such as
    // take()'s: they would otherwise wait for workers that wait for take().
    const int count = std::min(wanted, drawing_pool().maxThreadCount() - 1);
    if ( count < 1 || !copies_allowed(document) )
        return;
    d->copier = document_copier(document);
    d->index_in_document = composition_index(composition);
    // A composition outside its document's list is found again by its identifier, which
    // only a saved copy keeps.
    if ( d->copier && d->index_in_document < 0 )
        d->copier = {};
    if ( !d->copier )
        d->saved = ::orvanth::io::orvanth::OrvanthFormat::to_json(document).toJson(QJsonDocument::Compact);
    d->filename = document->filename();
    d->capacity = std::size_t(count) * frames_ahead_per_thread;
    Private* p = d.get();
    d->running = count;
    for ( int i = 0; i < count; i++ )
    {
        d->workers.emplace_back(QRunnable::create([p] {
            p->work();
            // Told under the lock: once it is released the destructor may go on.
            std::lock_guard<std::mutex> lock(p->mutex);
            p->running--;
            p->changed.notify_all();
        }));
        d->workers.back()->setAutoDelete(false);
        drawing_pool().start(d->workers.back().get(), worker_priority);
    }
}

RenderAhead::~RenderAhead()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->stopping = true;
    }
    d->changed.notify_all();
    int not_started = 0;
    for ( const auto& worker : d->workers )
        if ( drawing_pool().tryTake(worker.get()) )
            not_started++;
    std::unique_lock<std::mutex> lock(d->mutex);
    d->running -= not_started;
    d->changed.wait(lock, [this] { return d->running == 0; });
}

int RenderAhead::threads() const
{
    return int(d->workers.size());
}

QImage RenderAhead::take(std::size_t index)
{
    if ( index >= d->times.size() )
        return {};

    std::unique_lock<std::mutex> lock(d->mutex);
    d->next_take = std::max(d->next_take, index + 1);
    for ( ;; )
    {
        auto found = d->ready.find(index);
        if ( found != d->ready.end() )
        {
            QImage image = std::move(found->second);
            d->ready.erase(found);
            lock.unlock();
            d->changed.notify_all();
            return image;
        }
        // A frame no thread has started (they are still making their copies, or none
        // could) is rendered here, from the composition itself, rather than waited for.
        if ( index >= d->next_claim )
        {
            d->next_claim = index + 1;
            lock.unlock();
            d->changed.notify_all();
            return d->render(d->source, index);
        }
        // Another thread is drawing it: rather than stand idle, this one draws a later
        // frame meanwhile, so a thread slowed down (a copy's first frame fills its caches,
        // other programs take the cores) does not hold the whole export back.
        if ( d->next_claim < d->times.size() && d->next_claim < d->next_take + d->capacity )
        {
            const std::size_t later = d->next_claim++;
            lock.unlock();
            QImage image = d->render(d->source, later);
            lock.lock();
            d->ready.emplace(later, std::move(image));
            continue;
        }
        d->changed.wait(lock);
    }
}

int RenderAhead::default_threads()
{
    // The encoder takes a share of the cores itself; rendering one frame costs far less
    // than encoding it, so a few threads keep it fed.
    return std::clamp(QThread::idealThreadCount() / 3, 1, 4);
}

RenderAhead::Copies RenderAhead::copies_of(const model::Document* document)
{
    return document_copier(document) ? Copies::ReadAgain : Copies::Saved;
}

int RenderAhead::threads_worth(double frame_seconds, std::size_t frames, double read_seconds, Copies copies)
{
    // A single frame cannot be shared out: it is drawn here before a copy would be made.
    if ( frames < 2 )
        return 0;
    const double drawing = frame_seconds * double(frames);
    const double reads = copies == Copies::ReadAgain ? read_copies_pay_off_after_reads
                                                     : saved_copies_pay_off_after_reads;
    if ( !(drawing >= drawing_per_copy_seconds) || !(drawing >= reads * read_seconds) )
        return 0;
    return std::min({default_threads(), most_copies, int(drawing / drawing_per_copy_seconds)});
}

} // namespace orvanth::io
