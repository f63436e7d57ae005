// How well the development's demosaic (the D-series variant 32, algorithm
// 2133, with the development's block) restores a generated colour scene,
// beside plain bilinear interpolation and beside LibRaw's dcraw_emu with AHD
// (-q 3) run on the same mosaic written as a DNG by the DNG bridge. The scores are
// PSNR counters against the scene, over the pixels every method finishes
// (the variant's border excluded); the timed loop is the 2133 demosaic.
// dcraw_emu's score is left out when the program is not installed (Debian
// package libraw-bin).
//
// The scene is 1 Mpixel by default; DARKROOM_BENCH_FULL=1 takes 48 Mpixel.
#include "BMFarbinterpolationD032.h"

#include "BenchImages.h"
#include "BenchPeer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using darkroom_bench::Image;

namespace {

constexpr int kMaxGrey = 16383;

struct Rgb
{
    Rgb(int rows, int columns) : planes{Image(rows, columns), Image(rows, columns), Image(rows, columns)} {}
    std::array<Image, 3> planes;
    int rows() const { return planes[0].view.Rows; }
    int columns() const { return planes[0].view.Columns; }
    unsigned short& at(int k, int r, int c) { return planes[k].pixels[static_cast<std::size_t>(r) * columns() + c]; }
};

// Bayer channel at (r, c) with red at the top left: 0 red, 1 green, 2 blue.
int ChannelAt(int r, int c)
{
    return (r & 1) == 0 ? ((c & 1) == 0 ? 0 : 1) : ((c & 1) == 0 ? 1 : 2);
}

// A photograph-like test scene: a luminance zone plate whose frequency rises
// towards the corners, crossed by hard-edged discs of saturated colour, on
// hues that drift slowly across the frame.
Rgb Scene(int rows, int columns)
{
    Rgb scene(rows, columns);
    const double scale = 1.0 / std::max(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const double x = (c - columns / 2.0) * scale;
            const double y = (r - rows / 2.0) * scale;
            double luminance = 6500 + 3500 * std::cos(120.0 * (x * x + y * y));
            std::array<double, 3> gain = {1.0 + 0.25 * std::sin(7 * x), 1.0, 1.0 + 0.25 * std::cos(5 * y)};
            // Discs on a coarse grid alternate between red and blue objects.
            const double gx = x * 6 - std::floor(x * 6) - 0.5;
            const double gy = y * 6 - std::floor(y * 6) - 0.5;
            if (gx * gx + gy * gy < 0.09) {
                const bool red = (static_cast<int>(std::floor(x * 6)) + static_cast<int>(std::floor(y * 6))) & 1;
                gain = red ? std::array<double, 3>{1.6, 0.6, 0.4} : std::array<double, 3>{0.4, 0.7, 1.5};
                luminance = 7000;
            }
            for (int k = 0; k < 3; ++k)
                scene.at(k, r, c) =
                    static_cast<unsigned short>(std::min<double>(kMaxGrey, std::max(1.0, luminance * gain[k])));
        }
    return scene;
}

Image MosaicOf(Rgb& scene)
{
    Image mosaic(scene.rows(), scene.columns());
    for (int r = 0; r < scene.rows(); ++r)
        for (int c = 0; c < scene.columns(); ++c)
            mosaic.pixels[static_cast<std::size_t>(r) * scene.columns() + c] = scene.at(ChannelAt(r, c), r, c);
    return mosaic;
}

// The straightforward demosaic: each missing colour the mean of its nearest
// samples (the four direct neighbours for green, two or four for red and
// blue).
Rgb Bilinear(const Image& mosaic)
{
    const int rows = mosaic.view.Rows;
    const int columns = mosaic.view.Columns;
    Rgb out(rows, columns);
    auto sample = [&](int r, int c) { return int(mosaic.pixels[static_cast<std::size_t>(r) * columns + c]); };
    for (int r = 1; r + 1 < rows; ++r)
        for (int c = 1; c + 1 < columns; ++c)
            for (int k = 0; k < 3; ++k) {
                int sum = 0;
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const bool here = dx == 0 && dy == 0;
                        if (ChannelAt(r + dy, c + dx) != k || (ChannelAt(r, c) == k && !here) ||
                            (k == 1 && dx != 0 && dy != 0))
                            continue;
                        sum += sample(r + dy, c + dx);
                        ++count;
                    }
                out.at(k, r, c) = static_cast<unsigned short>(sum / count);
            }
    return out;
}

