#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <QSet>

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
    PointerSet(const PointerSet& other) : bits_(other.copied_bits()) {}
    PointerSet& operator=(const PointerSet& other)
    {
        if ( this != &other )
        {
            const std::uintptr_t copied = other.copied_bits();
            delete table();
            bits_ = copied;
        }
        return *this;
    }
    ~PointerSet() { delete table(); }

    /// A table holds two items or more: down to one, the set goes back in place.
    bool empty() const { return bits_ == 0; }

    bool contains(T* item) const
    {
        const Items* items = table();
        if ( !items )
            return bits_ != 0 && single() == item;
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
            if ( bits_ == 0 )
            {
                Q_ASSERT(item && (reinterpret_cast<std::uintptr_t>(item) & items_bit) == 0);
                bits_ = reinterpret_cast<std::uintptr_t>(item);
                return;
            }
            items = new Items;
            items->few = {single(), item};
            bits_ = reinterpret_cast<std::uintptr_t>(items) | items_bit;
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
            if ( bits_ == 0 || single() != item )
                return false;
            bits_ = 0;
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
            bits_ = reinterpret_cast<std::uintptr_t>(kept);
        }
        return removed;
    }

    /// The items, in the order they came until the hash table took them.
    std::vector<T*> items() const
    {
        const Items* items = table();
        if ( !items )
            return bits_ ? std::vector<T*>{single()} : std::vector<T*>();
        if ( !items->many.isEmpty() )
            return std::vector<T*>(items->many.begin(), items->many.end());
        return items->few;
    }

private:
    /// Past this many, a scan costs more than a hash.
    static constexpr std::size_t most_few = 16;
    /// Set in bits_ when it points to the Items rather than being the one item.
    static constexpr std::uintptr_t items_bit = 1;

    struct Items
    {
        std::vector<T*> few;
        QSet<T*> many;
    };

    Items* table() const
    {
        return bits_ & items_bit ? reinterpret_cast<Items*>(bits_ & ~items_bit) : nullptr;
    }

    T* single() const { return reinterpret_cast<T*>(bits_); }

    std::uintptr_t copied_bits() const
    {
        const Items* items = table();
        return items ? reinterpret_cast<std::uintptr_t>(new Items(*items)) | items_bit : bits_;
    }

    /// Empty (0), the one item, or the Items with items_bit set.
    std::uintptr_t bits_ = 0;
};

} // namespace orvanth::model::detail
