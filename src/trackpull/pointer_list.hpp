#pragma once

namespace trackpull {

// One cell of a singly linked list of untyped element pointers. The list never
// owns, reads or releases its elements; a list is a pointer to its head node.
struct node
{
    void* data;
    node* next;
};

node* list_node(void* data);
void list_free(node** list);
node* list_tail(node* list);
node* list_previous(node* n, node* list);
node* list_append(node* n, node* list);
node* list_insert(node* n, node** list);
int list_find(node* n, node* list);
int list_remove_one(node* n, node** list);
int list_size(node* list);
node* list_element_at_index(int index, node* list);
node* list_remove_at_index(int index, node** list);
void list_insert_at_index(int index, node* n, node** list);
void* list_popleft(node** list);

} // namespace trackpull
