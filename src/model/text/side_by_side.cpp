/*
 * Runs numbered work items on temporary threads and the calling one, all drawing from one shared
 * queue.
 */
#include "model/text/side_by_side.hpp"

#include <algorithm>
#include <thread>
#include <vector>

#include "model/render/item_queue.hpp"

namespace orvanth::model {

void side_by_side(int count, int helpers, const std::function<void(int)>& work)
{
    ItemQueue items(count);
    auto take_all = [&items, &work] { items.take_all(work); };
    std::vector<std::thread> threads;
    // The caller works too, so 3 items with 8 helpers start only 2 threads.
    for ( int i = 0; i < std::min(helpers, count - 1); i++ )
        threads.emplace_back(take_all);
    take_all();
    for ( std::thread& thread : threads )
        thread.join();
}

} // namespace orvanth::model
