/*
 * Helpers for deriving and testing paths, and for ending the program with a message on standard
 * error.
 */
#include "trackpull/path_helpers.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

#include "trackpull/reverse_scan.hpp"

namespace trackpull {

char* filename_from_filename(const char* name, const char* extension, const char* new_extension)
{
    const char* dot = std::strrchr(name, '.');
    // The last dot may belong to a directory, but then the slash after it is part of the compared
    // text: "dir.mp4/file" does not match "mp4".
    if ( !dot || strcasecmp(dot + 1, extension) != 0 )
        return nullptr;
    // The stem keeps its dot, so new_extension comes without one: "a.MP4" with "gpx" gives
    // "a.gpx".
    std::size_t stem = std::size_t(dot + 1 - name);
    std::size_t added = std::strlen(new_extension);
    auto result = static_cast<char*>(std::malloc(stem + added + 1));
    if ( !result )
        return nullptr;
    std::memcpy(result, name, stem);
    std::memcpy(result + stem, new_extension, added + 1);
    return result;
}

int file_exists(const char* path)
{
    struct stat status;
    return path && stat(path, &status) == 0 ? 1 : 0;
}

const char* file_name(const char* path)
{
    if ( !path )
        return nullptr;
    const char* separator = strrpbrk(path, path_separators);
    // A path ending in a separator yields an empty string, not null.
    return separator ? separator + 1 : path;
}

void exit_with_error(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::exit(-1);
}

void exit_not_implemented()
{
    exit_with_error("Work in progress. This functionality has not been implemented yet!\n");
}

} // namespace trackpull
