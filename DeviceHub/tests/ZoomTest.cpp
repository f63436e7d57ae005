#include "ColorCameraAlgorithm.h"
#include "HCWorkerFixture.h"
#include "HCZoom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Zoom : public WorkerFixture<HCZoom> {
protected:
    // Planar RGB of w x h 14-bit samples, a different ramp in each plane.
    HCCorrectionData* Planes(std::uint32_t w, std::uint32_t h, int numerator, int denominator,
                             std::uint32_t type = HCZoom::kImageTypeRGB, std::uint64_t memory = 0)
    {
        std::vector<std::uint16_t> samples(std::size_t(3) * w * h);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::uint16_t>((i * 131 + i / (w * h) * 5000) % 16384);
        const std::uint64_t bytes = samples.size() * 2;
        HCCorrectionData* const data = Data(samples.data(), bytes, memory != 0 ? memory : bytes,
                                            [&](HCImageInfo_v1& info) {
                                                info.ImageDim = {{w, h}, 14};
                                                info.ImageType = type;
                                                info.PixelOrder = tk_fourcc("PLAN");
                                            });
        data->mZoomNumerator = numerator;
        data->mZoomDenominator = denominator;
        return data;
    }
};

// Each plane equals the processing library's zoom of that plane at the
// ratio denominator : numerator; the record gets the zoom's output size.
TEST_F(Zoom, ScalesEachPlaneAsTheLibraryZoomDoes)
{
    const struct {
        const char* name;
        int numerator, denominator;
        std::uint32_t w, h, outW, outH;
    } cases[] = {
        {"doubled", 2, 1, 7, 5, 14, 10},
        {"two thirds, sides made even", 2, 3, 12, 9, 6, 4},
        {"halved, sides made even", 1, 2, 30, 22, 14, 10},
    };
    for (const auto& c : cases) {
        HCCorrectionData* const data = Planes(c.w, c.h, c.numerator, c.denominator);
        std::vector<std::uint16_t> source = Samples<std::uint16_t>(data);
        EXPECT_GE(mWorker->GetTargetSize(data), std::uint64_t(c.outW) * c.outH * 6) << c.name;
        Run(data);
        ASSERT_TRUE(Valid(data)) << c.name;
        EXPECT_EQ(Info(data).ImageDim.Dim.width, c.outW) << c.name;
        EXPECT_EQ(Info(data).ImageDim.Dim.height, c.outH) << c.name;
        EXPECT_EQ(Info(data).ImageType, HCZoom::kImageTypeRGB) << c.name;
        EXPECT_EQ(Info(data).PixelOrder, tk_fourcc("PLAN")) << c.name;

        CCAP_Zoom zoom(nullptr);
        zoom.MaxGrey = 16383;
        zoom.ZoomDivisor = c.denominator;
        zoom.ZoomMultiplier = c.numerator;
        const std::size_t in = std::size_t(c.w) * c.h, out = std::size_t(c.outW) * c.outH;
        std::vector<std::uint16_t> expected(3 * out);
        for (std::size_t k = 0; k < 3; ++k)
            ASSERT_EQ(zoom.BildZoom(int(c.w), int(c.h), source.data() + k * in, int(c.outW), int(c.outH),
                                    expected.data() + k * out, -1),
                      0)
                << c.name;
        const std::vector<std::uint16_t> result = Samples<std::uint16_t>(data);
        ASSERT_GE(result.size(), expected.size()) << c.name;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), result.begin())) << c.name;
    }
    const std::vector<CorrectionReport> reports = mCallback->Reports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().progress, 0u);
    EXPECT_EQ(reports.front().total, 5u / 2);
}

// Sizes of large sensors, also past 32 bits, each at least the zoom's
// output for that sensor.
TEST_F(Zoom, TargetSizeCoversTheOutputIn64Bits)
{
    const struct {
        int numerator, denominator;
        std::uint32_t w, h;
        std::uint64_t size;
        int outW, outH;
    } cases[] = {
        {2, 1, 4000, 3000, 3ull * 2 * 8000 * 6000, 8000, 6000},
        {2, 3, 4000, 3000, 3ull * 2 * 2667 * 2000, 2664, 1998},
        {1, 2, 3006, 2004, 3ull * 2 * 1503 * 1002, 1502, 1002},
        {2, 1, 40000, 30000, 3ull * 2 * 80000 * 60000, 80000, 60000},
    };
    for (const auto& c : cases) {
        HCCorrectionData* const data = Planes(1, 1, c.numerator, c.denominator);
        HCRawImage_v1 raw = data->GetImage()->GetRawImage();
        raw.Info.ImageDim.Dim = {c.w, c.h};
        data->GetImage()->SetRawImage(raw);
        EXPECT_EQ(mWorker->GetTargetSize(data), c.size) << c.w << "x" << c.h;

        CCAP_Zoom zoom(nullptr);
        zoom.ZoomDivisor = c.denominator;
        zoom.ZoomMultiplier = c.numerator;
        int outW = 0, outH = 0;
        zoom.GetOutputDimensionMin(int(c.w), int(c.h), outW, outH);
        EXPECT_EQ(outW, c.outW) << c.w << "x" << c.h;
        EXPECT_EQ(outH, c.outH) << c.w << "x" << c.h;
    }
}

// A mosaic, a factor the zoom does not support, a zero denominator and a
// record larger than its memory each leave the destination as prepared.
TEST_F(Zoom, RefusedStepsWriteNothing)
{
    const struct {
        const char* name;
        HCCorrectionData* data;
    } cases[] = {
        {"mosaic", Planes(8, 6, 2, 1, 0)},
        {"factor 3 / 5", Planes(8, 6, 3, 5)},
        {"record larger than its memory", Planes(8, 6, 2, 1, HCZoom::kImageTypeRGB, 8 * 6 * 2)},
    };
    for (const auto& c : cases) {
        Run(c.data);
        ExpectUntouched(c.data, c.name);
        EXPECT_EQ(Info(c.data).ImageDim.Dim.width, 8u) << c.name;
    }
    HCCorrectionData* const noFactor = Planes(8, 6, 2, 0);
    EXPECT_EQ(mWorker->GetTargetSize(noFactor), 0u);

    // Without a destination of its own the image stays as it was.
    ExpectUnchangedWithoutDestination(Planes(8, 6, 2, 1));
}

} // namespace
