#include "ImgColorFunc.h"
#include "ImgFuncOp.h"
#include "ImgLibTestSupport.h"
#include "ImgLut.h"
#include "ImgLutOp.h"
#include "ImgMemImage.h"
#include "ImgPage.h"
#include "ImgPixmap.h"
#include "PixmapTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>

namespace {

// Entry j of channel c: a scrambled value that fits the output depth, so a
// wrong channel, index or entry width shows.
std::uint32_t Entry(std::uint32_t c, std::uint32_t j, std::uint32_t outDepth, std::uint32_t seed = 17)
{
    return (j * 40503u + c * 9973u + seed) & ((1u << outDepth) - 1u);
}

class ScrambleTable : public ImgLutArray {
public:
    ScrambleTable(std::uint32_t inDepth, std::uint32_t outDepth, std::uint32_t channels)
        : ImgLutArray(1u << inDepth, outDepth, channels, 0, false), mOut(outDepth)
    {
    }
    void Restore(char* buffer) const override
    {
        for (std::uint32_t c = 0; c < GetChannels(); ++c)
            for (std::uint32_t j = 0; j < GetDim(); ++j) {
                const std::uint32_t v = Entry(c, j, mOut, seed);
                if (GetElemSize() == 1)
                    reinterpret_cast<std::uint8_t*>(buffer)[c * GetDim() + j] = std::uint8_t(v);
                else
                    reinterpret_cast<std::uint16_t*>(buffer)[c * GetDim() + j] = std::uint16_t(v);
            }
    }

    std::uint32_t seed = 17;

private:
    std::uint32_t mOut;
};

class Invert : public ImgColorFunc {
public:
    Invert() : ImgColorFunc(false) {}
    void operator()(double& v, std::uint32_t) override { v = 1 - v; }
};

ImgMemImage* RandomImage(std::uint32_t nx, std::uint32_t ny, std::uint32_t depth)
{
    std::mt19937 random(depth * 7919u + nx);
    auto* p = new ImgPixmap(nx, ny, 3, depth, kPixOrderPlanar, nullptr);
    for (std::uint32_t c = 0; c < 3; ++c)
        for (std::uint32_t y = 0; y < ny; ++y)
            for (std::uint32_t x = 0; x < nx; ++x)
                SetSample(*p, x, y, c, random() & ((1u << depth) - 1u));
    return new ImgMemImage(p, true);
}

// Whole-image tile of an image with three channels.
ImgPixmap Fetch(ImgImage& image, std::uint32_t nx, std::uint32_t ny)
{
    ImgPixmap pixmap(nx, ny, 3, image.GetDepth(), kPixOrderPlanar, nullptr);
    image.GetSubTile(ImgTile(0, 0, 0, nx, ny, 3, 0), pixmap, ImgIndex::zero, nullptr);
    return pixmap;
}

std::string ThrownText(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(ImgLutOp, EveryDepthPairMapsLikeADirectLookup)
{
    const struct {
        std::uint32_t in, out, tableChannels;
    } cases[] = {{8, 8, 3}, {8, 16, 3}, {16, 8, 3}, {16, 16, 3}, {8, 12, 1}, {16, 8, 1}};
    const std::uint32_t nx = 301, ny = 203; // several pages, ragged edges
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.in) + "->" + std::to_string(k.out) + " x" + std::to_string(k.tableChannels));
        ImgMemImage* source = RandomImage(nx, ny, k.in);
        ScrambleTable table(k.in, k.out, k.tableChannels);
        {
            ImgLutOp op(&table, source);
            EXPECT_EQ(op.GetDepth(), k.out);
            const ImgPixmap in = Fetch(*source, nx, ny);
            const ImgPixmap out = Fetch(op, nx, ny);
            for (std::uint32_t c = 0; c < 3; ++c)
                for (std::uint32_t y = 0; y < ny; ++y)
                    for (std::uint32_t x = 0; x < nx; ++x)
                        ASSERT_EQ(GetSample(out, x, y, c),
                                  Entry(k.tableChannels == 1 ? 0 : c, GetSample(in, x, y, c), k.out))
                            << x << "," << y << "," << c;
            op.SetInput(nullptr, 0);
        }
        delete source;
    }
}

