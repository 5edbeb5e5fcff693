#pragma once

#include <atomic>

namespace orvanth::model {

/**
 * Items 0 to count - 1 handed out one at a time to whichever thread asks next: a thread
 * that starts late, or is held up, leaves its share to the others instead of being waited for.
 */
class ItemQueue
{
public:
    explicit ItemQueue(int count) : count_(count) {}

    ItemQueue(const ItemQueue&) = delete;
    ItemQueue& operator=(const ItemQueue&) = delete;

    /// Calls @p work with each item no thread took yet, until none is left.
    template<class Work>
    void take_all(Work&& work)
    {
        for ( int item = next_.fetch_add(1); item < count_; item = next_.fetch_add(1) )
            work(item);
    }

private:
    std::atomic<int> next_{0};
    const int count_;
};

} // namespace orvanth::model
