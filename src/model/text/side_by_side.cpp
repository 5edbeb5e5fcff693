#include "model/text/side_by_side.hpp"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace orvanth::model {

void side_by_side(int count, int helpers, const std::function<void(int)>& work)
{
    std::atomic<int> next{0};
    auto take_all = [&next, count, &work] {
        for ( int item = next++; item < count; item = next++ )
            work(item);
    };
    std::vector<std::thread> threads;
    for ( int i = 0; i < std::min(helpers, count - 1); i++ )
        threads.emplace_back(take_all);
    take_all();
    for ( std::thread& thread : threads )
        thread.join();
}

} // namespace orvanth::model
