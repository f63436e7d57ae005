// The camera-matrix operator over a 4000 x 3000, 16-bit, three-channel
// image beside the plain loop it stands for, in one run: input tone curve,
// a 3 x 6 matrix with cross terms and output tone curve per pixel in double
// with std::pow; with a colour world from sRGB to a wide linear space, the
// operator beside that loop followed by one lcms2 transform of the same
// pixels. Each thread owns an operator over the shared source, drops its
// pages and asks for the next 1000 x 1000 tile of the image in turn.
#include "BenchTiles.h"
#include "ColorSync.h"
#include "ImgCameraMatrixOp.h"
#include "ImgColorFunc.h"
#include "ImgLib.h"
#include "ImgMemImage.h"
#include "ImgPixmap.h"
#include "TestProfiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace bench_tiles;

constexpr double kGamma = 2.2;

const double kMatrix[18] = {0.9,  0.05, 0.02, 0.04, 0.92, 0.03, 0.01, 0.06, 0.88,
                            0.05, 0.02, -0.03, 0.04, 0.01, 0.02, -0.02, 0.03, 0.05};

class Power : public ImgColorFunc {
public:
    explicit Power(double exponent) : ImgColorFunc(false), mExponent(exponent) {}
    void operator()(double& v, std::uint32_t) override { v = v > 0 ? std::pow(v, mExponent) : 0; }

private:
    double mExponent;
};

// sRGB and a wide linear space on D50, kept for the program's life.
struct Profiles {
    Profiles()
    {
        srgbBytes = Saved(cmsCreate_sRGBProfile());
        wideBytes = WideBytes();
        srgb = Open(srgbBytes);
        wide = Open(wideBytes);
    }
    static CMProfileRef Open(const std::vector<unsigned char>& bytes)
    {
        CMProfileLocation location{};
        location.locType = cmBufferBasedProfile;
        location.u.bufferLoc.buffer = bytes.data();
        location.u.bufferLoc.size = std::uint32_t(bytes.size());
        CMProfileRef profile = nullptr;
        CMOpenProfile(&profile, &location);
        return profile;
    }
    std::vector<unsigned char> srgbBytes, wideBytes;
    CMProfileRef srgb = nullptr;
    CMProfileRef wide = nullptr;
};

const Profiles& TestProfiles()
{
    static const Profiles profiles;
    return profiles;
}

void RunOperator(benchmark::State& state, bool world)
{
    Power linearise(kGamma), encode(1 / kGamma);
    ImgCameraMatrixOp op;
    op.SetOutDepth(16);
    op.SetInput(&Image(), 0);
    op.SetCameraMatrix(ImgCameraMatrix(kMatrix));
    op.GetInLut().SetColorFunc(&linearise);
    op.GetOutLut().SetColorFunc(&encode);
    if (world)
        op.SetColorWorkSpace(TestProfiles().srgb, TestProfiles().wide, false);
    OperatorTiles(state, op);
    op.GetInLut().SetColorFunc(nullptr);
    op.GetOutLut().SetColorFunc(nullptr);
}

void CameraMatrixOp(benchmark::State& state) { RunOperator(state, false); }

void CameraMatrixOpWorld(benchmark::State& state) { RunOperator(state, true); }

// The same pixel path written plainly, in double with std::pow.
void PlainMatrix(const ImgTile& tile, std::vector<std::uint16_t>& out)
{
    const ImgPixmap& source = Source();
    const std::size_t plane = std::size_t(kTile) * kTile;
    for (std::uint32_t y = 0; y < kTile; ++y) {
        const std::uint16_t* rows[3];
        for (std::uint32_t c = 0; c < kChannels; ++c)
            rows[c] = reinterpret_cast<const std::uint16_t*>(
                source.Locate(std::uint32_t(tile.origin.x), std::uint32_t(tile.origin.y) + y, c));
        for (std::uint32_t x = 0; x < kTile; ++x) {
            const double r = std::pow(rows[0][x] / 65535.0, kGamma);
            const double g = std::pow(rows[1][x] / 65535.0, kGamma);
            const double b = std::pow(rows[2][x] / 65535.0, kGamma);
            const double s = r + g + b;
            const double rg = s > 0 ? r * g / s : 0, rb = s > 0 ? r * b / s : 0, gb = s > 0 ? g * b / s : 0;
            for (std::size_t j = 0; j < 3; ++j) {
                const double v = kMatrix[3 * j] * r + kMatrix[3 * j + 1] * g + kMatrix[3 * j + 2] * b +
                                 kMatrix[9 + j] * rg + kMatrix[12 + j] * rb + kMatrix[15 + j] * gb;
                out[j * plane + std::size_t(y) * kTile + x] =
                    std::uint16_t(std::pow(std::min(std::max(v, 0.0), 1.0), 1 / kGamma) * 65535 + 0.5);
            }
        }
    }
}

void PlainMatrixLoop(benchmark::State& state)
{
    std::vector<std::uint16_t> out(std::size_t(kTile) * kTile * kChannels);
    for (auto _ : state) {
        PlainMatrix(NextTile(), out);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state);
}

void PlainMatrixLoopAndTransform(benchmark::State& state)
{
    const Profiles& profiles = TestProfiles();
    cmsHPROFILE from = cmsOpenProfileFromMem(profiles.srgbBytes.data(), cmsUInt32Number(profiles.srgbBytes.size()));
    cmsHPROFILE to = cmsOpenProfileFromMem(profiles.wideBytes.data(), cmsUInt32Number(profiles.wideBytes.size()));
    cmsHTRANSFORM transform =
        cmsCreateTransform(from, TYPE_RGB_16_PLANAR, to, TYPE_RGB_16_PLANAR, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
    std::vector<std::uint16_t> out(std::size_t(kTile) * kTile * kChannels);
    std::vector<std::uint16_t> converted(out.size());
    for (auto _ : state) {
        PlainMatrix(NextTile(), out);
        cmsDoTransform(transform, out.data(), converted.data(), kTile * kTile);
        benchmark::DoNotOptimize(converted.data());
    }
    cmsDeleteTransform(transform);
    cmsCloseProfile(from);
    cmsCloseProfile(to);
    Report(state);
}

} // namespace

BENCHMARK(CameraMatrixOp)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(PlainMatrixLoop)->Threads(1)->UseRealTime();
BENCHMARK(CameraMatrixOpWorld)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(PlainMatrixLoopAndTransform)->Threads(1)->UseRealTime();
