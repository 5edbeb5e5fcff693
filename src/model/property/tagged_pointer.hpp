#pragma once

#include <cstdint>
#include <type_traits>

#include <QtGlobal>

namespace orvanth::model::detail {

/**
 * A pointer and a flag in one word: the flag is the low bit, which the pointee's alignment
 * leaves free. For the parts every node of a large drawing has, where a word more puts the
 * part in the allocator's next size.
 */
template<class T>
class TaggedPointer
{
public:
    constexpr TaggedPointer() = default;
    TaggedPointer(T* pointer, bool tag) : bits_(address(pointer) | (tag ? tag_bit : 0)) {}

    T* get() const { return reinterpret_cast<T*>(bits_ & ~tag_bit); }
    bool tag() const { return bits_ & tag_bit; }
    /// Neither a pointer nor the tag.
    bool empty() const { return bits_ == 0; }

    /// Keeps the tag.
    void set(T* pointer) { bits_ = address(pointer) | (bits_ & tag_bit); }
    void set(T* pointer, bool tag) { *this = TaggedPointer(pointer, tag); }
    void set_tag(bool on) { bits_ = on ? bits_ | tag_bit : bits_ & ~tag_bit; }

private:
    static constexpr std::uintptr_t tag_bit = 1;

    static std::uintptr_t address(T* pointer)
    {
        if constexpr ( !std::is_void_v<T> )
            static_assert(alignof(T) > tag_bit, "the tag needs the low bit of the address");
        const auto bits = reinterpret_cast<std::uintptr_t>(pointer);
        Q_ASSERT((bits & tag_bit) == 0);
        return bits;
    }

    std::uintptr_t bits_ = 0;
};

/**
 * One word holding a pointer to either an A or a B, or nothing; the tag of a TaggedPointer
 * tells which.
 */
template<class A, class B>
class EitherPointer
{
public:
    constexpr EitherPointer() = default;
    explicit EitherPointer(A* first) { set(first); }

    /// Null when it holds a B.
    A* first() const { return word_.tag() ? nullptr : static_cast<A*>(word_.get()); }
    /// Null when it holds an A.
    B* second() const { return word_.tag() ? static_cast<B*>(word_.get()) : nullptr; }
    bool empty() const { return word_.empty(); }

    void set(A* first) { word_.set(checked(first), false); }
    /// @p second must not be null: a tagged null would read as neither.
    void set(B* second)
    {
        Q_ASSERT(second);
        word_.set(checked(second), true);
    }
    void clear() { word_ = {}; }

private:
    /// A and B may be incomplete where the word is written, so their alignment is checked
    /// when the address is, not at compile time.
    template<class P>
    static void* checked(P* pointer)
    {
        return const_cast<std::remove_const_t<P>*>(pointer);
    }

    TaggedPointer<void> word_;
};

} // namespace orvanth::model::detail
