// Consumer groups of the command line made into consumers and group records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "caprivo/caprivo.hpp"
#include "caprun/consumer_setup.hpp"
#include "caprun/transport.hpp"
#include "support/caprivo_framework.hpp"

namespace {

// Calls load_consumer with a command line made from a list of words. The slot is kept between
// calls within a test, so a test can see how a second call treats the consumer of the first.
class ConsumerSetup : public orvanth::test::CaprivoFramework
{
protected:
    // The consumer is closed before the base class takes down what it set up. The slot may still
    // be null here, as some tests end without a consumer.
    void TearDown() override
    {
        caprivo_consumer_close(slot);
        CaprivoFramework::TearDown();
    }

    // Builds the arguments the way main receives them: the program name first and a null pointer
    // at the end, which the count leaves out.
    int load(std::vector<std::string> words)
    {
        words.insert(words.begin(), "caprun");
        // The pointers lead into these strings, so the strings are kept in a member: they stay
        // valid after this call, until the next one replaces them.
        storage = words;
        pointers.clear();
        for ( auto& word : storage )
            pointers.push_back(word.data());
        pointers.push_back(nullptr);
        return load_consumer(&slot, profile, int(storage.size()), pointers.data());
    }

    caprivo_properties record(const char* number) const
    {
        return static_cast<caprivo_properties>(caprivo_properties_get_data(slot, number, nullptr));
    }

    static std::string text(caprivo_properties set, const char* name)
    {
        const char* value = caprivo_properties_get(set, name);
        return value ? value : "<none>";
    }

    caprivo_consumer slot = nullptr;
    std::vector<std::string> storage;
    std::vector<char*> pointers;
};

} // namespace

TEST_F(ConsumerSetup, NoGroupLeavesTheSlot)
{
    EXPECT_EQ(load({"colour:red", "out=4"}), 0);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(load({}), 0);
    EXPECT_EQ(slot, nullptr);
}

TEST_F(ConsumerSetup, RefusesSdl1NamesAsWholeWords)
{
    for ( const char* name : {"sdl", "sdl_audio", "sdl_preview", "sdl_still"} )
    {
        testing::internal::CaptureStderr();
        // The function itself reports a refusal with 1, although the program as a whole ends with
        // status 0 in this case.
        EXPECT_EQ(load({"colour:red", "-consumer", name}), 1) << name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Error: This program was linked against SDL2, which is incompatible with\nSDL1 consumers. Aborting.\n");
        EXPECT_EQ(slot, nullptr);
    }
    for ( const char* passes : {"sdl2", "sdl:x", "xsdl"} )
    {
        // These words only resemble the refused names. The lines hold no -consumer either, so
        // success here means that nothing was refused and nothing was made.
        EXPECT_EQ(load({passes}), 0) << passes;
    }
}

TEST_F(ConsumerSetup, SingleGroupTakesIdArgumentAndProperties)
{
    // The first ':' divides service and argument, so the target keeps the second one: "a:b.mkv". A
    // word with '=' is a property even when it starts with a dash, while "plain" has none and
    // closes the group, so late=1 is not taken.
    ASSERT_EQ(load({"colour:red", "-consumer", "avformat:a:b.mkv", "vcodec=ffv1", "-weird=1", "plain", "late=1"}), 0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(text(slot, "caprivo_service"), "avformat");
    EXPECT_EQ(text(slot, "target"), "a:b.mkv");
    EXPECT_EQ(text(slot, "vcodec"), "ffv1");
    EXPECT_EQ(text(slot, "-weird"), "1");
    EXPECT_EQ(text(slot, "late"), "<none>") << "the group ends at the first word without '='";
    // The consumer carries the address of the key handler as data, so it can be called without
    // linking to it by name.
    EXPECT_EQ(caprivo_properties_get_data(slot, "transport_callback", nullptr),
              reinterpret_cast<void*>(&transport_action));
}

TEST_F(ConsumerSetup, LastWordGroupAsksForTheDefaultConsumer)
{
    ASSERT_EQ(load({"colour:red", "-consumer"}), 0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(text(slot, "caprivo_service"), "sdl2");
}

TEST_F(ConsumerSetup, SecondCallReplacesTheConsumer)
{
    ASSERT_EQ(load({"-consumer", "null"}), 0);
    caprivo_consumer first = slot;
    // The extra reference keeps the first consumer alive through the second call. Otherwise its
    // memory could be given to the new one, and equal addresses would look like a consumer that
    // was not replaced.
    caprivo_properties_inc_ref(first);
    ASSERT_EQ(load({"-consumer", "null"}), 0);
    EXPECT_NE(slot, first);
    caprivo_consumer_close(first);
}

TEST_F(ConsumerSetup, TwoGroupsMakeNumberedRecordsOnAMultiConsumer)
{
    // Three groups are opened, but the last has no word after it, so two records remain: "0" and
    // "1".
    ASSERT_EQ(load({"colour:red", "-consumer", "avformat:a.mkv", "vcodec=ffv1", "-consumer", "null:", "real_time=2",
                    "-consumer"}),
              0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(text(slot, "caprivo_service"), "multi");
    EXPECT_EQ(text(slot, "vcodec"), "<none>") << "the wrapper gets no group properties";
    ASSERT_NE(record("0"), nullptr);
    ASSERT_NE(record("1"), nullptr);
    EXPECT_EQ(record("2"), nullptr) << "a group that ends the line gets no record";
    EXPECT_EQ(text(record("0"), "caprivo_service"), "avformat");
    EXPECT_EQ(text(record("0"), "target"), "a.mkv");
    EXPECT_EQ(text(record("0"), "vcodec"), "ffv1");
    EXPECT_EQ(text(record("1"), "caprivo_service"), "null");
    EXPECT_EQ(text(record("1"), "target"), "") << "a trailing ':' gives an empty argument";
    EXPECT_EQ(text(record("1"), "real_time"), "2");
    // The callback is given to a single consumer only; the records of a group do not carry it.
    EXPECT_EQ(caprivo_properties_get_data(record("0"), "transport_callback", nullptr), nullptr);
}

TEST_F(ConsumerSetup, GlServiceWantsAWrapperThisBuildLacks)
{
    // No "qglsl" here: the slot ends empty and the driver falls back to the default.
    EXPECT_EQ(load({"movit.convert", "-consumer", "null"}), 0);
    EXPECT_EQ(slot, nullptr);
    // "xgl" cancels the wish: a single consumer.
    EXPECT_EQ(load({"glsl.x", "xgl", "-consumer", "null"}), 0);
    // The first call left the slot empty, so a consumer found here was made by the second one.
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(text(slot, "caprivo_service"), "null");
}
