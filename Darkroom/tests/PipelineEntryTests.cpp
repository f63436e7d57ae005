#include "HalmoInterpolationsInterface.h"
#include "PipelineRecorder.h"
#include "ProzessPrmListe.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

using darkroom_test::ColourImage;
using darkroom_test::Plane;
using pipeline_test::AllEqual;
using pipeline_test::Entry;
using pipeline_test::RecordingPipeline;
using pipeline_test::SetList;

namespace {

constexpr int kRows = 8;
constexpr int kColumns = 12;

// An interleaved 8-bit image over a buffer of its own.
struct Rgb8
{
    Rgb8(int rows, int columns) : pixels(static_cast<std::size_t>(rows) * columns * 3)
    {
        view.Init(rows, columns, pixels.data());
    }
    std::vector<unsigned char> pixels;
    C3I1Matrix view;
};

// An RGB list of k noise filters and one in-place colour step.
std::vector<Entry> FiltersThenColour(int k)
{
    std::vector<Entry> entries(static_cast<std::size_t>(k), Entry{6, 0, 0, 0});
    entries.push_back({10, 0, 0, 0});
    return entries;
}

std::vector<int> FirstRecord(BildEntwicklungInterface1& p)
{
    std::vector<int> block(static_cast<std::size_t>(1 + 6 * BildEntwicklungInterface1::kMaxProtocolRecords));
    p.GetParameter(9000, block.data(), nullptr);
    return std::vector<int>(block.begin(), block.begin() + 1 + 6 * std::min(block[0], 1));
}

}  // namespace

TEST(PipelineEntry, OddOrMissingImagesAreRefusedWithOneProtocolRecord)
{
    Plane even(kRows, kColumns);
    Plane oddColumns(kRows, kColumns + 1);
    Plane oddRows(kRows + 1, kColumns);
    ColourImage planes(kRows, kColumns);
    ColourImage oddPlanes(kRows, kColumns - 1);
    Rgb8 bytes(kRows, kColumns);
    Rgb8 oddBytes(kRows - 1, kColumns);
    CI2Matrix empty;
    struct Case
    {
        const char* name;
        std::function<int(RecordingPipeline&)> call;
    };
    const std::vector<Case> cases = {
        {"full, odd columns", [&](RecordingPipeline& p) { return p.Processing(oddColumns.view(), planes.view()); }},
        {"full, odd planes", [&](RecordingPipeline& p) { return p.Processing(even.view(), oddPlanes.view()); }},
        {"full, no planes", [&](RecordingPipeline& p) { return p.Processing(even.view(), nullptr); }},
        {"bayer, odd rows", [&](RecordingPipeline& p) { return p.Processing(oddRows.view()); }},
        {"bayer, no pixels", [&](RecordingPipeline& p) { return p.Processing(&empty); }},
        {"planes, odd", [&](RecordingPipeline& p) { return p.Processing(oddPlanes.view()); }},
        {"fast, odd", [&](RecordingPipeline& p) { return p.ProcessingFast(oddRows.view(), planes.view()); }},
        {"fast 8-bit, odd", [&](RecordingPipeline& p) { return p.ProcessingFast(even.view(), &oddBytes.view); }},
    };
    for (const Case& c : cases) {
        RecordingPipeline p;
        const std::pair<int, int> lists[] = {{1000, 1}, {2000, 8}, {3000, 0}, {12000, 36}, {13000, 37}};
        for (const auto& [block, id] : lists)
            SetList(p, block, {{id, 0, 0, 0}});
        p.ProtocolCount = 7;
        EXPECT_EQ(c.call(p), 3) << c.name;
        EXPECT_EQ(FirstRecord(p), (std::vector<int>{1, -1, 0, 0, 0, 3, 0})) << c.name;
        EXPECT_TRUE(p.Calls.empty()) << c.name;
        EXPECT_TRUE(p.Loads.empty()) << c.name;
        EXPECT_EQ(p.ProcessingCount, 0) << c.name;
    }
    // The checks alone: 0 for fitting images, each writing its record.
    RecordingPipeline p;
    EXPECT_EQ(p.CheckDimProcessing(even.view(), planes.view()), 0);
    EXPECT_EQ(p.CheckDimProcessing(even.view(), &bytes.view), 0);
    EXPECT_EQ(p.CheckDimProcessing(planes.view()), 0);
    EXPECT_EQ(p.CheckDimProcessing(oddColumns.view()), 3);
    EXPECT_EQ(p.ProtocolCount, 4);
}

