#include "AblaufUeberwachung.h"
#include "BMFarbinterpolationG001.h"
#include "BMFarbinterpolationG003.h"
#include "CTimeTable.h"
#include "HalmoInterpolationsInterface1.h"
#include "TestImages.h"
#include "Testmuster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using darkroom_test::ColourImage;
using darkroom_test::Plane;

namespace {

constexpr int kMaxGrey = 16383;

// Channel 0 red, 1 green, 2 blue of the site (y, x) for a red offset.
int ChannelAt(int y, int x, int redOffset)
{
    const int site = 2 * (y % 2) + x % 2;
    return site == redOffset ? 0 : site == (redOffset ^ 3) ? 2 : 1;
}

Plane& ChannelOf(ColourImage& image, int channel)
{
    return channel == 0 ? image.red() : channel == 1 ? image.green() : image.blue();
}

Plane MosaicOf(ColourImage& scene, int redOffset)
{
    Plane& any = scene.red();
    Plane mosaic(any.rows(), any.columns());
    for (int y = 0; y < any.rows(); ++y)
        for (int x = 0; x < any.columns(); ++x)
            mosaic.at(y, x) = ChannelOf(scene, ChannelAt(y, x, redOffset)).at(y, x);
    return mosaic;
}

// Every missing colour the mean of that colour's samples in the 3 x 3
// neighbourhood.
ColourImage Bilinear(const Plane& mosaic, int redOffset)
{
    ColourImage out(mosaic.rows(), mosaic.columns());
    for (int y = 0; y < mosaic.rows(); ++y)
        for (int x = 0; x < mosaic.columns(); ++x)
            for (int channel = 0; channel < 3; ++channel) {
                int sum = 0;
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int yy = y + dy;
                        const int xx = x + dx;
                        if (yy < 0 || xx < 0 || yy >= mosaic.rows() || xx >= mosaic.columns() ||
                            ChannelAt(yy, xx, redOffset) != channel)
                            continue;
                        if (ChannelAt(y, x, redOffset) == channel && (dy != 0 || dx != 0))
                            continue;
                        sum += mosaic.at(yy, xx);
                        ++count;
                    }
                ChannelOf(out, channel).at(y, x) = static_cast<unsigned short>(sum / count);
            }
    return out;
}

double Psnr(ColourImage& a, ColourImage& b, int border)
{
    double squares = 0;
    long count = 0;
    for (int channel = 0; channel < 3; ++channel) {
        Plane& pa = ChannelOf(a, channel);
        Plane& pb = ChannelOf(b, channel);
        for (int y = border; y < pa.rows() - border; ++y)
            for (int x = border; x < pa.columns() - border; ++x) {
                const double d = pa.at(y, x) - pb.at(y, x);
                squares += d * d;
                ++count;
            }
    }
    return 10 * std::log10(double(kMaxGrey) * kMaxGrey / (squares / count));
}

// A colour scene with fine detail in luminance and colour differences that
// change slowly: rings of luminance, with red and blue apart from green by
// slow gradients.
ColourImage Scene(int rows, int columns)
{
    Plane luminance(rows, columns);
    BildRadiusSinus(24, 3000, 11000, luminance.view());
    Plane slow(rows, columns);
    BildSinus(1, 1, 0, 1600, slow.view());
    ColourImage scene(rows, columns);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const int l = luminance.at(y, x);
            const int s = slow.at(y, x);
            scene.red().at(y, x) = static_cast<unsigned short>(l + s - 800);
            scene.green().at(y, x) = static_cast<unsigned short>(l);
            scene.blue().at(y, x) = static_cast<unsigned short>(l + 400 - s / 2);
        }
    return scene;
}

long Demosaic(BMFarbinterpolationG000& variant, int redOffset, Plane& mosaic, ColourImage& out)
{
    return variant.Interpolate(redOffset, mosaic.view(), out.red().view(), out.green().view(), out.blue().view());
}

