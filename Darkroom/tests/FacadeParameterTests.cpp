// Each facade entry point: the parameter values it pushes, the operation and
// id it reaches, and the refusal of buffers it cannot wrap.
#include "CCAP_Binning.h"
#include "CCAP_Blemishes.h"
#include "CCAP_ColorNoiseDeepValueFilter.h"
#include "CCAP_ColorSmoothing.h"
#include "CCAP_AntiSieveMoire.h"
#include "CCAP_BandpassAntiMoire.h"
#include "CCAP_Destitch.h"
#include "CCAP_NoiseFilter.h"
#include "CCAP_Preview.h"
#include "CCAP_RGBDynamicAdaption.h"
#include "CCAP_SharpeningFilter.h"
#include "CCAP_SigmaMoire.h"
#include "FacadeRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using darkroom_test::FacadeRecorder;

constexpr int kSide = 8;
constexpr int kRefused = -3;

struct Buffers
{
    std::vector<unsigned short> in[3];
    std::vector<unsigned short> out[3];
    std::vector<unsigned int> marks;
    CBereich_Offset region;
    Buffers()
    {
        for (auto& p : in)
            p.assign(kSide * kSide, 100);
        for (auto& p : out)
            p.assign(kSide * kSide, 0);
        marks.assign(kSide, 0);
        region.Init2(0, 0, kSide - 1, kSide - 1, 0);
    }
    unsigned short* i(int k) { return in[k].data(); }
    unsigned short* o(int k) { return out[k].data(); }
};

// One value of a block, as int (index) or double (index) with its expected
// value.
struct Pushed
{
    int block;
    bool isDouble;
    int index;
    double value;
};

struct Case
{
    const char* name;
    std::function<int(FacadeRecorder&, Buffers&)> run;
    std::vector<std::string> calls;
    std::vector<Pushed> pushed;
};

double Value(HalmoInterpolationsInterface* hi, const Pushed& p)
{
    int ints[64] = {};
    double doubles[32] = {};
    hi->GetParameter(p.block, ints, doubles);
    return p.isDouble ? doubles[p.index] : ints[p.index];
}

std::vector<Pushed> Ints(int block, int first, std::vector<int> values)
{
    std::vector<Pushed> out;
    for (std::size_t k = 0; k < values.size(); ++k)
        out.push_back({block, false, first + static_cast<int>(k), static_cast<double>(values[k])});
    return out;
}

std::vector<Pushed> Doubles(int block, int first, std::vector<double> values)
{
    std::vector<Pushed> out;
    for (std::size_t k = 0; k < values.size(); ++k)
        out.push_back({block, true, first + static_cast<int>(k), values[k]});
    return out;
}

