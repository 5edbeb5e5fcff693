#pragma once

#include "trackpull/pointer_list.hpp"

namespace trackpull {

// Camera naming families of chapter files.
enum chapter_kind : int
{
    kind_gh = 0,
    kind_gx = 1,
    kind_gf = 2,
    kind_gb = 3,
    kind_gp = 4,
};

// The existing chapter files of the recording that `path` belongs to, in chapter
// order, with `path` itself (not a copy) at its place; that place goes to `index`.
// The other names are new strings that pass to the caller.
node* get_related_filenames(char* path, int single_file, int* index);
// The path of one chapter in a node when that file exists, else null. Names are
// built in the letter case of `case_model`, a name of the same recording.
node* make_node_if_exists(int file_number, const char* directory, int chapter, int kind,
                          const char* case_model = nullptr);
// The 12-character file name of a chapter, a new string.
char* make_gopro_mp4_name(int chapter, int file_number, int kind, const char* case_model = nullptr);

} // namespace trackpull
