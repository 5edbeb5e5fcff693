// Profiles: the frame size, rate, aspect and colour space a graph is built for.
// A few standard ones are built in; "<name>.profile" files in the module
// folder (lines of name=value) add more.

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include <dirent.h>

#include "caprivo/core/properties.hpp"
#include "caprivo/core/repository.hpp"

namespace {

// One row of the built-in table. The strings are literals, so make() copies what a profile has to
// own.
struct Standard
{
    const char* id;
    const char* description;
    int width, height, rate_num, rate_den, progressive, sar_num, sar_den, dar_num, dar_den, colorspace;
};

// The first row is also the base that from_file() starts from, so moving it changes what
// incomplete profile files mean.
constexpr Standard standard_profiles[] = {
    {"hd_1080p_25", "HD 1080p 25 fps", 1920, 1080, 25, 1, 1, 1, 1, 16, 9, 709},
    {"hd_1080p_2997", "HD 1080p 29.97 fps", 1920, 1080, 30000, 1001, 1, 1, 1, 16, 9, 709},
    {"hd_720p_25", "HD 720p 25 fps", 1280, 720, 25, 1, 1, 1, 1, 16, 9, 709},
    {"hd_720p_50", "HD 720p 50 fps", 1280, 720, 50, 1, 1, 1, 1, 16, 9, 709},
    {"sd_576i_25", "SD 576i 25 fps", 720, 576, 25, 1, 0, 16, 15, 4, 3, 601},
    {"sd_480i_2997", "SD 480i 29.97 fps", 720, 480, 30000, 1001, 0, 8, 9, 4, 3, 601},
    {"square_640x360_25", "Square pixels 640x360 25 fps", 640, 360, 25, 1, 1, 1, 1, 16, 9, 601},
};

constexpr const char* default_profile = "hd_1080p_25";

// Builds a heap profile that the caller must pass to caprivo_profile_close(). calloc leaves the
// fields not set here, such as is_explicit, at zero, and the description is duplicated because
// closing the profile frees it.
caprivo_profile make(const Standard& s)
{
    auto* p = static_cast<caprivo_profile>(std::calloc(1, sizeof(caprivo_profile_s)));
    p->description = strdup(s.description);
    p->width = s.width;
    p->height = s.height;
    p->frame_rate_num = s.rate_num;
    p->frame_rate_den = s.rate_den;
    p->progressive = s.progressive;
    p->sample_aspect_num = s.sar_num;
    p->sample_aspect_den = s.sar_den;
    p->display_aspect_num = s.dar_num;
    p->display_aspect_den = s.dar_den;
    p->colorspace = s.colorspace;
    return p;
}

// Reads "<name>.profile" from the module folder, giving nothing when there is no folder, no such
// file or no usable frame rate. The caller owns the profile returned.
std::optional<caprivo_profile> from_file(const std::string& name)
{
    const std::string folder = caprivo::repository_directory();
    // A name with a slash is refused, which keeps the lookup inside the module folder.
    if ( folder.empty() || name.find('/') != std::string::npos )
        return std::nullopt;
    std::ifstream file(folder + "/" + name + ".profile");
    if ( !file )
        return std::nullopt;
    // Keys the file leaves out keep the values of the first built-in profile. A file with only
    // "width=1440" yields 1440x1080 at 25 fps, described by its own name.
    Standard base = standard_profiles[0];
    base.description = name.c_str();
    caprivo_profile p = make(base);
    std::string line;
    while ( std::getline(file, line) )
    {
        auto equals = line.find('=');
        if ( equals == std::string::npos )
            continue;
        // Nothing is trimmed around the equals sign: "width =720" gives the key "width " with a
        // blank at the end, which matches no field and is ignored.
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        // Parsed for every key, though the description has no use for it; text that is not a
        // number gives 0.
        const int n = std::atoi(value.c_str());
        if ( key == "description" )
        {
            std::free(p->description);
            p->description = strdup(value.c_str());
        }
        else if ( key == "width" ) p->width = n;
        else if ( key == "height" ) p->height = n;
        else if ( key == "frame_rate_num" ) p->frame_rate_num = n;
        else if ( key == "frame_rate_den" ) p->frame_rate_den = n;
        else if ( key == "progressive" ) p->progressive = n;
        else if ( key == "sample_aspect_num" ) p->sample_aspect_num = n;
        else if ( key == "sample_aspect_den" ) p->sample_aspect_den = n;
        else if ( key == "display_aspect_num" ) p->display_aspect_num = n;
        else if ( key == "display_aspect_den" ) p->display_aspect_den = n;
        else if ( key == "colorspace" ) p->colorspace = n;
    }
    // Frame timing divides by the rate, as audio_window() does with the numerator, so a file that
    // gives zero or less for either part is rejected whole.
    if ( p->frame_rate_num <= 0 || p->frame_rate_den <= 0 )
    {
        caprivo_profile_close(p);
        return std::nullopt;
    }
    return p;
}

// Looks through the built-in table first, so a file with the same name as a built-in profile is
// not reached from here. Returns null for an unknown name.
caprivo_profile find(const std::string& name)
{
    for ( const auto& s : standard_profiles )
        if ( name == s.id )
            return make(s);
    if ( auto p = from_file(name) )
        return *p;
    return nullptr;
}

// Copies the fields into a new property set, under the same key names that from_file() reads. The
// set keeps no pointer into the profile, so the profile can be closed straight afterwards.
caprivo_properties describe(caprivo_profile p)
{
    caprivo_properties set = caprivo_properties_new();
    caprivo_properties_set(set, "description", p->description);
    caprivo_properties_set_int(set, "frame_rate_num", p->frame_rate_num);
    caprivo_properties_set_int(set, "frame_rate_den", p->frame_rate_den);
    caprivo_properties_set_int(set, "width", p->width);
    caprivo_properties_set_int(set, "height", p->height);
    caprivo_properties_set_int(set, "progressive", p->progressive);
    caprivo_properties_set_int(set, "sample_aspect_num", p->sample_aspect_num);
    caprivo_properties_set_int(set, "sample_aspect_den", p->sample_aspect_den);
    caprivo_properties_set_int(set, "display_aspect_num", p->display_aspect_num);
    caprivo_properties_set_int(set, "display_aspect_den", p->display_aspect_den);
    caprivo_properties_set_int(set, "colorspace", p->colorspace);
    return set;
}

} // namespace

