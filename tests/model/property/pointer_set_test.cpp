/*
 * Runs PointerSet<int> through tables of inserts and removals and checks what it lists, finds and
 * reports as empty. Each case is a list of steps that apply() replays on a set, while expected()
 * works out the pointers that must remain and expect_holds() compares the two. One test checks the
 * set itself, the other a copy-constructed and an assigned set after their source has been changed
 * and destroyed.
 */
#include "model/property/pointer_set.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

using orvanth::model::detail::PointerSet;

namespace {

std::array<int, 40> targets{};

// The index is not checked, so it must lie between 0 and 39.
int* at(int index) { return &targets[std::size_t(index)]; }

/// One step: insert the index (>= 0) or remove ~index, with what remove() answers.
struct Step
{
    // The complement keeps index 0 usable for removals: ~0 is -1, where a plain minus sign would
    // leave 0 and read as an insert.
    int item;
    bool removed = false;
};

Step add(int index) { return {index}; }
Step drop(int index, bool removed) { return {~index, removed}; }

std::vector<Step> add_range(int first, int last)
{
    std::vector<Step> steps;
    for ( int i = first; i <= last; i++ )
        steps.push_back(add(i));
    return steps;
}

// Every removal here expects true, so the whole range must be in the set when these steps run.
std::vector<Step> drop_range(int first, int last)
{
    std::vector<Step> steps;
    for ( int i = first; i <= last; i++ )
        steps.push_back(drop(i, true));
    return steps;
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Case
{
    std::string name;
    std::vector<Step> steps;
    /// What items() lists at the end, in that order unless unordered.
    std::vector<int> items;
    // When true, items is ignored and expected() derives the contents from steps.
    bool unordered = false;
};

const Case cases[] = {
    {"Empty", {}, {}},
    {"One", {add(3)}, {3}},
    {"OneTwice", {add(3), add(3)}, {3}},
    {"OneRemoved", {add(3), drop(3, true), drop(3, false)}, {}},
    {"OtherThanTheOneRemoved", {add(3), drop(4, false)}, {3}},
    {"FewInOrder", {add(5), add(1), add(9), add(1)}, {5, 1, 9}},
    {"FewBackToOne", {add(5), add(1), drop(5, true)}, {1}},
    {"OneLeftTakesMore", {add(5), add(1), drop(5, true), add(7)}, {1, 7}},
    {"FewEmptied", {add(5), add(1), drop(1, true), drop(5, true), drop(5, false)}, {}},
    {"ManyListed", add_range(0, 29), {}, true},
    {"ManyBackToOne", add_range(0, 29) + drop_range(1, 29) + std::vector<Step>{drop(1, false)}, {0}},
    {"ManyEmptiedAndFilledAgain", add_range(0, 29) + drop_range(0, 29) + std::vector<Step>{add(2), add(4)}, {2, 4}},
};

class PointerSetCases : public ::testing::TestWithParam<Case> {};

void apply(PointerSet<int>& set, const std::vector<Step>& steps)
{
    for ( const Step& step : steps )
    {
        if ( step.item >= 0 )
            set.insert(at(step.item));
        else
            EXPECT_EQ(set.remove(at(~step.item)), step.removed) << "removing " << ~step.item;
    }
}

std::vector<int*> expected(const Case& c)
{
    std::vector<int*> items;
    if ( c.unordered )
    {
        // Whatever was added and not removed since.
        std::vector<bool> in(targets.size(), false);
        // The last step for an index wins, since each step overwrites the flag of its index.
        for ( const Step& step : c.steps )
            in[std::size_t(step.item >= 0 ? step.item : ~step.item)] = step.item >= 0;
        for ( std::size_t i = 0; i < in.size(); i++ )
            if ( in[i] )
                items.push_back(at(int(i)));
    }
    else
    {
        for ( int i : c.items )
            items.push_back(at(i));
    }
    return items;
}

void expect_holds(const PointerSet<int>& set, const Case& c, const char* which)
{
    std::vector<int*> want = expected(c);
    std::vector<int*> got = set.items();
    if ( c.unordered )
    {
        // No order is expected here, so both sides are sorted; a pointer listed twice would still
        // show up as a length mismatch.
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
    }
    EXPECT_EQ(got, want) << which;
    EXPECT_EQ(set.empty(), want.empty()) << which;
    // Covers indices that no case adds, such as 30 to 39, so a false hit in contains() fails too.
    for ( int i = 0; i < int(targets.size()); i++ )
        EXPECT_EQ(set.contains(at(i)), std::find(want.begin(), want.end(), at(i)) != want.end()) << which << ": " << i;
}

// Through the one held in place, the few in a vector and the hash table, both ways:
// what is listed and found is what was added and not removed, in the order it came.
TEST_P(PointerSetCases, HoldsWhatWasAddedAndNotRemoved)
{
    PointerSet<int> set;
    apply(set, GetParam().steps);
    expect_holds(set, GetParam(), "set");
}

// Copies own their items: changing or dropping either leaves the other as it was.
TEST_P(PointerSetCases, CopiesAreIndependent)
{
    const Case& c = GetParam();
    auto original = std::make_unique<PointerSet<int>>();
    apply(*original, c.steps);
    const PointerSet<int> copied(*original);
    PointerSet<int> assigned;
    // No case uses 39, so it shows up in the comparison if assignment keeps old contents.
    assigned.insert(at(39));
    assigned = *original;
    // No case adds 38, while 0 is held at the end of ManyListed and ManyBackToOne, so storage
    // shared with a copy would show either change.
    original->insert(at(38));
    original->remove(at(0));
    original.reset();
    expect_holds(copied, c, "copy");
    expect_holds(assigned, c, "assigned");
}

INSTANTIATE_TEST_SUITE_P(Steps, PointerSetCases, ::testing::ValuesIn(cases),
                         [](const auto& info) { return info.param.name; });

} // namespace