std::vector<Pushed> operator+(std::vector<Pushed> a, const std::vector<Pushed>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"noise with gains",
         [](FacadeRecorder& hi, Buffers&) {
             CCAP_NoiseFilter f(&hi);
             double gains[3] = {1.0, 2.0, 1.5};
             return f.UpdateParameterToInterface(gains);
         },
         {},
         Ints(6001, 16, {128, 256, 170}) + Ints(6001, 0, {5, 0, 1, 3}) + Ints(6001, 21, {8, 1, 2, 1, 0, 0}) +
             Doubles(6001, 0, {0.02, 0.05, 350.0, 0.22, 12.0, 2.0})},
        {"sharpening",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_SharpeningFilter f(&hi);
             f.MaxGrey = 4095;
             return f.SharpeningFilter(kSide, kSide, b.i(0), b.i(1), b.i(2), &b.region, b.o(0), b.o(1), b.o(2));
         },
         {"SchaerfeFilter 11013"},
         Ints(11001, 0, {1, 1, 0, 1, 1, 0, 0, 1, 1, 1}) + Ints(1999, 0, {4095, 50})},
        {"sharpening type 4 with its own id",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_SharpeningFilter f(&hi);
             f.AlgorithmId = 11001 + 4;
             const int result =
                 f.SharpeningFilter(kSide, kSide, b.i(0), b.i(1), b.i(2), &b.region, b.o(0), b.o(1), b.o(2));
             f.SharpeningFilter(11002, kSide, kSide, b.i(0), b.i(1), b.i(2), &b.region, b.o(0), b.o(1), b.o(2));
             return f.AlgorithmId == 11005 ? result : -100;
         },
         {"SchaerfeFilter 11005", "SchaerfeFilter 11002"},
         {}},
        {"colour noise with a dark ratio",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_ColorNoiseDeepValueFilter f(&hi);
             f.DarkRatio = 1.5;
             return f.ColorNoiseDeepValueFilter(kSide, kSide, b.i(0), b.i(1), b.i(2), &b.region);
         },
         {"FarbEntsaettigung 12009"},
         Doubles(12001, 0, {10.0, 10.0, 10.0}) + Doubles(12001, 4, {2.0}) + Doubles(12001, 8, {3.0})},
        {"RGB dynamics",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_RGBDynamicAdaption f(&hi);
             return f.RGBDynamicAdaption(kSide, kSide, 1, b.i(0), b.i(1), b.i(2));
         },
         {"RGBDynamikanpassung 14003"},
         Doubles(14001, 0, {0.125, 0.5, 0.2989, 0.5866, 0.1145})},
        {"sieve moire absolute",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_AntiSieveMoire f(&hi);
             f.MaxGrey = 1023;
             return f.FilterAbsolut(kSide, kSide, b.i(0), b.i(1), b.i(2), &b.region, b.o(0), b.o(1), b.o(2));
         },
         {"SiebMoireFilter 4007"},
         Ints(4001, 0, {0, 20, 4000, 5000}) + Ints(1999, 0, {1023})},
        {"sieve moire relative",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_AntiSieveMoire f(&hi);
             return f.FilterRelativ(kSide, kSide, b.i(0), b.i(1), b.i(2), &b.region, b.o(0), b.o(1), b.o(2));
         },
         {"SiebMoireFilter 4008"},
         Ints(4001, 4, {0, 2, -50, 950})},
        {"band-pass moire",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_BandpassAntiMoire f(&hi);
             return f.Filter(kSide, kSide, b.i(0), b.i(1), b.i(2), &b.region, b.o(0), b.o(1), b.o(2));
         },
         {"BandpassMoireFilter 7003"},
         Ints(7001, 0, {1, 20, 50, 400})},
        {"sigma moire",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_SigmaMoire f(&hi);
             return f.Filter(kSide, kSide, b.i(0), b.i(1), b.i(2), b.o(0), b.o(1), b.o(2));
         },
         {"SigmaMoireFilter 8005"},
         Ints(8001, 0, {10, 50})},
        {"hue smoothing both forms",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_ColorSmoothing f(&hi);
             f.Smoothing(kSide, kSide, b.i(0), b.i(1), b.i(2), b.o(0), b.o(1), b.o(2));
             return f.SmoothingMac(kSide, kSide, b.i(0), b.i(1), b.i(2), b.o(0), b.o(1), b.o(2));
         },
         {"FarbtonGlaettung 9002", "FarbtonGlaettung 9003"},
         Ints(2000, 4, {10}) + Ints(2000, 6, {100})},
        {"binning demosaic, creation",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_Binning f(&hi);
             f.Interpolate(kSide, kSide, 1, b.i(0), kSide, kSide, b.o(0), b.o(1), b.o(2));
             f.InterpolateWithoutSubsampling(kSide, kSide, 2, b.i(0), kSide, kSide, b.o(0), b.o(1), b.o(2));
             return f.Create(kSide, kSide, b.i(0), kSide, kSide, b.o(0));
         },
         {"BinningActivateBlemishKorrektur off 0", "BinningInterpolation 5004",
          "BinningActivateBlemishKorrektur off 0", "BinningInterpolationOhneSubsampling 5004",
          "BinningActivateBlemishKorrektur off 0", "BinningCreate 5002"},
         Ints(5001, 0, {7, 1, 1, 1, 2, 1})},
        {"de-smear",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_Binning f(&hi);
             f.DesmearPur(kSide, kSide, b.i(0));
             f.DesmearPurKodak(kSide, kSide, b.i(0));
             f.Desmear(kSide, kSide, b.i(0));
             return f.DesmearKodak(kSide, kSide, b.i(0));
         },
         {"Entschmierung 13003", "KodakEntschmierung 13002", "BinningEntschmierung 13003",
          "KodakBinningEntschmierung 13002"},
         Ints(13001, 0, {7}) + Doubles(13001, 0, {0.0, 257.0, 27.44})},
        {"destitch",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_Destitch f(&hi);
             return f.Destitch(kSide, kSide, b.i(0));
         },
         {"Destitch 16003"},
         Ints(16001, 0, {576, 40, 3}) + Doubles(16001, 0, {2.6})},
        {"thumbnail from a mosaic",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_Preview f(&hi);
             f.SamplingMode = 5;
             f.SetFilterRGBMatrixes(kSide / 2, kSide / 2, b.o(0), b.o(1), b.o(2), b.i(0), b.i(1), b.i(2));
             std::vector<unsigned short> mosaic(kSide * kSide);
             f.RGBAbtastung(kSide, kSide, mosaic.data(), 0);
             f.ThumbnailFilterung();
             std::vector<unsigned short> small(3);
             return f.ThumbnailAbtastung(1, 1, &small[0], &small[1], &small[2]);
         },
         {"RGBAbtastung 17002", "TiefpassGlaettung 17011", "UnterAbtastung 17031"},
         Ints(17001, 0, {8, 4})},
        {"preview after sampling",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_Preview f(&hi);
             f.SamplingMode = 2;
             f.PreviewFilterMode = 7;
             f.SetFilterRGBMatrixes(kSide / 2, kSide / 2, b.o(0), b.o(1), b.o(2), b.i(0), b.i(1), b.i(2));
             std::vector<unsigned short> mosaic(kSide * kSide);
             f.RGBAbtastung(kSide, kSide, mosaic.data(), 3);
             return f.PreviewFilterung();
         },
         {"RGBAbtastung 17004", "TiefpassGlaettung 17012"},
         Ints(17001, 0, {4, 2})},
        {"defect corrections",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_Blemishes f(&hi);
             f.BlemishCorrect(kSide, kSide, b.i(0));
             f.BlemishCorrectColumn(kSide, kSide, 1, 3, b.i(0));
             f.BlemishCorrectColumn2(kSide, kSide, 1, 3, b.i(0));
             f.BlemishCorrect(kSide, kSide, b.i(0), b.i(1), b.i(2));
             return f.BlemishCorrect4Shot(kSide, kSide, 2, b.i(0), b.i(1), b.i(2));
         },
         {"BlemishKorrektur 509", "BlemishKorrekturSpalte 509", "BlemishKorrekturSpalte2 509",
          "RGBBlemishKorrektur 804", "RGBBlemishKorrektur shot 805"},
         Ints(251, 9, {256, 500, 1, 1, 5, 5}) + Ints(251, 18, {20, 4, 2}) + Ints(501, 0, {0, 0})},
        {"blinker buffer searches and correction",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_Blemishes f(&hi);
             f.SetBlinkerBuffer(kSide, kSide, b.o(0));
             f.ScanBlinkerSearch(kSide, kSide, b.i(0));
             f.ScanBlinkerSearch(kSide, kSide, b.i(0), &b.region);
             f.BlinkerSearch4Shot(kSide, kSide, b.i(0), b.i(1), b.i(2));
             f.ExtractionThreshold = 40;
             return f.BlinkerBufferCorrect4Shot(kSide, kSide, 1, b.i(0), b.i(1), b.i(2));
         },
         {"BlinkerSuchen buffer 259", "BlinkerSuchen region buffer 259", "BlinkerSuchen4Shot 252",
          "BlinkerExtraktion 40", "RGBBlemishKorrektur shot 805"},
         {}},
        {"Bayer-mask noise filter with the blinker follow-up",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_NoiseFilter f(&hi);
             f.AlgorithmId = 6006;
             return f.NoiseFilterBayerMask(kSide, kSide, b.i(0), &b.region, b.o(0), nullptr);
         },
         {"RauschFilterBM 6006", "BlinkerSuchen 259", "BlemishKorrektur 509"},
         Ints(251, 9, {256}) + Ints(501, 0, {0, 0})},
        {"Bayer-mask noise filter that leaves no blinkers",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_NoiseFilter f(&hi);
             f.AlgorithmId = 6005;
             f.NoiseFilterBayerMask(kSide, kSide, b.i(0), &b.region, b.o(0), nullptr);
             f.AlgorithmId = 6006;
             f.BlinkerFollowUp = 0;
             return f.NoiseFilterBayerMask(kSide, kSide, b.i(0), &b.region, b.o(0), nullptr);
         },
         {"RauschFilterBM 6005", "RauschFilterBM 6006"},
         {}},
        {"hot spots",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_Blemishes f(&hi);
             f.SetHotSpotMBuffer(1, kSide, b.marks.data());
             f.HotSpotMark(kSide, kSide, b.i(0));
             f.HotSpotMark(kSide, kSide, b.i(0), b.i(1));
             return f.HotSpotCorrect(kSide, kSide, b.i(0));
         },
         {"RauschBlinkerMarkieren 283", "RauschBlinkerMarkieren two 283", "RauschBlinkerKorrigieren 522"},
         Ints(1999, 0, {16383, 50})},
    };
    return cases;
}

