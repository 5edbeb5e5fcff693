#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace orvanth::model::detail {

/**
 * A vector that takes one pointer and allocates nothing while it is empty.
 *
 * Made for the keyframes of animated properties: a drawing holds hundreds of thousands
 * of properties, nearly all without keyframes, and an empty std::vector still costs
 * three pointers. Iterators are plain pointers (null while empty); storage is given
 * back as soon as the last element goes.
 *
 * @p Extra is kept in the same storage, for what exists only along with the elements (the
 * keyframes' times): one pointer for both. It is there while the vector is not empty.
 */
struct NoExtra
{
};

template<class T, class Extra = NoExtra>
class LazyVector
{
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    LazyVector() = default;
    LazyVector(const LazyVector& other) : items(other.items ? std::make_unique<Storage>(*other.items) : nullptr) {}
    LazyVector(LazyVector&&) noexcept = default;
    LazyVector& operator=(const LazyVector& other)
    {
        if ( this != &other )
            items = other.items ? std::make_unique<Storage>(*other.items) : nullptr;
        return *this;
    }
    LazyVector& operator=(LazyVector&&) noexcept = default;

    std::size_t size() const { return items ? items->elements.size() : 0; }
    bool empty() const { return !items; }

    T* begin() { return items ? items->elements.data() : nullptr; }
    T* end() { return items ? items->elements.data() + items->elements.size() : nullptr; }
    const T* begin() const { return items ? items->elements.data() : nullptr; }
    const T* end() const { return items ? items->elements.data() + items->elements.size() : nullptr; }

    T& operator[](std::size_t index) { return items->elements[index]; }
    const T& operator[](std::size_t index) const { return items->elements[index]; }
    T& front() { return items->elements.front(); }
    const T& front() const { return items->elements.front(); }
    T& back() { return items->elements.back(); }
    const T& back() const { return items->elements.back(); }

    /// The extra kept with the elements; only while there are some.
    Extra& extra() { return items->extra; }
    /// The extra, or one as constructed by default while there are no elements.
    const Extra& extra() const
    {
        static const Extra none{};
        return items ? items->extra : none;
    }

    void push_back(T value)
    {
        storage().elements.push_back(std::move(value));
    }

    /// Inserts before @p position (a pointer into this vector, or end()); returns the new element.
    T* insert(const T* position, T value)
    {
        const std::size_t index = position ? std::size_t(position - begin()) : 0;
        auto& vector = storage().elements;
        vector.insert(vector.begin() + index, std::move(value));
        return vector.data() + index;
    }

    /// Erases an element; the last one takes the extra with it.
    void erase(const T* position)
    {
        items->elements.erase(items->elements.begin() + (position - begin()));
        if ( items->elements.empty() )
            items.reset();
    }

    void clear() { items.reset(); }

private:
    struct Storage
    {
        std::vector<T> elements;
        Extra extra;
    };

    Storage& storage()
    {
        if ( !items )
            items = std::make_unique<Storage>();
        return *items;
    }

    std::unique_ptr<Storage> items;
};

} // namespace orvanth::model::detail
