#include "ImgLibTestSupport.h"
#include "ImgMagnifyNNOp.h"
#include "ImgMemImage.h"
#include "ImgPixmap.h"
#include "PixmapTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

std::uint32_t Value(std::uint32_t x, std::uint32_t y, std::uint32_t c) { return (x * 257 + y * 31 + c * 7919) & 0xFFFF; }

ImgMemImage* MakeImage(std::uint32_t nx, std::uint32_t ny, std::uint32_t depth)
{
    auto* p = new ImgPixmap(nx, ny, 3, depth, kPixOrderPlanar, nullptr);
    for (std::uint32_t c = 0; c < 3; ++c)
        for (std::uint32_t y = 0; y < ny; ++y)
            for (std::uint32_t x = 0; x < nx; ++x)
                SetSample(*p, x, y, c, Value(x, y, c) & ((1u << depth) - 1u));
    return new ImgMemImage(p, true);
}

} // namespace

TEST(ImgMagnifyNNOp, EveryOutputPixelIsItsSourcePixelForDividingAndOtherFactors)
{
    const struct {
        std::uint32_t nx, ny, factor;
    } cases[] = {{100, 80, 2}, {130, 50, 3}, {45, 20, 5}, {20, 15, 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.nx) + "x" + std::to_string(k.ny) + " by " + std::to_string(k.factor));
        ImgMemImage* source = MakeImage(k.nx, k.ny, 16);
        {
            ImgMagnifyNNOp op(k.factor, source);
            ImgDim dim;
            op.GetDim(dim);
            ASSERT_EQ(dim.nx, k.nx * k.factor);
            ASSERT_EQ(dim.ny, k.ny * k.factor);
            ImgPixmap out(dim.nx, dim.ny, 3, 16, kPixOrderPlanar, nullptr);
            op.GetSubTile(ImgTile(0, 0, 0, dim.nx, dim.ny, 3, 0), out, ImgIndex::zero, nullptr);
            for (std::uint32_t c = 0; c < 3; ++c)
                for (std::uint32_t y = 0; y < dim.ny; ++y)
                    for (std::uint32_t x = 0; x < dim.nx; ++x)
                        ASSERT_EQ(GetSample(out, x, y, c), Value(x / k.factor, y / k.factor, c))
                            << x << "," << y << "," << c;
            op.SetInput(nullptr, 0);
        }
        delete source;
    }
}

TEST(ImgMagnifyNNOp, FactorChangesResizeAndShallowImagesAreRefused)
{
    ImgMemImage* deep = MakeImage(100, 80, 16);
    ImgMemImage* shallow = MakeImage(100, 80, 8);
    {
        ImgMagnifyNNOp op(2, deep);
        ImgDim dim;
        op.SetMagnifyFactor(0); // nothing
        op.GetDim(dim);
        EXPECT_EQ(dim.nx, 200u);
        op.SetMagnifyFactor(1);
        op.GetDim(dim);
        EXPECT_EQ(dim.nx, 100u);
        ImgPage* page = op.GetPage(ImgIndex(0, 0, 0, 0), 1);
        EXPECT_EQ(op.GetPageTable().GetCount(), 0u); // the input's page
        page->Unlock();

        op.SetMagnifyFactor(2);
        op.SetInput(shallow, 0);
        EXPECT_THROW(op.GetPage(ImgIndex(0, 0, 0, 0), 1), std::invalid_argument);
        op.SetInput(nullptr, 0);
    }
    delete deep;
    delete shallow;
}
