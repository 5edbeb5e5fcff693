#include "io/video/render_ahead.hpp"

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
#include "model/document.hpp"

namespace orvanth::io::video {

namespace {

/// Frames each thread may have waiting: enough to keep it busy while the encoder catches up.
constexpr std::size_t frames_ahead_per_thread = 2;

/// Remote images are fetched only on request, so a copy of the document would lack them.
bool copies_faithfully(model::Document* document)
{
    if ( !document || !document->assets() )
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
    struct Copy
    {
        std::unique_ptr<model::Document> document;
        model::Composition* composition = nullptr;
    };

    model::Composition* source = nullptr;
    std::vector<float> times;
    QSize size;
    QColor background;

    std::vector<Copy> copies;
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
        return composition->render_image(times[index], size, background);
    }

    /// Copies made here, on the calling thread, through the native format, which
    /// keeps every property of the model.
    void make_copies(int count)
    {
        model::Document* document = source->document();
        if ( count < 1 || !copies_faithfully(document) )
            return;
        const QByteArray saved = ::orvanth::io::orvanth::OrvanthFormat::to_json(document).toJson(QJsonDocument::Compact);
        for ( int i = 0; i < count; i++ )
        {
            Copy copy;
            copy.document = std::make_unique<model::Document>(document->filename());
            ::orvanth::io::orvanth::OrvanthFormat format;
            if ( !format.load(copy.document.get(), saved, {}, document->filename()) )
                break;
            copy.composition = qobject_cast<model::Composition*>(copy.document->find_by_uuid(source->uuid.get()));
            if ( !copy.composition )
                break;
            copies.push_back(std::move(copy));
        }
        // All or nothing: a partial set would still work, but a failure means the copies cannot be trusted.
        if ( int(copies.size()) != count )
            copies.clear();
    }

    void work(const model::Composition* composition)
    {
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
    // A single frame gains nothing from a copy of the document.
    if ( d->times.size() > 1 )
        d->make_copies(std::min<int>(threads, int(d->times.size())));
    d->capacity = d->copies.size() * frames_ahead_per_thread;
    for ( const Private::Copy& copy : d->copies )
        d->workers.emplace_back([this, target = copy.composition] { d->work(target); });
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
    if ( d->workers.empty() )
        return d->render(d->source, index);

    QImage image;
    {
        std::unique_lock<std::mutex> lock(d->mutex);
        d->changed.wait(lock, [this, index] { return d->ready.count(index) != 0; });
        auto found = d->ready.find(index);
        image = std::move(found->second);
        d->ready.erase(found);
        d->next_take = std::max(d->next_take, index + 1);
    }
    d->changed.notify_all();
    return image;
}

int RenderAhead::default_threads()
{
    // The encoder takes a share of the cores itself; rendering one frame costs far less
    // than encoding it, so a few threads keep it fed.
    return std::clamp(QThread::idealThreadCount() / 3, 1, 4);
}

} // namespace orvanth::io::video
