#include "CToneMapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Samples = std::vector<std::uint16_t>;

std::unique_ptr<CToneMappingIF> Mapper(int width, int height, eImgType type, double key, double exponent,
                                       eLocMode mode, eImgBayer bayer = eBayerRedTopLeft)
{
    std::unique_ptr<CToneMappingIF> mapper(CreateCToneMappingIF());
    mapper->SetImageParameter(width, height, type, bayer);
    mapper->SetToneMappingParameter(key, exponent, mode);
    return mapper;
}

int Scaled(double v)
{
    return static_cast<int>(std::clamp(v, 0.0, 1.0) * 65535.0);
}

}  // namespace

TEST(ToneMapping, GlobalGreyDividesByTheAdaptationLevel)
{
    // Mean 1000: with k = 0.4 the level is 400.
    Samples in = {400, 1600, 400, 1600, 0, 2000};
    Samples out(in.size());
    auto mapper = Mapper(3, 2, eImgGrey16, 0.4, 0.2, eLocGlobal);
    ASSERT_EQ(mapper->MappingImgWithGlobalOp(in.data(), out.data()), 0);
    EXPECT_EQ(out, (Samples{32767, 52428, 32767, 52428, 0, 54612}));

    // k = 0: every non-zero sample is full scale.
    mapper->SetToneMappingParameter(0.0, 0.2, eLocGlobal);
    ASSERT_EQ(mapper->MappingImgWithGlobalOp(in.data(), out.data()), 0);
    EXPECT_EQ(out, (Samples{65535, 65535, 65535, 65535, 0, 65535}));

    // 8-bit samples take the same path.
    std::vector<std::uint8_t> narrow = {40, 160, 40, 160, 0, 200};
    auto mapper8 = Mapper(3, 2, eImgGrey8, 0.4, 0.2, eLocGlobal);
    ASSERT_EQ(mapper8->MappingImgWithGlobalOp(narrow.data(), out.data()), 0);
    EXPECT_EQ(out, (Samples{32767, 52428, 32767, 52428, 0, 54612}));
}

TEST(ToneMapping, GlobalColourKeepsChannelRatiosUntilTheySaturate)
{
    // s = 1: each channel is C / (Y + k M), one buffer or three planes.
    const int n = 3;
    Samples red = {1000, 8000, 0}, green = {2000, 1000, 0}, blue = {500, 1000, 0};
    Samples buffer;
    for (const Samples* p : {&red, &green, &blue})
        buffer.insert(buffer.end(), p->begin(), p->end());
    const double k = 0.4;
    std::vector<int> y(n);
    double mean = 0;
    for (int i = 0; i < n; ++i) {
        y[i] = static_cast<int>(0.299 * red[i] + 0.587 * green[i] + 0.114 * blue[i]);
        mean += y[i];
    }
    mean /= n;
    Samples expected(3 * n, 0);
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            if (y[i] != 0)
                expected[c * n + i] =
                    static_cast<std::uint16_t>(Scaled(buffer[c * n + i] / (y[i] + k * mean)));
    ASSERT_EQ(expected[1], 65535);  // red of pixel 1 lies above Y + k M

    auto mapper = Mapper(n, 1, eImgColour16, k, 1.0, eLocGlobal);
    Samples out(3 * n);
    ASSERT_EQ(mapper->MappingImgWithGlobalOp(buffer.data(), out.data()), 0);
    for (int i = 0; i < 3 * n; ++i)
        EXPECT_NEAR(out[i], expected[i], 1) << i;  // the power of s = 1 may differ by an ulp

    Samples r(n), g(n), b(n);
    ASSERT_EQ(mapper->MappingImgWithGlobalOp(red.data(), green.data(), blue.data(), r.data(), g.data(), b.data()), 0);
    EXPECT_EQ(r, Samples(out.begin(), out.begin() + n));
    EXPECT_EQ(g, Samples(out.begin() + n, out.begin() + 2 * n));
    EXPECT_EQ(b, Samples(out.begin() + 2 * n, out.end()));
}

