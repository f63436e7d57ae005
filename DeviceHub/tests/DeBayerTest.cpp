#include "BayerLayout.h"
#include "ColorCameraAlgorithm.h"
#include "HCDeBayer.h"
#include "HCWorkerFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::uint32_t kBayerTypes[] = {HCDeBayer::eBayer_RGGB, HCDeBayer::eBayer_GRBG, HCDeBayer::eBayer_GBRG,
                                         HCDeBayer::eBayer_BGGR};

int redOffsetOf(std::uint32_t type)
{
    for (int offset = 0; offset < 4; ++offset)
        if (BayerColourAt(type, unsigned(offset >> 1), unsigned(offset & 1)) == 'R')
            return offset;
    return -1;
}

std::string nameOf(std::uint32_t type)
{
    return {BayerColourAt(type, 0, 0), BayerColourAt(type, 0, 1), BayerColourAt(type, 1, 0), BayerColourAt(type, 1, 1)};
}

struct Colour {
    unsigned short r, g, b;
    unsigned short of(char letter) const { return letter == 'R' ? r : letter == 'G' ? g : b; }
};

// A mosaic of the type whose pixel (r, c) samples the colour the function
// gives for it.
std::vector<unsigned short> Mosaic(std::uint32_t w, std::uint32_t h, std::uint32_t type,
                                   const std::function<Colour(std::uint32_t, std::uint32_t)>& scene)
{
    std::vector<unsigned short> samples(std::size_t(w) * h);
    for (std::uint32_t r = 0; r < h; ++r)
        for (std::uint32_t c = 0; c < w; ++c)
            samples[std::size_t(r) * w + c] = scene(r, c).of(BayerColourAt(type, r, c));
    return samples;
}

// The planes the library's demosaic makes of the mosaic, called directly.
std::vector<unsigned short> LibraryDemosaic(std::vector<unsigned short> mosaic, std::uint32_t w, std::uint32_t h,
                                            std::uint32_t type)
{
    CCAP_Interface base(nullptr);
    CCAP_ColorInterpolation interpolation(base.Interface);
    CBereich_Offset region;
    region.Init2(0, 0, int(w) - 1, int(h) - 1, redOffsetOf(type));
    const std::size_t n = std::size_t(w) * h;
    std::vector<unsigned short> planes(3 * n);
    EXPECT_EQ(interpolation.InterpolatePur(int(w), int(h), mosaic.data(), &region, planes.data(), planes.data() + n,
                                           planes.data() + 2 * n),
              0);
    return planes;
}

HCImageInfo_v1 InfoOf(std::uint32_t w, std::uint32_t h, std::uint32_t type, unsigned bits)
{
    HCImageInfo_v1 info{};
    info.ImageDim = {{w, h}, bits};
    info.ImageType = type;
    return info;
}

class DeBayer : public WorkerFixture<HCDeBayer> {
protected:
    HCCorrectionData* Image(const std::vector<unsigned short>& samples, std::uint32_t w, std::uint32_t h,
                            std::uint32_t type, unsigned bits = 14, std::uint64_t memory = 0)
    {
        const std::uint64_t bytes = samples.size() * 2;
        return Data(samples.data(), bytes, memory != 0 ? memory : bytes, [&](HCImageInfo_v1& info) {
            info.ImageDim = {{w, h}, bits};
            info.ImageType = type;
            info.PixelOrder = type;
        });
    }
};

