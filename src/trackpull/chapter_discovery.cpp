/*
 * Finds the other chapters of a camera recording from the path of one of them.
 * get_related_filenames parses the name into family, chapter and file number, then tries the
 * neighbouring chapters in both directions through make_node_if_exists, which builds each
 * candidate with make_gopro_mp4_name and tests whether it exists. Chapters are counted from 0
 * inside, whatever number the family writes into its names. Running out of memory ends the
 * program, so a null node means only that the file is absent.
 */
#include "trackpull/chapter_discovery.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "trackpull/path_helpers.hpp"
#include "trackpull/reverse_scan.hpp"

namespace trackpull {

namespace {

// GH010123.MP4: prefix, chapter field, file number, extension.
constexpr std::size_t camera_name_length = 12;
constexpr std::size_t extension_length = 4;
constexpr int highest_chapter_field = 99;

[[noreturn]] void out_of_memory()
{
    exit_with_error("Out of memory");
}

bool both_digits(const char* word)
{
    // The length is tested first so that both characters exist; the casts keep negative char
    // values away from isdigit, where they are undefined.
    return std::strlen(word) == 2 && std::isdigit((unsigned char)word[0]) &&
           std::isdigit((unsigned char)word[1]);
}

bool same(const char* a, const char* b)
{
    return strcasecmp(a, b) == 0;
}

// Chapter field of an index, or -1 for the family's own first-chapter name.
int chapter_field(int chapter, int kind)
{
    // Index 0 is GH01 in the numbered families but GOPR, GPFR or GPBK in the others, whose index 1
    // is field 01.
    switch ( kind )
    {
        case kind_gf: case kind_gb: case kind_gp:
            return chapter == 0 ? -1 : chapter;
        default:
            return chapter + 1;
    }
}

int highest_index(int kind)
{
    // Field 99 is the last that fits two digits: index 98 for GH and GX, 99 for the rest. Unknown
    // kinds count as GH, as they do in chapter_field.
    return kind == kind_gh || kind == kind_gx || kind < kind_gh || kind > kind_gp
         ? highest_chapter_field - 1 : highest_chapter_field;
}

// Puts the name into the letter case the recording's files use: camera names
// are upper case, but a card copied through some tools ends up lower case, and
// Linux file systems tell the two apart. The extension keeps its own case.
void match_case(char* name, const char* model)
{
    if ( !model )
        return;
    // The first letter decides for the whole stem, and the extension is copied: modelled on
    // "gh010123.MP4", "GH020123.MP4" becomes "gh020123.MP4".
    bool lower = std::islower((unsigned char)model[0]);
    std::size_t stem = camera_name_length - extension_length;
    for ( std::size_t i = 0; i < stem; i++ )
        name[i] = char(lower ? std::tolower((unsigned char)name[i]) : std::toupper((unsigned char)name[i]));
    std::memcpy(name + stem, model + stem, extension_length);
}

} // namespace

char* make_gopro_mp4_name(int chapter, int file_number, int kind, const char* case_model)
{
    auto name = static_cast<char*>(std::malloc(camera_name_length + 1));
    if ( !name )
        out_of_memory();
    int field = chapter_field(chapter, kind);
    const char* first_name = kind == kind_gf ? "GPFR" : kind == kind_gb ? "GPBK" : "GOPR";
    const char* prefix = kind == kind_gx ? "GX" : kind == kind_gf ? "GF" : kind == kind_gb ? "GB"
                       : kind == kind_gp ? "GP" : "GH";
    // Formatted with room to spare, then cut to the name's length, should a number
    // ever have more digits than a camera writes.
    char text[48];
    // File 123 gives GOPR0123.MP4 for index 0 of kind_gp, GP010123.MP4 for its index 1 and
    // GH020123.MP4 for index 1 of kind_gh. The padding makes the text at least 12 characters, so
    // the copy below never reads past it.
    if ( field < 0 )
        std::snprintf(text, sizeof(text), "%s%04d.MP4", first_name, file_number);
    else
        std::snprintf(text, sizeof(text), "%s%02d%04d.MP4", prefix, field, file_number);
    std::memcpy(name, text, camera_name_length);
    name[camera_name_length] = '\0';
    // match_case reads 12 characters of the model, so one of any other length is ignored.
    if ( case_model && std::strlen(case_model) == camera_name_length )
        match_case(name, case_model);
    return name;
}

node* make_node_if_exists(int file_number, const char* directory, int chapter, int kind,
                          const char* case_model)
{
    char* path = make_gopro_mp4_name(chapter, file_number, kind, case_model);
    // A null directory leaves the bare name, which is looked up in the working directory.
    if ( directory )
    {
        std::size_t size = std::strlen(directory) + std::strlen(preferred_path_separator) +
                           std::strlen(path) + 1;
        auto joined = static_cast<char*>(std::malloc(size));
        if ( !joined )
            out_of_memory();
        std::snprintf(joined, size, "%s%s%s", directory, preferred_path_separator, path);
        std::free(path);
        path = joined;
    }
    if ( !file_exists(path) )
    {
        std::free(path);
        return nullptr;
    }
    // The node keeps this string, so it must not be freed here; freeing it falls to whoever ends
    // the list.
    node* n = list_node(path);
    if ( !n )
        out_of_memory();
    return n;
}

node* get_related_filenames(char* path, int single_file, int* index)
{
    *index = 0;
    const char* separator = strrpbrk(path, path_separators);
    const char* name = separator ? separator + 1 : path;

    auto alone = [path]() {
        node* n = list_node(path);
        if ( !n )
            out_of_memory();
        return n;
    };
    if ( single_file )
        return alone();
    std::size_t length = std::strlen(name);
    if ( length != camera_name_length || !same(name + length - extension_length, ".MP4") )
        return alone();

    char prefix[3] = {};
    char chapter_word[3] = {};
    int file_number = 0;
    // "GH010123.MP4" gives "GH", "01" and 123. A name that does not split this way is no error:
    // the file is processed alone.
    if ( std::sscanf(name, "%2s%2s%4d", prefix, chapter_word, &file_number) < 3 || file_number == 0 )
        return alone();

    int kind;
    int given;
    if ( both_digits(chapter_word) )
    {
        // Field 00 belongs to no chapter; with GH or GX it would become index -1.
        int field = (chapter_word[0] - '0') * 10 + (chapter_word[1] - '0');
        if ( field == 0 )
            return alone();
        // Reverses chapter_field: GH02 is index 1, but GP02 is index 2 because GOPR takes index 0.
        if ( same(prefix, "GH") )      { kind = kind_gh; given = field - 1; }
        else if ( same(prefix, "GX") ) { kind = kind_gx; given = field - 1; }
        else if ( same(prefix, "GP") ) { kind = kind_gp; given = field; }
        else if ( same(prefix, "GF") ) { kind = kind_gf; given = field; }
        else if ( same(prefix, "GB") ) { kind = kind_gb; given = field; }
        else return alone();
    }
    else if ( same(prefix, "GP") && same(chapter_word, "FR") ) { kind = kind_gf; given = 0; }
    else if ( same(prefix, "GP") && same(chapter_word, "BK") ) { kind = kind_gb; given = 0; }
    else if ( same(prefix, "GO") && same(chapter_word, "PR") ) { kind = kind_gp; given = 0; }
    else return alone();

    node* list = alone();

    // The split works on a copy because `path` itself is in the list and must stay whole.
    // `directory` points into that copy, which therefore lives until both loops are done.
    char* copy = strdup(path);
    if ( !copy )
        out_of_memory();
    char* token = strrtok(copy, path_separators);
    const char* directory = token == copy ? nullptr : copy;

    // Walks back to the first gap, putting each find at the head and moving `index` along. Given
    // GH03 with GH01 and GH02 present, the list is 01, 02, 03 and `index` is 2; with GH02 missing,
    // GH01 is not reached and `index` stays 0.
    for ( int i = given - 1; i >= 0; i-- )
    {
        node* n = make_node_if_exists(file_number, directory, i, kind, name);
        if ( !n )
            break;
        list_insert(n, &list);
        (*index)++;
    }
    for ( int i = given + 1; i <= highest_index(kind); i++ )
    {
        node* n = make_node_if_exists(file_number, directory, i, kind, name);
        if ( !n )
            break;
        list_append(n, list);
    }
    std::free(copy);
    return list;
}

} // namespace trackpull
