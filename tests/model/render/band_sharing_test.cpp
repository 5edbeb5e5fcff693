/*
 * Checks how share_bands() spreads bands over threads. In the parameterised test the callback
 * notes each band and the thread that drew it; after the call returns, the counts, the number of
 * threads and the caller's own part are compared with the case. The last test fills the pool with
 * tasks that share out bands themselves, to catch a wait that never ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <QThread>
#include <QThreadPool>

#include "model/render/band_sharing.hpp"

using namespace orvanth::model;

namespace {

/// Which thread drew each band, and how often each was drawn.
struct Drawn
{
    // Sized once here, as a vector of atomics cannot grow: its elements can be neither copied nor
    // moved.
    explicit Drawn(int bands) : times(std::size_t(bands)) {}

    void draw(int band)
    {
        // Long enough for several threads to take bands from the queue.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        times[std::size_t(band)]++;
        // Only the set needs the lock; the count above is atomic.
        std::lock_guard<std::mutex> lock(mutex);
        threads.insert(QThread::currentThread());
    }

    std::vector<std::atomic<int>> times;
    std::mutex mutex;
    std::set<QThread*> threads;
};

struct SharedCase
{
    BandCaller caller;
    int bands;
    int threads;
};

class ShareBands : public ::testing::TestWithParam<SharedCase>
{
};

} // namespace

TEST_P(ShareBands, DrawsEveryBandOnceOnNoMoreThreadsThanAskedBeforeItReturns)
{
    const SharedCase c = GetParam();
    ASSERT_FALSE(on_band_pool());
    if ( band_pool_threads() < 2 )
        GTEST_SKIP() << "bands are shared only on a machine with more than one core";
    Drawn drawn(c.bands);
    share_bands(c.bands, c.threads, [&drawn](int band) { drawn.draw(band); }, c.caller);

    for ( int band = 0; band < c.bands; band++ )
        EXPECT_EQ(drawn.times[std::size_t(band)].load(), 1) << "band " << band;
    // Reading the set without its mutex relies on share_bands() returning only after the last band
    // is drawn.
    EXPECT_LE(int(drawn.threads.size()), c.threads);
    const bool caller_drew = drawn.threads.count(QThread::currentThread()) > 0;
    if ( c.caller == BandCaller::Waits )
    {
        EXPECT_FALSE(caller_drew);
    }
    // A caller that draws and may use no other thread draws every band itself.
    if ( c.caller == BandCaller::Draws && c.threads == 1 )
    {
        EXPECT_TRUE(caller_drew && drawn.threads.size() == 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Callers, ShareBands,
                         ::testing::Values(SharedCase{BandCaller::Draws, 5, 1}, SharedCase{BandCaller::Draws, 8, 3},
                                           SharedCase{BandCaller::Waits, 6, 2}, SharedCase{BandCaller::Waits, 1, 4},
                                           SharedCase{BandCaller::Waits, 3, 8}));

TEST(ShareBands, APoolThreadThatDrawsItsShareIsNotLeftWaitingWhenEveryPoolThreadDoes)
{
    // Every thread of the pool shares bands out at once, each drawing with the whole pool.
    const int callers = band_pool_threads();
    std::vector<std::future<int>> results;
    for ( int i = 0; i < callers; i++ )
    {
        // A promise can only be moved, so the shared pointer keeps the lambda copyable. It also
        // keeps the promise alive for the task if the test gives up waiting and returns first.
        auto done = std::make_shared<std::promise<int>>();
        results.push_back(done->get_future());
        band_pool().start([done] {
            std::atomic<int> count{0};
            share_bands(4, band_pool_threads(), [&count](int) { count++; }, BandCaller::Draws);
            done->set_value(count.load());
        });
    }
    for ( auto& result : results )
    {
        // The time limit turns a deadlock into a failure, where get() alone would hang.
        ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(result.get(), 4);
    }
}
