#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include <QSemaphore>
#include <QThreadPool>

#include "model/text/side_by_side.hpp"

using namespace orvanth::model;

namespace {

struct SideBySideCase
{
    const char* name;
    int count;
    int helpers;
    /// Called from a task of the pool while every other thread of the pool is taken.
    bool from_full_pool;
};

void PrintTo(const SideBySideCase& c, std::ostream* os)
{
    *os << c.name;
}

class SideBySide : public ::testing::TestWithParam<SideBySideCase> {};

/// How many times side_by_side() called each item.
std::vector<int> calls_of(int count, int helpers)
{
    std::vector<std::atomic<int>> calls(std::size_t(std::max(count, 0)));
    side_by_side(count, helpers, [&calls](int item) { calls[std::size_t(item)]++; });
    return std::vector<int>(calls.begin(), calls.end());
}

} // namespace

// Every item once, and only once, whoever takes it; also from a task of a pool with no
// thread to spare, where helpers taken from the pool could never start.
TEST_P(SideBySide, CallsEveryItemOnce)
{
    const SideBySideCase& c = GetParam();
    std::vector<int> calls;
    if ( !c.from_full_pool )
    {
        calls = calls_of(c.count, c.helpers);
    }
    else
    {
        QThreadPool& pool = *QThreadPool::globalInstance();
        const int others = pool.maxThreadCount() - 1;
        QSemaphore started, release, done;
        for ( int i = 0; i < others; i++ )
            pool.start([&] { started.release(); release.acquire(); });
        started.acquire(others);
        pool.start([&] { calls = calls_of(c.count, c.helpers); done.release(); });
        done.acquire();
        release.release(others);
        pool.waitForDone();
    }
    EXPECT_EQ(calls, std::vector<int>(std::size_t(std::max(c.count, 0)), 1));
}

INSTANTIATE_TEST_SUITE_P(Items, SideBySide, ::testing::Values(
    SideBySideCase{"None", 0, 4, false},
    SideBySideCase{"OneWithoutHelpers", 1, 0, false},
    SideBySideCase{"FewerThanHelpers", 3, 7, false},
    SideBySideCase{"ManyPerThread", 500, 7, false},
    SideBySideCase{"FromAFullPool", 200, 7, true}
), [](const auto& info) { return std::string(info.param.name); });
