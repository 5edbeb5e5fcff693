#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace orvanth::model::detail {

/// A value some lasting set found last on this thread, by the set and the key it was asked with.
struct RecentFind
{
    const void* set = nullptr;
    const void* value = nullptr;
};

/// This thread's slot for a look-up of @p key in @p set: one small table for every set.
RecentFind& recent_find(const void* set, std::size_t key);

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

/// A key of @p value from its bytes, for values equal exactly when their bytes are.
template<class T>
std::size_t key_of_bytes(const T& value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    return std::hash<std::string_view>()(std::string_view(bytes, sizeof(T)));
}

} // namespace orvanth::model::detail
