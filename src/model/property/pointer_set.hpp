#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include <QSet>

namespace orvanth::model::detail {

/**
 * A set of pointers that keeps a few in a vector and moves to a hash table past that, and
 * takes one pointer while it is empty.
 *
 * Made for the references linked to a node: nearly every node has none or one (the shape
 * using a gradient made for it alone), and a QSet of one takes over half a kilobyte,
 * while a shared asset may be linked to hundreds of thousands of shapes.
 */
template<class T>
class PointerSet
{
public:
    PointerSet() = default;
    PointerSet(const PointerSet& other) : items_(other.items_ ? std::make_unique<Items>(*other.items_) : nullptr) {}
    PointerSet& operator=(const PointerSet& other)
    {
        if ( this != &other )
            items_ = other.items_ ? std::make_unique<Items>(*other.items_) : nullptr;
        return *this;
    }

    bool contains(T* item) const
    {
        if ( !items_ )
            return false;
        if ( !items_->many.isEmpty() )
            return items_->many.contains(item);
        return std::find(items_->few.begin(), items_->few.end(), item) != items_->few.end();
    }

    void insert(T* item)
    {
        if ( contains(item) )
            return;
        if ( !items_ )
            items_ = std::make_unique<Items>();
        if ( !items_->many.isEmpty() )
        {
            items_->many.insert(item);
        }
        else if ( items_->few.size() < most_few )
        {
            items_->few.push_back(item);
        }
        else
        {
            items_->many = QSet<T*>(items_->few.begin(), items_->few.end());
            items_->many.insert(item);
            items_->few = std::vector<T*>();
        }
    }

    /// Whether @p item was in the set.
    bool remove(T* item)
    {
        if ( !items_ )
            return false;
        bool removed = false;
        if ( !items_->many.isEmpty() )
        {
            removed = items_->many.remove(item);
        }
        else
        {
            const auto kept_end = std::remove(items_->few.begin(), items_->few.end(), item);
            removed = kept_end != items_->few.end();
            items_->few.erase(kept_end, items_->few.end());
        }
        if ( items_->few.empty() && items_->many.isEmpty() )
            items_.reset();
        return removed;
    }

    /// The items, in no particular order.
    std::vector<T*> items() const
    {
        if ( !items_ )
            return {};
        if ( !items_->many.isEmpty() )
            return std::vector<T*>(items_->many.begin(), items_->many.end());
        return items_->few;
    }

private:
    /// Past this many, a scan costs more than a hash.
    static constexpr std::size_t most_few = 16;

    struct Items
    {
        std::vector<T*> few;
        QSet<T*> many;
    };
    std::unique_ptr<Items> items_;
};

} // namespace orvanth::model::detail