TEST(PipelineEntry, FullDevelopmentLeavesTheResultInTheCallersPlanesForAnyNumberOfSwaps)
{
    for (int k = 0; k <= 3; ++k) {
        RecordingPipeline p;
        SetList(p, 1000, {{1, 0, 0, 0}});
        SetList(p, 3000, {{0, 0, 0, 0}});
        SetList(p, 2000, FiltersThenColour(k));
        p.Results = {{1, 2}, {10, 5}};
        Plane bayer(kRows, kColumns);
        ColourImage planes(kRows, kColumns, 7);
        EXPECT_EQ(p.Processing(bayer.view(), planes.view()), 2 + 5) << k;
        EXPECT_EQ(p.CalledIds()[0], 1);
        EXPECT_EQ(p.CalledIds()[1], 0);
        EXPECT_EQ(p.Calls[0].Bayer, bayer.view());
        EXPECT_EQ(p.Calls[1].Bayer, bayer.view());
        // The demosaic writes the planes when an even number of swaps follows.
        EXPECT_EQ(p.Calls[1].Work, k % 2 == 0 ? planes.view() : &p.ScratchRgb) << k;
        EXPECT_TRUE(AllEqual(*planes.view(), pipeline_test::kDemosaicValue + k + pipeline_test::kInPlaceStep)) << k;
        EXPECT_EQ(p.RgbImage, planes.view()) << k;
        EXPECT_EQ(p.InputImage, bayer.view());
        EXPECT_EQ(p.OutputPlanes, planes.view());
        EXPECT_EQ(p.BayerDimension.Rows, kRows);
        EXPECT_EQ(p.BayerDimension.Columns, kColumns);
        EXPECT_EQ(p.ScratchRgb.Rows, k > 0 ? kRows : 0) << k;
        EXPECT_EQ(p.ProtocolCount, 1 + 2 + k + 1);
    }
}

TEST(PipelineEntry, RgbPipelineAloneCopiesBackAfterAnOddNumberOfSwaps)
{
    for (int k = 0; k <= 3; ++k) {
        RecordingPipeline p;
        SetList(p, 2000, FiltersThenColour(k));
        ColourImage planes(kRows, kColumns, 7);
        EXPECT_EQ(p.Processing(planes.view()), 0) << k;
        EXPECT_EQ(p.Calls[0].Rgb, planes.view()) << k;
        EXPECT_EQ(p.Calls[0].Work, k > 0 ? &p.ScratchRgb : planes.view()) << k;
        EXPECT_TRUE(AllEqual(*planes.view(), 7 + k + pipeline_test::kInPlaceStep)) << k;
    }
}

TEST(PipelineEntry, ScanAssemblesIntoTheImageTheFiltersLeaveInTheCallersPlanes)
{
    for (int k = 0; k <= 3; ++k) {
        RecordingPipeline p;
        SetList(p, 1000, {{1, 0, 0, 0}});
        SetList(p, 10000, {{32, 0, 0, 0}, {33, 0, 0, 0}, {34, 0, 0, 0}, {35, 0, 0, 0}});
        SetList(p, 2000, std::vector<Entry>(static_cast<std::size_t>(k), Entry{7, 0, 0, 0}));
        p.Results = {{1, 1}, {34, 3}};
        Plane first(kRows, kColumns);
        Plane second(kRows, kColumns);
        CI2Matrix* shots[2] = {first.view(), second.view()};
        ColourImage planes(kRows * 2, kColumns * 2);
        EXPECT_EQ(p.ProcessingScan(2, shots, planes.view()), 1 + 1 + 3) << k;
        const std::vector<int> expected = [k] {
            std::vector<int> ids = {1, 1, 32, 33, 34, 35};
            ids.insert(ids.end(), static_cast<std::size_t>(k), 7);
            return ids;
        }();
        EXPECT_EQ(p.CalledIds(), expected) << k;
        EXPECT_EQ(p.Calls[0].Bayer, first.view());
        EXPECT_EQ(p.Calls[1].Bayer, second.view());
        C3I2Matrizen* assembled = k % 2 == 1 ? &p.ScratchRgb : planes.view();
        EXPECT_EQ(p.Calls[2].Rgb, assembled) << k;
        EXPECT_EQ(p.AccumulatorRed.Pixels, assembled->Red) << k;
        EXPECT_EQ(p.AccumulatorGreen.Pixels, assembled->Green) << k;
        EXPECT_EQ(p.AccumulatorBlue.Pixels, assembled->Blue) << k;
        EXPECT_EQ(p.AccumulatorGreen2.Rows, kRows * 2);
        EXPECT_EQ(p.AccumulatorGreen2.Columns, kColumns * 2);
        EXPECT_EQ(p.ScanShots, shots);
        EXPECT_EQ(p.ScanShotCount, 2);
        EXPECT_TRUE(AllEqual(*planes.view(), pipeline_test::kScanValue + k)) << k;
    }
}

