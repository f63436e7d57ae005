// The facades on their main roads, end to end over a real interface: a
// camera defect buffer corrected in place, sharpening type 4, the noise
// filter 6018, the destitch 16003, an abort followed by a reuse, the
// blinker loop and the anti-moire facades.
#include "AntiMoireScenes.h"
#include "CCAMA_MaskMoire.h"
#include "CCAMA_SigmaMoire.h"
#include "CCAP_Blemishes.h"
#include "CCAP_ColorSmoothing.h"
#include "CCAP_Destitch.h"
#include "CCAP_NoiseFilter.h"
#include "CCAP_RGBDynamicAdaption.h"
#include "CCAP_SharpeningFilter.h"
#include "DefectScenes.h"
#include "FacadeRecorder.h"
#include "HalmoAntiMoireInterface.h"
#include "RGBDynamikanpassung.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

using darkroom_test::FacadeRecorder;
using darkroom_test::Plane;

namespace {

std::vector<int> BlockInts(HalmoInterpolationsInterface* hi, int block, int count)
{
    int ints[64] = {};
    double doubles[32] = {};
    hi->GetParameter(block, ints, doubles);
    return std::vector<int>(ints, ints + count);
}

int StopAtOnce(int, int)
{
    return 5;
}

struct ColourPlanes
{
    ColourPlanes(int rows, int columns, std::uint32_t seed) : red(rows, columns), green(rows, columns), blue(rows, columns)
    {
        red.randomise(seed, 4095);
        green.randomise(seed + 1, 4095);
        blue.randomise(seed + 2, 4095);
    }
    void CopyFrom(const ColourPlanes& other)
    {
        red.pixels() = other.red.pixels();
        green.pixels() = other.green.pixels();
        blue.pixels() = other.blue.pixels();
    }
    Plane red, green, blue;
};

TEST(FacadeRoads, CameraDefectBufferLoadsAndCorrectsInPlaceEdgesIncluded)
{
    const int side = 64;
    const Plane clean = darkroom_test::DefectScene(side, side, 7, 6);
    Plane image(clean);
    const std::vector<std::pair<int, int>> hot = {{0, 0}, {0, 33}, {31, 0}, {20, 20}, {63, 62}, {40, 63}};
    CBlemishPixel2 camera;
    camera.Zeilenanzahl = side;
    camera.Spaltenanzahl = side;
    for (const auto& [r, c] : hot) {
        image.at(r, c) = 16000;
        camera.PDV->AddPunktDefekt(r, c);
    }
    darkroom_test::SyncCounts(camera);
    std::vector<unsigned short> words(4096);
    const int written = camera.WriteToBuffer(static_cast<int>(words.size()), words.data());
    ASSERT_GT(written, 0);

    CCAP_Blemishes facade(nullptr);
    ASSERT_EQ(facade.ReadFromBuffer(written, words.data()), 0);
    facade.CorrectionValue0 = 0;
    facade.CorrectionValue1 = 0;
    facade.UpdateParameterToInterface();
    const std::vector<int> offsets = BlockInts(facade.Interface, 501, 4);
    ASSERT_EQ(facade.BlemishCorrect(side, side, image.pixels().data()), 0);
    darkroom_test::ExpectRestoredOnly(
        image, clean,
        [&](int r, int c) { return std::find(hot.begin(), hot.end(), std::make_pair(r, c)) != hot.end(); }, 80);
    EXPECT_EQ(BlockInts(facade.Interface, 501, 4), offsets);
}

TEST(FacadeRoads, SharpeningTypeFourAndNoise6018RunOnTheirFacades)
{
    const int rows = 48, columns = 40;
    ColourPlanes in(rows, columns, 11);
    CBereich_Offset region;
    region.Init2(0, 0, columns - 1, rows - 1, 0);

    CCAP_SharpeningFilter sharpening(nullptr);
    sharpening.AlgorithmId = 11001 + 4;
    ColourPlanes out(rows, columns, 0);
    ASSERT_EQ(sharpening.SharpeningFilter(columns, rows, in.red.pixels().data(), in.green.pixels().data(),
                                          in.blue.pixels().data(), &region, out.red.pixels().data(),
                                          out.green.pixels().data(), out.blue.pixels().data()),
              0);
    EXPECT_NE(out.green.pixels(), in.green.pixels());

    CCAP_Interface owner(nullptr);
    CCAP_NoiseFilter noise(owner.Interface);
    noise.AlgorithmId = 6018;
    ColourPlanes filtered(rows, columns, 0);
    ASSERT_EQ(noise.NoiseFilter(columns, rows, in.red.pixels().data(), in.green.pixels().data(),
                                in.blue.pixels().data(), &region, filtered.red.pixels().data(),
                                filtered.green.pixels().data(), filtered.blue.pixels().data(), nullptr),
              0);
    EXPECT_NE(filtered.red.pixels(), in.red.pixels());
}

// A readout in three segments of 80 columns, the middle one 3 % brighter,
// with the noise of a photon count.
Plane ThreeSegments(int rows)
{
    Plane p(rows, 240);
    std::mt19937 generator(5);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 240; ++c) {
            const double level = c >= 72 && c < 168 ? 1030.0 : 1000.0;
            std::normal_distribution<double> noise(level, std::sqrt(level));
            p.at(r, c) = static_cast<unsigned short>(std::lround(noise(generator)));
        }
    return p;
}

