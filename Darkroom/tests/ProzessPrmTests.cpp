#include "ProzessPrm.h"
#include "ProzessPrmListe.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// A record with the given option ints and a name.
void Make(ProzessPrm& record, std::vector<int> options, const char* name, int value = 0)
{
    const int ints[1] = {value};
    const double doubles[1] = {value * 0.5};
    record.Init(static_cast<int>(options.size()), options.data(), 1, ints, 1, doubles, name);
}

std::unique_ptr<ProzessPrmListe> NewList()
{
    return std::unique_ptr<ProzessPrmListe>(CreateProzessPrmListe());
}

std::vector<std::string> Names(ProzessPrmListe& list)
{
    std::vector<std::string> names;
    for (ProzessPrmKnoten* node = list.Kopf; node; node = node->Next)
        names.emplace_back(node->Prm.Name);
    return names;
}

}  // namespace

TEST(ProzessPrm, InitCopiesAndBoundsTheName)
{
    ProzessPrm record;
    const std::string longName(300, 'n');
    const int options[3] = {2, 1000, 5};
    record.Init(3, options, 0, nullptr, 0, nullptr, longName.c_str());
    EXPECT_EQ(std::string(record.Name), std::string(255, 'n'));
    EXPECT_EQ(record.OPrm[2], 5);
    record.Init(record);
    EXPECT_EQ(record.OPrm[1], 1000);

    EXPECT_EQ(record.Init(2, nullptr, 0, nullptr, 0, nullptr, "x"), -1);
    EXPECT_EQ(record.OPrmLen, 3);
    EXPECT_THROW(record.Init(-1, options, 0, nullptr, 0, nullptr, "x"), std::bad_alloc);
    EXPECT_EQ(record.OPrmLen, 0);
    EXPECT_STREQ(record.Name, "");

    record.CreateOPrm(4);
    EXPECT_EQ(record.OPrmLen, 4);
    EXPECT_EQ(record.OPrm[3], 0);
}

TEST(ProzessPrm, GreaterThanComparesTheCommonOptions)
{
    ProzessPrm a, b;
    Make(a, {2, 5}, "a");
    Make(b, {2, 1, 9}, "b");
    EXPECT_TRUE(a.GreaterThanO(b));
    EXPECT_FALSE(b.GreaterThanO(a));
    Make(b, {2, 5, 9}, "b");
    EXPECT_FALSE(a.GreaterThanO(b));
    EXPECT_FALSE(b.GreaterThanO(a));
}

TEST(ProzessPrmListe, AddPutsNewRecordsFirstAndInsertPlacesByIndex)
{
    auto list = NewList();
    ProzessPrm r;
    for (const char* name : {"a", "b", "c"}) {
        Make(r, {1}, name);
        list->Add(r);
    }
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"c", "b", "a"}));
    ProzessPrm out;
    EXPECT_EQ(list->Get(0, out), 0);
    EXPECT_STREQ(out.Name, "c");

    Make(r, {1}, "first");
    list->Insert(-1, r);
    Make(r, {1}, "end");
    list->Insert(list->Anzahl - 1, r);
    Make(r, {1}, "far");
    list->Insert(100, r);
    Make(r, {1}, "second");
    list->Insert(0, r);
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"first", "second", "c", "b", "a", "end", "far"}));
    EXPECT_EQ(list->Anzahl, 7);
    for (ProzessPrmKnoten* node = list->Kopf; node && node->Next; node = node->Next)
        EXPECT_EQ(node->Next->Prev, node);
}

TEST(ProzessPrmListe, IndexOperationsRefuseTheCount)
{
    auto list = NewList();
    ProzessPrm r;
    Make(r, {1}, "a");
    list->Add(r);
    ProzessPrm out;
    EXPECT_EQ(list->Get(1, out), 1);
    EXPECT_EQ(list->Set(1, r), 1);
    EXPECT_EQ(list->Del(1), 1);
    EXPECT_EQ(list->Get(-1, out), 1);
    EXPECT_EQ(list->Anzahl, 1);
    Make(r, {1}, "b");
    EXPECT_EQ(list->Set(0, r), 0);
    EXPECT_EQ(list->Get("b", out), 0);
    EXPECT_EQ(list->Get("a", out), 1);
}

TEST(ProzessPrmListe, KeysMatchOnTheirFirstOptionsOnly)
{
    auto list = NewList();
    ProzessPrm r;
    Make(r, {2, 1000}, "short");
    list->Add(r);
    int key[3] = {2, 1000, 5};
    ProzessPrm out;
    EXPECT_EQ(list->Get(3, key, out), 1);
    EXPECT_EQ(list->Get(2, key, out), 0);
    EXPECT_EQ(list->Get(0, key, out), 0);

    Make(r, {2, 1000, 5}, "one", 1);
    list->Add(r);
    Make(r, {2, 1000, 5}, "two", 2);
    list->Add(r);
    EXPECT_EQ(list->Del(3, key), 0);  // only the first of the two
    EXPECT_EQ(list->Get(3, key, out), 0);
    EXPECT_STREQ(out.Name, "one");
    EXPECT_EQ(list->Anzahl, 2);
}

TEST(ProzessPrmListe, SortIsStableAndAscendingByKey)
{
    auto list = NewList();
    ProzessPrm r;
    Make(r, {2, 1}, "x");
    list->Add(r);
    Make(r, {1, 9}, "y");
    list->Add(r);
    Make(r, {2, 5}, "z");
    list->Add(r);
    Make(r, {2, 1, 7}, "x2");
    list->Add(r);
    // List order: x2, z, y, x; x2 and x agree over their common length.
    EXPECT_EQ(list->SortO(), 0);
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"y", "x2", "x", "z"}));
    EXPECT_EQ(list->Kopf->Prev, nullptr);

    auto single = NewList();
    single->Add(r);
    EXPECT_EQ(single->SortO(), 1);
}

TEST(ProzessPrmListe, DeletingTheHeadKeepsTheLinks)
{
    auto list = NewList();
    EXPECT_EQ(list->DeleteKopf(), 1);
    ProzessPrm r;
    for (int v : {3, 1, 2}) {
        Make(r, {v}, "r", v);
        list->Add(r);
    }
    EXPECT_EQ(list->DeleteKopf(), 0);
    EXPECT_EQ(list->Kopf->Prev, nullptr);
    auto& concrete = static_cast<ProzessPrmListe2&>(*list);
    EXPECT_EQ(concrete.KnotenTausch(list->Kopf), 0);
    EXPECT_EQ(list->Kopf->Prm.OPrm[0], 3);
    EXPECT_EQ(list->Kopf->Next->Prm.OPrm[0], 1);
    EXPECT_EQ(list->Kopf->Next->Prev, list->Kopf);
    EXPECT_EQ(concrete.KnotenTausch(list->Kopf->Next), -1);  // no successor
    EXPECT_EQ(list->SortO(), 0);
    EXPECT_EQ(list->Kopf->Prm.OPrm[0], 1);
}

TEST(ProzessPrmListe, RecordsCopiedOutOutliveTheList)
{
    ProzessPrm out;
    {
        auto list = NewList();
        ProzessPrm r;
        Make(r, {4, 4}, "kept", 8);
        list->Add(r);
        list->Get(0, out);
        list->Clear();
        EXPECT_EQ(list->Anzahl, 0);
    }
    EXPECT_STREQ(out.Name, "kept");
    EXPECT_EQ(out.IPrm[0], 8);
    EXPECT_EQ(out.DPrm[0], 4.0);
}
