#include "ImgLibTestSupport.h"
#include "ImgMemImage.h"
#include "ImgPixmap.h"
#include "ImgShadingOp.h"
#include "PixmapTestSupport.h"
#include "TKFourCC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

ImgMemImage* Uniform(std::uint32_t nx, std::uint32_t ny, std::uint32_t depth, const std::uint32_t (&v)[3],
                     bool ramp)
{
    auto* p = new ImgPixmap(nx, ny, 3, depth, kPixOrderPlanar, nullptr);
    for (std::uint32_t c = 0; c < 3; ++c)
        for (std::uint32_t y = 0; y < ny; ++y)
            for (std::uint32_t x = 0; x < nx; ++x)
                SetSample(*p, x, y, c, ramp ? v[c] + (x + y) % 500 : v[c]);
    return new ImgMemImage(p, true);
}

} // namespace

TEST(ImgShadingOp, LevelsZeroKeepTheImageAndFullLevelsWithAHalfReferenceDoubleTheSignal)
{
    const std::uint32_t nx = 150, ny = 140;
    const double black = 1000.0 / 65535;
    ImgMemImage* image = Uniform(nx, ny, 16, {5000, 9000, 13000}, true);
    // Half of the reference colour (0.8, 0.6, 0.4) above the black.
    const std::uint32_t half[3] = {std::uint32_t(std::lround((0.4 + black / 2) * 65535)),
                                   std::uint32_t(std::lround((0.3 + black / 2) * 65535)),
                                   std::uint32_t(std::lround((0.2 + black / 2) * 65535))};
    ImgMemImage* reference = Uniform(nx, ny, 16, half, false);
    {
        ImgShadingOp op(image);
        op.SetBlackOffset(black, black, black);
        op.SetRefColor(ImgColor(0.8, 0.6, 0.4));
        op.SetInput(reference, 1);
        ImgPixmap in(nx, ny, 3, 16, kPixOrderPlanar, nullptr), out(nx, ny, 3, 16, kPixOrderPlanar, nullptr);
        image->GetSubTile(ImgTile(0, 0, 0, nx, ny, 3, 0), in, ImgIndex::zero, nullptr);
        for (const double level : {0.0, 1.0}) {
            op.SetCorrectionLevel(level, level);
            op.GetSubTile(ImgTile(0, 0, 0, nx, ny, 3, 0), out, ImgIndex::zero, nullptr);
            for (std::uint32_t c = 0; c < 3; ++c)
                for (std::uint32_t y = 0; y < ny; y += 7)
                    for (std::uint32_t x = 0; x < nx; x += 3) {
                        const double v = GetSample(in, x, y, c);
                        // Full correction: the gain that brings the reference to its colour, 2 up to rounding.
                        const double gain = level == 0 ? 1.0 : (0.8 - 0.2 * c - black) /
                                                                      (half[c] / 65535.0 - black);
                        ASSERT_NEAR(GetSample(out, x, y, c), (v - 1000) * gain + 1000, 1.0)
                            << x << "," << y << "," << c << " level " << level;
                    }
        }
        op.SetInput(nullptr, 1);
        op.SetInput(nullptr, 0);
    }
    delete image;
    delete reference;
}

TEST(ImgShadingOp, MosaicCodesPickTheGainOfTheirColourFromBufferRowParity)
{
    const std::uint32_t w = 4, h = 4, plane = w * h;
    std::vector<std::uint16_t> reference(3 * plane);
    for (std::uint32_t i = 0; i < plane; ++i) {
        reference[i] = 32768;             // red gain 2
        reference[plane + i] = 16384;     // green gain 4
        reference[2 * plane + i] = 8192;  // blue gain 8
    }
    reference[2] = 0; // a reference pixel at black (row 0): gain 1
    std::vector<std::uint16_t> image(plane, 4000);
    const struct {
        const char* code;
        int colours[4];
    } codes[] = {{"RGGB", {0, 1, 1, 2}}, {"GRBG", {1, 0, 2, 1}}, {"GBRG", {1, 2, 0, 1}}, {"BGGR", {2, 1, 1, 0}}};
    const double gains[3] = {65535.0 / 32768, 65535.0 / 16384, 65535.0 / 8192};
    for (const auto& code : codes) {
        SCOPED_TRACE(code.code);
        std::vector<std::uint16_t> out(plane, 7);
        const std::uint32_t type = (std::uint32_t(code.code[0]) << 24) | (std::uint32_t(code.code[1]) << 16) |
                                   (std::uint32_t(code.code[2]) << 8) | std::uint32_t(code.code[3]);
        ImgShadingOp::ShadeBuffer<std::uint16_t>(0, 0, 0, ImgColor(1, 1, 1), 1, 1, type, image.data(),
                                                 reference.data(), out.data(), 16, w, h, 1, 3);
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                const std::uint16_t got = out[y * w + x];
                if (y == 0 || y == 3) {
                    EXPECT_EQ(got, 7) << x << "," << y; // outside the rows
                    continue;
                }
                const double gain = gains[code.colours[(x % 2) + 2 * (y % 2)]];
                EXPECT_NEAR(got, 4000 * gain, 1.0) << x << "," << y;
            }
    }
    std::vector<std::uint16_t> out(plane, 7);
    ImgShadingOp::ShadeBuffer<std::uint16_t>(0, 0, 0, ImgColor(1, 1, 1), 1, 1, tk_fourcc("RGB "), image.data(),
                                             reference.data(), out.data(), 16, w, 1, 0, 0);
    EXPECT_EQ(out[2], 4000); // the black reference pixel passes with gain 1
    EXPECT_THROW(ImgShadingOp::ShadeBuffer<std::uint16_t>(0, 0, 0, ImgColor(1, 1, 1), 1, 1, tk_fourcc("RGBG"),
                                                          image.data(), reference.data(), out.data(), 16, w, h, 0,
                                                          0),
                 std::invalid_argument);
}

TEST(ImgShadingOp, MismatchedInputsPassTheImageThrough)
{
    ImgMemImage* image = Uniform(60, 40, 16, {100, 200, 300}, false);
    ImgMemImage* shallow = Uniform(60, 40, 8, {10, 20, 30}, false);
    {
        ImgShadingOp op(image);
        op.SetInput(shallow, 1);
        ImgPage* page = op.GetPage(ImgIndex(0, 0, 0, 0), 1);
        EXPECT_EQ(static_cast<const std::uint16_t*>(page->GetData())[0], 100);
        EXPECT_EQ(op.GetPageTable().GetCount(), 0u);
        page->Unlock();
        op.SetInput(nullptr, 1);
        op.SetInput(nullptr, 0);
    }
    delete image;
    delete shallow;
}
