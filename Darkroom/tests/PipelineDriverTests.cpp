#include "CTimeTable.h"
#include "PipelineRecorder.h"
#include "ProzessPrmListe.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

using pipeline_test::Entry;
using pipeline_test::RecordingPipeline;
using pipeline_test::SetList;

namespace {

using Record = std::array<int, 6>;

// The protocol as read out through block 9000.
std::vector<Record> Protocol(BildEntwicklungInterface1& p)
{
    int ints = 0;
    int doubles = 0;
    p.GetParameterLen(9000, ints, doubles);
    std::vector<int> block(static_cast<std::size_t>(ints));
    p.GetParameter(9000, block.data(), nullptr);
    std::vector<Record> records(static_cast<std::size_t>(block[0]));
    for (std::size_t r = 0; r < records.size(); ++r)
        std::copy_n(block.begin() + 1 + 6 * static_cast<long>(r), 6, records[r].begin());
    return records;
}

void SetIso(BildEntwicklungInterface1& p, int iso)
{
    std::array<int, 11> ints{};
    std::array<double, 6> doubles{};
    p.GetParameter(4000, ints.data(), doubles.data());
    ints[4] = iso;
    p.SetParameter(4000, ints.data(), doubles.data());
}

void SetStripes(BildEntwicklungInterface1& p, int count)
{
    int ints[3] = {0, count, 0};
    p.SetParameter(7000, ints, nullptr);
}

}  // namespace

TEST(PipelineDriver, WalksRunTheEntriesNotSkippedAndSumTheirResults)
{
    struct Case
    {
        const char* name;
        int block;
        std::vector<Entry> entries;
        std::function<int(RecordingPipeline&)> walk;
        std::vector<int> ran;
        int sum;
    };
    auto bayer = [](RecordingPipeline& p) { return p.ProcessingBayerPipeline(); };
    auto rgb = [](RecordingPipeline& p) { return p.ProcessingRGBPipeline(); };
    auto scan = [](RecordingPipeline& p) { return p.ProcessingScanPipeline(); };
    auto mode = [](int m) { return [m](RecordingPipeline& p) { return p.ProcessingBM_RGB(m); }; };
    const std::vector<Case> cases = {
        {"all skipped", 1000, {{1, 0, 0, 1}, {2, 0, 0, 5}}, bayer, {}, 0},
        {"failures do not stop the walk", 1000, {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}}, bayer, {1, 2, 3}, 2 + 4},
        {"skip in the middle", 1000, {{15, 0, 0, 0}, {28, 0, 0, 1}, {31, 0, 0, 0}}, bayer, {15, 31}, 0},
        {"rgb list", 2000, {{8, 0, 0, 0}, {12, 0, 0, 0}, {13, 0, 0, 0}}, rgb, {8, 12, 13}, 0},
        {"scan list", 10000, {{32, 0, 0, 0}, {33, 0, 0, 0}, {34, 0, 0, 0}, {35, 0, 0, 0}}, scan, {32, 33, 34, 35}, 0},
        {"bayer-to-rgb runs the first entry only", 3000, {{0, 0, 0, 0}, {16, 0, 0, 0}}, mode(0), {0}, 0},
        {"a skipped first entry runs nothing", 3000, {{0, 0, 0, 1}, {16, 0, 0, 0}}, mode(0), {}, 0},
        {"mode 1 takes its own list", 12000, {{36, 0, 0, 0}}, mode(1), {36}, 0},
        {"mode 2 takes its own list", 13000, {{37, 0, 0, 0}}, mode(2), {37}, 0},
        {"other modes take the full list", 3000, {{19, 0, 0, 0}}, mode(7), {19}, 0},
        {"empty list", 2000, {}, rgb, {}, 0},
    };
    for (const Case& c : cases) {
        RecordingPipeline p;
        p.Results = {{1, 2}, {3, 4}};
        ASSERT_EQ(SetList(p, c.block, c.entries), 0) << c.name;
        EXPECT_EQ(c.walk(p), c.sum) << c.name;
        EXPECT_EQ(p.CalledIds(), c.ran) << c.name;
        EXPECT_EQ(static_cast<std::size_t>(p.ProtocolCount), c.ran.size()) << c.name;
    }
    // The first entry's result is the step's.
    RecordingPipeline p;
    p.Results = {{0, 4}};
    SetList(p, 3000, {{0, 0, 0, 0}, {16, 0, 0, 0}});
    EXPECT_EQ(p.ProcessingBM_RGB(0), 4);
}

TEST(PipelineDriver, EachIdReachesItsHandlerAndItsStripeFormOnlyWithStripes)
{
    const std::vector<int> striped = {0, 6, 7, 10, 11, 14, 16, 17, 18, 20, 21, 23, 24, 25, 26, 27, 36, 37, 38, 40};
    for (int stripes : {1, 2}) {
        RecordingPipeline p;
        SetStripes(p, stripes);
        for (int id = 0; id <= 40; ++id) {
            p.Calls.clear();
            EXPECT_EQ(p.ProcessingFunction(id, 0, 100 + id), 0);
            if (id == 9 || id == 39) {
                EXPECT_TRUE(p.Calls.empty()) << id;
                continue;
            }
            ASSERT_EQ(p.Calls.size(), 1u) << id;
            EXPECT_EQ(p.Calls[0].Id, id);
            EXPECT_EQ(p.Calls[0].Algorithm, 100 + id);
            const bool hasStripeForm = std::find(striped.begin(), striped.end(), id) != striped.end();
            EXPECT_EQ(p.Calls[0].Stripe, stripes >= 2 && hasStripeForm) << id << " with " << stripes;
        }
    }
}

