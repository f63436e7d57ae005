// Fixed-capacity int lists over a caller's array.
#include "IntVektorListe2.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

struct List
{
    explicit List(std::vector<std::int32_t> values, int capacity) : storage(values)
    {
        storage.resize(static_cast<std::size_t>(capacity) + 1, -77);  // one guard value past the capacity
        list.reset(CreateIntVektorListe());
        EXPECT_EQ(0, list->Init(capacity, static_cast<int>(values.size()), storage.data()));
    }
    std::vector<std::int32_t> used() const
    {
        return std::vector<std::int32_t>(storage.begin(), storage.begin() + list->Anzahl);
    }
    std::vector<std::int32_t> storage;
    std::unique_ptr<IntVektorListe> list;
};

}  // namespace

TEST(IntList, InsertAppendAndDeleteKeepInsideTheCapacity)
{
    List l({5, 7}, 3);
    EXPECT_EQ(0, l.list->Insert(0, 1));
    EXPECT_EQ((std::vector<std::int32_t>{1, 5, 7}), l.used());
    EXPECT_EQ(0, l.list->Append(9));
    EXPECT_EQ(0, l.list->Insert(1, 9));
    EXPECT_EQ((std::vector<std::int32_t>{1, 5, 7}), l.used());
    EXPECT_EQ(-77, l.storage[3]) << "nothing written past the capacity";
    EXPECT_EQ(1, l.list->Insert(-1, 4));
    EXPECT_EQ(0, l.list->Delete(1));
    EXPECT_EQ((std::vector<std::int32_t>{1, 7}), l.used());
    EXPECT_EQ(0, l.list->Delete(5));
    EXPECT_EQ(1, l.list->Delete(-1));
    EXPECT_EQ(0, l.list->Insert(7, 3)) << "an index past the end appends";
    EXPECT_EQ((std::vector<std::int32_t>{1, 7, 3}), l.used());

    IntVektorListe2 bad;
    EXPECT_EQ(-1, bad.Init(2, 3, l.storage.data()));
    EXPECT_EQ(0, bad.Kapazitaet);
}

TEST(IntList, FindsTheFirstUnusedNumberAValuesIndexAndSorts)
{
    struct Case
    {
        std::vector<std::int32_t> values;
        int unused;
    };
    const Case cases[] = {{{}, 0}, {{0, 1, 3}, 2}, {{0, 1, 2}, 3}, {{-4, 2}, 0}, {{INT_MAX, 0}, 1}};
    for (const Case& k : cases) {
        List l(k.values, 4);
        int result = -9;
        EXPECT_EQ(0, l.list->FindFirstUnusedIndex(result));
        EXPECT_EQ(k.unused, result);
    }
    List l({4, 9, 4}, 3);
    int index = 0;
    l.list->GetIndexFromValue(index, 4);
    EXPECT_EQ(2, index);
    l.list->GetIndexFromValue(index, 8);
    EXPECT_EQ(-1, index);
    List s({3, -1, 3, 0}, 4);
    s.list->SortAufsteigend();
    EXPECT_EQ((std::vector<std::int32_t>{-1, 0, 3, 3}), s.used());
}
