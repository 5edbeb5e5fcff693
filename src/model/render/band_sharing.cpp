#include "model/render/band_sharing.hpp"

#include <algorithm>
#include <memory>

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include "model/render/item_queue.hpp"

namespace orvanth::model {

namespace {

struct BandQueue
{
    BandQueue(int count, const std::function<void(int)>& draw) : bands(count), draw(&draw) {}

    ItemQueue bands;
    QSemaphore done;
    /// Only followed for a band taken, while share_bands() still waits for it.
    const std::function<void(int)>* draw;

    void drain()
    {
        bands.take_all([this](int band) {
            (*draw)(band);
            done.release();
        });
    }
};

} // namespace

QThreadPool& band_pool()
{
    return *QThreadPool::globalInstance();
}

int band_pool_threads()
{
    return std::min(QThread::idealThreadCount(), band_pool().maxThreadCount());
}

bool on_band_pool()
{
    return band_pool().contains(QThread::currentThread());
}

void share_bands(int bands, int threads, const std::function<void(int)>& draw, BandCaller caller)
{
    // Shared: a pool thread that starts after the last band was taken still reads the
    // queue, when this call may have returned.
    auto queue = std::make_shared<BandQueue>(bands, draw);
    const bool draws_here = caller == BandCaller::Draws;
    const int helpers = std::min(threads, bands) - (draws_here ? 1 : 0);
    for ( int i = 0; i < helpers; i++ )
        band_pool().start([queue] { queue->drain(); });
    if ( draws_here )
        queue->drain();
    queue->done.acquire(bands);
}

} // namespace orvanth::model