TEST(PipelineEntry, AWalkWithNothingActiveAnswersOneAndRunsNothing)
{
    Plane bayer(kRows, kColumns);
    ColourImage planes(kRows, kColumns);
    Rgb8 bytes(kRows, kColumns);
    Plane shot(kRows, kColumns);
    CI2Matrix* shots[1] = {shot.view()};
    struct Case
    {
        const char* name;
        int emptyBlock;
        std::function<int(RecordingPipeline&)> call;
    };
    const std::vector<Case> cases = {
        {"full development without a demosaic", 3000,
         [&](RecordingPipeline& p) { return p.Processing(bayer.view(), planes.view()); }},
        {"bayer pipeline", 1000, [&](RecordingPipeline& p) { return p.Processing(bayer.view()); }},
        {"rgb pipeline", 2000, [&](RecordingPipeline& p) { return p.Processing(planes.view()); }},
        {"fast planes", 12000, [&](RecordingPipeline& p) { return p.ProcessingFast(bayer.view(), planes.view()); }},
        {"fast 8-bit", 13000, [&](RecordingPipeline& p) { return p.ProcessingFast(bayer.view(), &bytes.view); }},
        {"scan", 10000, [&](RecordingPipeline& p) { return p.ProcessingScan(1, shots, planes.view()); }},
    };
    for (const Case& c : cases) {
        RecordingPipeline p;
        const std::pair<int, int> lists[] = {{1000, 1}, {2000, 8}, {3000, 0}, {12000, 36}, {13000, 37}, {10000, 32}};
        for (const auto& [block, id] : lists)
            ASSERT_EQ(SetList(p, block, {{id, 0, 0, block == c.emptyBlock ? 1 : 0}}), 0);
        EXPECT_EQ(c.call(p), 1) << c.name;
        EXPECT_TRUE(p.Calls.empty()) << c.name;
        EXPECT_EQ(p.ProcessingCount, 1) << c.name;
    }
}

TEST(PipelineEntry, FastEntriesRunTheirDemosaicAloneOnTheCallersImages)
{
    RecordingPipeline p;
    SetList(p, 1000, {{1, 0, 0, 0}});
    SetList(p, 2000, {{8, 0, 0, 0}});
    SetList(p, 12000, {{36, 0, 4, 0}, {37, 0, 0, 0}});
    SetList(p, 13000, {{37, 0, 5, 0}});
    p.Results = {{36, 4}};
    Plane bayer(kRows, kColumns);
    ColourImage planes(kRows, kColumns);
    Rgb8 bytes(kRows, kColumns);
    EXPECT_EQ(p.ProcessingFast(bayer.view(), planes.view()), 4);
    EXPECT_EQ(p.CalledIds(), std::vector<int>{36});
    EXPECT_EQ(p.Calls[0].Bayer, bayer.view());
    EXPECT_EQ(p.Calls[0].Work, planes.view());
    EXPECT_EQ(p.OutputPlanes, planes.view());
    EXPECT_EQ(p.ProcessingFast(bayer.view(), &bytes.view), 0);
    EXPECT_EQ(p.CalledIds(), (std::vector<int>{36, 37}));
    EXPECT_EQ(p.Calls[1].Algorithm, 5);
    EXPECT_EQ(p.Output8, &bytes.view);
    EXPECT_EQ(p.InputImage, bayer.view());
}

TEST(PipelineEntry, ScanRefusesMissingShotsAndStillCountsTheCall)
{
    RecordingPipeline p;
    SetList(p, 10000, {{32, 0, 0, 0}});
    Plane shot(kRows, kColumns);
    ColourImage planes(kRows, kColumns);
    CI2Matrix* none[2] = {shot.view(), nullptr};
    CI2Matrix* one[1] = {shot.view()};
    EXPECT_EQ(p.ProcessingScan(2, none, planes.view()), 3);
    EXPECT_EQ(p.ProcessingScan(0, one, planes.view()), 3);
    EXPECT_EQ(p.ProcessingScan(1, nullptr, planes.view()), 3);
    EXPECT_EQ(p.ProcessingScan(1, one, nullptr), 3);
    EXPECT_TRUE(p.Calls.empty());
    EXPECT_EQ(p.ProcessingCount, 4);
}