template <typename Variant = BMFarbinterpolationG003>
std::unique_ptr<Variant> NewVariant()
{
    auto variant = std::make_unique<Variant>();
    variant->MaxGrau = kMaxGrey;
    return variant;
}

// Every variant of the series by name.
struct SeriesMember
{
    const char* name;
    std::function<std::unique_ptr<BMFarbinterpolationG000>()> make;
};

const SeriesMember kMembers[] = {
    {"G001", [] { return std::unique_ptr<BMFarbinterpolationG000>(NewVariant<BMFarbinterpolationG001>()); }},
    {"G002", [] { return std::unique_ptr<BMFarbinterpolationG000>(NewVariant<BMFarbinterpolationG002>()); }},
    {"G003", [] { return std::unique_ptr<BMFarbinterpolationG000>(NewVariant<BMFarbinterpolationG003>()); }},
};

}  // namespace

TEST(GSeriesDemosaic, OneColourStaysThatColourEverywhere)
{
    for (const SeriesMember& member : kMembers)
        for (int redOffset = 0; redOffset < 4; ++redOffset)
            for (const auto& rgb : {std::vector<int>{5000, 5000, 5000}, std::vector<int>{3000, 7000, 1200}}) {
                ColourImage scene(24, 30);
                for (int channel = 0; channel < 3; ++channel)
                    ChannelOf(scene, channel).pixels().assign(24 * 30, static_cast<unsigned short>(rgb[channel]));
                Plane mosaic = MosaicOf(scene, redOffset);
                ColourImage out(24, 30);
                auto variant = member.make();
                ASSERT_EQ(Demosaic(*variant, redOffset, mosaic, out), 0);
                for (int channel = 0; channel < 3; ++channel)
                    EXPECT_EQ(ChannelOf(out, channel).pixels(), ChannelOf(scene, channel).pixels())
                        << member.name << " offset " << redOffset << " channel " << channel;
            }
}

TEST(GSeriesDemosaic, ScoresAboveBilinearOnADetailedScene)
{
    ColourImage scene = Scene(128, 160);
    for (const SeriesMember& member : kMembers)
        for (int redOffset = 0; redOffset < 4; ++redOffset) {
            Plane mosaic = MosaicOf(scene, redOffset);
            ColourImage out(128, 160);
            auto variant = member.make();
            ASSERT_EQ(Demosaic(*variant, redOffset, mosaic, out), 0);
            ColourImage bilinear = Bilinear(mosaic, redOffset);
            const double ours = Psnr(out, scene, variant->GetMaxRand());
            const double reference = Psnr(bilinear, scene, variant->GetMaxRand());
            EXPECT_GT(ours, reference) << member.name << " offset " << redOffset;
        }
}

TEST(GSeriesDemosaic, RedAndBlueDifferencesShrinkByTheNoiseLevel)
{
    const int m = kMaxGrey;
    struct Case
    {
        std::string name;
        int r, g, n;
        int red, green;
    };
    const Case cases[] = {
        {"zero difference", m, 4000, 300, 4000, 4000},
        {"difference smaller than the noise", m + 100, 4000, 150, 4000, 4000},
        {"difference larger than the noise", m + 500, 4000, 150, 4350, 4000},
        {"negative difference", m - 500, 4000, 150, 3650, 4000},
        {"green above max grey", m + 100, m + 5, 0, m, m},
        {"result below 0", m - 5000, 3000, 0, 0, 3000},
    };
    auto variant = NewVariant();
    for (const Case& c : cases) {
        Plane r(1, 1, static_cast<unsigned short>(c.r));
        Plane g(1, 1, static_cast<unsigned short>(c.g));
        Plane b(1, 1, static_cast<unsigned short>(c.r));
        Plane n(1, 1, static_cast<unsigned short>(c.n));
        ASSERT_EQ(variant->RotBlauRekonstruktion(r.view(), g.view(), b.view(), n.view(), m), 0);
        EXPECT_EQ(r.at(0, 0), c.red) << c.name;
        EXPECT_EQ(b.at(0, 0), c.red) << c.name;
        EXPECT_EQ(g.at(0, 0), c.green) << c.name;
    }
}