// A memory image whose samples the operator may read where they lie, or
// must read through the image's pages: both give what the image's own tile
// shows, mapped through the table.
TEST(ImgLutOp, InputsReadInPlaceOrThroughPagesMapAlike)
{
    enum class Shape { planar, interleaved, window, turned, stray12 };
    const struct {
        const char* name;
        Shape shape;
        std::uint32_t depth;
    } cases[] = {
        {"planar 16-bit", Shape::planar, 16},          {"planar 8-bit", Shape::planar, 8},
        {"interleaved 16-bit", Shape::interleaved, 16}, {"window with an offset", Shape::window, 16},
        {"quarter turn", Shape::turned, 16},            {"12-bit words above 4095", Shape::stray12, 12},
    };
    const std::uint32_t nx = 300, ny = 170;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        std::mt19937 random(5);
        auto* pixmap = new ImgPixmap(nx, ny, 3, k.depth,
                                     k.shape == Shape::interleaved ? kPixOrderInterleaved : kPixOrderPlanar, nullptr);
        const std::uint32_t mask = k.shape == Shape::stray12 ? 0xFFFFu : (1u << k.depth) - 1u;
        for (std::uint32_t c = 0; c < 3; ++c)
            for (std::uint32_t y = 0; y < ny; ++y)
                for (std::uint32_t x = 0; x < nx; ++x)
                    SetSample(*pixmap, x, y, c, random() & mask);
        ImgMemImage source(pixmap, true);
        if (k.shape == Shape::window)
            source.SetBounds(37, 29, 211, 130, false);
        if (k.shape == Shape::turned)
            source.SetImageOrientation(kImgRotation90, false);
        ImgDim dim;
        source.GetDim(dim);
        ScrambleTable table(k.depth, 16, 3);
        ImgLutOp op(&table, &source);
        const ImgPixmap in = Fetch(source, dim.nx, dim.ny);
        const ImgPixmap out = Fetch(op, dim.nx, dim.ny);
        const std::uint32_t last = (1u << k.depth) - 1u;
        for (std::uint32_t c = 0; c < 3; ++c)
            for (std::uint32_t y = 0; y < dim.ny; ++y)
                for (std::uint32_t x = 0; x < dim.nx; ++x)
                    ASSERT_EQ(GetSample(out, x, y, c), Entry(c, std::min(GetSample(in, x, y, c), last), 16))
                        << x << "," << y << "," << c;
        op.SetInput(nullptr, 0);
    }
}

TEST(ImgLutOp, WithoutATablePagesPassAndMismatchedTablesAreRefused)
{
    ImgMemImage* source = RandomImage(100, 60, 16);
    {
        ImgLutOp op;
        op.SetInput(source, 0);
        const ImgIndex at(0, 0, 0, 0);
        ImgPage* own = op.GetPage(at, 1);
        EXPECT_EQ(own->GetDepth(), 16u);
        EXPECT_EQ(op.GetPageTable().GetCount(), 0u); // nothing computed
        own->Unlock();

        ScrambleTable shallow(8, 8, 3);
        EXPECT_EQ(ThrownText([&] { op.SetLut(&shallow); }), "ImgLutOp: lut and input image depth mismatch");
        ScrambleTable twoChannels(16, 16, 2);
        EXPECT_EQ(ThrownText([&] { op.SetLut(&twoChannels); }), "ImgLutOp: lut and input image channel mismatch");
        ScrambleTable fits(16, 8, 3);
        op.SetLut(&fits);
        EXPECT_EQ(op.GetDepth(), 8u);
        op.SetLut(nullptr);
        own = op.GetPage(at, 1);
        EXPECT_EQ(own->GetDepth(), 16u); // the input's page again
        own->Unlock();
        op.SetInput(nullptr, 0);
    }
    delete source;
}