TEST(FacadeParameters, EachEntryPointPushesItsValuesAndCallsItsOperationWithItsId)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        FacadeRecorder hi;
        Buffers b;
        EXPECT_EQ(c.run(hi, b), 0);
        EXPECT_EQ(hi.calls, c.calls);
        for (const Pushed& p : c.pushed)
            EXPECT_DOUBLE_EQ(Value(&hi, p), p.value) << "block " << p.block << (p.isDouble ? " double " : " int ")
                                                     << p.index;
    }
}

TEST(FacadeParameters, BuffersThatCannotBeWrappedAreRefusedBeforeAnythingIsCalled)
{
    using Run = std::function<int(FacadeRecorder&, Buffers&)>;
    const std::vector<std::pair<const char*, Run>> refusals = {
        {"sharpening, missing output",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_SharpeningFilter f(&hi);
             return f.SharpeningFilter(kSide, kSide, b.i(0), b.i(1), b.i(2), &b.region, b.o(0), nullptr, b.o(2));
         }},
        {"sharpening, region past the planes",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_SharpeningFilter f(&hi);
             b.region.Init2(0, 0, kSide, kSide - 1, 0);
             return f.SharpeningFilter(kSide, kSide, b.i(0), b.i(1), b.i(2), &b.region, b.o(0), b.o(1), b.o(2));
         }},
        {"sieve moire, output over an input",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_AntiSieveMoire f(&hi);
             return f.FilterAbsolut(kSide, kSide, b.i(0), b.i(1), b.i(2), &b.region, b.i(1), b.o(1), b.o(2));
         }},
        {"colour noise, no region",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_ColorNoiseDeepValueFilter f(&hi);
             return f.ColorNoiseDeepValueFilter(kSide, kSide, b.i(0), b.i(1), b.i(2), nullptr);
         }},
        {"sigma moire, zero width",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_SigmaMoire f(&hi);
             return f.Filter(0, kSide, b.i(0), b.i(1), b.i(2), b.o(0), b.o(1), b.o(2));
         }},
        {"binning, Bayer phase 4",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_Binning f(&hi);
             return f.Interpolate(kSide, kSide, 4, b.i(0), kSide, kSide, b.o(0), b.o(1), b.o(2));
         }},
        {"destitch, no pixels",
         [](FacadeRecorder& hi, Buffers&) {
             CCAP_Destitch f(&hi);
             return f.Destitch(kSide, kSide, nullptr);
         }},
        {"preview, planes never registered",
         [](FacadeRecorder& hi, Buffers&) {
             CCAP_Preview f(&hi);
             return f.PreviewFilterung();
         }},
        {"blinker scan, no blinker buffer",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_Blemishes f(&hi);
             return f.ScanBlinkerSearch(kSide, kSide, b.i(0));
         }},
        {"hot-spot marking, mark buffer of other rows",
         [](FacadeRecorder& hi, Buffers& b) {
             CCAP_Blemishes f(&hi);
             f.SetHotSpotMBuffer(1, kSide - 1, b.marks.data());
             return f.HotSpotMark(kSide, kSide, b.i(0));
         }},
    };
    for (const auto& [name, run] : refusals) {
        SCOPED_TRACE(name);
        FacadeRecorder hi;
        int before[64] = {};
        double unused[32] = {};
        hi.GetParameter(1999, before, unused);
        Buffers b;
        EXPECT_EQ(run(hi, b), kRefused);
        EXPECT_TRUE(hi.calls.empty());
        int after[64] = {};
        hi.GetParameter(1999, after, unused);
        EXPECT_EQ(std::vector<int>(after, after + 2), std::vector<int>(before, before + 2));
    }
}

