#include "IsoCamList.h"

#include "IsoCamInternal.h"

#include <cstdlib>

namespace {

lnode_t* Nil(list_t* list)
{
    return &list->nilnode;
}

void Unlink(lnode_t* node)
{
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->next = node->prev = nullptr;
}

void LinkBefore(lnode_t* node, lnode_t* before)
{
    node->next = before;
    node->prev = before->prev;
    before->prev->next = node;
    before->prev = node;
}

} // namespace

list_t* list_create(listcount_t maximum)
{
    auto* list = static_cast<list_t*>(std::malloc(sizeof(list_t)));
    if (!list) {
        fci_trace_memory_error();
        return nullptr;
    }
    return list_init(list, maximum);
}

list_t* list_init(list_t* list, listcount_t maximum)
{
    list->nilnode.next = list->nilnode.prev = &list->nilnode;
    list->nilnode.data = nullptr;
    list->nodecount = 0;
    list->maxcount = maximum;
    return list;
}

void list_destroy(list_t* list)
{
    std::free(list);
}

void list_destroy_nodes(list_t* list)
{
    lnode_t* node = list->nilnode.next;
    while (node != Nil(list)) {
        lnode_t* next = node->next;
        std::free(node);
        node = next;
    }
    list_init(list, list->maxcount);
}

void list_delete_nodes(list_t* list)
{
    lnode_t* node = list->nilnode.next;
    while (node != Nil(list)) {
        lnode_t* next = node->next;
        std::free(node->data);
        std::free(node);
        node = next;
    }
    list_init(list, list->maxcount);
}

void list_return_nodes(list_t* list, lnodepool_t* pool)
{
    lnode_t* node = list->nilnode.next;
    while (node != Nil(list)) {
        lnode_t* next = node->next;
        node->next = node->prev = nullptr;
        lnode_return(pool, node);
        node = next;
    }
    list_init(list, list->maxcount);
}

void list_ins_after(list_t* list, lnode_t* newnode, lnode_t* thisnode)
{
    LinkBefore(newnode, thisnode->next);
    ++list->nodecount;
}

void list_ins_before(list_t* list, lnode_t* newnode, lnode_t* thisnode)
{
    LinkBefore(newnode, thisnode);
    ++list->nodecount;
}

void list_append(list_t* list, lnode_t* node)
{
    list_ins_before(list, node, Nil(list));
}

void list_prepend(list_t* list, lnode_t* node)
{
    list_ins_after(list, node, Nil(list));
}

lnode_t* list_delete(list_t* list, lnode_t* node)
{
    Unlink(node);
    --list->nodecount;
    return node;
}

lnode_t* list_del_first(list_t* list)
{
    return list_isempty(list) ? nullptr : list_delete(list, list->nilnode.next);
}

lnode_t* list_del_last(list_t* list)
{
    return list_isempty(list) ? nullptr : list_delete(list, list->nilnode.prev);
}

lnode_t* list_first(list_t* list)
{
    return list->nilnode.next == Nil(list) ? nullptr : list->nilnode.next;
}

lnode_t* list_last(list_t* list)
{
    return list->nilnode.prev == Nil(list) ? nullptr : list->nilnode.prev;
}

lnode_t* list_next(list_t* list, lnode_t* node)
{
    return node->next == Nil(list) ? nullptr : node->next;
}

lnode_t* list_prev(list_t* list, lnode_t* node)
{
    return node->prev == Nil(list) ? nullptr : node->prev;
}

listcount_t list_count(const list_t* list)
{
    return list->nodecount;
}

int list_isempty(const list_t* list)
{
    return list->nodecount == 0;
}

int list_isfull(const list_t* list)
{
    return list->nodecount == list->maxcount;
}

int list_contains(list_t* list, lnode_t* node)
{
    for (lnode_t* n = list_first(list); n; n = list_next(list, n))
        if (n == node)
            return 1;
    return 0;
}

lnode_t* list_find(list_t* list, const void* key, list_compare_t compare)
{
    for (lnode_t* n = list_first(list); n; n = list_next(list, n))
        if (compare(n->data, key) == 0)
            return n;
    return nullptr;
}

void list_process(list_t* list, void* context, list_process_t function)
{
    lnode_t* node = list->nilnode.next;
    while (node != Nil(list)) {
        // The function may delete the node it is given.
        lnode_t* next = node->next;
        function(list, node, context);
        node = next;
    }
}

void list_extract(list_t* dest, list_t* source, lnode_t* first, lnode_t* last)
{
    listcount_t moved = 1;
    for (lnode_t* n = first; n != last; n = n->next)
        ++moved;
    // Cut first..last out of the source.
    first->prev->next = last->next;
    last->next->prev = first->prev;
    source->nodecount -= moved;
    // Splice them onto the end of the destination.
    first->prev = dest->nilnode.prev;
    last->next = Nil(dest);
    dest->nilnode.prev->next = first;
    dest->nilnode.prev = last;
    dest->nodecount += moved;
}