// The level difference of the 16 columns either side of a seam.
double SeamStep(const Plane& p, int seam)
{
    double left = 0, right = 0;
    for (int r = 0; r < p.rows(); ++r)
        for (int k = 1; k <= 16; ++k) {
            left += p.at(r, seam - k);
            right += p.at(r, seam + k - 1);
        }
    return std::abs(right - left) / (16.0 * p.rows());
}

TEST(FacadeRoads, DestitchDissolvesTheStepBetweenReadoutSegments)
{
    Plane frame = ThreeSegments(96);
    CCAP_Destitch facade(nullptr);
    facade.DestitchValue2 = 1;  // the band limited to the 96 rows
    const double before[2] = {SeamStep(frame, 72), SeamStep(frame, 168)};
    ASSERT_GT(before[0], 20.0);
    ASSERT_GT(before[1], 20.0);
    ASSERT_EQ(facade.Destitch(240, 96, frame.pixels().data()), 0);
    EXPECT_LT(SeamStep(frame, 72), before[0] / 2);
    EXPECT_LT(SeamStep(frame, 168), before[1] / 2);
}

TEST(FacadeRoads, AnAbortedRunLeavesTheInterfaceAsGoodAsAFreshOne)
{
    const int rows = 48, columns = 40;
    const ColourPlanes source(rows, columns, 21);
    CBereich_Offset region;
    region.Init2(0, 0, columns - 1, rows - 1, 0);
    // The noise filter works in its inputs when the output has their size,
    // so every run starts from a copy.
    ColourPlanes in(source);
    const auto sharpen = [&](CCAP_SharpeningFilter& f, ColourPlanes& out) {
        return f.SharpeningFilter(columns, rows, in.red.pixels().data(), in.green.pixels().data(),
                                  in.blue.pixels().data(), &region, out.red.pixels().data(),
                                  out.green.pixels().data(), out.blue.pixels().data());
    };
    const auto denoise = [&](CCAP_NoiseFilter& f, ColourPlanes& out) {
        in.CopyFrom(source);
        return f.NoiseFilter(columns, rows, in.red.pixels().data(), in.green.pixels().data(), in.blue.pixels().data(),
                             &region, out.red.pixels().data(), out.green.pixels().data(), out.blue.pixels().data(),
                             nullptr);
    };

    CCAP_Interface owner(nullptr);
    CCAP_SharpeningFilter sharpening(owner.Interface);
    sharpening.AlgorithmId = 11005;
    CCAP_NoiseFilter noise(owner.Interface);
    noise.AlgorithmId = 6018;
    owner.SetProgressFunction(reinterpret_cast<void*>(&StopAtOnce), 1);
    ColourPlanes scratch(rows, columns, 0);
    EXPECT_EQ(sharpen(sharpening, scratch), 5);
    EXPECT_EQ(denoise(noise, scratch), 5);
    owner.SetProgressFunction(nullptr, 0);
    ColourPlanes sharpened(rows, columns, 0), denoised(rows, columns, 0);
    ASSERT_EQ(sharpen(sharpening, sharpened), 0);
    ASSERT_EQ(denoise(noise, denoised), 0);

    CCAP_SharpeningFilter freshSharpening(nullptr);
    freshSharpening.AlgorithmId = 11005;
    CCAP_NoiseFilter freshNoise(nullptr);
    freshNoise.AlgorithmId = 6018;
    ColourPlanes sharpenedFresh(rows, columns, 0), denoisedFresh(rows, columns, 0);
    ASSERT_EQ(sharpen(freshSharpening, sharpenedFresh), 0);
    ASSERT_EQ(denoise(freshNoise, denoisedFresh), 0);
    for (auto [a, b] : {std::make_pair(&sharpened, &sharpenedFresh), std::make_pair(&denoised, &denoisedFresh)}) {
        EXPECT_EQ(a->red.pixels(), b->red.pixels());
        EXPECT_EQ(a->green.pixels(), b->green.pixels());
        EXPECT_EQ(a->blue.pixels(), b->blue.pixels());
    }
}

