// One whole development through the pipeline's entry point, side by side
// with LibRaw's dcraw_emu on the same mosaic in the same run.
//
// Ours: black and white shading with short, long and white references,
// white correction on the mosaic, the demosaic 2133, the colour
// transformation and the tone table, with as many stripes as the machine has
// cores. The timed part is the call of Processing; the mosaic is restored
// outside it, since the shading works in place.
//
// The peer: dcraw_emu -q 3 (AHD; OpenMP on all cores) with a white balance
// and sRGB output on the same mosaic written as a DNG through the DNG bridge.
// Its time is the one it reports itself with -timing for dcraw_process()
// (black subtraction, white scaling, demosaic, colour conversion), which
// leaves out reading and unpacking the file and writing the result.
// peer_ms is that time, ratio is peer_ms over ours: above 1 we are faster.
// The per-stage counters (ms) time each function the driver runs.
// Without dcraw_emu (Debian package libraw-bin) only ours is timed.
//
// The mosaic is 1 Mpixel by default; DARKROOM_BENCH_FULL=1 takes the
// 51-Mpixel mosaic. Run with --benchmark_repetitions for medians.
#include "BildEntwicklungInterface1.h"
#include "DMatrizen000.h"
#include "HalmoFarbtransformationsInterface.h"
#include "RowBands.h"

#include "BenchImages.h"
#include "BenchPeer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using darkroom_bench::Image;

namespace {

constexpr int kMaxGrey = 16383;
constexpr int kBlack = 256;
constexpr int kImageTime = 2000000;  // microseconds, between the two black references
constexpr std::array<double, 3> kWhiteGains = {0.8, 1.0, 0.6};

// The cores this process may run on (what OpenMP gives dcraw_emu too).
int Cores()
{
    return std::clamp(darkroom::UsableProcessors(), 1, BildEntwicklungInterface1::kMaxStripes);
}

// Red at the top left.
int ChannelAt(long r, long c)
{
    return (r & 1) == 0 ? ((c & 1) == 0 ? 0 : 1) : ((c & 1) == 0 ? 1 : 2);
}

// A photograph-like mosaic: broad colour gradients and fine detail under a
// lens falloff, with sensor noise, on the black level.
Image SceneMosaic(long rows, long columns)
{
    Image mosaic(static_cast<int>(rows), static_cast<int>(columns));
    std::vector<double> across(static_cast<std::size_t>(columns));
    std::vector<double> detail(static_cast<std::size_t>(columns));
    for (long c = 0; c < columns; ++c) {
        const double x = double(c) / columns - 0.5;
        across[static_cast<std::size_t>(c)] = x;
        detail[static_cast<std::size_t>(c)] = std::sin(0.02 * c * (1 + 4 * x * x));
    }
    std::uint32_t noise = 12345;
    for (long r = 0; r < rows; ++r) {
        const double y = double(r) / rows - 0.5;
        const double band = std::cos(0.015 * r);
        unsigned short* row = mosaic.pixels.data() + r * columns;
        for (long c = 0; c < columns; ++c) {
            const double x = across[static_cast<std::size_t>(c)];
            const double falloff = 1.0 - 0.8 * (x * x + y * y);
            const std::array<double, 3> level = {5000 + 3000 * x, 7000 + 2000 * y, 4000 - 2500 * x * y};
            const double texture = 1.0 + 0.25 * detail[static_cast<std::size_t>(c)] * band;
            noise = noise * 1664525u + 1013904223u;
            const double v = kBlack + level[static_cast<std::size_t>(ChannelAt(r, c))] * falloff * texture +
                             double(noise >> 24) - 128.0;
            row[c] = static_cast<unsigned short>(std::clamp(v, 0.0, double(kMaxGrey)));
        }
    }
    return mosaic;
}

// A black reference: the black level with a fixed pattern of its own.
Image BlackReference(long rows, long columns, int level, std::uint32_t seed)
{
    Image black = darkroom_bench::RandomImage(static_cast<int>(rows), static_cast<int>(columns), seed, 40);
    for (auto& p : black.pixels)
        p = static_cast<unsigned short>(p + level);
    return black;
}

// A white reference: an even field under the lens falloff.
Image WhiteReference(long rows, long columns)
{
    Image white(static_cast<int>(rows), static_cast<int>(columns));
    for (long r = 0; r < rows; ++r)
        for (long c = 0; c < columns; ++c) {
            const double x = double(c) / columns - 0.5;
            const double y = double(r) / rows - 0.5;
            white.pixels[static_cast<std::size_t>(r * columns + c)] =
                static_cast<unsigned short>(kBlack + 12000 * (1.0 - 0.6 * (x * x + y * y)) + ((r * 7 + c * 3) % 31));
        }
    return white;
}

struct Matrix3 : DMatrix
{
    explicit Matrix3(const std::array<double, 9>& v) : DMatrix(3, 3) { std::copy(v.begin(), v.end(), Elements); }
};

// The image parameters a reference or the image is recorded with.
void SetImageParameters(BildEntwicklungInterface1& p, int time)
{
    int ints[8] = {kBlack, 0, kMaxGrey, 0, time, 0, 0, 0};
    double doubles[6] = {1, 1, 1, 1, 5000, 0};
    p.SetParameter(6000, ints, doubles);
}

// The catalogue ids of the development and the counters of their times.
constexpr std::array<std::pair<int, const char*>, 5> kStages = {{{3, "shading_ms"},
                                                                 {15, "white_ms"},
                                                                 {0, "demosaic_ms"},
                                                                 {10, "colour_ms"},
                                                                 {14, "lut_ms"}}};

// The pipeline with the wall time of every function the driver runs.
class TimedPipeline : public BildEntwicklungInterface1
{
public:
    int ProcessingFunction(int id, int number, int algorithm) override
    {
        const auto start = std::chrono::steady_clock::now();
        const int result = BildEntwicklungInterface1::ProcessingFunction(id, number, algorithm);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        for (std::size_t s = 0; s < kStages.size(); ++s)
            if (kStages[s].first == id)
                stageMs[s] += result == 0 ? ms : 0.0;
        return result;
    }

