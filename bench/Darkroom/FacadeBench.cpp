// Four facades beside the interface operations they end in, on the same
// planes and parameters: the sharpening of the main road (11005), the
// curvature noise filter (6018), the band-pass moire filter (7003) and the
// standard defect correction (509). A facade run wraps the caller's
// buffers, checks them, pushes its parameter blocks and calls the
// operation; the direct run has the facade push its blocks once before the
// timing and calls the operation on views of the same buffers. What a pair
// differs by is the facade's own cost per call, nearly all of it the push of
// the general block, which has every member take the max grey again (the
// SUSAN noise filter rebuilds its tables then).
//
// The planes are 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel planes of a medium-format back (8000 x 6000). The filters read
// a region four pixels inside the planes into outputs of its size, so their
// inputs stay as they are; the defect correction works in place and gets a
// fresh copy of its frame before each iteration (outside the timing, for
// the filters too, so that both sides of every pair pay the same pause).
#include "CBlemishPixel.h"
#include "CCAP_BandpassAntiMoire.h"
#include "CCAP_Blemishes.h"
#include "CCAP_NoiseFilter.h"
#include "CCAP_SharpeningFilter.h"
#include "DefektVektor.h"
#include "HalmoInterpolationsInterface.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using darkroom_bench::Image;
using darkroom_bench::RandomImage;