TEST(ImgLutOp, ATableChangedDuringATileServesItsPagesAndIsTakenAfterTheEnd)
{
    const std::uint32_t nx = 200, ny = 130;
    ImgMemImage* source = RandomImage(nx, ny, 8);
    ScrambleTable table(8, 8, 3);
    {
        ImgLutOp op(&table, source);
        const ImgPixmap in = Fetch(*source, nx, ny);
        const auto expect = [&](const ImgPixmap& out, std::uint32_t seed) {
            for (std::uint32_t y = 0; y < ny; ++y)
                for (std::uint32_t x = 0; x < nx; ++x)
                    ASSERT_EQ(GetSample(out, x, y, 1), Entry(1, GetSample(in, x, y, 1), 8, seed)) << x << "," << y;
        };
        op.PrepareProcessing();
        table.seed = 99;
        table.SetAltered();
        expect(Fetch(op, nx, ny), 17); // the table held for the tile
        op.FinishProcessing();
        expect(Fetch(op, nx, ny), 99);
        op.SetInput(nullptr, 0);
    }
    delete source;
}

TEST(ImgFuncOp, FunctionAndDepthSetDuringTilesApplyAfterTheLastEnd)
{
    const std::uint32_t nx = 150, ny = 140;
    ImgMemImage* source = RandomImage(nx, ny, 8);
    Invert invert;
    {
        ImgFuncOp op(nullptr, source);
        EXPECT_EQ(op.GetDepth(), 8u);
        const ImgPixmap in = Fetch(*source, nx, ny);

        op.PrepareProcessing();
        op.PrepareProcessing();
        op.SetColorFunc(&invert);
        op.SetOutDepth(16);
        EXPECT_EQ(op.GetDepth(), 8u);
        const ImgPixmap during = Fetch(op, nx, ny);
        op.FinishProcessing();
        EXPECT_EQ(op.GetDepth(), 8u); // one tile still running
        op.FinishProcessing();
        EXPECT_EQ(op.GetDepth(), 16u);
        EXPECT_EQ(op.GetOutDepth(), 16u);
        const ImgPixmap after = Fetch(op, nx, ny);
        for (std::uint32_t c = 0; c < 3; ++c)
            for (std::uint32_t y = 0; y < ny; ++y)
                for (std::uint32_t x = 0; x < nx; ++x) {
                    const std::uint32_t v = GetSample(in, x, y, c);
                    ASSERT_EQ(GetSample(during, x, y, c), v);
                    ASSERT_EQ(GetSample(after, x, y, c), std::uint32_t(std::lround((255 - v) * 65535.0 / 255)));
                }

        op.SetOutDepth(0);
        EXPECT_EQ(op.GetDepth(), 8u);
        ImgColor color(0.25, 0.5, 1.0);
        op.ProcessColor(color);
        EXPECT_DOUBLE_EQ(color[0], 0.75);
        EXPECT_DOUBLE_EQ(color[2], 0.0);
        op.SetInput(nullptr, 0);
    }
    delete source;
}

TEST(ImgFuncOp, DeepInputWithoutAnOutputDepthGetsAFullDeepTable)
{
    ImgMemImage* source = RandomImage(40, 30, 16);
    Invert invert;
    {
        ImgFuncOp op(&invert, source);
        EXPECT_EQ(op.GetDepth(), 16u);
        EXPECT_EQ(op.GetLut()->GetDim(), 65536u);
        EXPECT_EQ(op.GetLut()->GetOutDepth(), 16u);
        const ImgPixmap in = Fetch(*source, 40, 30);
        const ImgPixmap out = Fetch(op, 40, 30);
        for (std::uint32_t y = 0; y < 30; ++y)
            for (std::uint32_t x = 0; x < 40; ++x)
                ASSERT_EQ(GetSample(out, x, y, 1), 65535 - GetSample(in, x, y, 1));
        op.SetInput(nullptr, 0);
    }
    delete source;
}