TEST(GSeriesDemosaic, RecordsItsStepsAndAnswersItsSizes)
{
    auto variant = NewVariant();
    EXPECT_EQ(variant->GetMaxRand(), 6);
    EXPECT_EQ(variant->GetMaxSendCount(nullptr, nullptr), 5);
    Plane mosaic(12, 16, 1000);
    ColourImage out(12, 16);
    ASSERT_EQ(Demosaic(*variant, 0, mosaic, out), 0);
    ASSERT_EQ(Demosaic(*variant, 0, mosaic, out), 0);
    CTimeTable* table = variant->GetZeitTabelle();
    const char* labels[] = {"Start", "Create", "SchachbrettFilter003...", "BM-Gruen-Differenzen",
                            "RB-Gruen-Mittelungen", "G-Gruen-Mittelungen", "RotBlauRekonstruktion"};
    ASSERT_EQ(table->Count, 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(std::string(table->Labels[i]), std::string(labels[i]) + " : 12 16 0 0 ");
        EXPECT_EQ(table->Steps[i], 7 + i);  // step numbers go on across runs
    }
}

TEST(GSeriesDemosaic, UnfitPlanesAreRefusedWithoutWriting)
{
    Plane mosaic(16, 16, 1000);
    Plane small(7, 16, 1000);
    ColourImage out(16, 16, 3);
    ColourImage shortOut(15, 16, 3);
    ColourImage smallOut(7, 16, 3);
    auto variant = NewVariant();
    EXPECT_EQ(Demosaic(*variant, 4, mosaic, out), BMFarbinterpolationG003::kRefused);
    EXPECT_EQ(Demosaic(*variant, 0, mosaic, shortOut), BMFarbinterpolationG003::kRefused);
    EXPECT_EQ(Demosaic(*variant, 0, small, smallOut), BMFarbinterpolationG003::kRefused);
    EXPECT_EQ(variant->Interpolate(0, mosaic.view(), out.red().view(), out.red().view(), out.blue().view()),
              BMFarbinterpolationG003::kRefused);
    EXPECT_EQ(variant->Interpolate(0, mosaic.view(), mosaic.view(), out.green().view(), out.blue().view()),
              BMFarbinterpolationG003::kRefused);
    EXPECT_EQ(out.green().pixels(), std::vector<unsigned short>(256, 3));
    EXPECT_EQ(out.blue().pixels(), std::vector<unsigned short>(256, 3));
}

namespace {

int StopAtOnce(int, int)
{
    return 1;
}

}  // namespace

// The abort leaves through the work planes' owners: the sanitizer build
// reports any plane left behind.
TEST(GSeriesDemosaic, AnAbortFreesTheWorkPlanes)
{
    AblaufUeberwachung monitor(5);
    monitor.CallbackInterval = 1;
    monitor.SetCountMsg(reinterpret_cast<void*>(&StopAtOnce));
    auto variant = NewVariant();
    variant->SetAblaufUeberwachung(&monitor);
    Plane mosaic(16, 16, 1000);
    ColourImage out(16, 16, 3);
    try {
        Demosaic(*variant, 1, mosaic, out);
        ADD_FAILURE() << "the run was not stopped";
    } catch (int code) {
        EXPECT_EQ(code, 5);
    }
    EXPECT_EQ(out.red().pixels(), std::vector<unsigned short>(256, 3));
}

