#pragma once

#include <cstddef>

namespace trackpull {

// Characters that separate path components, and the one written between a
// directory and a name. Backslash is an ordinary character.
extern const char* path_separators;
extern const char* preferred_path_separator;

// Reverse counterparts of strpbrk, strspn, strcspn and strtok: they work from
// the end of the string.
char* strrpbrk(const char* str, const char* set);
std::size_t strrspn(const char* str, const char* set);
std::size_t strrcspn(const char* str, const char* set);
// Returns the last token of `str` (or of the string of the previous call when
// null) and cuts the string before the delimiter in front of it.
char* strrtok(char* str, const char* delimiters);

} // namespace trackpull
