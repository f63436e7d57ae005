#include "AblaufUeberwachung.h"
#include "CTimeTable.h"
#include "HalmoInterpolationsInterface1.h"
#include "NoiseScenes.h"
#include "RauschfilterLM003A.h"
#include "TestImages.h"
#include "WurzelLuts000.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using darkroom_test::ColumnMean;
using darkroom_test::Deviation;
using darkroom_test::NoisyStep;
using darkroom_test::Plane;

namespace {

constexpr int kMaxGrey = 16383;

struct Variant
{
    const char* name;
    int id;
    std::function<std::unique_ptr<RauschfilterLM000>()> make;
    // A threshold for the noisy scene: the variants that divide the measure
    // by the root of the brightness need a lower one.
    int threshold;
};

const std::vector<Variant>& Variants()
{
    static const std::vector<Variant> variants = {
        {"LM000", 6005, [] { return std::make_unique<RauschfilterLM000>(); }, 128},
        {"LM001", 6007, [] { return std::make_unique<RauschfilterLM001>(); }, 128},
        {"LM002", 6008, [] { return std::make_unique<RauschfilterLM002>(); }, 128},
        {"LM003", 6009, [] { return std::make_unique<RauschfilterLM003>(); }, 128},
        {"LM010", 6010, [] { return std::make_unique<RauschfilterLM010>(); }, 128},
        {"LM013", 6011, [] { return std::make_unique<RauschfilterLM013>(); }, 128},
        {"LM003A", 6019, [] { return std::make_unique<RauschfilterLM003A>(); }, 128},
        {"LM003B", 6020, [] { return std::make_unique<RauschfilterLM003B>(); }, 32},
        {"LM003C", 6021, [] { return std::make_unique<RauschfilterLM003C>(); }, 32},
    };
    return variants;
}

// Block 6001 ints: every low-pass of the given type and radius, the three
// thresholds, N = 1 and the root-table defaults.
std::vector<int> NoiseBlock(int type, int radius, int threshold = 128)
{
    std::vector<int> ints(40, 0);
    for (int k = 4; k < 16; k += 2) {
        ints[k] = type;
        ints[k + 1] = radius;
    }
    ints[16] = ints[17] = ints[18] = threshold;
    ints[19] = 1;
    ints[35] = 256;
    ints[36] = 6;
    ints[37] = 6;
    return ints;
}

std::vector<std::string> StepNames(const CTimeTable& table)
{
    std::vector<std::string> names;
    for (int i = 1; i < table.Count; ++i) {
        const std::string label = table.Labels[i];
        names.push_back(label.substr(0, label.find(" : ")));
    }
    return names;
}

enum class Form
{
    Plane,
    Planes,
    Mosaic
};

// Runs one form on copies of the inputs; the outputs come back.
int RunForm(RauschfilterLM000& filter, Form form, std::vector<Plane>& in, std::vector<Plane>& out)
{
    switch (form) {
    case Form::Plane: return filter.Filterung(in[0].view(), out[0].view());
    case Form::Mosaic: return filter.FilterungBayermask(in[0].view(), out[0].view());
    default:
        return filter.Filterung(in[0].view(), in[1].view(), in[2].view(), out[0].view(), out[1].view(),
                                out[2].view());
    }
}

}  // namespace

TEST(LocalMeanNoiseFilter, WeightingsBlendByTheStructureMeasure)
{
    struct CaseA
    {
        int x, s, d, threshold, expected;
    };
    // d >= T keeps x; else (x d + s (T - d)) / T, truncated; T <= 0 keeps x.
    const CaseA a[] = {{1000, 2000, 128, 128, 1000}, {1000, 2000, 0, 128, 2000}, {1000, 2000, 64, 128, 1500},
                       {1000, 2001, 1, 3, 1667},     {1000, 2000, 0, 0, 1000},   {1000, 2000, 0, -5, 1000}};
    for (const CaseA& c : a) {
        Plane in(1, 1, c.x), low(1, 1, c.s), structure(1, 1, c.d);
        RauschfilterLM000 filter;
        EXPECT_EQ(filter.WichtungsFilterA(in.view(), low.view(), structure.view(), c.threshold), 0);
        EXPECT_EQ(low.at(0, 0), c.expected) << c.d << " " << c.threshold;
    }

    struct CaseB
    {
        int f, greenThreshold, e, combinedThreshold, expected;
    };
    const CaseB b[] = {
        {129, 128, 0, 181, 1000},   // green above its threshold
        {0, 128, 182, 181, 1000},   // own measure above the combined one
        {64, 128, 150, 181, 1500},  // green relatively flatter: (1000*64 + 2000*64) / 128
        {100, 100, 50, 200, 1750},  // own flatter: (1000*50 + 2000*150) / 200
        {64, 128, 100, 200, 1500},  // tie F Tc = E Tg: the own measure decides
        {0, 0, 0, 0, 1000},         // both thresholds 0: no blend, x stays
        {0, 0, 10, 20, 1500},       // green threshold 0 still lets the own one blend
    };
    for (const CaseB& c : b) {
        Plane in(1, 1, 1000), low(1, 1, 2000), green(1, 1, c.f), own(1, 1, c.e);
        RauschfilterLM000 filter;
        EXPECT_EQ(filter.WichtungsFilterB(in.view(), low.view(), green.view(), c.greenThreshold, own.view(),
                                          c.combinedThreshold),
                  0);
        EXPECT_EQ(low.at(0, 0), c.expected) << c.f << " " << c.e;
    }

    Plane in(2, 2), small(2, 1), low(2, 2, 7);
    RauschfilterLM000 filter;
    EXPECT_EQ(filter.WichtungsFilterA(in.view(), small.view(), in.view(), 1), 1);
    EXPECT_EQ(filter.WichtungsFilterA(in.view(), low.view(), small.view(), 1), 2);
    EXPECT_EQ(low.pixels(), std::vector<unsigned short>(4, 7));
}