extern "C" {

// A name that is given but unknown returns null; the environment and the default only come into
// play when the name itself is null.
caprivo_profile caprivo_profile_init(const char* name)
{
    if ( name )
        return find(name);
    // No name: the environment's profile when it names one we know, else the default.
    if ( const char* env = std::getenv("CAPRIVO_PROFILE") )
    {
        // An unknown name in the environment is passed over silently and the default is used. Only
        // a profile found this way is marked explicit.
        if ( caprivo_profile p = find(env) )
        {
            p->is_explicit = 1;
            return p;
        }
    }
    return find(default_profile);
}

caprivo_profile caprivo_profile_clone(caprivo_profile profile)
{
    if ( !profile )
        return nullptr;
    auto* p = static_cast<caprivo_profile>(std::malloc(sizeof(caprivo_profile_s)));
    *p = *profile;
    // The struct copy has just duplicated the pointer as well. Without a string of its own,
    // closing both profiles would free the same description twice.
    p->description = profile->description ? strdup(profile->description) : nullptr;
    return p;
}

// Adapts the profile to the producer's own size and rate. These four values are taken together or
// not at all: if any is missing or not positive, the profile stays as it was.
void caprivo_profile_from_producer(caprivo_profile profile, caprivo_producer producer)
{
    if ( !profile || !producer )
        return;
    const int width = producer->integer("width");
    const int height = producer->integer("height");
    const int rate_num = producer->integer("frame_rate_num");
    const int rate_den = producer->integer("frame_rate_den");
    if ( width <= 0 || height <= 0 || rate_num <= 0 || rate_den <= 0 )
        return;
    profile->width = width;
    profile->height = height;
    profile->frame_rate_num = rate_num;
    profile->frame_rate_den = rate_den;
    const int sar_num = producer->integer("sample_aspect_num");
    const int sar_den = producer->integer("sample_aspect_den");
    // The two halves of the ratio are valid only as a pair. With 16 and 0, for example, both fall
    // back and the result is 1:1, not 16:1.
    profile->sample_aspect_num = sar_num > 0 && sar_den > 0 ? sar_num : 1;
    profile->sample_aspect_den = sar_num > 0 && sar_den > 0 ? sar_den : 1;
    // Zero stands for a missing value here, in which case the profile's present colour space is
    // kept.
    if ( int colorspace = producer->integer("colorspace") )
        profile->colorspace = colorspace;
    profile->progressive = 1;
}

void caprivo_profile_close(caprivo_profile profile)
{
    if ( !profile )
        return;
    std::free(profile->description);
    std::free(profile);
}

// Returns a set, owned by the caller, that maps each profile id to a nested set of its fields.
caprivo_properties caprivo_profile_list(void)
{
    caprivo_properties list = caprivo_properties_new();
    for ( const auto& s : standard_profiles )
    {
        caprivo_profile p = make(s);
        // Hands the nested set's only reference to the list, whose destructor call releases it
        // later. Passing caprivo_properties_close is also what makes is_nested_set() recognise the
        // entry.
        caprivo_properties_set_data(list, s.id, describe(p), 0, caprivo_properties_close, nullptr);
        caprivo_profile_close(p);
    }
    const std::string folder = caprivo::repository_directory();
    if ( DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str()) )
    {
        while ( dirent* item = readdir(dir) )
        {
            std::string file = item->d_name;
            const std::string suffix = ".profile";
            // compare() returns nonzero on a mismatch. The size test also drops a file called just
            // ".profile", which would have an empty id; "foo.profile" has 11 characters, less 8
            // for the suffix, leaving "foo".
            if ( file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) )
                continue;
            const std::string id = file.substr(0, file.size() - suffix.size());
            // Files that from_file() rejects are left out of the list without a message.
            if ( auto p = from_file(id) )
            {
                caprivo_properties_set_data(list, id.c_str(), describe(*p), 0, caprivo_properties_close, nullptr);
                caprivo_profile_close(*p);
            }
        }
        closedir(dir);
    }
    return list;
}

// For 30000/1001 this gives about 29.97; a null profile or a zero denominator gives 0 instead of a
// division by zero.
double caprivo_profile_fps(caprivo_profile profile)
{
    return profile && profile->frame_rate_den ? double(profile->frame_rate_num) / profile->frame_rate_den : 0.0;
}

} // extern "C"