TEST(ToneMapping, BayerCellsShareTheirLuminanceAtEveryPosition)
{
    // Position 2: blue top left, red bottom right.
    const Samples in = {100, 400, 300, 1000, 1000, 1000};
    const int width = 3, height = 2;  // the odd last column lies in no cell
    CToneMapping mapper;
    mapper.SetImageParameter(width, height, eImgBayer16, eBayerRedBottomRight);
    mapper.SetToneMappingParameter(0.4, 0.5, eLocGlobal);
    Samples out(in.size(), 7);
    ASSERT_EQ(mapper.MappingImgWithGlobalOp(const_cast<std::uint16_t*>(in.data()), out.data()), 0);
    const int y = static_cast<int>(0.299 * 1000 + 0.2935 * (400 + 1000) + 0.114 * 100);
    ASSERT_EQ(mapper.lumaBuffer.size(), 1u);
    EXPECT_EQ(mapper.lumaBuffer[0], y);
    // The mean divides by (3 x 2) / 4 = 1 cell, so M = Y.
    const double f = y / (y + 0.4 * y);
    for (int p : {0, 1, 3, 4})
        EXPECT_EQ(out[p], Scaled(std::pow(static_cast<double>(in[p]) / y, 0.5) * f)) << p;
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[5], 0);
}

TEST(ToneMapping, LocalWindowFillsTheBorderAndNeverWraps)
{
    // Mode 3 (radius 4) on 9 x 9: only the centre has a full window, and
    // every other smoothed sample takes its value.
    Samples in(81);
    for (int i = 0; i < 81; ++i)
        in[i] = static_cast<std::uint16_t>(100 + 7 * i);
    CToneMapping mapper;
    mapper.SetImageParameter(9, 9, eImgGrey16, eBayerRedTopLeft);
    mapper.SetToneMappingParameter(0.4, 0.2, eLocRadius4);
    Samples out(81);
    ASSERT_EQ(mapper.MappingImgWithLocalOp(in.data(), out.data()), 0);
    long long sum = 0;
    for (auto v : in)
        sum += v;
    for (auto s : mapper.smoothBuffer)
        ASSERT_EQ(s, sum / 81);
    for (int i = 0; i < 81; ++i) {
        const double y = in[i], s = static_cast<double>(sum / 81);
        ASSERT_EQ(out[i], Scaled(y / (y + 0.4 * mapper.meanLuma + s * std::log(s / y + 0.001)))) << i;
    }

    // A bright pixel in a dark surround: Y / D above 1 gives full scale.
    Samples spot(121, 10);
    spot[60] = 60000;
    mapper.SetImageParameter(11, 11, eImgGrey16, eBayerRedTopLeft);
    mapper.SetToneMappingParameter(0.0, 0.2, eLocRadius2);
    Samples bright(121);
    ASSERT_EQ(mapper.MappingImgWithLocalOp(spot.data(), bright.data()), 0);
    EXPECT_EQ(bright[60], 65535);
}

