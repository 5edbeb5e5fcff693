/*
 * Checks a word that keeps a bool beside a pointer, and one that holds a pointer to either of two
 * types. Each step changes one part and reads back the others, so a setter that disturbs more than
 * its own part fails here.
 */
#include "model/property/tagged_pointer.hpp"

#include <gtest/gtest.h>

using orvanth::model::detail::EitherPointer;
using orvanth::model::detail::TaggedPointer;

namespace {

struct Node
{
    int value = 0;
};

struct Table
{
    double value = 0;
};

} // namespace

TEST(TaggedPointer, PointerAndTagChangeApart)
{
    Node first, second;
    for ( bool tag : {false, true} )
    {
        SCOPED_TRACE(tag);
        TaggedPointer<Node> word(&first, tag);
        EXPECT_EQ(word.get(), &first);
        EXPECT_EQ(word.tag(), tag);

        word.set(&second);
        EXPECT_EQ(word.get(), &second);
        EXPECT_EQ(word.tag(), tag);

        word.set_tag(!tag);
        EXPECT_EQ(word.get(), &second);
        EXPECT_EQ(word.tag(), !tag);

        // The stored tag is !tag by now. With tag false it is true, so the word is not empty
        // though its pointer is null.
        word.set(nullptr);
        EXPECT_EQ(word.get(), nullptr);
        EXPECT_EQ(word.empty(), tag);
    }
}

TEST(EitherPointer, HoldsWhatWasSetLast)
{
    Node node;
    Table table;
    EitherPointer<const Node, Table> word(&node);
    EXPECT_EQ(word.first(), &node);
    EXPECT_EQ(word.second(), nullptr);

    word.set(&table);
    EXPECT_EQ(word.first(), nullptr);
    EXPECT_EQ(word.second(), &table);
    EXPECT_FALSE(word.empty());

    // The cast picks the overload for the first type; a null there also drops the table held
    // before.
    word.set(static_cast<const Node*>(nullptr));
    EXPECT_TRUE(word.empty());
    EXPECT_EQ(word.second(), nullptr);

    word.set(&table);
    word.clear();
    EXPECT_TRUE(word.empty());
    EXPECT_EQ(word.first(), nullptr);
}
