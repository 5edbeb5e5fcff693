// Profiles: the standard ones, the environment's choice, files in the module folder, and a producer's own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "caprivo/caprivo.hpp"

namespace {

// The expected fields of one standard profile; rate and sample aspect are kept as numerator and
// denominator.
struct ProfileCase
{
    const char* id;
    int width, height, rate_num, rate_den, sar_num, sar_den;
};

void PrintTo(const ProfileCase& c, std::ostream* os)
{
    *os << c.id;
}

class StandardProfile : public ::testing::TestWithParam<ProfileCase>
{
};

/// Sets or clears CAPRIVO_PROFILE for the length of a test.
class ProfileEnvironment
{
public:
    explicit ProfileEnvironment(const char* value)
    {
        // Copied into a string, because the pointer from getenv() may no longer be valid once the
        // variable is changed.
        if ( const char* old = std::getenv("CAPRIVO_PROFILE") )
            saved = old;
        if ( value )
            setenv("CAPRIVO_PROFILE", value, 1);
        else
            unsetenv("CAPRIVO_PROFILE");
    }
    // An empty saved string stands for a variable that was not set, so it is removed again. The
    // environment is shared by the whole process, so later tests would otherwise see the changed
    // value.
    ~ProfileEnvironment()
    {
        if ( saved.empty() )
            unsetenv("CAPRIVO_PROFILE");
        else
            setenv("CAPRIVO_PROFILE", saved.c_str(), 1);
    }

private:
    std::string saved;
};

} // namespace

TEST_P(StandardProfile, HasItsSizeRateAndAspect)
{
    const auto& c = GetParam();
    caprivo_profile profile = caprivo_profile_init(c.id);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->width, c.width);
    EXPECT_EQ(profile->height, c.height);
    EXPECT_EQ(profile->frame_rate_num, c.rate_num);
    EXPECT_EQ(profile->frame_rate_den, c.rate_den);
    EXPECT_EQ(profile->sample_aspect_num, c.sar_num);
    EXPECT_EQ(profile->sample_aspect_den, c.sar_den);
    caprivo_profile_close(profile);
}

// 30000/1001 is the exact form of 29.97 frames a second. The sd profiles have non-square samples:
// 720 * 16/15 = 768 by 576 and 720 * 8/9 = 640 by 480 are both 4:3.
INSTANTIATE_TEST_SUITE_P(Ids, StandardProfile,
                         ::testing::Values(ProfileCase{"hd_1080p_25", 1920, 1080, 25, 1, 1, 1},
                                           ProfileCase{"hd_1080p_2997", 1920, 1080, 30000, 1001, 1, 1},
                                           ProfileCase{"hd_720p_25", 1280, 720, 25, 1, 1, 1},
                                           ProfileCase{"hd_720p_50", 1280, 720, 50, 1, 1, 1},
                                           ProfileCase{"sd_576i_25", 720, 576, 25, 1, 16, 15},
                                           ProfileCase{"sd_480i_2997", 720, 480, 30000, 1001, 8, 9},
                                           ProfileCase{"square_640x360_25", 640, 360, 25, 1, 1, 1}),
                         [](const auto& info) { return std::string(info.param.id); });

TEST(Profile, UnknownNameGivesNone)
{
    // An unknown name gives null, not the default profile that a null name falls back to.
    EXPECT_EQ(caprivo_profile_init("nope"), nullptr);
    EXPECT_EQ(caprivo_profile_init("../etc/passwd"), nullptr);
}

TEST(Profile, NoNameTakesTheEnvironmentsProfileAsExplicit)
{
    {
        // Scoped by the block, so the variable is back to its former state before the loop below
        // sets its own values.
        ProfileEnvironment environment("hd_720p_50");
        caprivo_profile profile = caprivo_profile_init(nullptr);
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->frame_rate_num, 50);
        EXPECT_EQ(profile->is_explicit, 1);
        caprivo_profile_close(profile);
    }
    // The cast gives both list elements the type const char*, without which the list's type could
    // not be deduced. An unset variable and an unknown name must lead to the same 1920 wide
    // default, not marked as explicit.
    for ( const char* value : {static_cast<const char*>(nullptr), "unknown_profile"} )
    {
        ProfileEnvironment environment(value);
        caprivo_profile profile = caprivo_profile_init(nullptr);
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->width, 1920);
        EXPECT_EQ(profile->is_explicit, 0);
        caprivo_profile_close(profile);
    }
}