void list_transfer(list_t* dest, list_t* source, lnode_t* first)
{
    if (!first || list_isempty(source))
        return;
    list_extract(dest, source, first, source->nilnode.prev);
}

void list_merge(list_t* dest, list_t* source, list_compare_t compare)
{
    if (dest == source)
        return;
    lnode_t* d = list_first(dest);
    lnode_t* s = list_first(source);
    while (d && s) {
        if (compare(d->data, s->data) < 0) {
            d = list_next(dest, d);
        } else {
            lnode_t* next = list_next(source, s);
            list_delete(source, s);
            list_ins_before(dest, s, d);
            s = next;
        }
    }
    if (s)
        list_transfer(dest, source, s);
}

void list_sort(list_t* list, list_compare_t compare)
{
    if (list_count(list) < 2)
        return;
    list_t second;
    list_init(&second, list->maxcount);
    lnode_t* middle = list_first(list);
    for (listcount_t i = 1; i < list_count(list) / 2; ++i)
        middle = middle->next;
    list_transfer(&second, list, middle->next);
    list_sort(list, compare);
    list_sort(&second, compare);
    list_merge(list, &second, compare);
}

int list_is_sorted(list_t* list, list_compare_t compare)
{
    lnode_t* node = list_first(list);
    if (!node)
        return 1;
    for (lnode_t* next = list_next(list, node); next; node = next, next = list_next(list, next))
        if (compare(node->data, next->data) > 0)
            return 0;
    return 1;
}

int list_verify(list_t* list)
{
    listcount_t count = 0;
    lnode_t* node = Nil(list);
    do {
        if (!node->next || !node->prev || node->next->prev != node || node->prev->next != node)
            return 0;
        node = node->next;
        if (node != Nil(list) && ++count > list->nodecount)
            return 0;
    } while (node != Nil(list));
    return count == list->nodecount && count <= list->maxcount;
}

lnode_t* lnode_create(void* data)
{
    auto* node = static_cast<lnode_t*>(std::malloc(sizeof(lnode_t)));
    if (!node) {
        fci_trace_memory_error();
        return nullptr;
    }
    return lnode_init(node, data);
}

lnode_t* lnode_init(lnode_t* node, void* data)
{
    node->next = node->prev = nullptr;
    node->data = data;
    return node;
}

void lnode_destroy(lnode_t* node)
{
    std::free(node);
}

void lnode_delete(lnode_t* node)
{
    std::free(node->data);
    std::free(node);
}

void* lnode_get(lnode_t* node)
{
    return node->data;
}

void lnode_put(lnode_t* node, void* data)
{
    node->data = data;
}

int lnode_is_in_a_list(const lnode_t* node)
{
    return node->next != nullptr || node->prev != nullptr;
}

lnodepool_t* lnode_pool_create(listcount_t count)
{
    if (count == 0)
        return nullptr;
    auto* pool = static_cast<lnodepool_t*>(std::malloc(sizeof(lnodepool_t)));
    auto* nodes = static_cast<lnode_t*>(std::calloc(count, sizeof(lnode_t)));
    if (!pool || !nodes) {
        std::free(pool);
        std::free(nodes);
        fci_trace_memory_error();
        return nullptr;
    }
    return lnode_pool_init(pool, nodes, count);
}

lnodepool_t* lnode_pool_init(lnodepool_t* pool, lnode_t* nodes, listcount_t count)
{
    pool->pool = nodes;
    pool->size = count;
    // The free chain runs through the next pointers; prev stays null.
    for (listcount_t i = 0; i < count; ++i) {
        nodes[i].next = i + 1 < count ? &nodes[i + 1] : nullptr;
        nodes[i].prev = nullptr;
        nodes[i].data = nullptr;
    }
    pool->free = count ? nodes : nullptr;
    return pool;
}

void lnode_pool_destroy(lnodepool_t* pool)
{
    if (!pool)
        return;
    std::free(pool->pool);
    std::free(pool);
}

lnode_t* lnode_borrow(lnodepool_t* pool, void* data)
{
    lnode_t* node = pool->free;
    if (!node)
        return nullptr;
    pool->free = node->next;
    return lnode_init(node, data);
}

void lnode_return(lnodepool_t* pool, lnode_t* node)
{
    node->data = nullptr;
    node->prev = nullptr;
    node->next = pool->free;
    pool->free = node;
}

int lnode_pool_isempty(const lnodepool_t* pool)
{
    return pool->free == nullptr;
}

int lnode_pool_isfrom(const lnodepool_t* pool, const lnode_t* node)
{
    return node >= pool->pool && node < pool->pool + pool->size;
}
