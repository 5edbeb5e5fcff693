#include "model/property/property_layout.hpp"

#include <array>
#include <cstdint>
#include <mutex>

namespace orvanth::model::detail {

namespace {

/// More layouts after one than the classes of the model could give: past it, the
/// properties are not members of their object.
constexpr std::size_t most_next = 256;

} // namespace

const PropertyLayout* PropertyLayout::empty()
{
    static const PropertyLayout* root = new PropertyLayout();
    return root;
}

const PropertyLayout* PropertyLayout::followed_by(std::ptrdiff_t offset) const
{
    // Objects of a class are made one after the other, each step taken by the one before:
    // found in a small table of this thread first, without locking. Layouts are never freed,
    // so what the table holds stays valid.
    struct Step
    {
        const PropertyLayout* from = nullptr;
        std::ptrdiff_t offset = 0;
        const PropertyLayout* to = nullptr;
    };
    constexpr std::size_t slots = 512;
    thread_local std::array<Step, slots> steps{};
    const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(this) ^ (std::uintptr_t(offset) * 0x9E3779B97F4A7C15ull);
    Step& step = steps[(key * 0x9E3779B97F4A7C15ull >> 50) % slots];
    if ( step.from == this && step.offset == offset )
        return step.to;

    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    const PropertyLayout* found = nullptr;
    for ( const PropertyLayout* next : next_ )
    {
        if ( next->offsets_.back() == offset )
        {
            found = next;
            break;
        }
    }
    if ( !found )
    {
        if ( next_.size() >= most_next )
            return nullptr;
        auto* made = new PropertyLayout();
        made->offsets_.reserve(offsets_.size() + 1);
        made->offsets_.assign(offsets_.begin(), offsets_.end());
        made->offsets_.push_back(offset);
        next_.push_back(made);
        found = made;
    }
    step = {this, offset, found};
    return found;
}

} // namespace orvanth::model::detail
