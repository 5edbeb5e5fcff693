#include "model/property/lasting_set.hpp"

#include <array>
#include <cstdint>

namespace orvanth::model::detail {

RecentFind& recent_find(const void* set, std::size_t key)
{
    // Room for the steps of the property layouts of every class of the model, with their
    // callbacks, before they push each other out.
    constexpr std::size_t slots = 1024;
    thread_local std::array<RecentFind, slots> recent{};
    const std::uint64_t mixed = (std::uint64_t(key) ^ reinterpret_cast<std::uintptr_t>(set)) * 0x9E3779B97F4A7C15ull;
    return recent[(mixed >> 40) % slots];
}

} // namespace orvanth::model::detail