TEST(FacadeParameters, PreviewFactorsFollowTheSampledFlagAndTheKind)
{
    struct Row
    {
        int preview, thumbnail;
        bool sampled;
        int previewPush[2], thumbnailPush[2];
    };
    const Row rows[] = {
        {-1, 16, false, {8, 4}, {16, 8}},
        {-1, 16, true, {4, 2}, {8, 4}},
        {4, 4, false, {4, 2}, {4, 2}},
    };
    for (const Row& row : rows) {
        FacadeRecorder hi;
        CCAP_Preview f(&hi);
        f.PreviewFactor = row.preview;
        f.ThumbnailFactor = row.thumbnail;
        f.Sampled = row.sampled;
        int ints[64] = {};
        double doubles[32] = {};
        f.UpdateParameterPreviewToInterface();
        hi.GetParameter(17001, ints, doubles);
        EXPECT_EQ(std::vector<int>(ints, ints + 2), std::vector<int>(row.previewPush, row.previewPush + 2));
        f.UpdateParameterThumbnailToInterface();
        hi.GetParameter(17001, ints, doubles);
        EXPECT_EQ(std::vector<int>(ints, ints + 2), std::vector<int>(row.thumbnailPush, row.thumbnailPush + 2));
    }
}

TEST(FacadeParameters, PullsReadBackWhatThePushesWrote)
{
    FacadeRecorder hi;
    CCAP_ColorNoiseDeepValueFilter noise(&hi);
    noise.DarkRatio = 2.5;
    noise.UpdateParameterToInterface();
    CCAP_ColorNoiseDeepValueFilter pulled(&hi);
    pulled.UpdateParameterFromInterface();
    EXPECT_DOUBLE_EQ(pulled.DarkRatio, 2.5);
    // With double 4 at 0 the ratio cannot be recovered and becomes 1.
    noise.Value4 = 0.0;
    noise.UpdateParameterToInterface();
    pulled.UpdateParameterFromInterface();
    EXPECT_DOUBLE_EQ(pulled.DarkRatio, 1.0);

    CCAP_Destitch destitch(&hi);
    destitch.StepTolerance = 4.25;
    destitch.DestitchValue2 = 1;
    destitch.MaxGrey = 999;
    destitch.UpdateParameterToInterface();
    CCAP_Destitch other(&hi);
    other.UpdateParameterFromInterface();
    EXPECT_DOUBLE_EQ(other.StepTolerance, 4.25);
    EXPECT_EQ(other.DestitchValue2, 1);
    EXPECT_EQ(other.MaxGrey, 999);

    CCAP_Blemishes blemishes(&hi);
    blemishes.CorrectionValue1 = 12;
    blemishes.FourShotValue19 = 9;
    blemishes.UpdateParameterToInterface();
    CCAP_Blemishes again(&hi);
    again.UpdateParameterFromInterface();
    EXPECT_EQ(again.CorrectionValue1, 12);
    EXPECT_EQ(again.FourShotValue19, 9);
}

}  // namespace
