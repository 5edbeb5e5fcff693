/*
 * Exercises the singly linked pointer list, with emphasis on who owns a node after each operation.
 * Lists are built by three() and compared as vectors of data pointers through elements(). Removed
 * nodes stay with the test, which has to free them apart from the list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "trackpull/pointer_list.hpp"

using namespace trackpull;

namespace {

// The lists hold the addresses of these variables, and checks compare addresses, not values. They
// are not heap memory, so freeing a list must leave its data alone.
int a = 1, b = 2, c = 3, d = 4;

std::vector<void*> elements(node* list)
{
    std::vector<void*> out;
    for ( ; list; list = list->next )
        out.push_back(list->data);
    return out;
}

// b, a, c built the way the converter builds its lists.
node* three()
{
    node* list = list_node(&a);
    list_insert(list_node(&b), &list);
    list_append(list_node(&c), list);
    return list;
}

} // namespace

TEST(PointerList, InsertAndAppendBuildInOrderButNeverStartAList)
{
    node* list = three();
    EXPECT_EQ(elements(list), (std::vector<void*>{&b, &a, &c}));
    EXPECT_EQ(list_element_at_index(2, list)->data, &c);
    EXPECT_EQ(list_element_at_index(3, list), nullptr);
    EXPECT_EQ(list_element_at_index(-1, list), nullptr);

    node* empty = nullptr;
    node* loose = list_node(&d);
    // With an empty list both calls just return the node and the head stays null; a list has to be
    // started by assigning a node to it.
    EXPECT_EQ(list_insert(loose, &empty), loose);
    EXPECT_EQ(list_append(loose, empty), loose);
    EXPECT_EQ(empty, nullptr);

    // A chain hanging from an appended node comes along.
    node* chain = list_node(&a);
    // Appending the two-node chain to three nodes gives 5, and list_free() then releases the chain
    // with the rest.
    chain->next = loose;
    list_append(chain, list);
    EXPECT_EQ(list_size(list), 5);
    list_free(&list);
    EXPECT_EQ(list, nullptr);
}

TEST(PointerList, RemovalLeavesTheNodeToTheCaller)
{
    node* list = three();
    node* middle = list_remove_at_index(1, &list);
    EXPECT_EQ(middle->data, &a);
    EXPECT_EQ(middle->next, nullptr);
    EXPECT_EQ(elements(list), (std::vector<void*>{&b, &c}));

    // Unlike the middle node, a head removed by index keeps its next pointer.
    node* head = list_remove_at_index(0, &list);
    EXPECT_EQ(head->next, list) << "the old head still points at the new one";
    EXPECT_EQ(list_remove_at_index(1, &list), nullptr);

    EXPECT_EQ(list_remove_one(middle, &list), 0);
    list_insert(head, &list);
    // Removal by node clears next, even for the head. That matters below: freeing head as a list
    // would otherwise run on into nodes already freed.
    EXPECT_EQ(list_remove_one(head, &list), 1);
    EXPECT_EQ(head->next, nullptr);
    EXPECT_EQ(elements(list), (std::vector<void*>{&c}));

    list_free(&list);
    list_free(&list);
    list_free(nullptr);
    list_free(&middle);
    list_free(&head);
}

TEST(PointerList, InsertAtIndexUpToTheLength)
{
    node* list = three();
    // Index 3 equals the length and appends. Index 5 is past the length of 4, so nothing is
    // inserted and the node stays with the caller, ready for use at index 0.
    list_insert_at_index(3, list_node(&d), &list);
    EXPECT_EQ(elements(list), (std::vector<void*>{&b, &a, &c, &d}));
    node* beyond = list_node(&d);
    list_insert_at_index(5, beyond, &list);
    EXPECT_EQ(list_size(list), 4);
    list_insert_at_index(0, beyond, &list);
    EXPECT_EQ(list->data, &d);
    EXPECT_EQ(list_find(beyond, list), 1);
    EXPECT_EQ(list_previous(list, list), nullptr);
    EXPECT_EQ(list_previous(list->next, list), list);
    EXPECT_EQ(list_tail(list)->data, &d);
    list_free(&list);
}

// Popping the last element sets the head to null, and further pops, like a null list pointer, give
// null.
TEST(PointerList, PopLeftGivesElementsThenNull)
{
    node* list = list_node(&a);
    list_append(list_node(&b), list);
    EXPECT_EQ(list_popleft(&list), &a);
    EXPECT_EQ(list_popleft(&list), &b);
    EXPECT_EQ(list_popleft(&list), nullptr);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(list_popleft(nullptr), nullptr);
}
