// Property sets: parsing, typed reads, ownership of data, inheritance, YAML and events.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "caprivo/caprivo.hpp"

namespace {

// One row of the parse table: result is the return value expected for word. A null property marks
// a word that must be refused, so value is not looked at in that case.
struct ParseCase
{
    const char* name;
    const char* word;
    int result;
    const char* property;
    const char* value;
};

// GoogleTest finds this overload by its argument type and uses it to print the parameter, so a
// failure shows the quoted word and not the bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.word << '"';
}

class PropertiesParse : public ::testing::TestWithParam<ParseCase>
{
};

// Shared by the tests of this program part that hand over owned data, so a test has to set it back
// to 0 before it counts.
std::atomic<int> destroyed{0};

// The pointer is ignored and nothing is freed, which is why the tests can hand over addresses of
// local variables together with this destructor.
void count_destroyed(void*)
{
    ++destroyed;
}

} // namespace

TEST_P(PropertiesParse, SplitsAtTheFirstEquals)
{
    const auto& c = GetParam();
    caprivo_properties set = caprivo_properties_new();
    EXPECT_EQ(caprivo_properties_parse(set, c.word), c.result);
    // Refused words have no property to look up. For them the count of 0 shows that a failed parse
    // leaves nothing behind in the set.
    if ( c.property )
    {
        // The null check tells a missing property from an empty one: "a=" must store an empty
        // text, not leave the name unset.
        ASSERT_NE(caprivo_properties_get(set, c.property), nullptr);
        EXPECT_STREQ(caprivo_properties_get(set, c.property), c.value);
    }
    else
    {
        EXPECT_EQ(caprivo_properties_count(set), 0);
    }
    caprivo_properties_close(set);
}

