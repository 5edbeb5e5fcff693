/*
 * Implements a singly linked list on malloc'ed nodes. Functions that may replace the head take its
 * address, the others take the head itself. list_free and list_popleft release nodes, while the
 * other removals only unlink them and leave freeing to the caller. The insert and append functions
 * do nothing to an empty list, so the caller makes the first node the head itself.
 */
#include "trackpull/pointer_list.hpp"

#include <cstdlib>

namespace trackpull {

node* list_node(void* data)
{
    auto n = static_cast<node*>(std::malloc(sizeof(node)));
    if ( n )
    {
        n->data = data;
        n->next = nullptr;
    }
    return n;
}

void list_free(node** list)
{
    if ( !list )
        return;
    while ( *list )
    {
        // The successor is read before the node holding it is freed; the loop leaves the caller's
        // head null.
        node* next = (*list)->next;
        std::free(*list);
        *list = next;
    }
}

node* list_tail(node* list)
{
    while ( list && list->next )
        list = list->next;
    return list;
}

node* list_previous(node* n, node* list)
{
    // Null means that the node is either the head or not in the list, which is why list_remove_one
    // tests the head first.
    if ( !n )
        return nullptr;
    for ( ; list; list = list->next )
        if ( list->next == n )
            return list;
    return nullptr;
}

node* list_append(node* n, node* list)
{
    // The node's own next is left alone, so appending the head of a chain links the whole chain.
    if ( n && list )
        list_tail(list)->next = n;
    return n;
}

node* list_insert(node* n, node** list)
{
    if ( n && list && *list )
    {
        n->next = *list;
        *list = n;
    }
    return n;
}

int list_find(node* n, node* list)
{
    if ( !n )
        return 0;
    for ( ; list; list = list->next )
        if ( list == n )
            return 1;
    return 0;
}

int list_remove_one(node* n, node** list)
{
    if ( !n || !list || !*list )
        return 0;
    if ( *list == n )
    {
        *list = n->next;
    }
    else
    {
        node* previous = list_previous(n, *list);
        if ( !previous )
            return 0;
        previous->next = n->next;
    }
    // Clearing the link keeps the removed node from leading back into the list.
    n->next = nullptr;
    return 1;
}

int list_size(node* list)
{
    int size = 0;
    for ( ; list; list = list->next )
        size++;
    return size;
}

node* list_element_at_index(int index, node* list)
{
    if ( index < 0 )
        return nullptr;
    // An index at or past the size runs off the end and gives null.
    for ( ; list && index > 0; index-- )
        list = list->next;
    return list;
}

node* list_remove_at_index(int index, node** list)
{
    if ( !list || !*list || index < 0 )
        return nullptr;
    if ( index == 0 )
    {
        node* head = *list;
        *list = head->next;
        return head;
    }
    node* previous = list_element_at_index(index - 1, *list);
    if ( !previous || !previous->next )
        return nullptr;
    node* removed = previous->next;
    previous->next = removed->next;
    removed->next = nullptr;
    return removed;
}

void list_insert_at_index(int index, node* n, node** list)
{
    if ( !list || !*list || !n || index < 0 )
        return;
    if ( index == 0 )
    {
        list_insert(n, list);
        return;
    }
    // An index equal to the size appends: with two nodes, index 2 finds the tail as previous,
    // while index 3 finds null and changes nothing.
    node* previous = list_element_at_index(index - 1, *list);
    if ( !previous )
        return;
    n->next = previous->next;
    previous->next = n;
}

void* list_popleft(node** list)
{
    if ( !list || !*list )
        return nullptr;
    node* head = *list;
    // A node holding a null pointer gives the same result as an empty list, so test the head to
    // tell them apart.
    void* data = head->data;
    *list = head->next;
    std::free(head);
    return data;
}

} // namespace trackpull
