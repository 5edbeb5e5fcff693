#include "model/render/drawn_in_pool.hpp"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

namespace orvanth::model {

namespace {

/**
 * One thread of the pool that draws for the callers outside it, one picture after the other.
 * Qt keeps a thread's font and glyph caches for that thread: drawn on whichever thread of
 * the pool was free, every frame with text would fill them again. The thread goes back to
 * the pool once nothing came for a while, and when the application ends: Qt waits for the
 * pool's threads then.
 */
class DrawingLane
{
public:
    static DrawingLane& instance()
    {
        // Never destroyed: its thread may still be returning to the pool at exit.
        static auto* lane = [] {
            auto* made = new DrawingLane();
            qAddPostRoutine([] { instance().stop(); });
            return made;
        }();
        return *lane;
    }

    QImage draw(const std::function<QImage()>& paint)
    {
        Request request;
        request.paint = &paint;
        std::unique_lock<std::mutex> lock(mutex_);
        if ( stopping_ )
        {
            lock.unlock();
            return paint();
        }
        queue_.push_back(&request);
        if ( !running_ )
        {
            running_ = true;
            // A reserved thread runs at once even when every thread of the pool is busy,
            // maybe with work that waits for this caller.
            QThreadPool* pool = QThreadPool::globalInstance();
            pool->reserveThread();
            pool->startOnReservedThread([this] { serve(); });
        }
        changed_.notify_all();
        changed_.wait(lock, [&request] { return request.done; });
        if ( request.failure )
            std::rethrow_exception(request.failure);
        return std::move(request.image);
    }

private:
    struct Request
    {
        const std::function<QImage()>* paint = nullptr;
        QImage image;
        /// What the drawing threw, thrown again on the caller's thread.
        std::exception_ptr failure;
        bool done = false;
    };

    /// Far longer than between two frames of a sequence.
    static constexpr std::chrono::milliseconds kept_idle{250};

    void stop()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
    }

    void serve()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for ( ;; )
        {
            changed_.wait_for(lock, kept_idle, [this] { return !queue_.empty() || stopping_; });
            if ( queue_.empty() )
            {
                running_ = false;
                return;
            }
            Request* request = queue_.front();
            queue_.pop_front();
            lock.unlock();
            QImage image;
            std::exception_ptr failure;
            try
            {
                image = (*request->paint)();
            }
            catch ( ... )
            {
                failure = std::current_exception();
            }
            lock.lock();
            request->image = std::move(image);
            request->failure = std::move(failure);
            request->done = true;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Request*> queue_;
    bool running_ = false;
    bool stopping_ = false;
};

} // namespace

QImage drawn_in_pool(const std::function<QImage()>& draw)
{
    if ( QThreadPool::globalInstance()->contains(QThread::currentThread()) )
        return draw();
    return DrawingLane::instance().draw(draw);
}

} // namespace orvanth::model