// The first '=' divides the word, so "a==b" gives the name a and the value "=b". Quotes around the
// value are dropped, and a leading dash is part of the name. A word without '=', or with nothing
// before it, returns 1.
INSTANTIATE_TEST_SUITE_P(Words, PropertiesParse,
                         ::testing::Values(ParseCase{"Plain", "out=49", 0, "out", "49"},
                                           ParseCase{"EqualsInValue", "a==b", 0, "a", "=b"},
                                           ParseCase{"EmptyValue", "a=", 0, "a", ""},
                                           ParseCase{"QuotedValue", "title=\"two words\"", 0, "title", "two words"},
                                           ParseCase{"DashName", "-x=1", 0, "-x", "1"},
                                           ParseCase{"NoEquals", "plain", 1, nullptr, nullptr},
                                           ParseCase{"NoName", "=1", 1, nullptr, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Properties, TypedReadsAndMissingNames)
{
    caprivo_properties set = caprivo_properties_new();
    // Stored as text and converted on reading: the integer read must honour the 0x prefix and give
    // 16, where a plain decimal read would stop after the 0.
    caprivo_properties_set(set, "hex", "0x10");
    caprivo_properties_set(set, "scale", "0.5");
    caprivo_properties_set_int(set, "n", -7);
    caprivo_properties_set_double(set, "d", 0.333);
    EXPECT_EQ(caprivo_properties_get_int(set, "hex"), 16);
    EXPECT_DOUBLE_EQ(caprivo_properties_get_double(set, "scale"), 0.5);
    EXPECT_EQ(caprivo_properties_get_int(set, "n"), -7);
    EXPECT_DOUBLE_EQ(caprivo_properties_get_double(set, "d"), 0.333);
    // A missing name reads as 0, just like a stored zero. The text read on the next line is what
    // tells the two apart, as it gives null.
    EXPECT_EQ(caprivo_properties_get_int(set, "missing"), 0);
    EXPECT_EQ(caprivo_properties_get(set, "missing"), nullptr);
    // A null set is a valid argument here: reads give 0 or null, and the close and the fired event
    // have to return without touching anything. The last two have no result to check, so they pass
    // by not crashing.
    EXPECT_EQ(caprivo_properties_get_int(nullptr, "n"), 0);
    EXPECT_EQ(caprivo_properties_get_data(nullptr, "n", nullptr), nullptr);
    caprivo_properties_close(nullptr);
    caprivo_events_fire(nullptr, "x", caprivo_event_data_none());
    caprivo_properties_close(set);
}

TEST(Properties, DataIsDestroyedOnceWhenReplacedOrClosed)
{
    destroyed = 0;
    int a = 0, b = 0, c = 0;
    caprivo_properties set = caprivo_properties_new();
    // The set takes over the data along with its destructor, which must run once per stored value:
    // at replacement or at the close, never at both.
    caprivo_properties_set_data(set, "x", &a, 0, count_destroyed, nullptr);
    // Running the destructor here would leave the set holding data that is already destroyed,
    // since old and new pointer are the same.
    caprivo_properties_set_data(set, "x", &a, 0, count_destroyed, nullptr);
    EXPECT_EQ(destroyed, 0) << "setting the same data again keeps it";
    // Another pointer under the same name releases the first one, so the count goes from 0 to 1.
    caprivo_properties_set_data(set, "x", &b, 0, count_destroyed, nullptr);
    EXPECT_EQ(destroyed, 1);
    // Text takes the place of data too: the pointer to b is released and the count reaches 2.
    caprivo_properties_set(set, "x", "text");
    EXPECT_EQ(destroyed, 2);
    // Stored without a destructor, so the close passes over it. By then x holds text, which leaves
    // z alone to raise the count from 2 to 3.
    caprivo_properties_set_data(set, "y", &c, 0, nullptr, nullptr);
    caprivo_properties_set_data(set, "z", &c, 0, count_destroyed, nullptr);
    caprivo_properties_close(set);
    EXPECT_EQ(destroyed, 3);
}

TEST(Properties, ReferencesKeepASetAlive)
{
    destroyed = 0;
    int value = 0;
    caprivo_properties set = caprivo_properties_new();
    caprivo_properties_set_data(set, "x", &value, 0, count_destroyed, nullptr);
    // The set now has two holders, so it takes two closes to end it. The first gives up one
    // reference and must leave the data alone; the second destroys it.
    caprivo_properties_inc_ref(set);
    caprivo_properties_close(set);
    EXPECT_EQ(destroyed, 0);
    caprivo_properties_close(set);
    EXPECT_EQ(destroyed, 1);
}

TEST(Properties, InheritCopiesTextsOnly)
{
    int value = 0;
    caprivo_properties from = caprivo_properties_new();
    caprivo_properties to = caprivo_properties_new();
    caprivo_properties_set(from, "vcodec", "ffv1");
    caprivo_properties_set_data(from, "data", &value, 0, nullptr, nullptr);
    caprivo_properties_set(to, "vcodec", "mpeg4");
    caprivo_properties_set(to, "keep", "1");
    // A text in the source wins over one of the same name in the target, so vcodec turns from
    // mpeg4 to ffv1. Names found only in the target stay, and the data pointer is not carried
    // over, so it can't end up with two owners.
    EXPECT_EQ(caprivo_properties_inherit(to, from), 0);
    EXPECT_STREQ(caprivo_properties_get(to, "vcodec"), "ffv1");
    EXPECT_STREQ(caprivo_properties_get(to, "keep"), "1");
    EXPECT_EQ(caprivo_properties_get_data(to, "data", nullptr), nullptr);
    caprivo_properties_close(from);
    caprivo_properties_close(to);
}

TEST(Properties, YamlNestsSetsAndLists)
{
    caprivo_properties set = caprivo_properties_new();
    caprivo_properties_set(set, "identifier", "avformat");
    // A colon followed by a space would start a mapping in YAML, so this value has to come out in
    // quotes while plain words do not.
    caprivo_properties_set(set, "note", "a: b");
    // Names that count up from 0 make a set come out as a YAML list; the names themselves are not
    // written. Sets with other names become mappings.
    caprivo_properties tags = caprivo_properties_new();
    caprivo_properties_set(tags, "0", "Audio");
    caprivo_properties_set(tags, "1", "Hidden");
    // With the close function as destructor the outer set owns the nested one. The same holds for
    // the sets below, so the one close at the end releases the whole tree and the nested sets must
    // not be closed by hand.
    caprivo_properties_set_data(set, "tags", tags, 0, caprivo_properties_close, nullptr);
    caprivo_properties parameters = caprivo_properties_new();
    caprivo_properties first = caprivo_properties_new();
    caprivo_properties_set(first, "identifier", "f");
    caprivo_properties_set(first, "type", "string");
    caprivo_properties_set_data(parameters, "0", first, 0, caprivo_properties_close, nullptr);
    caprivo_properties_set_data(set, "parameters", parameters, 0, caprivo_properties_close, nullptr);
    caprivo_properties_set_data(set, "empty", caprivo_properties_new(), 0, caprivo_properties_close, nullptr);
    int unowned = 0;
    // A plain pointer has no text form: the expected output holds no line for it.
    caprivo_properties_set_data(set, "pointer", &unowned, 0, nullptr, nullptr);

    char* text = caprivo_properties_serialise_yaml(set);
    EXPECT_STREQ(text, "---\n"
                       "identifier: avformat\n"
                       "note: \"a: b\"\n"
                       "tags:\n"
                       "  - Audio\n"
                       "  - Hidden\n"
                       "parameters:\n"
                       "  - identifier: f\n"
                       "    type: string\n"
                       "empty: {}\n"
                       "...\n");
    // The serialiser hands over a C string that the caller has to release with free.
    std::free(text);
    caprivo_properties_close(set);
}

namespace {

// What one registration has heard. Its address is given to listen and comes back as the object
// argument of listener, so two registrations of the same function stay apart.
struct Heard
{
    caprivo_properties owner = nullptr;
    int calls = 0;
    int value = 0;
};

void listener(caprivo_properties owner, void* object, caprivo_event_data data)
{
    auto* heard = static_cast<Heard*>(object);
    heard->owner = owner;
    ++heard->calls;
    heard->value = caprivo_event_data_to_int(data);
}

} // namespace

TEST(Events, ListenersHearTheirEventWithItsData)
{
    caprivo_properties owner = caprivo_properties_new();
    Heard seek, stop;
    // Both registrations share owner and function and differ in event name and object, so the call
    // counts show whether an event went to the right one.
    caprivo_events_listen(owner, &seek, "jack-seek", listener);
    caprivo_events_listen(owner, &stop, "jack-stop", listener);
    caprivo_events_fire(owner, "jack-seek", caprivo_event_data_from_int(-1));
    // Firing a name nobody listens to is no error and must not raise either count.
    caprivo_events_fire(owner, "unheard", caprivo_event_data_from_int(5));
    EXPECT_EQ(seek.calls, 1);
    EXPECT_EQ(seek.value, -1);
    EXPECT_EQ(seek.owner, owner);
    EXPECT_EQ(stop.calls, 0);
    caprivo_events_fire(owner, "jack-stop", caprivo_event_data_none());
    EXPECT_EQ(stop.calls, 1);
    // Empty event data reads as 0. The value started at 0 as well, so it is the call count above
    // that proves the listener ran.
    EXPECT_EQ(stop.value, 0);
    caprivo_properties_close(owner);
}

TEST(Events, SetsAreSafeToShareBetweenThreads)
{
    // Consumers call back from their own threads while the main thread reads and writes.
    caprivo_properties set = caprivo_properties_new();
    std::vector<std::thread> threads;
    // The handle is captured by value, but the copies refer to one set, so the four threads work
    // on the same properties.
    for ( int t = 0; t < 4; ++t )
        threads.emplace_back([set, t] {
            for ( int i = 0; i < 2000; ++i )
            {
                // The remainder limits the names to n0 to n6, so the threads keep overwriting one
                // another's values instead of adding new ones.
                caprivo_properties_set_int(set, ("n" + std::to_string(i % 7)).c_str(), i);
                caprivo_properties_set(set, "shared", t % 2 ? "odd" : "even");
                // The results are dropped: the values change all the time, and the reads are here
                // to overlap with the writes of the other threads.
                caprivo_properties_get_int(set, "n3");
                caprivo_properties_count(set);
            }
        });
    for ( auto& thread : threads )
        thread.join();
    // Seven numbered names and "shared" make 8, however the threads were interleaved. More would
    // mean that two threads had both added the same name. The joins come first, so no thread still
    // uses the set when it is closed.
    EXPECT_EQ(caprivo_properties_count(set), 8);
    caprivo_properties_close(set);
}