namespace {

constexpr int kMaxGrey = 16383;
constexpr int kMargin = 4;

// Input planes, the region inside them and outputs of the region's size.
struct Planes
{
    Planes()
        : rows(static_cast<int>(darkroom_bench::Plane().rows)),
          columns(static_cast<int>(darkroom_bench::Plane().columns)),
          r(RandomImage(rows, columns, 1, kMaxGrey)),
          g(RandomImage(rows, columns, 2, kMaxGrey)),
          b(RandomImage(rows, columns, 3, kMaxGrey)),
          outR(rows - 2 * kMargin, columns - 2 * kMargin),
          outG(rows - 2 * kMargin, columns - 2 * kMargin),
          outB(rows - 2 * kMargin, columns - 2 * kMargin)
    {
        region.Init2(kMargin, kMargin, columns - 1 - kMargin, rows - 1 - kMargin, 0);
    }
    int rows;
    int columns;
    Image r, g, b;
    Image outR, outG, outB;
    CBereich_Offset region;
};

// One facade and its operation on one interface. Each case gives the
// facade's call, the operation's call and how the direct run gets the
// facade's parameters into the interface.
struct Case
{
    Case() : owner(nullptr), hi(owner.Interface) {}
    CCAP_Interface owner;
    HalmoInterpolationsInterface* hi;
};

struct Sharpening : Case
{
    Sharpening() : facade(hi) { facade.AlgorithmId = 11005; }
    void Push() { facade.UpdateParameterToInterface(); }
    int Facade()
    {
        return facade.SharpeningFilter(p.columns, p.rows, p.r.pixels.data(), p.g.pixels.data(), p.b.pixels.data(),
                                       &p.region, p.outR.pixels.data(), p.outG.pixels.data(), p.outB.pixels.data());
    }
    int Direct()
    {
        return hi->SchaerfeFilter(11005, &p.region, &p.r.view, &p.g.view, &p.b.view, &p.outR.view, &p.outG.view,
                                  &p.outB.view);
    }
    void Restore() {}
    const Image& Counted() const { return p.outR; }
    Planes p;
    CCAP_SharpeningFilter facade;
};

struct Noise : Case
{
    Noise() : facade(hi) { facade.AlgorithmId = 6018; }
    void Push() { facade.UpdateParameterToInterface(); }
    int Facade()
    {
        return facade.NoiseFilter(p.columns, p.rows, p.r.pixels.data(), p.g.pixels.data(), p.b.pixels.data(),
                                  &p.region, p.outR.pixels.data(), p.outG.pixels.data(), p.outB.pixels.data(),
                                  nullptr);
    }
    int Direct()
    {
        return hi->RauschFilter(6018, &p.region, &p.r.view, &p.g.view, &p.b.view, &p.outR.view, &p.outG.view,
                                &p.outB.view);
    }
    void Restore() {}
    const Image& Counted() const { return p.outR; }
    Planes p;
    CCAP_NoiseFilter facade;
};

struct BandpassMoire : Case
{
    BandpassMoire() : facade(hi) {}
    // The facade writes the max grey into the general block and its four
    // values into the band-pass block.
    void Push()
    {
        int ints[40] = {};
        double doubles[40] = {};
        hi->GetParameter(1999, ints, doubles);
        ints[0] = facade.MaxGrey;
        hi->SetParameter(1999, ints, doubles);
        hi->GetParameter(7001, ints, doubles);
        std::copy_n(facade.BandpassValues, 4, ints);
        hi->SetParameter(7001, ints, doubles);
    }
    int Facade()
    {
        return facade.Filter(p.columns, p.rows, p.r.pixels.data(), p.g.pixels.data(), p.b.pixels.data(), &p.region,
                             p.outR.pixels.data(), p.outG.pixels.data(), p.outB.pixels.data());
    }
    int Direct()
    {
        return hi->BandpassMoireFilter(7003, &p.region, &p.r.view, &p.g.view, &p.b.view, &p.outR.view, &p.outG.view,
                                       &p.outB.view);
    }
    void Restore() {}
    const Image& Counted() const { return p.outR; }
    Planes p;
    CCAP_BandpassAntiMoire facade;
};

// A dark frame with a hot or dead pixel in every few thousand, listed as
// point defects, and a few defective columns; the facade and the direct
// run each hold the same list.
struct DefectCorrection : Case
{
    DefectCorrection()
        : facade(hi),
          frame(RandomImage(static_cast<int>(darkroom_bench::Plane().rows),
                            static_cast<int>(darkroom_bench::Plane().columns), 4, 40)),
          image(frame.view.Rows, frame.view.Columns)
    {
        for (std::size_t i = 0; i < frame.pixels.size(); i += kDefectSpacing)
            frame.pixels[i] = static_cast<unsigned short>(i % 2 ? 12000 : 0);
        for (CBlemishPixel2* l : {&facade.DefectList, &list}) {
            const int columns = frame.view.Columns;
            for (std::size_t i = 0; i < frame.pixels.size(); i += kDefectSpacing)
                l->PDV->AddPunktDefekt(static_cast<int>(i) / columns, static_cast<int>(i) % columns);
            for (int c = 100; c < columns; c += 250)
                l->SDV->AddSpaltenDefekt(c, 10, frame.view.Rows - 10);
            l->Punktdefekte = l->PDV->akt_anz;
            l->Spaltendefekte = l->SDV->akt_anz;
        }
    }
    void Push() { facade.UpdateParameterToInterface(); }
    int Facade() { return facade.BlemishCorrect(image.view.Columns, image.view.Rows, image.pixels.data()); }
    int Direct() { return hi->BlemishKorrektur(509, &image.view, &list); }
    void Restore() { image.pixels = frame.pixels; }
    const Image& Counted() const { return image; }
    static constexpr std::size_t kDefectSpacing = 4099;
    CCAP_Blemishes facade;
    CBlemishPixel2 list;
    Image frame;
    Image image;
};

// The in-place correction gets its frame back before each iteration,
// outside the timing; the filters restore nothing.
template <typename Work, bool facade>
void Run(benchmark::State& state)
{
    Work work;
    if (!facade)
        work.Push();
    for (auto _ : state) {
        state.PauseTiming();
        work.Restore();
        state.ResumeTiming();
        benchmark::DoNotOptimize(facade ? work.Facade() : work.Direct());
    }
    darkroom_bench::Pixels(state, work.Counted());
}

BENCHMARK_TEMPLATE2(Run, Sharpening, true)->Name("Sharpening/Facade")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE2(Run, Sharpening, false)->Name("Sharpening/Direct")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE2(Run, Noise, true)->Name("Noise/Facade")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE2(Run, Noise, false)->Name("Noise/Direct")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE2(Run, BandpassMoire, true)->Name("BandpassMoire/Facade")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE2(Run, BandpassMoire, false)->Name("BandpassMoire/Direct")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE2(Run, DefectCorrection, true)->Name("DefectCorrection/Facade")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE2(Run, DefectCorrection, false)->Name("DefectCorrection/Direct")->Unit(benchmark::kMillisecond);

}  // namespace