TEST(PipelineEntry, ProcessingCounterWrapsAndResetForgetsThePerRunState)
{
    RecordingPipeline p;
    SetList(p, 2000, {{8, 0, 0, 0}});
    ColourImage planes(kRows, kColumns);
    Plane odd(kRows, kColumns + 1);
    p.ProcessingCount = 999998;
    p.Processing(planes.view());
    EXPECT_EQ(p.ProcessingCount, 999999);
    p.Processing(odd.view());  // refused: not counted
    EXPECT_EQ(p.ProcessingCount, 999999);
    p.Processing(planes.view());
    EXPECT_EQ(p.ProcessingCount, 0);
    p.ProcessingPrm();
    EXPECT_EQ(p.ProcessingCount, 0);
    p.Processing(planes.view());
    p.LlidaCount = 17;
    EXPECT_EQ(p.ProcessingReset(), 0);
    EXPECT_EQ(p.ProcessingCount, 0);
    EXPECT_EQ(p.LlidaCount, -2);
}

TEST(PipelineEntry, ParametersComeFromTheSelectedVariantsAndCorrectionsReachEveryStripe)
{
    RecordingPipeline p;
    ProzessPrmListe2 list;
    p.SetFunktionsPrmListe(&list);
    // Variant 3 of the Bayer and the demosaic list is filed; the selection names it.
    SetList(p, 1000, {{1, 6, 0, 0}, {2, 8, 0, 1}});
    SetList(p, 3000, {{0, 2, 0, 0}});
    p.WriteParameterToProzessPrm(1000, 3, &list);
    p.WriteParameterToProzessPrm(3000, 3, &list);
    SetList(p, 1000, {});
    SetList(p, 3000, {});
    int selection[8] = {3, 0, 3, 0, 0, 0, 0, 0};
    p.SetParameter(5000, selection, nullptr);
    int stripes[3] = {0, 2, 0};
    p.SetParameter(7000, stripes, nullptr);
    std::array<int, 11> correction = {64, 1, 4095, 0, 0, 0, 0, 0, 0, 0, 0};
    std::array<double, 6> gains = {2.0, 1.0, 1.5, 1.0, 5000.0, 0.0};
    p.SetParameter(4000, correction.data(), gains.data());

    EXPECT_EQ(p.ProcessingPrm(), 0);
    EXPECT_EQ(p.Loads, (std::vector<std::pair<int, int>>{{1, 6}, {0, 2}}));
    EXPECT_TRUE(p.Calls.empty());
    EXPECT_EQ(p.SelectionNumber[0], 3);
    EXPECT_EQ(p.SelectionNumber[2], 3);

    Plane bayer(kRows, kColumns);
    ColourImage planes(kRows, kColumns);
    p.Loads.clear();
    EXPECT_EQ(p.Processing(bayer.view(), planes.view()), 0);
    EXPECT_EQ(p.CalledIds(), (std::vector<int>{1, 0}));
    EXPECT_TRUE(p.Loads.empty());  // sets already in force
    for (int slot : {0, 1}) {
        std::array<int, 8> ints{};
        std::array<double, 8> doubles{};
        p.StripeInterpolation(slot)->GetParameter(1999, ints.data(), doubles.data());
        EXPECT_EQ(ints[0], 4095) << slot;
        EXPECT_EQ(ints[1], 64) << slot;
        EXPECT_EQ(doubles[0], 2.0) << slot;
        EXPECT_EQ(doubles[2], 1.5) << slot;
    }
}

TEST(PipelineEntry, HighframeRegionOfTheCurrentImagesMatchesTheSizedForm)
{
    RecordingPipeline p;
    CBereich_Offset region;
    EXPECT_EQ(p.GetHighframeProcessingBrc(20, 3, &region), -1);
    Plane bayer(40, 64);
    ColourImage planes(38, 14);
    p.BayerImage = bayer.view();
    p.WorkRgbImage = planes.view();
    CBildDimension in;
    CBildDimension out;
    in.Init(bayer.view());
    out.Init(planes.view());
    for (int id : {20, 21, 25, 0}) {
        CBereich_Offset expected;
        p.GetHighframeProcessingBrc(id, 3, &expected, &in, &out);
        EXPECT_EQ(p.GetHighframeProcessingBrc(id, 3, &region), 0);
        EXPECT_EQ(region.FirstColumn, expected.FirstColumn) << id;
        EXPECT_EQ(region.LastColumn, expected.LastColumn) << id;
        EXPECT_EQ(region.LastRow, expected.LastRow) << id;
    }
}