    // Milliseconds summed over the runs; a stage that failed adds nothing.
    std::array<double, kStages.size()> stageMs{};
};

// The pipeline configured for the development, its references and images.
struct Development
{
    Development()
        : size(darkroom_bench::DevelopmentPlane()),
          rows(size.rows),
          columns(size.columns),
          original(SceneMosaic(rows, columns)),
          input(static_cast<int>(rows), static_cast<int>(columns)),
          blackShort(BlackReference(rows, columns, kBlack - 20, 5)),
          blackLong(BlackReference(rows, columns, kBlack + 20, 6)),
          white(WhiteReference(rows, columns))
    {
        output.Create(static_cast<int>(rows), static_cast<int>(columns));

        int parallel[3] = {0, Cores(), 0};
        p.SetParameter(7000, parallel, nullptr);
        std::array<int, BildEntwicklungInterface1::kWorkInts> ints{};
        std::array<double, BildEntwicklungInterface1::kWorkDoubles> doubles{};
        p.GetParameter(4000, ints.data(), doubles.data());
        ints[0] = kBlack;
        ints[1] = 0;  // a power curve
        ints[2] = kMaxGrey;
        ints[3] = 0;  // red at the top left
        std::copy(kWhiteGains.begin(), kWhiteGains.end(), doubles.begin());
        doubles[3] = 2.2;
        p.SetParameter(4000, ints.data(), doubles.data());

        int bayer[9] = {2, 3, 0, 0, 0, 15, 0, 0, 0};
        int toRgb[5] = {1, 0, 0, 2133, 0};
        int rgb[9] = {2, 10, 0, 0, 0, 14, 0, 0, 0};
        p.SetParameter(1000, bayer, nullptr);
        p.SetParameter(3000, toRgb, nullptr);
        p.SetParameter(2000, rgb, nullptr);

        Matrix3 m({1.6, -0.4, -0.2, -0.3, 1.5, -0.2, 0.0, -0.5, 1.5});
        for (int k = 0; k < Cores(); ++k)
            if (HalmoFarbtransformationsInterface* colour = p.StripeFarbtransformation(k))
                colour->Init(1, &m);

        SetImageParameters(p, 1000000);
        p.SetSchwarzRefShort(&blackShort.view);
        SetImageParameters(p, 3000000);
        p.SetSchwarzRefLong(&blackLong.view);
        p.SetWeissRef(&white.view);
        SetImageParameters(p, kImageTime);
    }
    ~Development() { output.Clear(); }

