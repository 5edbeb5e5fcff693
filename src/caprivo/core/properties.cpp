/*
 * Stores named values in a vector that is searched in order, each entry holding text, a raw
 * pointer, or both when a serialiser supplies text for the pointer. The setters go through
 * entry_for(), which appends a name only when it is new, so names stay unique and keep the order
 * of their first use. Replaced data is destroyed and listeners are called after the lock is
 * released. The private lookups take no lock themselves and rely on their caller to hold it.
 */
#include "caprivo/core/properties.hpp"

#include <cstdlib>
#include <cstring>
#include <utility>

// Data stored without a destructor still belongs to whoever stored it and is left alone.
caprivo_properties_s::~caprivo_properties_s()
{
    for ( auto& entry : entries )
        if ( entry.data && entry.destructor )
            entry.destructor(entry.data);
}

const caprivo_properties_s::Entry* caprivo_properties_s::find(const std::string& name) const
{
    for ( auto& entry : entries )
        if ( entry.name == name )
            return &entry;
    return nullptr;
}

caprivo_properties_s::Entry* caprivo_properties_s::find(const std::string& name)
{
    // Dropping const is allowed because this overload only runs on a set that is not const.
    return const_cast<Entry*>(std::as_const(*this).find(name));
}

// The reference is good only until the next new name is added, as the vector may then move its
// entries.
caprivo_properties_s::Entry& caprivo_properties_s::entry_for(const std::string& name)
{
    if ( Entry* entry = find(name) )
        return *entry;
    entries.push_back({});
    entries.back().name = name;
    return entries.back();
}

const std::string* caprivo_properties_s::find_text(const std::string& name) const
{
    const Entry* entry = find(name);
    return entry && entry->has_text ? &entry->text : nullptr;
}

// Text replaces any data under the same name. The old pointer is taken out under the lock but
// destroyed after it, so a destructor may use locks or other sets without this one being held.
void caprivo_properties_s::set_text(const std::string& name, const std::string& value)
{
    void* old_data = nullptr;
    caprivo_destructor old_destructor = nullptr;
    {
        std::lock_guard lock(mutex);
        Entry* entry = &entry_for(name);
        old_data = entry->data;
        old_destructor = entry->destructor;
        entry->text = value;
        entry->has_text = true;
        entry->data = nullptr;
        entry->length = 0;
        entry->destructor = nullptr;
        entry->serialiser = nullptr;
    }
    if ( old_data && old_destructor )
        old_destructor(old_data);
}

void caprivo_properties_s::set_data(const std::string& name, void* value, int length,
                                    caprivo_destructor destructor, caprivo_serialiser serialiser)
{
    void* old_data = nullptr;
    caprivo_destructor old_destructor = nullptr;
    {
        std::lock_guard lock(mutex);
        Entry* entry = &entry_for(name);
        // Storing the same pointer again must not destroy it, because the entry goes on using it.
        // Its length, destructor and serialiser are still updated.
        if ( entry->data != value )
        {
            old_data = entry->data;
            old_destructor = entry->destructor;
        }
        entry->data = value;
        entry->length = length;
        entry->destructor = destructor;
        entry->serialiser = serialiser;
        entry->has_text = false;
        entry->text.clear();
        if ( serialiser && value )
        {
            // The serialiser returns a string from malloc, which is copied and freed here. If it
            // returns null, the entry has data but no text.
            if ( char* text = serialiser(value, length) )
            {
                entry->text = text;
                entry->has_text = true;
                std::free(text);
            }
        }
    }
    if ( old_data && old_destructor )
        old_destructor(old_data);
}

// The pointer leads into the entry and outlives the lock, so it can dangle once the value changes
// or the vector grows. text_copy() avoids this where other threads may write.
const char* caprivo_properties_s::text(const std::string& name) const
{
    std::lock_guard lock(mutex);
    const std::string* found = find_text(name);
    return found ? found->c_str() : nullptr;
}

std::string caprivo_properties_s::text_copy(const std::string& name, const std::string& fallback) const
{
    std::lock_guard lock(mutex);
    const std::string* found = find_text(name);
    return found ? *found : fallback;
}

// The fallback covers only a name without text. Text that is no number, such as "abc", gives 0
// even with a fallback of 5.
int caprivo_properties_s::integer(const std::string& name, int fallback) const
{
    std::lock_guard lock(mutex);
    const std::string* found = find_text(name);
    return found ? caprivo::parse_int(found->c_str()) : fallback;
}

double caprivo_properties_s::number(const std::string& name, double fallback) const
{
    std::lock_guard lock(mutex);
    const std::string* found = find_text(name);
    return found ? caprivo::parse_double(found->c_str()) : fallback;
}

// Ownership stays with the set; a missing name gives null and a length of 0.
void* caprivo_properties_s::data(const std::string& name, int* length) const
{
    std::lock_guard lock(mutex);
    const Entry* entry = find(name);
    if ( length )
        *length = entry ? entry->length : 0;
    return entry ? entry->data : nullptr;
}

// An entry whose value was cleared still counts as present.
bool caprivo_properties_s::has(const std::string& name) const
{
    std::lock_guard lock(mutex);
    return find(name) != nullptr;
}

std::vector<std::pair<std::string, std::string>> caprivo_properties_s::texts() const
{
    std::lock_guard lock(mutex);
    std::vector<std::pair<std::string, std::string>> out;
    for ( const auto& entry : entries )
        if ( entry.has_text )
            out.emplace_back(entry.name, entry.text);
    return out;
}

void caprivo_properties_s::listen(void* object, const std::string& name, caprivo_listener listener)
{
    if ( !listener )
        return;
    std::lock_guard lock(mutex);
    listeners.push_back({name, object, listener});
}

// Works on a copy of the matching listeners, so a listener may register others or fire again; new
// ones are first called at the next event. There is no call to unregister, so each listener's
// object must live as long as events can fire.
void caprivo_properties_s::fire(const std::string& name, caprivo_event_data data)
{
    std::vector<Listener> matching;
    {
        std::lock_guard lock(mutex);
        for ( const auto& listener : listeners )
            if ( listener.name == name )
                matching.push_back(listener);
    }
    for ( const auto& listener : matching )
        listener.function(this, listener.object, data);
}

namespace caprivo {

int parse_int(const char* text)
{
    if ( !text )
        return 0;
    while ( *text == ' ' )
        ++text;
    // "0x1F" gives 31. Reading hexadecimal as unsigned lets a full 32-bit word through, so
    // "0xFFFFFFFF" becomes -1 in the int.
    if ( text[0] == '0' && (text[1] == 'x' || text[1] == 'X') )
        return int(std::strtoul(text + 2, nullptr, 16));
    return int(std::strtol(text, nullptr, 10));
}

double parse_double(const char* text)
{
    return text ? std::strtod(text, nullptr) : 0.0;
}

// The destructor's address is the only mark of a nested set, so a set stored with another
// destructor, or with none, is treated as plain data.
bool is_nested_set(const caprivo_properties_s::Entry& entry)
{
    return entry.data && entry.destructor == &caprivo_properties_close;
}

} // namespace caprivo
