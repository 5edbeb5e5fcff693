#pragma once

#include <algorithm>
#include <vector>

#include <QSet>

#include "model/property/tagged_pointer.hpp"

namespace orvanth::model::detail {

/**
 * A set of pointers that holds one in place, keeps a few in a vector past that and moves
 * to a hash table past those.
 *
 * Made for the references linked to a node: nearly every node has none or one (the shape
 * using a gradient made for it alone), and a QSet of one takes over half a kilobyte,
 * while a shared asset may be linked to hundreds of thousands of shapes. The items are
 * listed in the order they came until the hash table takes them.
 */
template<class T>
class PointerSet
{
public:
    PointerSet() = default;
    PointerSet(const PointerSet& other) : word_(other.copied_word()) {}
    PointerSet& operator=(const PointerSet& other)
    {
        if ( this != &other )
        {
            const Word copied = other.copied_word();
            delete table();
            word_ = copied;
        }
        return *this;
    }
    ~PointerSet() { delete table(); }

    /// A table holds two items or more: down to one, the set goes back in place.
    bool empty() const { return word_.empty(); }

    bool contains(T* item) const
    {
        const Items* items = table();
        if ( !items )
            return item && single() == item;
        if ( !items->many.isEmpty() )
            return items->many.contains(item);
        return std::find(items->few.begin(), items->few.end(), item) != items->few.end();
    }

    void insert(T* item)
    {
        if ( contains(item) )
            return;
        Items* items = table();
        if ( !items )
        {
            if ( word_.empty() )
            {
                Q_ASSERT(item);
                word_.set(item);
                return;
            }
            items = new Items;
            items->few = {single(), item};
            word_.set(items);
        }
        else if ( !items->many.isEmpty() )
        {
            items->many.insert(item);
        }
        else if ( items->few.size() < most_few )
        {
            items->few.push_back(item);
        }
        else
        {
            items->many = QSet<T*>(items->few.begin(), items->few.end());
            items->many.insert(item);
            items->few = std::vector<T*>();
        }
    }

    /// Whether @p item was in the set.
    bool remove(T* item)
    {
        Items* items = table();
        if ( !items )
        {
            if ( !item || single() != item )
                return false;
            word_.clear();
            return true;
        }
        bool removed = false;
        if ( !items->many.isEmpty() )
        {
            removed = items->many.remove(item);
        }
        else
        {
            const auto kept_end = std::remove(items->few.begin(), items->few.end(), item);
            removed = kept_end != items->few.end();
            items->few.erase(kept_end, items->few.end());
        }
        // Back in place once one is left.
        const std::size_t left = items->many.isEmpty() ? items->few.size() : std::size_t(items->many.size());
        if ( left <= 1 )
        {
            T* kept = left == 0 ? nullptr : items->many.isEmpty() ? items->few.front() : *items->many.begin();
            delete items;
            word_.set(kept);
        }
        return removed;
    }

    /// The items, in the order they came until the hash table took them.
    std::vector<T*> items() const
    {
        const Items* items = table();
        if ( !items )
            return single() ? std::vector<T*>{single()} : std::vector<T*>();
        if ( !items->many.isEmpty() )
            return std::vector<T*>(items->many.begin(), items->many.end());
        return items->few;
    }

private:
    /// Past this many, a scan costs more than a hash.
    static constexpr std::size_t most_few = 16;
    struct Items
    {
        std::vector<T*> few;
        QSet<T*> many;
    };

    /// Nothing, the one item, or the Items.
    using Word = EitherPointer<T, Items>;

    Items* table() const { return word_.second(); }
    T* single() const { return word_.first(); }

    Word copied_word() const
    {
        Word copied = word_;
        if ( const Items* items = table() )
            copied.set(new Items(*items));
        return copied;
    }

    Word word_;
};

} // namespace orvanth::model::detail