// Each 2x2 cell holds one level: every channel has the same mean, the gains
// are exactly 1 and the planes are the library's demosaic of the mosaic.
// A mosaic whose blue samples are all 0 is not balanced either.
TEST_F(DeBayer, WithoutBalanceThePlanesAreTheLibraryDemosaic)
{
    const std::uint32_t w = 64, h = 66;
    const auto cells = [](std::uint32_t r, std::uint32_t c) {
        const auto level = static_cast<unsigned short>(1000 + ((r / 2) * 37 + (c / 2) * 101) % 900 * 11);
        return Colour{level, level, level};
    };
    const auto noBlue = [](std::uint32_t r, std::uint32_t c) {
        return Colour{static_cast<unsigned short>(3000 + c * 40), static_cast<unsigned short>(5000 + r * 30), 0};
    };
    for (const auto& scene : {std::function<Colour(std::uint32_t, std::uint32_t)>(cells), {noBlue}})
        for (std::uint32_t type : kBayerTypes) {
            const std::vector<unsigned short> mosaic = Mosaic(w, h, type, scene);
            HCCorrectionData* const data = Image(mosaic, w, h, type);
            EXPECT_EQ(mWorker->GetTargetSize(data), 3u * 2 * w * h);
            Run(data);
            ASSERT_TRUE(Valid(data)) << nameOf(type);
            EXPECT_EQ(Info(data).ImageType, HCDeBayer::kImageTypeRGB);
            EXPECT_EQ(Info(data).PixelOrder, HCDeBayer::kPixelOrderPlanar);
            EXPECT_EQ(Info(data).ImageDim.Dim.width, w);
            EXPECT_EQ(Info(data).ImageDim.Dim.height, h);
            EXPECT_EQ(Samples<unsigned short>(data), LibraryDemosaic(mosaic, w, h, type)) << nameOf(type);
        }
    const std::vector<CorrectionReport> reports = mCallback->Reports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().progress, 0u);
    EXPECT_EQ(reports.front().total, h / 2);
}

// Six patches of different colours keep their colour within 3 % inside each
// patch in every Bayer order (a wrong red offset swaps red and blue).
TEST_F(DeBayer, SixPatchSceneKeepsItsColoursInEveryBayerOrder)
{
    const std::uint32_t patch = 32, w = 3 * patch, h = 2 * patch;
    const Colour patches[6] = {{12000, 3000, 1500}, {2000, 9000, 4000}, {1500, 2500, 11000},
                               {8000, 8000, 2000},  {3000, 7000, 9000}, {6000, 6000, 6000}};
    const auto scene = [&](std::uint32_t r, std::uint32_t c) { return patches[(r / patch) * 3 + c / patch]; };
    for (std::uint32_t type : kBayerTypes) {
        HCCorrectionData* const data = Image(Mosaic(w, h, type, scene), w, h, type);
        Run(data);
        ASSERT_TRUE(Valid(data)) << nameOf(type);
        const std::vector<unsigned short> planes = Samples<unsigned short>(data);
        for (std::uint32_t p = 0; p < 6; ++p) {
            const std::uint32_t top = (p / 3) * patch, left = (p % 3) * patch;
            for (int k = 0; k < 3; ++k) {
                double sum = 0;
                for (std::uint32_t r = top + 12; r < top + patch - 12; ++r)
                    for (std::uint32_t c = left + 12; c < left + patch - 12; ++c)
                        sum += planes[std::size_t(k) * w * h + std::size_t(r) * w + c];
                const double mean = sum / 64.0;
                const double expected = k == 0 ? patches[p].r : k == 1 ? patches[p].g : patches[p].b;
                EXPECT_NEAR(mean, expected, 0.03 * expected) << nameOf(type) << " patch " << p << " plane " << k;
            }
        }
    }
}