    // One development of the restored mosaic; the time of Processing alone.
    double Run(int& result)
    {
        std::memcpy(input.pixels.data(), original.pixels.data(), original.pixels.size() * sizeof(unsigned short));
        const auto start = std::chrono::steady_clock::now();
        result = p.Processing(&input.view, &output);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    darkroom_bench::PlaneSize size;
    long rows;
    long columns;
    // Owned pixels with views over them: made in place, never copied.
    Image original;
    Image input;
    Image blackShort;
    Image blackLong;
    Image white;
    C3I2Matrizen output;
    TimedPipeline p;
};

// dcraw_emu on the mosaic as a DNG. Ready when the program is installed and
// read the file back.
class Peer
{
public:
    explicit Peer(const Image& mosaic)
    {
        if (!folder_.ok())
            return;
        dng_ = folder_.file("mosaic.dng");
        result_ = folder_.file("mosaic.ppm");
        report_ = folder_.file("timing.txt");
        ready_ = darkroom_bench::WriteMosaicDng(dng_, mosaic.pixels.data(), mosaic.view.Rows, mosaic.view.Columns,
                                                14, kBlack) &&
                 Milliseconds().has_value();
    }

    bool ready() const { return ready_; }

    // The time dcraw_emu reports for dcraw_process(), in milliseconds.
    std::optional<double> Milliseconds()
    {
        // White gains as multipliers of R, G, B, G like ours.
        const std::string red = std::to_string(kWhiteGains[0]);
        const std::string blue = std::to_string(kWhiteGains[2]);
        if (!darkroom_bench::RunProgram({"dcraw_emu", "-timing", "-q", "3", "-4", "-o", "1", "-r", red, "1", blue,
                                         "1", "-H", "0", "-Z", result_, dng_},
                                        report_))
            return std::nullopt;
        std::ifstream in(report_);
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t at = line.find("dcraw_process()");
            if (at == std::string::npos)
                continue;
            // "...dcraw_process(): <ms> msec"
            const std::size_t colon = line.find(':', at);
            if (colon == std::string::npos)
                return std::nullopt;
            try {
                return std::stod(line.substr(colon + 1));
            } catch (const std::exception&) {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

private:
    darkroom_bench::ScratchFolder folder_;
    std::string dng_;
    std::string result_;
    std::string report_;
    bool ready_ = false;
};

// Made once for all repetitions: the images, the references (derived on a
// first development, as a session would) and the peer's DNG.
struct Setup
{
    Setup() : peer(development.original)
    {
        development.Run(firstResult);
        // The shading in force: 3 when both references were applied.
        std::array<int, BildEntwicklungInterface1::kWorkInts> ints{};
        std::array<double, BildEntwicklungInterface1::kWorkDoubles> doubles{};
        development.p.GetParameter(6000, ints.data(), doubles.data());
        bothReferences = ints[5] == 3;
    }
    Development development;
    Peer peer;
    int firstResult = 0;
    bool bothReferences = false;
};

void BM_DevelopmentBesideDcrawEmu(benchmark::State& state)
{
    static Setup setup;
    Development& d = setup.development;
    Peer& peer = setup.peer;
    int result = setup.firstResult;
    if (result != 0 || !setup.bothReferences) {
        const std::string why = "the development answered " + std::to_string(result) + " or left out a reference";
        state.SkipWithError(why.c_str());
        return;
    }
    d.p.stageMs.fill(0.0);
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        const double seconds = d.Run(result);
        if (result != 0) {
            state.SkipWithError(("the development answered " + std::to_string(result)).c_str());
            break;
        }
        state.SetIterationTime(seconds);
        ours += seconds * 1000;
        if (peer.ready())
            theirs += peer.Milliseconds().value_or(0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n;
    for (std::size_t s = 0; s < kStages.size(); ++s)
        state.counters[kStages[s].second] = d.p.stageMs[s] / n;
    state.counters["stripes"] = d.p.StripeCountInUse;
    state.counters["Mpixel"] = double(d.rows) * double(d.columns) / 1e6;
    if (peer.ready()) {
        state.counters["peer_ms"] = theirs / n;
        state.counters["ratio"] = theirs / ours;
    } else {
        state.SetLabel("dcraw_emu not available");
    }
}
BENCHMARK(BM_DevelopmentBesideDcrawEmu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