TEST(ToneMapping, LocalColourAndBayerSamplesTakeTheGainOfTheirPixelOrCell)
{
    // Radius 2 over a 12 x 10 colour image and over a 24 x 20 mosaic (a 12
    // x 10 cell grid); every sample follows (C / Y)^s x Y / D with the
    // smoothed luminance of its own pixel or cell.
    const double k = 0.4, s = 0.5;
    const auto expected = [&](double c, double y, double smooth, double mean) {
        if (y == 0)
            return 0;
        return Scaled(std::pow(c / y, s) * y / (y + k * mean + smooth * std::log(smooth / y + 0.001)));
    };
    {
        const int w = 12, h = 10, n = w * h;
        Samples in(3 * n);
        for (int i = 0; i < 3 * n; ++i)
            in[i] = static_cast<std::uint16_t>((i * 7919) % 30000 + (i % 5 == 0 ? 0 : 200));
        CToneMapping mapper;
        mapper.SetImageParameter(w, h, eImgColour16, eBayerRedTopLeft);
        mapper.SetToneMappingParameter(k, s, eLocRadius2);
        Samples out(3 * n);
        ASSERT_EQ(mapper.MappingImgWithLocalOp(in.data(), out.data()), 0);
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(out[c * n + i],
                          expected(in[c * n + i], mapper.lumaBuffer[i], mapper.smoothBuffer[i], mapper.meanLuma))
                    << c << " " << i;
    }
    {
        const int w = 24, h = 20;
        Samples in(w * h);
        for (int i = 0; i < w * h; ++i)
            in[i] = static_cast<std::uint16_t>((i * 104729) % 40000 + 100);
        CToneMapping mapper;
        mapper.SetImageParameter(w, h, eImgBayer16, eBayerRedTopRight);
        mapper.SetToneMappingParameter(k, s, eLocRadius2);
        Samples out(w * h);
        ASSERT_EQ(mapper.MappingImgWithLocalOp(in.data(), out.data()), 0);
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                const int cell = (r / 2) * (w / 2) + c / 2;
                ASSERT_EQ(out[r * w + c], expected(in[r * w + c], mapper.lumaBuffer[cell], mapper.smoothBuffer[cell],
                                                    mapper.meanLuma))
                    << r << "," << c;
            }
    }
}

TEST(ToneMapping, RefusesWhatItCannotMap)
{
    Samples in(64, 500), out(64, 9);
    struct Case
    {
        const char* name;
        int width, height;
        int type;
        int mode;
        bool local;
    };
    const Case cases[] = {
        {"image type outside 0 ... 5", 8, 8, 9, 0, false},
        {"no image size", 0, 8, 1, 0, false},
        {"local mode outside 1 ... 4", 8, 8, 1, 7, true},
        {"grid narrower than the window", 8, 8, 1, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mapper = Mapper(c.width, c.height, static_cast<eImgType>(c.type), 0.4, 0.2, static_cast<eLocMode>(c.mode));
        EXPECT_EQ(c.local ? mapper->MappingImgWithLocalOp(in.data(), out.data())
                          : mapper->MappingImgWithGlobalOp(in.data(), out.data()),
                  1);
    }
    auto grey = Mapper(8, 8, eImgGrey16, 0.4, 0.2, eLocGlobal);
    EXPECT_EQ(grey->MappingImgWithGlobalOp(nullptr, out.data()), 1);
    EXPECT_EQ(grey->MappingImgWithGlobalOp(in.data(), in.data(), in.data(), out.data(), out.data(), out.data()), 1);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint16_t v) { return v == 9; }));

    // The three-plane local call with a mode outside 1 ... 4 maps globally.
    Samples r(64, 300), g(64, 600), b(64, 900), lr(64), lg(64), lb(64), gr(64), gg(64), gb(64);
    auto colour = Mapper(8, 8, eImgColour16, 0.4, 0.2, static_cast<eLocMode>(7));
    EXPECT_EQ(colour->MappingImgWithLocalOp(r.data(), g.data(), b.data(), lr.data(), lg.data(), lb.data()), 0);
    EXPECT_EQ(colour->MappingImgWithGlobalOp(r.data(), g.data(), b.data(), gr.data(), gg.data(), gb.data()), 0);
    EXPECT_EQ(lr, gr);
    EXPECT_EQ(lb, gb);
}

TEST(ToneMapping, LookUpTableMapsEverySample)
{
    CToneMapping mapper;
    mapper.SetImageParameter(2, 2, eImgGrey8, eBayerRedTopLeft);
    std::vector<std::uint8_t> in = {0, 1, 254, 255};
    std::vector<std::uint16_t> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint16_t>(1000 + i);
    Samples out(4);
    EXPECT_EQ(mapper.MappingImgWithLUT(in.data(), out.data(), table.data()), 0);
    EXPECT_EQ(out, (Samples{1000, 1001, 1254, 1255}));
    EXPECT_EQ(mapper.CalculateLUT(in.data(), out.data()), 0);
}
