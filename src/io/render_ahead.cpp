#include "io/render_ahead.hpp"

#include <QJsonDocument>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "io/orvanth/orvanth_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/font_list.hpp"
#include "model/document.hpp"

namespace orvanth::io {

namespace {

/// Frames each thread may have waiting: enough to keep it busy while the encoder catches up.
constexpr std::size_t frames_ahead_per_thread = 2;

/// Drawing that takes less than this is done sooner on one thread than copies of a
/// document are made (reading the document again costs tens of milliseconds per copy
/// for the animations of a few hundred kilobytes these exports usually meet).
constexpr double copies_pay_off_after_seconds = 0.25;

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

} // namespace

class RenderAhead::Private
{
public:
    model::Composition* source = nullptr;
    std::vector<float> times;
    QSize size;
    QColor background;

    /// The document in the native format, from which each thread makes its copy.
    QByteArray saved;
    QString filename;
    std::vector<std::thread> workers;

    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::size_t, QImage> ready;
    std::size_t next_claim = 0;
    std::size_t next_take = 0;
    std::size_t capacity = 0;
    bool stopping = false;

    QImage render(const model::Composition* composition, std::size_t index) const
    {
        // Frames are drawn side by side, or beside an encoder that keeps the other cores
        // busy: each frame on one thread.
        return composition->render_image(times[index], size, background, 1);
    }

    /// Each thread makes, paints and destroys its own copy: the copies' objects then
    /// live on the thread that uses them, and the copies are made side by side.
    void work()
    {
        model::Document copy(filename);
        ::orvanth::io::orvanth::OrvanthFormat format;
        const bool loaded = format.load(&copy, saved, {}, filename);
        auto composition = loaded ? qobject_cast<model::Composition*>(copy.find_by_uuid(source->uuid.get())) : nullptr;
        // Without a copy this thread takes no frame: take() renders those itself.
        if ( !composition )
            return;

        for ( ;; )
        {
            std::size_t index;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [this] {
                    return stopping || (next_claim < times.size() && next_claim < next_take + capacity);
                });
                if ( stopping )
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
                         const QColor& background, int threads)
    : d(std::make_unique<Private>())
{
    d->source = composition;
    d->times = std::move(times);
    d->size = size;
    d->background = background;

    model::Document* document = composition->document();
    // A single frame gains nothing from a copy of the document.
    const int count = d->times.size() > 1 ? std::min<int>(threads, int(d->times.size())) : 0;
    if ( count < 1 || !copies_allowed(document) )
        return;
    d->saved = ::orvanth::io::orvanth::OrvanthFormat::to_json(document).toJson(QJsonDocument::Compact);
    d->filename = document->filename();
    d->capacity = std::size_t(count) * frames_ahead_per_thread;
    for ( int i = 0; i < count; i++ )
        d->workers.emplace_back([this] { d->work(); });
}

RenderAhead::~RenderAhead()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->stopping = true;
    }
    d->changed.notify_all();
    for ( std::thread& worker : d->workers )
        worker.join();
}

int RenderAhead::threads() const
{
    return int(d->workers.size());
}

QImage RenderAhead::take(std::size_t index)
{
    if ( index >= d->times.size() )
        return {};

    {
        std::unique_lock<std::mutex> lock(d->mutex);
        // A frame no thread has started (they are still making their copies, or none
        // could) is rendered here, from the composition itself, rather than waited for.
        d->changed.wait(lock, [this, index] { return d->ready.count(index) != 0 || index >= d->next_claim; });
        d->next_take = std::max(d->next_take, index + 1);
        auto found = d->ready.find(index);
        if ( found != d->ready.end() )
        {
            QImage image = std::move(found->second);
            d->ready.erase(found);
            lock.unlock();
            d->changed.notify_all();
            return image;
        }
        d->next_claim = index + 1;
    }
    d->changed.notify_all();
    return d->render(d->source, index);
}

int RenderAhead::default_threads()
{
    // The encoder takes a share of the cores itself; rendering one frame costs far less
    // than encoding it, so a few threads keep it fed.
    return std::clamp(QThread::idealThreadCount() / 3, 1, 4);
}

int RenderAhead::threads_worth(double frame_seconds, std::size_t frames)
{
    if ( !(frame_seconds * double(frames) >= copies_pay_off_after_seconds) )
        return 0;
    return default_threads();
}

} // namespace orvanth::io