// With every low-pass radius 0 the low-passes are copies, so every variant
// and every form returns its input: the transposing variants turn their
// planes back on a non-square image, and an odd mosaic's last row and
// column pass through.
TEST(LocalMeanNoiseFilter, RadiusZeroReturnsTheInputInEveryForm)
{
    const std::vector<int> ints = NoiseBlock(1, 0);
    std::vector<int> general = {kMaxGrey, 0};
    std::vector<double> factors = {1.0, 1.0, 1.0};
    for (const Variant& v : Variants())
        for (Form form : {Form::Plane, Form::Planes, Form::Mosaic}) {
            SCOPED_TRACE(std::string(v.name) + " form " + std::to_string(static_cast<int>(form)));
            std::vector<Plane> in, out;
            for (int i = 0; i < 3; ++i) {
                in.emplace_back(form == Form::Mosaic ? 15 : 14, form == Form::Mosaic ? 21 : 22);
                in.back().randomise(10 + i, kMaxGrey);
                out.emplace_back(in.back().rows(), in.back().columns(), 1);
            }
            std::vector<Plane> original(in.begin(), in.end());
            auto filter = v.make();
            filter->SetParameter(const_cast<int*>(ints.data()), nullptr);
            filter->SetParameterHKIA(general.data(), factors.data());
            ASSERT_EQ(RunForm(*filter, form, in, out), 0);
            const int planes = form == Form::Planes ? 3 : 1;
            for (int i = 0; i < planes; ++i) {
                EXPECT_EQ(out[i].view()->Rows, original[i].rows());
                EXPECT_EQ(out[i].view()->Columns, original[i].columns());
                EXPECT_EQ(out[i].pixels(), original[i].pixels()) << "plane " << i;
            }
        }
}

// Every variant keeps a flat field exactly and, on a noisy step, lowers the
// noise on both sides while the step keeps its height, in all three forms
// (run through the interface under its id).
TEST(LocalMeanNoiseFilter, EveryVariantLowersNoiseAndKeepsEdges)
{
    constexpr int kRows = 64, kColumns = 64, kEdge = 32, kLow = 2000, kStep = 4000;
    for (const Variant& v : Variants())
        for (Form form : {Form::Plane, Form::Planes, Form::Mosaic}) {
            SCOPED_TRACE(std::string(v.name) + " form " + std::to_string(static_cast<int>(form)));
            std::unique_ptr<HalmoInterpolationsInterface> owner(CreateHalmoInterpolationsInterface(kMaxGrey));
            auto& hi = static_cast<HalmoInterpolationsInterface1&>(*owner);
            CBereich_Offset region;
            region.Init2(0, 0, kRows - 1, kColumns - 1, 0);
            const auto run = [&](std::vector<Plane>& in, std::vector<Plane>& out) {
                switch (form) {
                case Form::Plane: return hi.RauschFilter(v.id, &region, in[0].view(), out[0].view());
                case Form::Mosaic: return hi.RauschFilterBM(v.id, &region, in[0].view(), out[0].view());
                default:
                    return hi.RauschFilter(v.id, &region, in[0].view(), in[1].view(), in[2].view(), out[0].view(),
                                           out[1].view(), out[2].view());
                }
            };
            const int planes = form == Form::Planes ? 3 : 1;
            const std::vector<int> ints = NoiseBlock(1, 1, v.threshold);
            std::copy(ints.begin(), ints.end(), hi.Blocks[HalmoInterpolationsInterface1::kNoisefilter].Ints);

            std::vector<Plane> flat, flatOut;
            for (int i = 0; i < 3; ++i) {
                flat.emplace_back(kRows, kColumns, 3000 + 500 * i);
                flatOut.emplace_back(kRows, kColumns);
            }
            ASSERT_EQ(run(flat, flatOut), 0);
            for (int i = 0; i < planes; ++i)
                EXPECT_EQ(flatOut[i].pixels(), std::vector<unsigned short>(kRows * kColumns, 3000 + 500 * i));

            std::vector<Plane> noisy, out, original;
            for (int i = 0; i < 3; ++i) {
                noisy.push_back(NoisyStep(kRows, kColumns, kLow + 300 * i, kStep, kEdge, 40.0, 21 + i));
                original.push_back(noisy.back());
                out.emplace_back(kRows, kColumns);
            }
            ASSERT_EQ(run(noisy, out), 0);
            for (int i = 0; i < planes; ++i) {
                const Plane& o = out[i];
                const Plane& n = original[i];
                // Noise on each side of the step, away from it.
                EXPECT_LT(Deviation(o, 4, 60, 4, 26), 0.7 * Deviation(n, 4, 60, 4, 26)) << "plane " << i;
                EXPECT_LT(Deviation(o, 4, 60, 38, 60), 0.7 * Deviation(n, 4, 60, 38, 60)) << "plane " << i;
                // The step stays within two columns, as high as before.
                EXPECT_GT(ColumnMean(o, kEdge + 1, 4, 60) - ColumnMean(o, kEdge - 2, 4, 60), 0.95 * kStep);
                EXPECT_NEAR(ColumnMean(o, kEdge - 3, 4, 60), ColumnMean(n, kEdge - 3, 4, 60), 20.0);
                EXPECT_NEAR(ColumnMean(o, kEdge + 2, 4, 60), ColumnMean(n, kEdge + 2, 4, 60), 20.0);
            }
        }
}