TEST(Profile, CloneIsIndependent)
{
    caprivo_profile profile = caprivo_profile_init("hd_720p_25");
    caprivo_profile copy = caprivo_profile_clone(profile);
    copy->width = 2;
    EXPECT_EQ(profile->width, 1280);
    EXPECT_STREQ(copy->description, profile->description);
    // Equal text at different addresses: the clone has its own copy of the description, so each
    // profile can be closed separately.
    EXPECT_NE(copy->description, profile->description);
    caprivo_profile_close(copy);
    caprivo_profile_close(profile);
    EXPECT_EQ(caprivo_profile_clone(nullptr), nullptr);
}

TEST(Profile, FilesInTheModuleFolderAddProfiles)
{
    // mkdtemp() replaces the six X characters in place, so this has to be a writable array.
    char pattern[] = "/tmp/caprivo_profiles_XXXXXX";
    const std::string folder = mkdtemp(pattern);
    // The stream is a temporary, destroyed at the end of this statement, so the file is written
    // and closed before the factory reads the folder. Its name without ".profile" becomes the
    // profile's name.
    std::ofstream(folder + "/tiny.profile") << "description=Tiny\nwidth=64\nheight=48\nframe_rate_num=10\n"
                                               "frame_rate_den=1\n";
    ASSERT_NE(caprivo_factory_init(folder.c_str()), nullptr);
    caprivo_profile tiny = caprivo_profile_init("tiny");
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(tiny->width, 64);
    EXPECT_EQ(tiny->frame_rate_num, 10);
    caprivo_profile_close(tiny);
    caprivo_properties list = caprivo_profile_list();
    // The list holds the folder's profile next to the standard ones, so files add to them and do
    // not replace them.
    EXPECT_NE(caprivo_properties_get_data(list, "tiny", nullptr), nullptr);
    EXPECT_NE(caprivo_properties_get_data(list, "hd_720p_25", nullptr), nullptr);
    caprivo_properties_close(list);
    caprivo_factory_close();
    EXPECT_EQ(caprivo_profile_init("tiny"), nullptr) << "the folder is forgotten with the framework";
    std::system(("rm -rf '" + folder + "'").c_str());
    EXPECT_EQ(caprivo_factory_init("/no/such/folder"), nullptr);
}

TEST(Profile, TakenFromAMediaFile)
{
    char pattern[] = "/tmp/caprivo_media_XXXXXX";
    const std::string folder = mkdtemp(pattern);
    const std::string file = folder + "/in.mkv";
    // Needs the ffmpeg program on the path; it writes one second of a 176x144 test picture at 15
    // frames a second. A result other than 0 ends the test here.
    ASSERT_EQ(std::system(("ffmpeg -v error -y -f lavfi -i testsrc=size=176x144:rate=15 -t 1 -c:v mpeg4 '" + file
                           + "'").c_str()),
              0);
    caprivo_factory_init(nullptr);
    // Starts from 1920x1080 at 25, so width, height and rate can only match below if they were
    // taken from the file.
    caprivo_profile profile = caprivo_profile_init("hd_1080p_25");
    caprivo_producer producer = caprivo_factory_producer(profile, "avformat", file.c_str());
    ASSERT_NE(producer, nullptr);
    // Changes the given profile in place; the producer was opened with this same profile and is
    // closed before it.
    caprivo_profile_from_producer(profile, producer);
    EXPECT_EQ(profile->width, 176);
    EXPECT_EQ(profile->height, 144);
    EXPECT_EQ(profile->frame_rate_num, 15);
    EXPECT_EQ(profile->frame_rate_den, 1);
    caprivo_producer_close(producer);
    caprivo_profile_close(profile);
    caprivo_factory_close();
    std::system(("rm -rf '" + folder + "'").c_str());
}
