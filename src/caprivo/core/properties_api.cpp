// The caprivo_properties_ and caprivo_events_ calls over the property set.

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "caprivo/core/properties.hpp"

namespace {

bool numeric_name(const std::string& name)
{
    if ( name.empty() )
        return false;
    // The cast matters because isdigit is undefined for negative values, which a plain char can
    // hold for bytes outside ASCII.
    for ( char c : name )
        if ( !std::isdigit(static_cast<unsigned char>(c)) )
            return false;
    return true;
}

// Tells whether YAML could misread the value if it were written bare. "16:9" stays plain because
// no blank follows the colon, while "a: b", "-5" and an empty value get quotes.
bool needs_quotes(const std::string& value)
{
    if ( value.empty() )
        return true;
    if ( std::strchr("-?:,[]{}#&*!|>'\"%@` ", value.front()) || value.back() == ' ' )
        return true;
    return value.find(": ") != std::string::npos || value.find(" #") != std::string::npos
        || value.find('\n') != std::string::npos;
}

// Within quotes, a double quote or backslash gets a backslash before it, and a line break becomes
// the two characters \n, so every value stays on one line.
std::string scalar(const std::string& value)
{
    if ( !needs_quotes(value) )
        return value;
    std::string out = "\"";
    for ( char c : value )
    {
        if ( c == '"' || c == '\\' )
            out += '\\';
        if ( c == '\n' )
        {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// A set is written as a YAML list when all its names are numbers, as with "0", "1" and "2". An
// empty set is no list.
bool is_list(const caprivo_properties_s& set)
{
    if ( set.entries.empty() )
        return false;
    for ( const auto& entry : set.entries )
        if ( !numeric_name(entry.name) )
            return false;
    return true;
}

void write_set(const caprivo_properties_s& set, int indent, std::string& out);

// One value after "key:" or "- "; nested sets go on the following lines.
void write_value(const caprivo_properties_s::Entry& entry, int indent, std::string& out, bool list_item)
{
    if ( caprivo::is_nested_set(entry) )
    {
        auto* nested = static_cast<caprivo_properties_s*>(entry.data);
        // The caller's lock covers only the outer set, so each nested one is locked while it is
        // read.
        std::lock_guard lock(nested->mutex);
        if ( nested->entries.empty() )
        {
            // Without the braces an empty set would read back as a null value. The blank is left
            // out for a list item because "- " already ends in one.
            out += list_item ? "{}\n" : " {}\n";
            return;
        }
        if ( list_item && !is_list(*nested) )
        {
            // The first key shares the dash's line, the rest align under it.
            std::string inner;
            write_set(*nested, indent + 2, inner);
            // At indent 0, inner is "  a: 1" and "  b: 2" on separate lines. Dropping the first
            // two blanks puts "a: 1" right after the dash, with b lined up below a.
            out += inner.substr(std::size_t(indent + 2));
            return;
        }
        out += "\n";
        write_set(*nested, list_item ? indent + 2 : indent + 2, out);
        return;
    }
    out += list_item ? "" : " ";
    out += scalar(entry.text) + "\n";
}

// Writes the entries in stored order; the caller must hold the set's lock. List items lose their
// names, so the numbers themselves do not affect the order.
void write_set(const caprivo_properties_s& set, int indent, std::string& out)
{
    const std::string pad(std::size_t(indent), ' ');
    const bool list = is_list(set);
    for ( const auto& entry : set.entries )
    {
        // A bare pointer has no text form, and neither has a cleared value, so both are left out.
        if ( !entry.has_text && !caprivo::is_nested_set(entry) )
            continue;
        if ( list )
        {
            out += pad + "- ";
            write_value(entry, indent, out, true);
        }
        else
        {
            out += pad + scalar(entry.name) + ":";
            write_value(entry, indent, out, false);
        }
    }
}

} // namespace

extern "C" {

// The new set starts with one reference, which the caller gives back through
// caprivo_properties_close().
caprivo_properties caprivo_properties_new(void)
{
    return new caprivo_properties_s;
}

// Returns 0 on success and 1 for a null set or name. A null value clears the entry but keeps its
// name, so it still counts in caprivo_properties_count().
int caprivo_properties_set(caprivo_properties self, const char* name, const char* value)
{
    if ( !self || !name )
        return 1;
    if ( !value )
        self->set_data(name, nullptr, 0, nullptr, nullptr);
    else
        self->set_text(name, value);
    return 0;
}

int caprivo_properties_set_int(caprivo_properties self, const char* name, int value)
{
    if ( !self || !name )
        return 1;
    self->set_text(name, std::to_string(value));
    return 0;
}

int caprivo_properties_set_double(caprivo_properties self, const char* name, double value)
{
    if ( !self || !name )
        return 1;
    char buffer[64];
    // Seventeen significant digits are enough to read back exactly the same double; 0.1 is stored
    // as "0.10000000000000001".
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    self->set_text(name, buffer);
    return 0;
}

// With a destructor the set takes over the value, destroying it when it is replaced or the set
// goes. Without one the caller keeps it.
int caprivo_properties_set_data(caprivo_properties self, const char* name, void* value, int length,
                                caprivo_destructor destructor, caprivo_serialiser serialiser)
{
    if ( !self || !name )
        return 1;
    self->set_data(name, value, length, destructor, serialiser);
    return 0;
}

// The string belongs to the set, must not be freed, and may stop being valid when the set is next
// changed.
const char* caprivo_properties_get(caprivo_properties self, const char* name)
{
    return self && name ? self->text(name) : nullptr;
}

int caprivo_properties_get_int(caprivo_properties self, const char* name)
{
    return self && name ? self->integer(name) : 0;
}

double caprivo_properties_get_double(caprivo_properties self, const char* name)
{
    return self && name ? self->number(name) : 0.0;
}

void* caprivo_properties_get_data(caprivo_properties self, const char* name, int* length)
{
    if ( !self || !name )
    {
        // The length is written on this path too, so callers never read it uninitialised.
        if ( length )
            *length = 0;
        return nullptr;
    }
    return self->data(name, length);
}

// Splits at the first equals sign: "a=b=c" sets a to "b=c", and "a=" sets it to empty text. Input
// with no equals sign or no name is refused with 1.
int caprivo_properties_parse(caprivo_properties self, const char* name_value)
{
    if ( !self || !name_value )
        return 1;
    const char* equals = std::strchr(name_value, '=');
    if ( !equals || equals == name_value )
        return 1;
    std::string value(equals + 1);
    // A value in double quotes keeps its blanks; the quotes themselves go.
    if ( value.size() >= 2 && value.front() == '"' && value.back() == '"' )
        value = value.substr(1, value.size() - 2);
    self->set_text(std::string(name_value, equals), value);
    return 0;
}

int caprivo_properties_count(caprivo_properties self)
{
    if ( !self )
        return 0;
    std::lock_guard lock(self->mutex);
    return int(self->entries.size());
}

// Meant for walking the set with caprivo_properties_count(); an index out of range gives null. The
// pointer is valid only until the set changes, since the lock ends with the call.
const char* caprivo_properties_get_name(caprivo_properties self, int index)
{
    if ( !self )
        return nullptr;
    std::lock_guard lock(self->mutex);
    if ( index < 0 || index >= int(self->entries.size()) )
        return nullptr;
    return self->entries[std::size_t(index)].name.c_str();
}

const char* caprivo_properties_get_value(caprivo_properties self, int index)
{
    if ( !self )
        return nullptr;
    std::lock_guard lock(self->mutex);
    if ( index < 0 || index >= int(self->entries.size()) )
        return nullptr;
    const auto& entry = self->entries[std::size_t(index)];
    // Null here can also mean an entry that holds only data or was cleared, so it does not mark
    // the end of the set.
    return entry.has_text ? entry.text.c_str() : nullptr;
}

// Each reference added here needs its own caprivo_properties_close(). Returns the new count, or 0
// for a null set.
int caprivo_properties_inc_ref(caprivo_properties self)
{
    return self ? ++self->references : 0;
}

int caprivo_properties_inherit(caprivo_properties self, caprivo_properties that)
{
    if ( !self || !that || self == that )
        return 1;
    // texts() returns a copy, so the two locks are never held together and two sets inheriting
    // from each other cannot deadlock. Entries without text are not carried over, and serialised
    // data arrives as text only.
    for ( const auto& [name, value] : that->texts() )
        self->set_text(name, value);
    return 0;
}

char* caprivo_properties_serialise_yaml(caprivo_properties self)
{
    if ( !self )
        return nullptr;
    std::string out = "---\n";
    {
        std::lock_guard lock(self->mutex);
        write_set(*self, 0, out);
    }
    out += "...\n";
    // The copy comes from malloc, so the caller releases it with free().
    return strdup(out.c_str());
}

// Drops one reference and deletes the set with the last. It takes a void pointer so that it can
// serve as a data destructor, and the virtual destructor lets it delete handles derived from the
// set.
void caprivo_properties_close(void* handle)
{
    auto* self = static_cast<caprivo_properties>(handle);
    if ( self && --self->references == 0 )
        delete self;
}

void caprivo_events_listen(caprivo_properties owner, void* object, const char* name, caprivo_listener listener)
{
    if ( owner && name )
        owner->listen(object, name, listener);
}

void caprivo_events_fire(caprivo_properties owner, const char* name, caprivo_event_data data)
{
    if ( owner && name )
        owner->fire(name, data);
}

caprivo_event_data caprivo_event_data_none(void)
{
    return {0, 0};
}

caprivo_event_data caprivo_event_data_from_int(int value)
{
    return {1, value};
}

int caprivo_event_data_to_int(caprivo_event_data data)
{
    // An event without a value reads as 0, the same as one that carries 0; has_value tells them
    // apart.
    return data.has_value ? data.value : 0;
}

} // extern "C"
