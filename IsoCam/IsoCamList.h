// The doubly linked list every IsoCam list is built on: a circular list whose
// sentinel is the list object itself, with a node count and a maximum count,
// and pools of preallocated nodes. The module has no locks: each list is
// guarded by the mutex its owner names.
#pragma once

#include <cstdint>

typedef std::uint64_t listcount_t;
constexpr listcount_t LISTCOUNT_T_MAX = ~listcount_t(0);

struct lnode_t {
    lnode_t* next;
    lnode_t* prev;
    void* data;
};

struct list_t {
    lnode_t nilnode; // the sentinel; its data is never used
    listcount_t nodecount;
    listcount_t maxcount;
};

struct lnodepool_t {
    lnode_t* pool;
    lnode_t* free;
    listcount_t size;
};

// Compares two nodes' data: below 0, 0 or above 0.
typedef int (*list_compare_t)(const void*, const void*);
typedef void (*list_process_t)(list_t*, lnode_t*, void*);

list_t* list_create(listcount_t maximum);
list_t* list_init(list_t* list, listcount_t maximum);
void list_destroy(list_t* list);
void list_destroy_nodes(list_t* list);
// Frees every node and its data (data made with malloc).
void list_delete_nodes(list_t* list);
void list_return_nodes(list_t* list, lnodepool_t* pool);

void list_ins_after(list_t* list, lnode_t* newnode, lnode_t* thisnode);
void list_ins_before(list_t* list, lnode_t* newnode, lnode_t* thisnode);
void list_append(list_t* list, lnode_t* node);
void list_prepend(list_t* list, lnode_t* node);
lnode_t* list_delete(list_t* list, lnode_t* node);
lnode_t* list_del_first(list_t* list);
lnode_t* list_del_last(list_t* list);

lnode_t* list_first(list_t* list);
lnode_t* list_last(list_t* list);
lnode_t* list_next(list_t* list, lnode_t* node);
lnode_t* list_prev(list_t* list, lnode_t* node);
listcount_t list_count(const list_t* list);
int list_isempty(const list_t* list);
int list_isfull(const list_t* list);
int list_contains(list_t* list, lnode_t* node);
lnode_t* list_find(list_t* list, const void* key, list_compare_t compare);
void list_process(list_t* list, void* context, list_process_t function);

void list_transfer(list_t* dest, list_t* source, lnode_t* first);
void list_extract(list_t* dest, list_t* source, lnode_t* first, lnode_t* last);
void list_merge(list_t* dest, list_t* source, list_compare_t compare);
void list_sort(list_t* list, list_compare_t compare);
int list_is_sorted(list_t* list, list_compare_t compare);
int list_verify(list_t* list);

lnode_t* lnode_create(void* data);
lnode_t* lnode_init(lnode_t* node, void* data);
void lnode_destroy(lnode_t* node);
// Frees the node's data (made with malloc), then the node.
void lnode_delete(lnode_t* node);
void* lnode_get(lnode_t* node);
void lnode_put(lnode_t* node, void* data);
int lnode_is_in_a_list(const lnode_t* node);

lnodepool_t* lnode_pool_create(listcount_t count);
lnodepool_t* lnode_pool_init(lnodepool_t* pool, lnode_t* nodes, listcount_t count);
void lnode_pool_destroy(lnodepool_t* pool);
lnode_t* lnode_borrow(lnodepool_t* pool, void* data);
void lnode_return(lnodepool_t* pool, lnode_t* node);
int lnode_pool_isempty(const lnodepool_t* pool);
int lnode_pool_isfrom(const lnodepool_t* pool, const lnode_t* node);
