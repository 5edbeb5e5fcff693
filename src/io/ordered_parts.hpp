#pragma once

#include <cstddef>
#include <functional>

namespace orvanth::io {

/**
 * Makes parts 0 to @p count - 1 on @p threads threads of their own and hands each to
 * @p take, on the calling thread, in order. A thread starts a part only when at most
 * @p ahead parts wait before it, so what the parts hold stays bounded however many there are.
 *
 * @p make is called with the part and the number (below @p threads) of the thread making
 * it, for state kept by thread. The first exception thrown by either function stops the
 * work and is thrown again from here, once every thread has ended.
 */
void make_parts_in_order(std::size_t count, int threads, std::size_t ahead,
                         const std::function<void(std::size_t part, int thread)>& make,
                         const std::function<void(std::size_t part)>& take);

} // namespace orvanth::io