// Planes of the region's size take the region cut out of the raw image;
// planes of the raw image's size take the whole mosaic.
TEST(GSeriesDemosaic, InterfaceRunsItForItsIdOnRegionsAndWholeImages)
{
    ColourImage scene = Scene(48, 64);
    Plane raw = MosaicOf(scene, 0);
    auto interface = std::unique_ptr<HalmoInterpolationsInterface1>(
        static_cast<HalmoInterpolationsInterface1*>(CreateHalmoInterpolationsInterface(kMaxGrey)));

    // Region rows 3 ... 40, columns 5 ... 56: its red offset is 3.
    CBereich_Offset region;
    region.Init2(5, 3, 56, 40, 3);
    ColourImage viaInterface(38, 52);
    ASSERT_EQ(interface->BayermaskenInterpolationOhneRand(2204, &region, raw.view(), viaInterface.red().view(),
                                                          viaInterface.green().view(), viaInterface.blue().view()),
              0);
    Plane cut(38, 52);
    for (int y = 0; y < 38; ++y)
        for (int x = 0; x < 52; ++x)
            cut.at(y, x) = raw.at(3 + y, 5 + x);
    ColourImage direct(38, 52);
    auto variant = NewVariant();
    ASSERT_EQ(Demosaic(*variant, 3, cut, direct), 0);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_EQ(ChannelOf(viaInterface, channel).pixels(), ChannelOf(direct, channel).pixels()) << channel;

    CBereich_Offset whole;
    whole.Init2(0, 0, 63, 47, 0);
    ColourImage wholeOut(48, 64);
    ASSERT_EQ(interface->BayermaskenInterpolationOhneRand(2204, &whole, raw.view(), wholeOut.red().view(),
                                                          wholeOut.green().view(), wholeOut.blue().view()),
              0);
    ColourImage wholeDirect(48, 64);
    ASSERT_EQ(Demosaic(*variant, 0, raw, wholeDirect), 0);
    EXPECT_EQ(wholeOut.red().pixels(), wholeDirect.red().pixels());
    EXPECT_EQ(interface->GetMaxBMIRand(2204), 6);
    EXPECT_EQ(interface->FarbinterpolationG000Nummer, 3);
}

TEST(GSeriesDemosaic, StagedMembersRecordTheirStagesAndAnswerTheirSizes)
{
    const std::vector<std::string> g001 = {"Start", "InterpolateGruen...", "FarbdifferenzInFarbzeile...",
                                           "FarbdifferenzInGruenzeile...", "FarbRekonstruktion..."};
    std::vector<std::string> g002 = g001;
    g002.insert(g002.begin() + 2, "SchaerfungGruen...");
    for (int k = 0; k < 2; ++k) {
        auto variant = kMembers[k].make();
        const std::vector<std::string>& labels = k == 0 ? g001 : g002;
        EXPECT_EQ(variant->GetMaxRand(), k == 0 ? 4 : 6);
        EXPECT_EQ(variant->GetMaxSendCount(nullptr, nullptr), static_cast<int>(labels.size()) - 1);
        Plane mosaic(10, 12, 1000);
        ColourImage out(10, 12);
        ASSERT_EQ(Demosaic(*variant, 2, mosaic, out), 0);
        CTimeTable* table = variant->GetZeitTabelle();
        ASSERT_EQ(table->Count, static_cast<int>(labels.size())) << kMembers[k].name;
        for (std::size_t i = 0; i < labels.size(); ++i)
            EXPECT_EQ(std::string(table->Labels[i]), labels[i] + " : 10 12 0 0 ") << kMembers[k].name;

        // Refused, nothing written: a red offset outside 0 ... 3, planes of
        // another size, shared planes.
        ColourImage kept(10, 12, 3);
        ColourImage shorter(9, 12, 3);
        EXPECT_EQ(Demosaic(*variant, 4, mosaic, kept), BMFarbinterpolationG001::kRefused);
        EXPECT_EQ(Demosaic(*variant, 0, mosaic, shorter), BMFarbinterpolationG001::kRefused);
        EXPECT_EQ(variant->Interpolate(0, mosaic.view(), kept.red().view(), kept.red().view(), kept.blue().view()),
                  BMFarbinterpolationG001::kRefused);
        EXPECT_EQ(kept.red().pixels(), std::vector<unsigned short>(120, 3));
        EXPECT_EQ(kept.green().pixels(), std::vector<unsigned short>(120, 3));
    }
}