TEST(FacadeRoads, HueSmoothingStoppedByItsCallbackReturnsTheAbortCode)
{
    const int rows = 48, columns = 40;
    ColourPlanes in(rows, columns, 41);
    ColourPlanes out(rows, columns, 0);
    CCAP_ColorSmoothing facade(nullptr);
    const auto smooth = [&] {
        return facade.Smoothing(columns, rows, in.red.pixels().data(), in.green.pixels().data(),
                                in.blue.pixels().data(), out.red.pixels().data(), out.green.pixels().data(),
                                out.blue.pixels().data());
    };
    facade.SetProgressFunction(reinterpret_cast<void*>(&StopAtOnce), 1);
    EXPECT_EQ(smooth(), 5);
    facade.SetProgressFunction(nullptr, 0);
    EXPECT_EQ(smooth(), 0);
}

TEST(FacadeRoads, RGBDynamicsAdaptsWithTheFacadesValuesAndTheOPFormPushesNothing)
{
    const int rows = 16, columns = 24;
    ColourPlanes source(rows, columns, 51);
    const auto direct = [&](double target, int level) {
        ColourPlanes planes(source);
        RGBDynamikanpassung001 object;
        double doubles[5] = {target, 0.5, 0.2989, 0.5866, 0.1145};
        int general[2] = {16383, 50};
        object.SetParameter(nullptr, doubles);
        object.SetParameterAllgemein(general, nullptr);
        EXPECT_EQ(object.DynamikanpassungMitEntsaettigung(level, planes.red.view(), planes.green.view(),
                                                          planes.blue.view()),
                  0);
        return planes.green.pixels();
    };
    CCAP_RGBDynamicAdaption facade(nullptr);
    const auto adapt = [&](bool push, int level) {
        ColourPlanes planes(source);
        const int result =
            push ? facade.RGBDynamicAdaption(columns, rows, level, planes.red.pixels().data(),
                                             planes.green.pixels().data(), planes.blue.pixels().data())
                 : facade.RGBDynamicAdaptionOP(columns, rows, level, planes.red.pixels().data(),
                                               planes.green.pixels().data(), planes.blue.pixels().data());
        EXPECT_EQ(result, 0);
        return planes.green.pixels();
    };
    facade.DynamicValues[0] = 0.25;
    EXPECT_EQ(adapt(true, 2000), direct(0.25, 2000));
    facade.DynamicValues[0] = 0.75;
    EXPECT_EQ(adapt(false, 2000), direct(0.25, 2000));
    EXPECT_EQ(adapt(true, 3000), direct(0.75, 3000));
    // Planes of different sizes are the object's refusal, passed on.
    int level = 100;
    EXPECT_EQ(facade.Interface->RGBDynamikanpassung2(-1, level, source.red.view(), source.green.view(),
                                                     darkroom_test::Plane(2, 2).view()),
              -1);
}

TEST(BlinkerLoop, RepeatsWhileManyRemainAndEscalatesOnce)
{
    struct Row
    {
        std::vector<int> perPass;  // the last repeats
        int passes;
        int found;
        bool escalated;
    };
    const Row rows[] = {
        {{11}, 6, 55, true},
        {{3}, 1, 3, false},
        {{10}, 1, 10, false},
        {{30, 12, 4}, 3, 46, false},
    };
    for (const Row& row : rows) {
        int passes = 0;
        bool escalated = false;
        BlinkerLoopSteps steps;
        steps.search = [&](CBlemishPixel2& list) {
            EXPECT_EQ(list.Punktdefekte, 0) << "the list is emptied before each search";
            list.Punktdefekte = row.perPass[std::min<std::size_t>(passes, row.perPass.size() - 1)];
        };
        steps.correct = [&](CBlemishPixel2&) { return 100 + passes++; };
        steps.escalate = [&] { escalated = true; };
        int found = -1;
        EXPECT_EQ(RunBlinkerLoop(steps, 10, 5, found), 100 + row.passes - 1);
        EXPECT_EQ(passes, row.passes);
        EXPECT_EQ(found, row.found);
        EXPECT_EQ(escalated, row.escalated);
    }
}

TEST(BlinkerLoop, TheFacadeRaisesTheSearchThresholdForItsLastPass)
{
    FacadeRecorder hi;
    hi.blinkersPerPass = {11};
    CCAP_Blemishes facade(&hi);
    std::vector<unsigned short> image(16 * 16, 500);
    EXPECT_EQ(facade.BlinkerSearchAndCorrect(16, 16, image.data()), 0);
    EXPECT_EQ(hi.searchValue9, (std::vector<int>{256, 256, 256, 256, 256, 1280}));
    EXPECT_EQ(facade.BlinkersFound, 55);
    // The raised value stays in the interface until the next push.
    EXPECT_EQ(BlockInts(&hi, 251, 10)[9], 1280);
    facade.UpdateParameterToInterface();
    EXPECT_EQ(BlockInts(&hi, 251, 10)[9], 256);
}