double Psnr(Rgb& a, Rgb& b, int border)
{
    double squares = 0;
    long count = 0;
    for (int k = 0; k < 3; ++k)
        for (int r = border; r < a.rows() - border; ++r)
            for (int c = border; c < a.columns() - border; ++c) {
                const double d = double(a.at(k, r, c)) - b.at(k, r, c);
                squares += d * d;
                ++count;
            }
    return 10 * std::log10(double(kMaxGrey) * kMaxGrey / (squares / count));
}

// A binary 16-bit PPM (P6, maximum 65535) scaled back to the mosaic's range.
std::optional<Rgb> ReadPpm16(const std::string& path, int rows, int columns)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    if (!in || magic != "P6" || width != columns || height != rows || maximum != 65535)
        return std::nullopt;
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < static_cast<std::size_t>(rows) * columns * 6)
        return std::nullopt;
    Rgb out(rows, columns);
    const double toMosaic = double(kMaxGrey) / 65535.0;
    std::size_t i = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            for (int k = 0; k < 3; ++k, i += 2)
                out.at(k, r, c) = static_cast<unsigned short>(std::lround(((data[i] << 8) | data[i + 1]) * toMosaic));
    return out;
}

// dcraw_emu's AHD result for the mosaic, or nothing when the program is
// absent or fails: 16-bit linear output (-4), raw colour (-o 0), unit white
// balance (-r 1 1 1 1), saturation at the mosaic's white (-S 16383: the
// program otherwise scales by a level of its own), read from a DNG that the
// DNG bridge writes.
std::optional<Rgb> PeerAhd(const Image& mosaic)
{
    darkroom_bench::ScratchFolder folder;
    if (!folder.ok())
        return std::nullopt;
    const std::string dng = folder.file("scene.dng");
    const std::string ppm = folder.file("scene.ppm");
    if (!darkroom_bench::WriteMosaicDng(dng, mosaic.pixels.data(), mosaic.view.Rows, mosaic.view.Columns, 14, 0) ||
        !darkroom_bench::RunProgram({"dcraw_emu", "-q", "3", "-4", "-o", "0", "-r", "1", "1", "1", "1", "-S", "16383",
                                     "-H", "0", "-Z", ppm, dng}))
        return std::nullopt;
    return ReadPpm16(ppm, mosaic.view.Rows, mosaic.view.Columns);
}

void SetDevelopmentBlock(BMFarbinterpolationD032& variant)
{
    int ints[9] = {0, 0, 2000, 100, 2, 8, 100, 1, 0};
    double doubles[1] = {0.8};
    variant.SetParameter(ints, doubles);
}

void BM_Demosaic2133Quality(benchmark::State& state)
{
    const darkroom_bench::PlaneSize size = darkroom_bench::Plane();
    Rgb scene = Scene(static_cast<int>(size.rows), static_cast<int>(size.columns));
    Image mosaic = MosaicOf(scene);
    Rgb out(scene.rows(), scene.columns());
    CBereich_Offset region;
    region.Init2(0, 0, scene.columns() - 1, scene.rows() - 1, 0);
    BMFarbinterpolationD032 variant;
    SetDevelopmentBlock(variant);
    const int border = variant.GetMaxRand();
    for (auto _ : state) {
        const int code = variant.Interpolate(&region, &mosaic.view, &out.planes[0].view, &out.planes[1].view,
                                             &out.planes[2].view);
        benchmark::DoNotOptimize(code);
        benchmark::ClobberMemory();
    }
    darkroom_bench::Pixels(state, mosaic);
    state.counters["psnr_2133"] = Psnr(out, scene, border);
    Rgb bilinear = Bilinear(mosaic);
    state.counters["psnr_bilinear"] = Psnr(bilinear, scene, border);
    if (std::optional<Rgb> peer = PeerAhd(mosaic))
        state.counters["psnr_dcraw_emu_ahd"] = Psnr(*peer, scene, border);
    else
        state.SetLabel("dcraw_emu not available");
}

}  // namespace

BENCHMARK(BM_Demosaic2133Quality)->Unit(benchmark::kMillisecond);
