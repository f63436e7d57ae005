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
                const auto kind = form == Form::Plane    ? darkroom_test::NoiseForm::Plane
                                  : form == Form::Mosaic ? darkroom_test::NoiseForm::Mosaic
                                                         : darkroom_test::NoiseForm::Planes;
                return darkroom_test::RunNoiseOperation(hi, v.id, kind, &region, in, out);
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

namespace {

// The three outputs of a three-plane run of filter on a noisy colour scene.
std::vector<Plane> ThreePlaneResult(RauschfilterLM000& filter, unsigned seed)
{
    std::vector<Plane> in, out;
    for (int i = 0; i < 3; ++i) {
        in.push_back(NoisyStep(20, 26, 1500 + 400 * i, 3000, 13, 60.0, seed + i));
        out.emplace_back(20, 26);
    }
    EXPECT_EQ(RunForm(filter, Form::Planes, in, out), 0);
    return out;
}

}  // namespace

TEST(LocalMeanNoiseFilter, IterationsRootTablesAndChannelFactorsChangeOnlyTheirStep)
{
    std::vector<int> ints = NoiseBlock(1, 1);
    std::vector<int> general = {kMaxGrey, 0};
    std::vector<double> ones = {1.0, 1.0, 1.0};
    RauschfilterLM003 base;
    base.SetParameter(ints.data(), nullptr);
    const std::vector<Plane> reference = ThreePlaneResult(base, 7);

    // One iteration of filter B is the plain separable filter.
    RauschfilterLM003A once;
    once.SetParameter(ints.data(), nullptr);
    const std::vector<Plane> onceResult = ThreePlaneResult(once, 7);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(onceResult[i].pixels(), reference[i].pixels());
    // Three smooth the colour differences further; green is not repeated.
    ints[19] = 3;
    RauschfilterLM003A thrice;
    thrice.SetParameter(ints.data(), nullptr);
    const std::vector<Plane> thriceResult = ThreePlaneResult(thrice, 7);
    EXPECT_EQ(thriceResult[1].pixels(), reference[1].pixels());
    EXPECT_NE(thriceResult[0].pixels(), reference[0].pixels());

    // A knee above max grey makes every inverse-root entry 2^c: the scaled
    // measure is the plain one.
    ints[19] = 1;
    ints[35] = kMaxGrey + 1;
    WurzelLuts000 luts;
    RauschfilterLM003B flat;
    flat.SetParameter(ints.data(), nullptr);
    flat.SetParameterHKIA(general.data(), ones.data());
    flat.SetLutWurzel(&luts);
    EXPECT_EQ(luts.Knee, kMaxGrey + 1);
    const std::vector<Plane> flatResult = ThreePlaneResult(flat, 7);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(flatResult[i].pixels(), reference[i].pixels());
    // A new max grey rebuilds the tables, so a look-up never leaves them.
    std::vector<int> smaller = {1000, 0};
    flat.SetParameterHKIA(smaller.data(), ones.data());
    EXPECT_EQ(luts.MaxGrey, 1000);

    // Channel factors 1, 2, 1 double the red and blue thresholds; factors
    // that are all 0 or below leave them alone.
    ints = NoiseBlock(1, 1);
    RauschfilterLM003C scaled;
    scaled.SetParameter(ints.data(), nullptr);
    std::vector<double> factors = {1.0, 2.0, 1.0};
    EXPECT_EQ(scaled.SetParameterHKIA(general.data(), factors.data()), 0);
    std::vector<int> back(40, 0);
    scaled.GetParameter(back.data(), nullptr);
    EXPECT_EQ(back[16], 128);
    EXPECT_EQ(back[17], 256);
    EXPECT_EQ(back[18], 256);
    std::vector<double> none = {0.0, -1.0, 0.0};
    scaled.SetParameter(ints.data(), nullptr);
    scaled.SetParameterHKIA(general.data(), none.data());
    scaled.GetParameter(back.data(), nullptr);
    EXPECT_EQ(back[17], 128);
}

