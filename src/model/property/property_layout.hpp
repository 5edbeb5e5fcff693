#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

namespace orvanth::model {

class BaseProperty;

namespace detail {

/**
 * Where the properties of an object lie, as offsets from the object, in the order they
 * were registered.
 *
 * Every object of a class registers the same members in the same order, so objects share
 * one layout instead of each keeping a list of pointers: a large drawing holds tens of
 * thousands of objects with a dozen properties each. Layouts form a tree, one step per
 * property, made once and never freed.
 */
class PropertyLayout
{
public:
    /// The layout of an object that has no properties yet.
    static const PropertyLayout* empty();

    /**
     * This layout followed by a property at @p offset; null when this layout already leads
     * to too many others, as properties outside their object's memory (each at an offset of
     * its own) would: their object then keeps its own offsets.
     */
    const PropertyLayout* followed_by(std::ptrdiff_t offset) const;

    const std::vector<std::ptrdiff_t>& offsets() const { return offsets_; }

private:
    PropertyLayout() = default;

    /// The layout this one follows with its last offset; null for the empty one.
    const PropertyLayout* before_ = nullptr;
    std::vector<std::ptrdiff_t> offsets_;
    /// How many layouts follow this one, counted under the lock of the set that holds them.
    mutable std::size_t followers_ = 0;
};

} // namespace detail

/// The properties of an object, in declaration order: a view, valid while the object lives.
class PropertyList
{
public:
    class iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = BaseProperty*;
        using difference_type = std::ptrdiff_t;
        using pointer = BaseProperty* const*;
        using reference = BaseProperty*;

        iterator() = default;
        iterator(char* base, const std::ptrdiff_t* offset) : base_(base), offset_(offset) {}

        BaseProperty* operator*() const { return reinterpret_cast<BaseProperty*>(base_ + *offset_); }
        BaseProperty* operator[](difference_type index) const { return *(*this + index); }
        iterator& operator++() { ++offset_; return *this; }
        iterator operator++(int) { iterator old = *this; ++offset_; return old; }
        iterator& operator--() { --offset_; return *this; }
        iterator operator--(int) { iterator old = *this; --offset_; return old; }
        iterator& operator+=(difference_type step) { offset_ += step; return *this; }
        iterator& operator-=(difference_type step) { offset_ -= step; return *this; }
        friend iterator operator+(iterator it, difference_type step) { return it += step; }
        friend iterator operator+(difference_type step, iterator it) { return it += step; }
        friend iterator operator-(iterator it, difference_type step) { return it -= step; }
        friend difference_type operator-(const iterator& a, const iterator& b) { return a.offset_ - b.offset_; }
        friend bool operator==(const iterator& a, const iterator& b) { return a.offset_ == b.offset_; }
        friend bool operator!=(const iterator& a, const iterator& b) { return a.offset_ != b.offset_; }
        friend bool operator<(const iterator& a, const iterator& b) { return a.offset_ < b.offset_; }
        friend bool operator>(const iterator& a, const iterator& b) { return a.offset_ > b.offset_; }
        friend bool operator<=(const iterator& a, const iterator& b) { return a.offset_ <= b.offset_; }
        friend bool operator>=(const iterator& a, const iterator& b) { return a.offset_ >= b.offset_; }

    private:
        char* base_ = nullptr;
        const std::ptrdiff_t* offset_ = nullptr;
    };
    using const_iterator = iterator;
    using value_type = BaseProperty*;
    using size_type = std::size_t;

    PropertyList(char* base, const std::vector<std::ptrdiff_t>& offsets)
        : base_(base), offsets_(&offsets)
    {}

    iterator begin() const { return {base_, offsets_->data()}; }
    iterator end() const { return {base_, offsets_->data() + offsets_->size()}; }
    std::size_t size() const { return offsets_->size(); }
    bool empty() const { return offsets_->empty(); }
    BaseProperty* operator[](std::size_t index) const { return begin()[std::ptrdiff_t(index)]; }
    BaseProperty* front() const { return *begin(); }
    BaseProperty* back() const { return *(end() - 1); }

    std::vector<BaseProperty*> to_vector() const { return {begin(), end()}; }

private:
    char* base_;
    const std::vector<std::ptrdiff_t>* offsets_;
};

} // namespace orvanth::model
