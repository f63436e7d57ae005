#include "HalmoInterpolationsInterface1.h"
#include "ProzessPrmListe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Interface = HalmoInterpolationsInterface1;

std::unique_ptr<Interface> NewInterface(int maxGrey)
{
    return std::unique_ptr<Interface>(static_cast<Interface*>(CreateHalmoInterpolationsInterface(maxGrey)));
}

std::unique_ptr<ProzessPrmListe> NewList()
{
    return std::unique_ptr<ProzessPrmListe>(CreateProzessPrmListe());
}

const std::vector<int> kSavedBlocks = {1999, 1, 251, 501, 2000, 4001, 7001, 5001, 6001, 11001, 18001, 19001, 20001};

struct Values
{
    std::vector<int> ints;
    std::vector<double> doubles;
    bool operator==(const Values& other) const { return ints == other.ints && doubles == other.doubles; }
};

Values BlockOf(Interface& interface, int id)
{
    int n = 0;
    int m = 0;
    interface.GetParameterLen(id, n, m);
    Values values{std::vector<int>(static_cast<std::size_t>(n)), std::vector<double>(static_cast<std::size_t>(m))};
    interface.GetParameter(id, values.ints.data(), values.doubles.data());
    return values;
}

void AddRecord(ProzessPrmListe& list, std::vector<int> key, const std::vector<int>& ints,
               const std::vector<double>& doubles)
{
    ProzessPrm record;
    record.Init(static_cast<int>(key.size()), key.data(), static_cast<int>(ints.size()), ints.data(),
                static_cast<int>(doubles.size()), doubles.data(), "record");
    list.Add(record);
}

}  // namespace

TEST(InterpolationRecords, AWholeSetComesBackIntoAnotherInterface)
{
    auto writer = NewInterface(4095);
    int ints[40] = {1, 1, 1500, 80, 3, 1, 90, 2, 1};
    double doubles[30] = {0.6};
    writer->SetParameter(2000, ints, doubles);
    int general[2] = {8191, 30};
    double gains[3] = {1.5, 1.0, 2.0};
    writer->SetParameter(1999, general, gains);
    int noise[40] = {3, 1, 2, 4};
    double noiseDoubles[30] = {0.02, 0.04, 300, 0.3, 10};
    writer->SetParameter(6001, noise, noiseDoubles);
    int unsaved[40] = {};
    double colour[30] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    writer->SetParameter(12001, unsaved, colour);

    auto list = NewList();
    EXPECT_EQ(writer->WriteParameterToProzessPrm(list.get(), 5), 0);
    ASSERT_EQ(list->Anzahl, 13);
    // The newest record comes first, so the names read in reverse order.
    std::vector<std::string> names;
    for (ProzessPrmKnoten* node = list->Kopf; node; node = node->Next)
        names.insert(names.begin(), node->Prm.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"ID_HKI_ALLGEMEIN_PRM", "ID_BLEMISH_SUCHE_PRM",
                                               "ID_BLEMISH_SUCHE_BLK_PRM", "ID_BLEMISH_KORREKTUR_PRM",
                                               "ID_BMINTERPOLATION_PRM", "ID_SIEBMOIREFILTER_PRM",
                                               "ID_BPMOIREFILTER_PRM", "ID_BINNING_INTERPOLATION_PRM",
                                               "ID_NOISEFILTER_PRM", "ID_SCHAERFEFILTER_PRM", "ID_PROCESSING_PRM",
                                               "ID_VERZEICHNUNG_PRM", "ID_HDRI_PRM"}));

    auto reader = NewInterface(16383);
    const Values colourBefore = BlockOf(*reader, 12001);
    EXPECT_EQ(reader->ReadParameterFromProzessPrm(list.get(), 5), 0);
    for (int id : kSavedBlocks)
        EXPECT_EQ(BlockOf(*reader, id), BlockOf(*writer, id)) << "block " << id;
    EXPECT_EQ(BlockOf(*reader, 12001), colourBefore);
    EXPECT_EQ(reader->Farbinterpolation14.MaxGrau, 8191);
    EXPECT_TRUE(reader->Blocks[Interface::kNoisefilter].IsSet);
}

