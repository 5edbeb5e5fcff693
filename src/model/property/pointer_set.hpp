#pragma once

#include <algorithm>
#include <vector>

#include <QSet>

namespace orvanth::model::detail {

/**
 * A set of pointers that keeps a few in a vector and moves to a hash table past that.
 *
 * Made for the references linked to a node: nearly every node has none or one (the shape
 * using a gradient made for it alone), and an empty-but-one QSet takes over half a
 * kilobyte, while a shared asset may be linked to hundreds of thousands of shapes.
 */
template<class T>
class PointerSet
{
public:
    bool contains(T* item) const
    {
        if ( !many_.isEmpty() )
            return many_.contains(item);
        return std::find(few_.begin(), few_.end(), item) != few_.end();
    }

    void insert(T* item)
    {
        if ( !many_.isEmpty() )
        {
            many_.insert(item);
            return;
        }
        if ( std::find(few_.begin(), few_.end(), item) != few_.end() )
            return;
        if ( few_.size() < most_few )
        {
            few_.push_back(item);
            return;
        }
        many_ = QSet<T*>(few_.begin(), few_.end());
        many_.insert(item);
        few_ = std::vector<T*>();
    }

    void remove(T* item)
    {
        if ( !many_.isEmpty() )
        {
            many_.remove(item);
            return;
        }
        few_.erase(std::remove(few_.begin(), few_.end(), item), few_.end());
        if ( few_.empty() )
            few_ = std::vector<T*>();
    }

    /// The items, in no particular order.
    std::vector<T*> items() const
    {
        if ( !many_.isEmpty() )
            return std::vector<T*>(many_.begin(), many_.end());
        return few_;
    }

private:
    /// Past this many, a scan costs more than a hash.
    static constexpr std::size_t most_few = 16;
    std::vector<T*> few_;
    QSet<T*> many_;
};

} // namespace orvanth::model::detail
