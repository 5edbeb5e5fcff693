#pragma once

namespace trackpull {

// `name` with the text after its last "." replaced by `new_extension` when that
// text equals `extension` ignoring ASCII case; a new string to free(), or null.
char* filename_from_filename(const char* name, const char* extension, const char* new_extension);
// 1 when the path exists (file or directory), 0 otherwise.
int file_exists(const char* path);
// Where the last component of `path` begins; null for a null path.
const char* file_name(const char* path);
// The message and a line feed on standard error, then exit status -1.
[[noreturn]] void exit_with_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void exit_not_implemented();

} // namespace trackpull