TEST(PipelineDriver, ProtocolRecordsEveryCallAndKeepsWithinItsCapacity)
{
    RecordingPipeline p;
    p.Results = {{4, 2}};
    CTimeTable* table = p.GetZeittabelle();
    table->AddEintrag(0, "a");
    table->AddEintrag(1, "b");
    double ms = 0.0;
    table->GetAktDifTime(ms);
    const int stamp = static_cast<int>(ms);

    EXPECT_EQ(p.ProcessingFunction(4, 3, 7), 2);
    EXPECT_EQ(p.ProcessingFunction(9, 1, 0), 0);   // no handler, set loaded
    EXPECT_EQ(p.ProcessingFunction(39, 1, 0), 0);
    EXPECT_EQ(p.ProcessingFunction(41, 5, 6), -1);  // outside the catalogue
    EXPECT_EQ(p.ProcessingFunction(-1, 5, 6), -1);
    EXPECT_EQ(Protocol(p), (std::vector<Record>{{4, 3, 7, 1, 2, stamp},
                                                {9, 1, 0, 1, 0, stamp},
                                                {39, 1, 0, 1, 0, stamp},
                                                {41, 5, 6, 1, -1, stamp},
                                                {-1, 5, 6, 1, -1, stamp}}));
    EXPECT_EQ(p.Loads, (std::vector<std::pair<int, int>>{{4, 3}, {9, 1}, {39, 1}}));
    EXPECT_EQ(p.CalledIds(), std::vector<int>{4});

    // More calls than records: the functions still run, the first 40
    // records stay.
    for (int k = 0; k < 45; ++k)
        p.ProcessingFunction(8, k, 0);
    EXPECT_EQ(p.ProtocolCount, BildEntwicklungInterface1::kMaxProtocolRecords);
    EXPECT_EQ(p.Calls.size(), 1u + 45u);
    const std::vector<Record> records = Protocol(p);
    ASSERT_EQ(records.size(), 40u);
    EXPECT_EQ(records.back()[1], 34);
}

TEST(PipelineDriver, ParameterSetsAreLoadedOnlyWhenAnotherOrAStaleOneIsInForce)
{
    RecordingPipeline p;
    SetList(p, 1000, {{1, 3, 0, 0}, {1, 3, 0, 0}, {1, 4, 0, 0}, {2, 3, 0, 1}});
    p.ProcessingBayerPipeline();
    std::vector<int> loaded;
    for (const Record& r : Protocol(p))
        loaded.push_back(r[3]);
    EXPECT_EQ(loaded, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(p.Loads, (std::vector<std::pair<int, int>>{{1, 3}, {1, 4}}));

    // A new stripe count marks every set stale.
    p.ProtocolCount = 0;
    p.Loads.clear();
    SetStripes(p, 2);
    p.ProcessingFunction(1, 4, 0);
    p.ProcessingFunction(1, 4, 0);
    EXPECT_EQ(p.Loads, (std::vector<std::pair<int, int>>{{1, 4}}));

    // The parameter-only walks load the same way, run nothing and record nothing.
    RecordingPipeline q;
    SetList(q, 1000, {{1, 3, 0, 0}, {2, 5, 0, 1}});
    SetList(q, 3000, {{0, 2, 0, 0}, {16, 6, 0, 0}});
    SetList(q, 2000, {{8, 1, 0, 0}, {8, 1, 0, 0}});
    EXPECT_EQ(q.ProcessingBayerPipelinePrm() + q.ProcessingBM_RGBPrm(0) + q.ProcessingRGBPipelinePrm(), 0);
    EXPECT_EQ(q.Loads, (std::vector<std::pair<int, int>>{{1, 3}, {0, 2}, {8, 1}}));
    EXPECT_TRUE(q.Calls.empty());
    EXPECT_EQ(q.ProtocolCount, 0);
}

TEST(PipelineDriver, RgbAndScanWalksTakeTheSetNumberFromTheStrengthTable)
{
    RecordingPipeline p;
    ProzessPrmListe2 list;
    p.SetFunktionsPrmListe(&list);
    // Noise and blinker tables: ISO 100 and 800, two levels; numbers row x 10 + level.
    int table[8] = {2, 2, 100, 800, 0, 1, 10, 11};
    for (int id : {6, 5}) {
        p.SetFunktionsStaerkeParameter(id, table, nullptr);
        p.WriteFunktionsStaerkePrmToListe(id, 9);
    }
    SetIso(p, 800);
    SetList(p, 2000, {{6, 42, 0, 0}});
    SetList(p, 10000, {{6, 42, 0, 0}});
    SetList(p, 1000, {{5, 42, 0, 0}});
    auto numbersRun = [&p] {
        p.ProtocolCount = 0;
        p.ProcessingRGBPipeline();
        p.ProcessingScanPipeline();
        p.ProcessingBayerPipeline();
        std::vector<int> numbers;
        for (const Record& r : Protocol(p))
            numbers.push_back(r[1]);
        return numbers;
    };
    // Skip switches on, as after construction: the list's number.
    EXPECT_EQ(numbersRun(), (std::vector<int>{42, 42, 42}));
    int entries[9] = {2, 6, 9, 1, 0, 5, 9, 0, 0};  // both tables in force, levels 1 and 0
    p.SetParameter(8000, entries, nullptr);
    // The Bayer walk never maps.
    EXPECT_EQ(numbersRun(), (std::vector<int>{11, 11, 42}));
    SetIso(p, 100);
    EXPECT_EQ(numbersRun(), (std::vector<int>{1, 1, 42}));
}
