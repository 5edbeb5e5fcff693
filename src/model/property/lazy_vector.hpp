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
 */
template<class T>
class LazyVector
{
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    LazyVector() = default;
    LazyVector(const LazyVector& other) : items(other.items ? std::make_unique<std::vector<T>>(*other.items) : nullptr) {}
    LazyVector(LazyVector&&) noexcept = default;
    LazyVector& operator=(const LazyVector& other)
    {
        if ( this != &other )
            items = other.items ? std::make_unique<std::vector<T>>(*other.items) : nullptr;
        return *this;
    }
    LazyVector& operator=(LazyVector&&) noexcept = default;

    std::size_t size() const { return items ? items->size() : 0; }
    bool empty() const { return !items; }

    T* begin() { return items ? items->data() : nullptr; }
    T* end() { return items ? items->data() + items->size() : nullptr; }
    const T* begin() const { return items ? items->data() : nullptr; }
    const T* end() const { return items ? items->data() + items->size() : nullptr; }

    T& operator[](std::size_t index) { return (*items)[index]; }
    const T& operator[](std::size_t index) const { return (*items)[index]; }
    T& front() { return items->front(); }
    const T& front() const { return items->front(); }
    T& back() { return items->back(); }
    const T& back() const { return items->back(); }

    void push_back(T value)
    {
        storage().push_back(std::move(value));
    }

    /// Inserts before @p position (a pointer into this vector, or end()); returns the new element.
    T* insert(const T* position, T value)
    {
        const std::size_t index = position ? std::size_t(position - begin()) : 0;
        auto& vector = storage();
        vector.insert(vector.begin() + index, std::move(value));
        return vector.data() + index;
    }

    void erase(const T* position)
    {
        items->erase(items->begin() + (position - begin()));
        if ( items->empty() )
            items.reset();
    }

    void clear() { items.reset(); }

private:
    std::vector<T>& storage()
    {
        if ( !items )
            items = std::make_unique<std::vector<T>>();
        return *items;
    }

    std::unique_ptr<std::vector<T>> items;
};

} // namespace orvanth::model::detail
