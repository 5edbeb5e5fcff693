/*
 * Scans strings from their end for characters in or outside a set. A null or empty string or set
 * counts as no match. strrtok builds on the two span functions and remembers its string in a
 * static pointer shared by all callers, so two strings cannot be tokenized in alternation.
 */
#include "trackpull/reverse_scan.hpp"

#include <cstring>

namespace trackpull {

const char* path_separators = "/";
const char* preferred_path_separator = "/";

namespace {

bool in_set(char c, const char* set)
{
    // strchr also finds the terminator of the set, so a null character is ruled out first.
    return c != '\0' && std::strchr(set, c) != nullptr;
}

bool usable(const char* str, const char* set)
{
    return str && set && *str && *set;
}

} // namespace

char* strrpbrk(const char* str, const char* set)
{
    if ( !usable(str, set) )
        return nullptr;
    // The index stays one past the character examined, so the unsigned counter stops at 0 without
    // wrapping.
    for ( std::size_t i = std::strlen(str); i > 0; i-- )
        if ( in_set(str[i - 1], set) )
            return const_cast<char*>(str + i - 1);
    return nullptr;
}

std::size_t strrspn(const char* str, const char* set)
{
    if ( !usable(str, set) )
        return 0;
    std::size_t length = std::strlen(str);
    std::size_t count = 0;
    while ( count < length && in_set(str[length - 1 - count], set) )
        count++;
    return count;
}

std::size_t strrcspn(const char* str, const char* set)
{
    if ( !usable(str, set) )
        return 0;
    std::size_t length = std::strlen(str);
    std::size_t count = 0;
    while ( count < length && !in_set(str[length - 1 - count], set) )
        count++;
    return count;
}

char* strrtok(char* str, const char* delimiters)
{
    static char* save_ptr = nullptr;
    if ( !str )
        str = save_ptr;
    if ( !str )
        return nullptr;
    save_ptr = str;
    if ( !*str || !delimiters || !*delimiters )
        return nullptr;

    std::size_t length = std::strlen(str);
    std::size_t trailing = strrspn(str, delimiters);
    if ( trailing == length )
        return nullptr;
    // Trailing delimiters go first, then the one before the token: "a/b//" is cut to "a/b", then
    // to "a", and "b" is returned.
    str[length - trailing] = '\0';
    length -= trailing;

    std::size_t token = strrcspn(str, delimiters);
    if ( token == length )
        return str;
    str[length - token - 1] = '\0';
    return str + length - token;
}

} // namespace trackpull