TEST(BlinkerLoop, ColumnCorrectionGetsEachDoubleColumnAsTwoAndTheListStays)
{
    FacadeRecorder hi;
    CCAP_Blemishes facade(&hi);
    facade.DefectList.Zeilenanzahl = 16;
    facade.DefectList.Spaltenanzahl = 16;
    facade.DefectList.SDV->AddSpaltenDefekt(2, 0, 15);
    facade.DefectList.DSDV->AddSpaltenDefekt(10, 0, 15);
    darkroom_test::SyncCounts(facade.DefectList);
    std::vector<unsigned short> image(16 * 16, 500);
    EXPECT_EQ(facade.BlemishCorrectColumn2(16, 16, 1, 3, image.data()), 0);
    EXPECT_EQ(hi.columnsListed, (std::vector<int>{2, 10, 11}));
    EXPECT_EQ(facade.DefectList.Spaltendefekte, 1);
    EXPECT_EQ(facade.DefectList.DoppelSpaltendefekte, 1);
}

TEST(BlinkerLoop, AFailedBayerMaskNoiseFilterHasNoFollowUp)
{
    FacadeRecorder hi;
    hi.noiseResult = 5;
    CCAP_NoiseFilter facade(&hi);
    facade.AlgorithmId = 6006;
    std::vector<unsigned short> in(8 * 8, 100), out(8 * 8);
    CBereich_Offset region;
    region.Init2(0, 0, 7, 7, 0);
    EXPECT_EQ(facade.NoiseFilterBayerMask(8, 8, in.data(), &region, out.data(), nullptr), 5);
    EXPECT_EQ(hi.calls, (std::vector<std::string>{"RauschFilterBM 6006"}));
}

TEST(AntiMoireFacades, VersionBlocksIdsAndTheAbortCode)
{
    CCAMA_Interface bare(nullptr);
    int major = 0, minor = 0, build = 0;
    EXPECT_EQ(bare.GetVersion(major, minor, build), 1);
    EXPECT_EQ((std::vector<int>{major, minor, build}), (std::vector<int>{1, 1, 5}));
    EXPECT_EQ(bare.GetLastError(), 1);

    const int rows = darkroom_test::MoireScene::kRows, columns = darkroom_test::MoireScene::kColumns;
    darkroom_test::MoireScene in;
    ColourPlanes out(rows, columns, 0);
    std::unique_ptr<HalmoAntiMoireInterface> shared(CreateHalmoAntiMoireInterface(16383));
    CCAMA_SigmaMoire sigma(shared.get());
    sigma.MaxGrey = 4095;
    ASSERT_EQ(sigma.Filter(columns, rows, in.r.pixels().data(), in.g.pixels().data(), in.b.pixels().data(),
                           out.red.pixels().data(), out.green.pixels().data(), out.blue.pixels().data()),
              0);
    int ints[64] = {};
    double doubles[32] = {};
    shared->GetParameter(8001, ints, doubles);
    EXPECT_EQ((std::vector<int>{ints[0], ints[1]}), (std::vector<int>{10, 50}));
    shared->GetParameter(1999, ints, doubles);
    EXPECT_EQ(ints[0], 4095);

    CCAMA_MaskMoire mask(shared.get());
    std::vector<unsigned char> marks(static_cast<std::size_t>(rows) * columns, 0);
    ASSERT_EQ(mask.Filter(columns, rows, marks.data(), in.r.pixels().data(), in.g.pixels().data(),
                          in.b.pixels().data(), out.red.pixels().data(), out.green.pixels().data(),
                          out.blue.pixels().data()),
              0);
    shared->GetParameter(10001, ints, doubles);
    EXPECT_EQ((std::vector<int>{ints[0], ints[1]}), (std::vector<int>{10, 128}));

    sigma.SetProgressFunction(reinterpret_cast<void*>(&StopAtOnce), 1);
    EXPECT_EQ(sigma.Filter(columns, rows, in.r.pixels().data(), in.g.pixels().data(), in.b.pixels().data(),
                           out.red.pixels().data(), out.green.pixels().data(), out.blue.pixels().data()),
              5);
    // A buffer shared between input and output is refused.
    EXPECT_EQ(sigma.Filter(columns, rows, in.r.pixels().data(), in.g.pixels().data(), in.b.pixels().data(),
                           in.r.pixels().data(), out.green.pixels().data(), out.blue.pixels().data()),
              -3);
}

}  // namespace