TEST(LocalMeanNoiseFilter, BrightnessScalesTheMeasureByTheInverseRoot)
{
    // Knee a = 64, c = 6: at a brightness of 4a the table holds 2^5, so a
    // difference is halved (truncated); below the knee it stays.
    RauschfilterLM003B filter;
    std::vector<int> ints = NoiseBlock(1, 1);
    ints[35] = 64;
    filter.SetParameter(ints.data(), nullptr);
    WurzelLuts000 luts;
    filter.SetLutWurzel(&luts);
    Plane once({{300, 100, 40000}}), twice({{256, 50, 65535}});
    EXPECT_EQ(filter.WichtungsBerechnung(once.view(), twice.view()), 0);
    EXPECT_EQ(twice.at(0, 0), 22);  // |300 - 256| / 2
    EXPECT_EQ(twice.at(0, 1), 50);  // below the knee
    // A brightness above max grey takes the last entry.
    EXPECT_EQ(twice.at(0, 2), static_cast<int>((25535LL * luts.InverseRootLut[kMaxGrey]) >> 6));
    // The colour form looks up the distance from max grey, the zero point of
    // the colour differences: 32 lies below the knee, 256 is 4a.
    Plane once2({{kMaxGrey + 300, kMaxGrey + 300}}), twice2({{kMaxGrey + 32, kMaxGrey - 256}});
    EXPECT_EQ(filter.WichtungsBerechnung2(once2.view(), twice2.view()), 0);
    EXPECT_EQ(twice2.at(0, 0), 268);
    EXPECT_EQ(twice2.at(0, 1), 278);
}

TEST(LocalMeanNoiseFilter, FailuresReturnTheirCodeAndLeaveThePlanesSizes)
{
    const auto stopAt = [](int done, int, void* context) { return done >= *static_cast<int*>(context) ? 1 : 0; };
    int limit = 10;
    AblaufUeberwachung monitor(5);
    monitor.CallbackInterval = 1;
    monitor.SetCountMsgmCV(reinterpret_cast<void*>(+stopAt));
    monitor.PointerContext = &limit;

    // An abort in the second pass of a transposing filter: the caller's
    // non-square planes get their sizes back.
    for (Form form : {Form::Plane, Form::Planes}) {
        std::vector<Plane> in, out;
        for (int i = 0; i < 3; ++i) {
            in.push_back(NoisyStep(10, 18, 1000, 500, 9, 20.0, i));
            out.emplace_back(10, 18);
        }
        RauschfilterLM003 filter;
        filter.SetAblaufUeberwachung(&monitor);
        limit = form == Form::Plane ? 15 : 40;
        monitor.ResetCounter();
        EXPECT_EQ(RunForm(filter, form, in, out), 5);
        for (int i = 0; i < 3; ++i)
            for (Plane* p : {&in[i], &out[i]}) {
                EXPECT_EQ(p->view()->Rows, 10);
                EXPECT_EQ(p->view()->Columns, 18);
            }
    }

    // A box window wider than the plane (7) and planes that do not fit (8).
    std::vector<int> box = NoiseBlock(0, 2);
    std::vector<Plane> small, smallOut;
    for (int i = 0; i < 3; ++i) {
        small.emplace_back(6, 30, 100);
        smallOut.emplace_back(6, 30, 9);
    }
    RauschfilterLM002 rows;
    rows.SetParameter(box.data(), nullptr);
    EXPECT_EQ(RunForm(rows, Form::Plane, small, smallOut), 7);
    RauschfilterLM000 plain;
    Plane a(8, 8), b(8, 7), c(1, 8);
    EXPECT_EQ(plain.Filterung(a.view(), b.view()), 8);
    EXPECT_EQ(plain.Filterung(a.view(), a.view()), 8);
    EXPECT_EQ(plain.FilterungBayermask(c.view(), c.view()), 8);
    EXPECT_EQ(plain.Filterung(a.view(), a.view(), a.view(), b.view(), b.view(), b.view()), 8);
}

TEST(LocalMeanNoiseFilter, MosaicMayBeFilteredInPlace)
{
    Plane mosaic = NoisyStep(17, 24, 3000, 2000, 12, 50.0, 9);
    Plane separate(17, 24);
    RauschfilterLM001 filter;
    ASSERT_EQ(filter.FilterungBayermask(mosaic.view(), separate.view()), 0);
    ASSERT_EQ(filter.FilterungBayermask(mosaic.view(), mosaic.view()), 0);
    EXPECT_EQ(mosaic.pixels(), separate.pixels());
}

// The gradient leaves a frame of its work plane unwritten; the result must
// not depend on what the caller's output planes held before.
TEST(LocalMeanNoiseFilter, GradientVariantDoesNotReadStaleFramePixels)
{
    std::vector<std::vector<unsigned short>> results;
    for (unsigned short fill : {0, 65535}) {
        std::vector<Plane> in, out;
        for (int i = 0; i < 3; ++i) {
            in.push_back(NoisyStep(12, 14, 2000, 3000, 7, 30.0, 40 + i));
            out.emplace_back(12, 14, fill);
        }
        RauschfilterLM010 filter;
        ASSERT_EQ(RunForm(filter, Form::Planes, in, out), 0);
        results.push_back(out[0].pixels());
        results.back().insert(results.back().end(), out[2].pixels().begin(), out[2].pixels().end());
    }
    EXPECT_EQ(results[0], results[1]);
}
