// How well the development's demosaic (the D-series variant 32, algorithm
// 2133, with the development's block) restores a generated colour scene,
// beside plain bilinear interpolation and beside LibRaw's dcraw_emu with AHD
// (-q 3) run on the same mosaic written as a minimal DNG. The scores are
// PSNR counters against the scene, over the pixels every method finishes
// (the variant's border excluded); the timed loop is the 2133 demosaic.
// dcraw_emu's score is left out when the program is not installed (Debian
// package libraw-bin).
//
// The scene is 1 Mpixel by default; DARKROOM_BENCH_FULL=1 takes 48 Mpixel.
#include "BMFarbinterpolationD032.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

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

// --- A minimal DNG: one uncompressed 16-bit CFA strip, little-endian. ---

void Put16(std::vector<std::uint8_t>& out, unsigned v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

struct Entry
{
    std::uint16_t tag;
    std::uint16_t type;  // 1 BYTE, 2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL, 10 SRATIONAL
    std::uint32_t count;
    std::vector<std::uint8_t> value;  // already in file byte order
};

Entry Shorts(std::uint16_t tag, std::vector<unsigned> values)
{
    Entry e{tag, 3, static_cast<std::uint32_t>(values.size()), {}};
    for (unsigned v : values)
        Put16(e.value, v);
    return e;
}

Entry Long(std::uint16_t tag, std::uint32_t value)
{
    Entry e{tag, 4, 1, {}};
    Put32(e.value, value);
    return e;
}

Entry Bytes(std::uint16_t tag, std::vector<std::uint8_t> values)
{
    return Entry{tag, 1, static_cast<std::uint32_t>(values.size()), values};
}

Entry Text(std::uint16_t tag, const std::string& text)
{
    std::vector<std::uint8_t> value(text.begin(), text.end());
    value.push_back(0);
    return Entry{tag, 2, static_cast<std::uint32_t>(value.size()), value};
}

Entry Rationals(std::uint16_t tag, std::uint16_t type, std::vector<std::pair<std::int32_t, std::int32_t>> values)
{
    Entry e{tag, type, static_cast<std::uint32_t>(values.size()), {}};
    for (auto [n, d] : values) {
        Put32(e.value, static_cast<std::uint32_t>(n));
        Put32(e.value, static_cast<std::uint32_t>(d));
    }
    return e;
}

bool WriteDng(const std::string& path, const Image& mosaic)
{
    const auto width = static_cast<std::uint32_t>(mosaic.view.Columns);
    const auto height = static_cast<std::uint32_t>(mosaic.view.Rows);
    const std::uint32_t stripBytes = width * height * 2;
    const std::uint32_t stripOffset = 8;
    // XYZ (D65) to linear sRGB, the camera's "colour space" here; it only
    // matters to readers that convert (dcraw_emu runs with -o 0).
    const std::vector<std::pair<std::int32_t, std::int32_t>> xyzToCamera = {
        {32406, 10000}, {-15372, 10000}, {-4986, 10000}, {-9689, 10000}, {18758, 10000},
        {415, 10000},   {557, 10000},    {-2040, 10000}, {10570, 10000}};
    std::vector<Entry> entries = {
        Long(254, 0),
        Long(256, width),
        Long(257, height),
        Shorts(258, {16}),
        Shorts(259, {1}),
        Shorts(262, {32803}),
        Long(273, stripOffset),
        Shorts(277, {1}),
        Long(278, height),
        Long(279, stripBytes),
        Shorts(284, {1}),
        Shorts(33421, {2, 2}),
        Bytes(33422, {0, 1, 1, 2}),
        Bytes(50706, {1, 4, 0, 0}),
        Text(50708, "Tarvik benchmark"),
        Long(50717, kMaxGrey),
        Rationals(50721, 10, xyzToCamera),
        Rationals(50728, 5, {{1, 1}, {1, 1}, {1, 1}}),
        Shorts(50778, {21}),
    };
    std::vector<std::uint8_t> file = {'I', 'I', 42, 0};
    const std::uint32_t ifdOffset = stripOffset + stripBytes;
    Put32(file, ifdOffset);
    for (unsigned short p : mosaic.pixels)
        Put16(file, p);
    // The directory, then the values too long to sit in their entries.
    std::uint32_t valueOffset = ifdOffset + 2 + 12 * static_cast<std::uint32_t>(entries.size()) + 4;
    std::vector<std::uint8_t> values;
    Put16(file, static_cast<unsigned>(entries.size()));
    for (const Entry& e : entries) {
        Put16(file, e.tag);
        Put16(file, e.type);
        Put32(file, e.count);
        if (e.value.size() <= 4) {
            std::vector<std::uint8_t> inline4 = e.value;
            inline4.resize(4, 0);
            file.insert(file.end(), inline4.begin(), inline4.end());
        } else {
            Put32(file, valueOffset + static_cast<std::uint32_t>(values.size()));
            values.insert(values.end(), e.value.begin(), e.value.end());
            if (values.size() & 1)
                values.push_back(0);
        }
    }
    Put32(file, 0);
    file.insert(file.end(), values.begin(), values.end());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

// Runs a program with arguments (no shell) and waits for it; true when it
// ran and exited with 0.
bool Run(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
// program otherwise scales by a level of its own), written beside the DNG as
// .ppm.
std::optional<Rgb> PeerAhd(const Image& mosaic)
{
    char folder[] = "/tmp/tarvik-demosaic-XXXXXX";
    if (!mkdtemp(folder))
        return std::nullopt;
    const std::string dng = std::string(folder) + "/scene.dng";
    const std::string ppm = dng + ".ppm";
    std::optional<Rgb> result;
    if (WriteDng(dng, mosaic) &&
        Run({"dcraw_emu", "-q", "3", "-4", "-o", "0", "-r", "1", "1", "1", "1", "-S", "16383", "-H", "0", dng}))
        result = ReadPpm16(ppm, mosaic.view.Rows, mosaic.view.Columns);
    std::remove(ppm.c_str());
    std::remove(dng.c_str());
    rmdir(folder);
    return result;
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
