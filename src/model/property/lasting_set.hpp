#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace orvanth::model::detail {

/// A value some lasting set found last on this thread, by the set and the key it was asked with.
struct RecentFind
{
    const void* set = nullptr;
    const void* value = nullptr;
};

/// This thread's slot for a look-up of @p key in @p set: one small table for every set.
inline RecentFind& recent_find(const void* set, std::size_t key)
{
    // Room for the steps of the property layouts of every class of the model, with their
    // callbacks, before they push each other out.
    constexpr std::size_t slots = 1024;
    thread_local std::array<RecentFind, slots> recent{};
    const std::uint64_t mixed = (std::uint64_t(key) ^ reinterpret_cast<std::uintptr_t>(set)) * 0x9E3779B97F4A7C15ull;
    return recent[(mixed >> 40) % slots];
}

/**
 * Values made once and kept for the whole run, each found again by whoever asks for an equal
 * one: the hundreds of thousands of properties of a large drawing share a few hundred of them.
 * Never freed, so objects destroyed late at exit still find theirs.
 *
 * Objects of one class are made one after the other, asking for the same values again and
 * again, so each thread first looks in a small table of the values it found last, without
 * the lock.
 */
template<class Value>
class LastingSet
{
public:
    /**
     * The value with @p key that @p matches accepts; when there is none yet, the one @p make
     * returns (a std::unique_ptr<Value>, or null to make none). Equal values must have equal
     * keys.
     */
    template<class Matches, class Make>
    const Value* find(std::size_t key, const Matches& matches, const Make& make)
    {
        RecentFind& recent = recent_find(this, key);
        if ( recent.set == this && matches(*static_cast<const Value*>(recent.value)) )
            return static_cast<const Value*>(recent.value);

        const Value* found = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto [first, last] = values_.equal_range(key);
            for ( auto it = first; it != last && !found; ++it )
                if ( matches(*it->second) )
                    found = it->second.get();
            if ( !found )
            {
                std::unique_ptr<Value> made = make();
                if ( !made )
                    return nullptr;
                found = made.get();
                values_.emplace(key, std::move(made));
            }
        }
        recent = {this, found};
        return found;
    }

private:
    std::mutex mutex_;
    std::unordered_multimap<std::size_t, std::unique_ptr<Value>> values_;
};

/**
 * A key of @p value from its bytes, for values equal exactly when their bytes are: callbacks
 * and sets of them, a few pointers each, so a fold of their words is enough.
 */
template<class T>
std::size_t key_of_bytes(const T& value)
{
    constexpr std::size_t words = (sizeof(T) + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t);
    std::uint64_t word[words] = {};
    std::memcpy(word, &value, sizeof(T));
    std::uint64_t key = 0;
    for ( std::uint64_t part : word )
        key = (key ^ part) * 0x9E3779B97F4A7C15ull;
    return std::size_t(key ^ (key >> 32));
}

} // namespace orvanth::model::detail
