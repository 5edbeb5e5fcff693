// Parts made on several threads must reach the taker in order, with no thread running
// further ahead than allowed, and a failure on either side must end the work and come back.

#include "io/ordered_parts.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using orvanth::io::make_parts_in_order;

namespace {

struct OrderCase
{
    // GoogleTest finds this through argument-dependent lookup, so a failing case is reported by
    // its shape and not as raw bytes.
    friend void PrintTo(const OrderCase& c, std::ostream* os)
    {
        *os << c.count << " parts, " << c.threads << " threads, " << c.ahead << " ahead";
    }
    std::size_t count;
    int threads;
    std::size_t ahead;
};

class OrderedParts : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderedParts, TakesEveryPartOnceInOrderWithinTheWindow)
{
    const OrderCase& c = GetParam();
    // Every made value is 0 or more, so -1 marks a part that was taken before it was made.
    std::vector<int> values(c.count, -1);
    // Appended to without a lock, so the test relies on calls to the taker never overlapping.
    std::vector<std::size_t> taken_order;
    std::atomic<std::size_t> taken{0};
    std::atomic<int> too_far{0};
    std::atomic<int> bad_thread{0};
    // Atomics can be neither copied nor moved, so the vector is built at its full size and never
    // grows. The counters start at zero.
    std::vector<std::atomic<int>> made(c.count);

    make_parts_in_order(
        c.count, c.threads, c.ahead,
        [&](std::size_t part, int thread) {
            // With a window of 1, part 0 may start while nothing is taken (0 < 1), but part 1 has
            // to wait until taken is 1. The taker raises taken before it returns, so the count is
            // up to date before the next part can be let in.
            if ( part >= taken.load() + c.ahead )
                too_far++;
            if ( thread < 0 || thread >= c.threads )
                bad_thread++;
            made[part]++;
            // Uneven work, so that later parts often finish first.
            if ( part % 3 == 0 )
                std::this_thread::yield();
            values[part] = int(part) * 2;
        },
        [&](std::size_t part) {
            EXPECT_EQ(values[part], int(part) * 2) << "part " << part << " taken before it was made";
            taken_order.push_back(part);
            taken++;
        });

    // Fatal, because the loop below indexes taken_order up to c.count.
    ASSERT_EQ(taken_order.size(), c.count);
    for ( std::size_t i = 0; i < c.count; i++ )
    {
        EXPECT_EQ(taken_order[i], i);
        EXPECT_EQ(made[i].load(), 1) << "part " << i;
    }
    EXPECT_EQ(too_far.load(), 0);
    EXPECT_EQ(bad_thread.load(), 0);
}

// The shapes cover no parts at all, fewer parts than threads, a window of one that forces
// lockstep, a window wider than the thread count, and a single thread.
INSTANTIATE_TEST_SUITE_P(Shapes, OrderedParts, ::testing::Values(
    OrderCase{0, 4, 8},
    OrderCase{1, 4, 8},
    OrderCase{200, 4, 1},
    OrderCase{200, 8, 16},
    OrderCase{57, 1, 3}
));

TEST(OrderedPartsFailures, AFailureInAPartStopsTheWorkAndIsThrownAgain)
{
    std::mutex mutex;
    std::vector<std::size_t> taken;
    EXPECT_THROW(make_parts_in_order(
                     1000, 4, 8,
                     [](std::size_t part, int) {
                         if ( part == 7 )
                             throw std::runtime_error("part 7");
                     },
                     [&](std::size_t part) {
                         std::lock_guard<std::mutex> lock(mutex);
                         taken.push_back(part);
                     }),
                 std::runtime_error);
    // Nothing after the failed part is handed out.
    for ( std::size_t part : taken )
        EXPECT_LT(part, 7u);
}

TEST(OrderedPartsFailures, AFailureInTheTakerStopsTheWorkAndIsThrownAgain)
{
    // Once parts 0 to 2 are taken, the window of 8 lets in parts 3 to 10, which makes eleven. The
    // bound of 12 leaves room for one more.
    std::atomic<std::size_t> made{0};
    EXPECT_THROW(make_parts_in_order(
                     1000, 4, 8, [&](std::size_t, int) { made++; },
                     [](std::size_t part) {
                         if ( part == 3 )
                             throw std::logic_error("taker");
                     }),
                 std::logic_error);
    // The threads stop within their window of the part that failed.
    EXPECT_LE(made.load(), 3u + 8u + 1u);
}

} // namespace
