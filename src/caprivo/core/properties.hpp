#pragma once

// The property set behind every framework handle. Consumers and the JACK
// listeners call into handles from their own threads, so every access holds
// the set's lock; listeners are called with the lock released.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "caprivo/caprivo.hpp"

struct caprivo_properties_s
{
    struct Entry
    {
        std::string name;
        std::string text;
        bool has_text = false;
        void* data = nullptr;
        int length = 0;
        caprivo_destructor destructor = nullptr;
        caprivo_serialiser serialiser = nullptr;
    };

    struct Listener
    {
        std::string name;
        void* object;
        caprivo_listener function;
    };

    caprivo_properties_s() = default;
    caprivo_properties_s(const caprivo_properties_s&) = delete;
    caprivo_properties_s& operator=(const caprivo_properties_s&) = delete;
    virtual ~caprivo_properties_s();

    void set_text(const std::string& name, const std::string& value);
    void set_data(const std::string& name, void* value, int length, caprivo_destructor destructor,
                  caprivo_serialiser serialiser);
    const char* text(const std::string& name) const;
    std::string text_copy(const std::string& name, const std::string& fallback = {}) const;
    int integer(const std::string& name, int fallback = 0) const;
    double number(const std::string& name, double fallback = 0) const;
    void* data(const std::string& name, int* length = nullptr) const;
    bool has(const std::string& name) const;
    std::vector<std::pair<std::string, std::string>> texts() const;

    void listen(void* object, const std::string& name, caprivo_listener listener);
    void fire(const std::string& name, caprivo_event_data data);

    std::atomic<int> references{1};
    mutable std::recursive_mutex mutex;
    std::vector<Entry> entries;
    std::vector<Listener> listeners;

private:
    Entry* find(const std::string& name);
    const Entry* find(const std::string& name) const;
    /// The entry of @p name, appended empty when there is none.
    Entry& entry_for(const std::string& name);
    /// The text of @p name, or null when it has none.
    const std::string* find_text(const std::string& name) const;
};

namespace caprivo {

/// Text to int the way property words give them: decimal, or hexadecimal with 0x.
int parse_int(const char* text);
double parse_double(const char* text);

/// Whether the data entry holds a nested property set that the set owns.
bool is_nested_set(const caprivo_properties_s::Entry& entry);

} // namespace caprivo