// The difference stages on small planes: samples minus green along the
// colour rows with means between and copied ends, the rows between as means,
// an outer row a copy of its neighbour; the rebuild keeps the grey range.
TEST(GSeriesDemosaic, DifferenceStagesFillEveryRowAndKeepTheGreyRange)
{
    auto variant = NewVariant<BMFarbinterpolationG001>();
    // Blue at phase 3 on a 5 x 6 mosaic: samples at odd rows and columns.
    Plane raw(5, 6);
    Plane green(5, 6, 100);
    for (int c = 0; c < 6; ++c) {
        raw.at(1, c) = static_cast<unsigned short>(100 + 10 * c);
        raw.at(3, c) = static_cast<unsigned short>(100 - 10 * c);
    }
    Plane d(5, 6, 0x7777);
    ASSERT_EQ(variant->FarbdifferenzInFarbzeile(3, raw.view(), green.view(), d.view()), 0);
    const auto signedRow = [&](int r) {
        std::vector<int> v;
        for (int c = 0; c < 6; ++c)
            v.push_back(static_cast<std::int16_t>(d.at(r, c)));
        return v;
    };
    EXPECT_EQ(signedRow(1), (std::vector<int>{10, 10, 20, 30, 40, 50}));
    EXPECT_EQ(signedRow(3), (std::vector<int>{-10, -10, -20, -30, -40, -50}));
    EXPECT_EQ(d.at(0, 0), 0x7777);  // no colour row: not written yet
    ASSERT_EQ(variant->FarbdifferenzInGruenzeile(3, d.view()), 0);
    EXPECT_EQ(signedRow(0), signedRow(1));
    EXPECT_EQ(signedRow(2), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(signedRow(4), signedRow(3));

    Plane g(1, 3);
    g.at(0, 0) = 100;
    g.at(0, 1) = 16000;
    g.at(0, 2) = 5000;
    Plane diff(1, 3);
    diff.at(0, 0) = static_cast<unsigned short>(-500);
    diff.at(0, 1) = 1000;
    diff.at(0, 2) = static_cast<unsigned short>(-20);
    ASSERT_EQ(variant->FarbRekonstruktion(g.view(), diff.view()), 0);
    EXPECT_EQ(diff.row(0), (std::vector<int>{1, kMaxGrey, 4980}));
}

TEST(GSeriesDemosaic, InterfaceMakesTheStagedMembersForTheirIds)
{
    ColourImage scene = Scene(32, 40);
    Plane raw = MosaicOf(scene, 1);
    auto interface = std::unique_ptr<HalmoInterpolationsInterface1>(
        static_cast<HalmoInterpolationsInterface1*>(CreateHalmoInterpolationsInterface(kMaxGrey)));
    for (int k = 0; k < 2; ++k) {
        const int id = 2202 + k;
        CBereich_Offset whole;
        whole.Init2(0, 0, 39, 31, 1);
        ColourImage viaInterface(32, 40);
        ASSERT_EQ(interface->BayermaskenInterpolationOhneRand(id, &whole, raw.view(), viaInterface.red().view(),
                                                              viaInterface.green().view(), viaInterface.blue().view()),
                  0);
        ColourImage direct(32, 40);
        auto variant = kMembers[k].make();
        ASSERT_EQ(Demosaic(*variant, 1, raw, direct), 0);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_EQ(ChannelOf(viaInterface, channel).pixels(), ChannelOf(direct, channel).pixels()) << id;
        EXPECT_EQ(interface->GetMaxBMIRand(id), variant->GetMaxRand());
    }
}
