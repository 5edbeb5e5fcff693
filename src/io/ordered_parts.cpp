/*
 * Worker threads claim part numbers from one shared counter and make the parts unlocked, while the
 * calling thread takes finished parts in ascending order. A single mutex guards the counters, the
 * flags and the stored exception, and a single condition variable wakes both sides. A failure on
 * either side sets the stop flag, so that waiting threads leave and the caller can join them.
 */
#include "io/ordered_parts.hpp"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace orvanth::io {

void make_parts_in_order(std::size_t count, int threads, std::size_t ahead,
                         const std::function<void(std::size_t part, int thread)>& make,
                         const std::function<void(std::size_t part)>& take)
{
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<char> made(count, 0);
    std::size_t next = 0;
    std::size_t taken = 0;
    bool stop = false;
    std::exception_ptr failure;

    auto work = [&](int thread) {
        std::unique_lock<std::mutex> lock(mutex);
        for ( ;; )
        {
            // The window moves with the part being taken: with ahead 2 and taken 3, parts 3 and 4
            // may start and part 5 waits until taken is 4. For any part to start, ahead has to be
            // at least 1.
            changed.wait(lock, [&] { return stop || next >= count || next < taken + ahead; });
            if ( stop || next >= count )
                return;
            const std::size_t part = next++;
            lock.unlock();
            try
            {
                make(part, thread);
            }
            catch ( ... )
            {
                lock.lock();
                if ( !failure )
                    failure = std::current_exception();
                stop = true;
                changed.notify_all();
                return;
            }
            lock.lock();
            made[part] = 1;
            changed.notify_all();
        }
    };

    std::vector<std::thread> workers;
    workers.reserve(std::size_t(threads));
    for ( int thread = 0; thread < threads; thread++ )
        workers.emplace_back(work, thread);

    {
        std::unique_lock<std::mutex> lock(mutex);
        while ( taken < count )
        {
            changed.wait(lock, [&] { return stop || made[taken]; });
            if ( stop )
                break;
            lock.unlock();
            try
            {
                take(taken);
            }
            catch ( ... )
            {
                lock.lock();
                if ( !failure )
                    failure = std::current_exception();
                stop = true;
                break;
            }
            lock.lock();
            taken++;
            changed.notify_all();
        }
        stop = true;
        changed.notify_all();
    }

    // Joined before the rethrow, since the workers use this function's locals by reference.
    for ( std::thread& worker : workers )
        worker.join();
    if ( failure )
        std::rethrow_exception(failure);
}

} // namespace orvanth::io
