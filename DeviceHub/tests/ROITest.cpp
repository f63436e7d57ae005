#include "HCROI.h"
#include "HCWorkerFixture.h"

#include <gtest/gtest.h>

#include "XErr.h"

#include <iterator>
#include <vector>

namespace {

HCRect Rect(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom)
{
    return HCRect{{left, top}, {right, bottom}};
}

class ROI : public WorkerFixture<HCROI> {
protected:
    // A mosaic image of w x h samples of 2 bytes at (x, y) on the sensor,
    // each sample a value of its own below full scale and above 0.
    HCCorrectionData* Image16(std::uint32_t w, std::uint32_t h, std::uint32_t x, std::uint32_t y, unsigned bits = 14)
    {
        std::vector<std::uint16_t> samples(std::size_t(w) * h);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::uint16_t>(1 + i % 4000);
        return Data(samples.data(), samples.size() * 2, samples.size() * 2, [&](HCImageInfo_v1& info) {
            info.ImageDim.Dim = {w, h};
            info.ImageDim.BitsPerPixel = bits;
            info.PosX = x;
            info.PosY = y;
        });
    }
};

// Every output pixel the image covers carries the image's sample; every
// other one is a checkerboard value; the record becomes the region.
TEST_F(ROI, CropsToTheRegionWithBandsWhereTheImageIsMissing)
{
    struct Case {
        const char* name;
        HCRect region;
        std::uint32_t w, h, x, y;
    } const cases[] = {
        {"image equals the region", Rect(0, 0, 100, 50), 100, 50, 0, 0},
        {"image inside, bands all round", Rect(0, 0, 100, 100), 60, 40, 20, 30},
        {"region inside the image", Rect(10, 5, 30, 25), 50, 40, 0, 0},
        {"overlaps the left and top sides", Rect(10, 10, 40, 30), 20, 15, 5, 4},
        {"overlaps the right and bottom sides", Rect(10, 10, 40, 30), 20, 20, 35, 25},
        {"touches the left edge from outside", Rect(10, 10, 30, 30), 10, 10, 0, 10},
        {"touches the bottom edge from outside", Rect(10, 10, 30, 30), 10, 10, 12, 30},
        {"entirely outside", Rect(0, 0, 25, 15), 10, 10, 500, 700},
        {"odd sizes", Rect(3, 7, 16, 18), 9, 5, 1, 9},
    };
    for (const Case& c : cases) {
        mWorker->SetRegion(c.region);
        HCCorrectionData* const data = Image16(c.w, c.h, c.x, c.y);
        const std::vector<std::uint16_t> source = Samples<std::uint16_t>(data);
        Run(data);
        const std::uint32_t W = c.region.lowerright.x - c.region.upperleft.x;
        const std::uint32_t H = c.region.lowerright.y - c.region.upperleft.y;
        ASSERT_TRUE(Valid(data)) << c.name;
        const std::vector<std::uint16_t> out = Samples<std::uint16_t>(data);
        ASSERT_EQ(out.size(), std::size_t(W) * H) << c.name;
        for (std::uint32_t row = 0; row < H; ++row)
            for (std::uint32_t column = 0; column < W; ++column) {
                const std::int64_t sx = std::int64_t(column) + c.region.upperleft.x - c.x;
                const std::int64_t sy = std::int64_t(row) + c.region.upperleft.y - c.y;
                const std::uint16_t value = out[std::size_t(row) * W + column];
                if (sx >= 0 && sx < c.w && sy >= 0 && sy < c.h)
                    ASSERT_EQ(value, source[std::size_t(sy) * c.w + std::size_t(sx)])
                        << c.name << " at " << column << "," << row;
                else
                    ASSERT_TRUE(value == 0 || value == 16383) << c.name << " at " << column << "," << row;
            }
        const HCImageInfo_v1& info = Info(data);
        EXPECT_EQ(info.ImageDim.Dim.width, W) << c.name;
        EXPECT_EQ(info.ImageDim.Dim.height, H) << c.name;
        EXPECT_EQ(info.PosX, c.region.upperleft.x) << c.name;
        EXPECT_EQ(info.PosY, c.region.upperleft.y) << c.name;
        EXPECT_EQ(info.ImageDim.BitsPerPixel, 14u) << c.name;
    }
    // No progress: each job sent only its two end words.
    EXPECT_EQ(mCallback->Reports().size(), 2 * std::size(cases));
}

// The 60 x 40 image at (20, 30) in the region (0, 0)-(100, 100): squares of
// 10 pixels, dark at the top band's corner, each band phased by its own
// position.
TEST_F(ROI, BandsShowTenPixelSquaresAtFullScale)
{
    mWorker->SetRegion(Rect(0, 0, 100, 100));
    HCCorrectionData* const data = Image16(60, 40, 20, 30);
    Run(data);
    const std::vector<std::uint16_t> out = Samples<std::uint16_t>(data);
    const auto at = [&](unsigned column, unsigned row) { return out[row * 100 + column]; };
    const struct {
        unsigned column, row;
        std::uint16_t value;
    } pixels[] = {
        {0, 0, 0}, {9, 9, 0}, {10, 0, 16383}, {0, 10, 16383}, {10, 10, 0}, {99, 29, 16383},
        // The left band at (0, 30): its first square row counts from -30.
        {0, 30, 16383}, {9, 39, 16383}, {19, 39, 0}, {0, 40, 0}, {10, 30, 0},
        // The right band at (80, 30): phase (80, 30).
        {80, 30, 16383}, {90, 30, 0},
        // The bottom band at (0, 70): its first square row counts from -70.
        {0, 70, 16383}, {10, 70, 0}, {0, 80, 0}, {99, 99, 0},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(at(p.column, p.row), p.value) << p.column << "," << p.row;
}

// The region is taken when the step is prepared: a larger region set before
// the work does not make the step write past its destination, and counts
// from the next step on.
TEST_F(ROI, ARegionSetAfterPreparationWaitsForTheNextStep)
{
    mWorker->SetRegion(Rect(0, 0, 10, 10));
    mQueue->afterPrepare = [this] { mWorker->SetRegion(Rect(0, 0, 200, 120)); };
    HCCorrectionData* const first = Image16(40, 40, 0, 0);
    Run(first);
    mQueue->afterPrepare = nullptr;
    ASSERT_TRUE(Valid(first));
    EXPECT_EQ(Info(first).ImageDim.Dim.width, 10u);
    EXPECT_EQ(Info(first).ImageDim.Dim.height, 10u);
    EXPECT_EQ(Samples<std::uint16_t>(first).size(), 100u);

    HCCorrectionData* const second = Image16(40, 40, 0, 0);
    Run(second);
    ASSERT_TRUE(Valid(second));
    EXPECT_EQ(Info(second).ImageDim.Dim.width, 200u);
    EXPECT_EQ(Samples<std::uint16_t>(second).size(), 200u * 120u);
}

// Planar RGB is cropped plane by plane at one byte per sample; 8-bit
// samples leave rows of odd byte lengths.
TEST_F(ROI, CropsEachPlaneOfPlanarRGB)
{
    const std::uint32_t w = 5, h = 3;
    std::vector<std::uint8_t> planes(3 * w * h);
    for (std::size_t i = 0; i < planes.size(); ++i)
        planes[i] = static_cast<std::uint8_t>(1 + i);
    HCCorrectionData* const data = Data(planes.data(), planes.size(), planes.size(), [&](HCImageInfo_v1& info) {
        info.ImageDim.Dim = {w, h};
        info.ImageDim.BitsPerPixel = 8;
        info.ImageType = HCROI::kImageTypeRGB;
        info.PixelOrder = HCROI::kPixelOrderPlanar;
        info.PosX = 10;
        info.PosY = 20;
    });
    mWorker->SetRegion(Rect(11, 21, 14, 23));
    EXPECT_EQ(mWorker->GetTargetSize(data), 3u * 3u * 2u);
    Run(data);
    ASSERT_TRUE(Valid(data));
    // Columns 1 to 3 of rows 1 and 2 of each plane.
    std::vector<std::uint8_t> expected;
    for (std::uint32_t k = 0; k < 3; ++k)
        for (std::uint32_t row = 1; row < 3; ++row)
            for (std::uint32_t column = 1; column < 4; ++column)
                expected.push_back(planes[(k * h + row) * w + column]);
    EXPECT_EQ(Samples<std::uint8_t>(data), expected);
    EXPECT_EQ(Info(data).ImageType, HCROI::kImageTypeRGB);
}

// Records the step cannot crop safely leave the destination as prepared.
TEST_F(ROI, RefusesRecordsItCannotCrop)
{
    mWorker->SetRegion(Rect(0, 0, 8, 8));
    std::vector<std::uint16_t> samples(64, 7);
    const struct {
        const char* name;
        std::uint64_t memory;
        std::function<void(HCImageInfo_v1&)> shape;
    } cases[] = {
        {"record larger than its memory", 128,
         [](HCImageInfo_v1& i) { i.ImageDim = {{64, 64}, 14}; }},
        {"depth beyond 16 bits", 128, [](HCImageInfo_v1& i) { i.ImageDim = {{8, 8}, 20}; }},
        {"interleaved RGB", 3 * 128,
         [](HCImageInfo_v1& i) {
             i.ImageDim = {{8, 8}, 14};
             i.ImageType = HCROI::kImageTypeRGB;
         }},
    };
    for (const auto& c : cases) {
        HCCorrectionData* const data = Data(samples.data(), 128, c.memory, c.shape);
        Run(data);
        ExpectUntouched(data, c.name);
    }
}

// A step that fails still hands on a record that describes the memory it
// hands on: the prepared destination with this step's region, or the
// unchanged image when there was no destination.
TEST_F(ROI, AFailedStepKeepsRecordAndMemoryTogether)
{
    mWorker->SetRegion(Rect(0, 0, 4, 4));
    Run(Image16(8, 8, 0, 0));
    mWorker->SetRegion(Rect(0, 0, 6, 5));
    HCCorrectionData* const invalid = Image16(8, 8, 0, 0);
    invalid->GetImage()->GetMemory().SetInvalid();
    Run(invalid);
    EXPECT_FALSE(Valid(invalid));
    EXPECT_EQ(Info(invalid).ImageDim.Dim.width, 6u);
    EXPECT_EQ(Info(invalid).ImageDim.Dim.height, 5u);
    EXPECT_EQ(Samples<std::uint16_t>(invalid).size(), 30u);

    ExpectUnchangedWithoutDestination(Image16(8, 8, 2, 3));
}

TEST_F(ROI, RegionPositionAndDimension)
{
    EXPECT_EQ(mWorker->GetDimension().width, 0u);
    mWorker->SetRegion(Rect(10, 20, 110, 70));
    EXPECT_EQ(mWorker->GetDimension().width, 100u);
    EXPECT_EQ(mWorker->GetDimension().height, 50u);
    const HCPos previous = mWorker->SetPosition(HCPos{0, 0});
    EXPECT_EQ(previous.x, 10u);
    EXPECT_EQ(previous.y, 20u);
    EXPECT_EQ(mWorker->GetDimension().width, 110u);
    EXPECT_EQ(mWorker->GetDimension().height, 70u);
    const HCDim before = mWorker->SetDimension(HCDim{5, 6});
    EXPECT_EQ(before.width, 110u);
    EXPECT_EQ(mWorker->GetRegion().lowerright.x, 5u);
    EXPECT_EQ(mWorker->GetRegion().lowerright.y, 6u);

    // Corners that would make a region of negative size are refused and
    // leave the region as it was.
    EXPECT_THROW(mWorker->SetRegion(Rect(11, 0, 10, 5)), XAssertion);
    EXPECT_THROW(mWorker->SetRegion(Rect(0, 6, 10, 5)), XAssertion);
    EXPECT_THROW(mWorker->SetPosition(HCPos{6, 0}), XAssertion);
    mWorker->SetRegion(Rect(1, 0, 5, 6));
    EXPECT_THROW(mWorker->SetDimension(HCDim{0xFFFFFFFFu, 1}), XAssertion);
    EXPECT_EQ(mWorker->GetRegion().lowerright.x, 5u);

    mWorker->SetRegion(Rect(4, 0, 4, 9));
    HCCorrectionData* const data = Image16(2, 2, 0, 0);
    EXPECT_EQ(mWorker->GetTargetSize(data), 0u);
}

TEST_F(ROI, FillRefusesOtherPixelSizesAndRectanglesOutsideTheBuffer)
{
    std::vector<std::uint64_t> buffer(4 * 4);
    const HCDim dim{4, 4};
    const HCDim square{1, 1};
    EXPECT_THROW(mWorker->PSFill(buffer.data(), dim, HCPos{0, 0}, dim, 24, square, HCPos{0, 0}), XAssertion);
    EXPECT_THROW(mWorker->PSFill(buffer.data(), dim, HCPos{1, 0}, dim, 16, square, HCPos{0, 0}), XAssertion);
    const struct {
        unsigned bits;
        std::uint64_t bright;
    } sizes[] = {{8, 0xFF}, {12, 0xFFF}, {32, 0xFFFFFFFFu}, {64, ~std::uint64_t(0)}};
    for (const auto& s : sizes) {
        std::fill(buffer.begin(), buffer.end(), 0x5A5A5A5A5A5A5A5Aull);
        mWorker->PSFill(buffer.data(), dim, HCPos{0, 0}, HCDim{2, 1}, s.bits, square, HCPos{0, 0});
        const unsigned bytes = (s.bits + 7) / 8;
        std::uint64_t second = 0;
        std::memcpy(&second, reinterpret_cast<const std::uint8_t*>(buffer.data()) + bytes, bytes);
        std::uint64_t first = 0;
        std::memcpy(&first, buffer.data(), bytes);
        EXPECT_EQ(first, 0u) << s.bits;
        EXPECT_EQ(second, s.bright) << s.bits;
        // Nothing past the two pixels.
        EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(buffer.data())[2 * bytes], 0x5A) << s.bits;
    }
}

} // namespace