// The recorded steps of each variant and form, and the progress totals the
// interface sets from GetMaxSendCount (three planes) and GetMaxSendCount0
// (one plane; four times that for a mosaic).
TEST(LocalMeanNoiseFilter, RecordsItsStepsAndReportsItsTotals)
{
    struct Case
    {
        const char* name;
        int iterations;
        int planesSteps, planeSteps, mosaicSteps, planesTotal, planeTotal;
    };
    const Case cases[] = {
        {"LM000", 1, 15, 4, 16, 15, 4},   {"LM001", 1, 18, 5, 20, 18, 5},     {"LM002", 1, 47, 15, 56, 47, 15},
        {"LM003", 1, 65, 21, 80, 65, 21}, {"LM010", 1, 15, 4, 16, 15, 4},     {"LM013", 1, 53, 17, 64, 65, 21},
        {"LM003A", 1, 65, 21, 80, 65, 21}, {"LM003A", 3, 145, 21, 80, 145, 21}, {"LM003B", 2, 105, 21, 80, 105, 21},
        {"LM003C", 1, 65, 21, 80, 65, 21}, {"LM003A", 0, 29, 21, 80, 29, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " N=" + std::to_string(c.iterations));
        const Variant* variant = nullptr;
        for (const Variant& v : Variants())
            if (std::string(v.name) == c.name)
                variant = &v;
        ASSERT_NE(variant, nullptr);
        std::vector<int> ints = NoiseBlock(1, 1);
        ints[19] = c.iterations;
        const int counts[3] = {c.planeSteps, c.planesSteps, c.mosaicSteps};
        for (Form form : {Form::Plane, Form::Planes, Form::Mosaic}) {
            std::vector<Plane> in, out;
            for (int i = 0; i < 3; ++i) {
                in.push_back(NoisyStep(12, 16, 1000, 500, 8, 20.0, 3 + i));
                out.emplace_back(12, 16);
            }
            auto filter = variant->make();
            filter->SetParameter(ints.data(), nullptr);
            CTimeTable table;
            filter->SetZeitTabelle(&table);
            ASSERT_EQ(RunForm(*filter, form, in, out), 0);
            EXPECT_EQ(table.Count - 1, counts[static_cast<int>(form)]);
        }
        auto filter = variant->make();
        filter->SetParameter(ints.data(), nullptr);
        EXPECT_EQ(filter->GetMaxSendCount(nullptr, nullptr), c.planesTotal);
        EXPECT_EQ(filter->GetMaxSendCount0(nullptr, nullptr), c.planeTotal);
    }

    // The steps of the plain filter on three planes: the combined
    // thresholds are truncated, sqrt(128^2 + 128^2) giving 181.
    std::vector<Plane> in, out;
    for (int i = 0; i < 3; ++i) {
        in.emplace_back(8, 8, 100);
        out.emplace_back(8, 8);
    }
    RauschfilterLM000 filter;
    CTimeTable table;
    filter.SetZeitTabelle(&table);
    ASSERT_EQ(RunForm(filter, Form::Planes, in, out), 0);
    EXPECT_EQ(StepNames(table),
              (std::vector<std::string>{"FarbDifferenzenPur 16383 0 ", "TP1 1 1 ", "TP2 1 1 ",
                                        "BildDifferenzAbsolut 0 0 ", "WichtungsFilterA 128 0 ",
                                        "SchnelleBildCopy 0 0 ", "TP3 1 1 ", "TP4 1 1 ", "BildDifferenzAbsolut 0 0 ",
                                        "WichtungsFilterB 128 181 ", "TP3 1 1 ", "TP4 1 1 ",
                                        "BildDifferenzAbsolut 0 0 ", "WichtungsFilterB 128 181 ",
                                        "FarbSummenPur 16383 0 "}));
}