// The channel means follow the type's layout; the tables round v x gain,
// limit it to 16 bits and give a sample past the bit depth the last entry.
TEST_F(DeBayer, BalanceOperations)
{
    for (std::uint32_t type : kBayerTypes) {
        const std::vector<unsigned short> mosaic = Mosaic(4, 2, type, [](std::uint32_t, std::uint32_t c) {
            return Colour{static_cast<unsigned short>(100 + c), 200, 300};
        });
        double means[3] = {};
        HCDeBayer::GetExposureBalanceFromRaw(means, InfoOf(4, 2, type, 14), mosaic.data());
        const double redMean = (redOffsetOf(type) & 1) != 0 ? 102.0 : 101.0;
        EXPECT_DOUBLE_EQ(means[0], redMean) << nameOf(type);
        EXPECT_DOUBLE_EQ(means[1], 200.0) << nameOf(type);
        EXPECT_DOUBLE_EQ(means[2], 300.0) << nameOf(type);
    }

    const struct {
        const char* name;
        unsigned bits;
        double gain;
        unsigned short sample, expected;
    } cases[] = {
        {"16-bit sample 40000 doubled is limited", 16, 2.0, 40000, 65535},
        {"rounded half up", 14, 1.5, 1001, 1502},
        {"halved and rounded", 14, 0.5, 3, 2},
        {"past 14 bits takes the last entry", 14, 2.0, 20000, 32766},
        {"past 8 bits takes the last entry", 8, 1.0, 4000, 255},
    };
    for (const auto& c : cases) {
        // Red at (0, 0) of an RGGB cell; the other samples keep gain 1.
        std::vector<unsigned short> cell = {c.sample, 7, 9, 11};
        const double raw[3] = {c.gain, 1.0, 1.0};
        HCDeBayer::ApplyBalanceToRaw(raw, InfoOf(2, 2, HCDeBayer::eBayer_RGGB, c.bits), cell.data());
        EXPECT_EQ(cell, (std::vector<unsigned short>{c.expected, 7, 9, 11})) << c.name;

        // Blue plane of a 1 x 2 planar image.
        std::vector<unsigned short> planes = {5, 6, 7, 8, c.sample, c.sample};
        const double bmp[3] = {1.0, 1.0, c.gain};
        HCDeBayer::ApplyBalanceToBmp(bmp, InfoOf(1, 2, HCDeBayer::kImageTypeRGB, c.bits), planes.data());
        EXPECT_EQ(planes, (std::vector<unsigned short>{5, 6, 7, 8, c.expected, c.expected})) << c.name;
    }

    unsigned short samples[4] = {};
    double balance[3] = {1.0, 1.0, 1.0};
    const HCImageInfo_v1 rgb = InfoOf(2, 2, HCDeBayer::kImageTypeRGB, 14);
    EXPECT_THROW(HCDeBayer::GetExposureBalanceFromRaw(balance, rgb, samples), std::runtime_error);
    EXPECT_THROW(HCDeBayer::ApplyBalanceToRaw(balance, rgb, samples), std::runtime_error);
}

// Sizes of large sensors and of a 36-shot series of one, in 64 bits.
TEST_F(DeBayer, TargetSizeIsThreePlanesOf16BitSamplesIn64Bits)
{
    const struct {
        std::uint32_t w, h;
        unsigned bits;
        std::uint64_t size;
    } cases[] = {
        {4000, 3000, 14, 3ull * 2 * 4000 * 3000},
        {8, 6, 8, 3ull * 2 * 8 * 6},
        {3 * 10320, 3 * 7752, 16, 3ull * 2 * 30960 * 23256},
    };
    for (const auto& c : cases) {
        HCCorrectionData* const data = Image({0, 0, 0, 0}, 2, 2, HCDeBayer::eBayer_RGGB);
        HCRawImage_v1 raw = data->GetImage()->GetRawImage();
        raw.Info.ImageDim = {{c.w, c.h}, c.bits};
        data->GetImage()->SetRawImage(raw);
        EXPECT_EQ(mWorker->GetTargetSize(data), c.size) << c.w << "x" << c.h;
    }
}

// A planar RGB image, a record larger than its memory and a depth outside
// 1 to 16 each leave the destination as prepared and the source as it was.
TEST_F(DeBayer, RefusedStepsWriteNothing)
{
    const std::vector<unsigned short> mosaic(8 * 6, 1234);
    const struct {
        const char* name;
        HCCorrectionData* data;
    } cases[] = {
        {"planar RGB", Image(mosaic, 8, 6, HCDeBayer::kImageTypeRGB)},
        {"record larger than its memory", Image(mosaic, 8, 6, HCDeBayer::eBayer_GRBG, 14, 8 * 5 * 2)},
        {"depth 0", Image(mosaic, 8, 6, HCDeBayer::eBayer_RGGB, 0)},
        {"depth 17", Image(mosaic, 8, 6, HCDeBayer::eBayer_RGGB, 17)},
    };
    for (const auto& c : cases) {
        const std::uint32_t type = Info(c.data).ImageType;
        Run(c.data);
        ExpectUntouched(c.data, c.name);
        EXPECT_EQ(Info(c.data).ImageType, type) << c.name;
    }
    // The demosaic fails on a mosaic too small for its border: the planes
    // it began are not handed on as an image.
    HCCorrectionData* const small = Image(std::vector<unsigned short>(48 * 40, 1234), 48, 40, HCDeBayer::eBayer_RGGB);
    Run(small);
    EXPECT_FALSE(Valid(small));
    EXPECT_EQ(Info(small).ImageType, HCDeBayer::eBayer_RGGB);

    ExpectUnchangedWithoutDestination(Image(mosaic, 8, 6, HCDeBayer::eBayer_BGGR));
}

} // namespace