TEST(InterpolationRecords, SingleBlocksReplaceDeleteAndMissLeaveBlocksAlone)
{
    auto interface = NewInterface(4095);
    auto list = NewList();
    int ints[40] = {7};
    double doubles[30] = {0.5};
    interface->SetParameter(6001, ints, doubles);
    interface->WriteParameterToProzessPrm(6001, 3, list.get());
    ints[0] = 9;
    interface->SetParameter(6001, ints, doubles);
    interface->WriteParameterToProzessPrm(6001, 3, list.get());
    ASSERT_EQ(list->Anzahl, 1);
    EXPECT_EQ(list->Kopf->Prm.IPrm[0], 9);
    EXPECT_EQ(list->Kopf->Prm.IPrmLen, 40);
    EXPECT_EQ(list->Kopf->Prm.DPrmLen, 6);
    EXPECT_EQ(std::vector<int>(list->Kopf->Prm.OPrm, list->Kopf->Prm.OPrm + 3), (std::vector<int>{0, 6001, 3}));

    // A set that is not stored changes nothing and still answers 0.
    interface->WriteParameterToProzessPrm(2000, 1, list.get());
    const Values demosaic = BlockOf(*interface, 2000);
    int other[40] = {1, 1, 1000};
    interface->SetParameter(2000, other, doubles);
    const Values changed = BlockOf(*interface, 2000);
    EXPECT_EQ(interface->ReadParameterFromProzessPrm(2000, 9, list.get()), 0);
    EXPECT_EQ(BlockOf(*interface, 2000), changed);
    EXPECT_EQ(interface->ReadParameterFromProzessPrm(2000, 1, list.get()), 0);
    EXPECT_EQ(BlockOf(*interface, 2000), demosaic);

    EXPECT_EQ(interface->DeleteParameterFromProzessPrm(6001, 3, list.get()), 0);
    EXPECT_EQ(interface->DeleteParameterFromProzessPrm(6001, 3, list.get()), 0);
    EXPECT_EQ(list->Anzahl, 1);

    // An id without a length entry is written from zeroed buffers.
    interface->WriteParameterToProzessPrm(4711, 2, list.get());
    EXPECT_STREQ(list->Kopf->Prm.Name, "ID_UNBEKANNT_PRM");
    EXPECT_EQ(std::vector<int>(list->Kopf->Prm.IPrm, list->Kopf->Prm.IPrm + list->Kopf->Prm.IPrmLen),
              std::vector<int>(40, 0));
    EXPECT_EQ(std::vector<double>(list->Kopf->Prm.DPrm, list->Kopf->Prm.DPrm + list->Kopf->Prm.DPrmLen),
              std::vector<double>(20, 0.0));

    EXPECT_EQ(interface->WriteParameterToProzessPrm(2000, 1, nullptr), -1);
    EXPECT_EQ(interface->ReadParameterFromProzessPrm(2000, 1, nullptr), -1);
}

TEST(InterpolationRecords, SetNumbersComeNewestFirstUpToTheCapacity)
{
    auto interface = NewInterface(4095);
    auto list = NewList();
    for (int set : {1, 2, 3})
        interface->WriteParameterToProzessPrm(2000, set, list.get());
    AddRecord(*list, {2, 2000, 7}, {1}, {});  // another owner kind
    AddRecord(*list, {0, 2000}, {1}, {});     // too short a key
    interface->WriteParameterToProzessPrm(6001, 4, list.get());

    struct Case
    {
        int id;
        int capacity;
        std::vector<int> sets;
    };
    for (const Case& c : {Case{2000, 10, {3, 2, 1}}, Case{2000, 2, {3, 2}}, Case{2000, 0, {}}, Case{5001, 10, {}}}) {
        int count = -1;
        int sets[10] = {};
        EXPECT_EQ(interface->GetParameterNummernFromProzessPrm(c.id, c.capacity, count, sets, list.get()), 0);
        EXPECT_EQ(std::vector<int>(sets, sets + count), c.sets) << c.id << " capacity " << c.capacity;
    }
}

// A record shorter than its block keeps the block's other values; a longer
// one is read up to the block's length.
TEST(InterpolationRecords, RecordsOfOtherLengthsFitTheirBlock)
{
    auto interface = NewInterface(4095);
    auto list = NewList();
    AddRecord(*list, {0, 2000, 4}, {1}, {});
    AddRecord(*list, {0, 7001, 4}, std::vector<int>(120, 30), std::vector<double>(120, 2.0));
    Values expected = BlockOf(*interface, 2000);
    expected.ints[0] = 1;

    interface->ReadParameterFromProzessPrm(2000, 4, list.get());
    EXPECT_EQ(BlockOf(*interface, 2000), expected);
    EXPECT_TRUE(interface->SiebMoireAn);
    const int beyond = interface->Blocks[Interface::kBPMoire].Ints[4];
    interface->ReadParameterFromProzessPrm(7001, 4, list.get());
    EXPECT_EQ(BlockOf(*interface, 7001).ints, std::vector<int>(4, 30));
    EXPECT_EQ(interface->Blocks[Interface::kBPMoire].Ints[4], beyond);
}
