#include "io/drawn_in_pool.hpp"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

namespace orvanth::io {

QImage drawn_in_pool(const std::function<QImage()>& draw)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    if ( pool->contains(QThread::currentThread()) )
        return draw();

    // A reserved thread runs at once even when every thread of the pool is busy, maybe
    // with work that waits for this caller.
    QImage image;
    QSemaphore done;
    pool->reserveThread();
    pool->startOnReservedThread([&] {
        image = draw();
        done.release();
    });
    done.acquire();
    return image;
}

} // namespace orvanth::io
