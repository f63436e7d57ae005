#include "IsoCamList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

int CompareInts(const void* a, const void* b)
{
    const int x = *static_cast<const int*>(a);
    const int y = *static_cast<const int*>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// A list of nodes holding the given values (owned by the caller).
struct IntList {
    explicit IntList(std::vector<int> v) : values(std::move(v))
    {
        list_init(&list, LISTCOUNT_T_MAX);
        for (int& value : values)
            list_append(&list, lnode_create(&value));
    }
    ~IntList() { list_destroy_nodes(&list); }
    std::vector<int> Read()
    {
        std::vector<int> out;
        for (lnode_t* n = list_first(&list); n; n = list_next(&list, n))
            out.push_back(*static_cast<int*>(lnode_get(n)));
        return out;
    }
    std::vector<int> values;
    list_t list;
};

TEST(IsoCamList, SortOrdersNumbersAndLeavesShortListsAlone)
{
    IntList empty({});
    list_sort(&empty.list, CompareInts);
    EXPECT_TRUE(list_isempty(&empty.list));
    IntList one({7});
    list_sort(&one.list, CompareInts);
    EXPECT_EQ(one.Read(), std::vector<int>{7});
    IntList three({3, 1, 2});
    list_sort(&three.list, CompareInts);
    EXPECT_EQ(three.Read(), (std::vector<int>{1, 2, 3}));

    std::mt19937 gen(1394);
    std::vector<int> random(257);
    for (int& v : random)
        v = int(gen() % 100);
    IntList many(random);
    list_sort(&many.list, CompareInts);
    EXPECT_TRUE(list_is_sorted(&many.list, CompareInts));
    EXPECT_TRUE(list_verify(&many.list));
    EXPECT_EQ(list_count(&many.list), 257u);
}

TEST(IsoCamList, MergeTransferAndExtractKeepCountsAndLinks)
{
    IntList a({1, 4, 9});
    IntList b({2, 4, 10, 11});
    list_merge(&a.list, &b.list, CompareInts);
    EXPECT_EQ(a.Read(), (std::vector<int>{1, 2, 4, 4, 9, 10, 11}));
    EXPECT_TRUE(list_isempty(&b.list));
    EXPECT_TRUE(list_verify(&a.list));

    IntList c({5, 6, 7, 8});
    IntList d({});
    lnode_t* second = list_next(&c.list, list_first(&c.list));
    list_extract(&d.list, &c.list, second, list_next(&c.list, second));
    EXPECT_EQ(c.Read(), (std::vector<int>{5, 8}));
    EXPECT_EQ(d.Read(), (std::vector<int>{6, 7}));
    list_transfer(&d.list, &c.list, list_first(&c.list));
    EXPECT_TRUE(list_isempty(&c.list));
    EXPECT_EQ(d.Read(), (std::vector<int>{6, 7, 5, 8}));
    EXPECT_TRUE(list_verify(&c.list) && list_verify(&d.list));

    const int key = 5;
    lnode_t* found = list_find(&d.list, &key, CompareInts);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(list_contains(&d.list, found));
    list_delete(&d.list, found);
    EXPECT_FALSE(lnode_is_in_a_list(found));
    lnode_destroy(found);
    EXPECT_EQ(d.Read(), (std::vector<int>{6, 7, 8}));
}

TEST(IsoCamList, DeleteNodesFreesTheDataButDestroyNodesDoesNot)
{
    list_t* list = list_create(LISTCOUNT_T_MAX);
    for (int i = 0; i < 3; ++i)
        list_append(list, lnode_create(std::malloc(16)));
    list_delete_nodes(list); // LeakSanitizer reports the data if not freed
    EXPECT_TRUE(list_isempty(list));

    int kept[2] = {1, 2};
    list_append(list, lnode_create(&kept[0]));
    list_append(list, lnode_create(&kept[1]));
    list_destroy_nodes(list); // would crash freeing stack data
    EXPECT_TRUE(list_isempty(list));
    EXPECT_EQ(kept[1], 2);
    list_destroy(list);
}

TEST(IsoCamList, PoolLendsItsNodesUntilNoneIsLeft)
{
    lnodepool_t* pool = lnode_pool_create(2);
    int a = 1, b = 2, c = 3;
    lnode_t* first = lnode_borrow(pool, &a);
    lnode_t* second = lnode_borrow(pool, &b);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(lnode_pool_isfrom(pool, first));
    EXPECT_TRUE(lnode_pool_isempty(pool));
    EXPECT_EQ(lnode_borrow(pool, &c), nullptr);

    list_t list;
    list_init(&list, 2);
    list_append(&list, first);
    list_append(&list, second);
    EXPECT_TRUE(list_isfull(&list));
    list_return_nodes(&list, pool);
    EXPECT_FALSE(lnode_pool_isempty(pool));
    EXPECT_NE(lnode_borrow(pool, &c), nullptr);
    lnode_pool_destroy(pool);
}

} // namespace
