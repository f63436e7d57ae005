#include "BMBildEntwicklungB003.h"
#include "DevelopmentChainHelpers.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using darkroom_test::Plane;
using namespace darkroom_test::chains;

namespace {

enum class Kind { Cells, Bilinear, Pulled, PulledCapped, Differences, SharpDifferences };

struct OnePassChain
{
    const char* name;
    std::function<std::unique_ptr<BMBildEntwicklungB001>()> make;
    Kind kind;
    bool wideBorder;  // rows 0 to 2 and R - 3 zero, the last two left alone
};

template <typename Chain>
std::function<std::unique_ptr<BMBildEntwicklungB001>()> Maker()
{
    return [] { return std::make_unique<Chain>(); };
}

const OnePassChain kChains[] = {
    {"B001", Maker<BMBildEntwicklungB001>(), Kind::Cells, false},
    {"B003", Maker<BMBildEntwicklungB003>(), Kind::Bilinear, false},
    {"B004", Maker<BMBildEntwicklungB004>(), Kind::Bilinear, false},
    {"B005", Maker<BMBildEntwicklungB005>(), Kind::Pulled, false},
    {"B006", Maker<BMBildEntwicklungB006>(), Kind::Pulled, true},
    {"B007", Maker<BMBildEntwicklungB007>(), Kind::PulledCapped, true},
    {"B008", Maker<BMBildEntwicklungB008>(), Kind::Differences, true},
    {"B009", Maker<BMBildEntwicklungB009>(), Kind::SharpDifferences, true},
};

// Develops the mosaic into bytes that start as 0xab; the chain's result in
// code.
std::vector<unsigned char> Develop(const OnePassChain& member, const ChainSetup& s, Plane& mosaic,
                                   std::vector<unsigned short>& lut, int* code = nullptr,
                                   std::vector<std::string>* labels = nullptr)
{
    std::unique_ptr<BMBildEntwicklungB001> chain = member.make();
    Configure(*chain, s);
    void* pointers[4] = {nullptr, nullptr, lut.data(), nullptr};
    chain->SetParameter(pointers);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(mosaic.rows()) * mosaic.columns() * 3, 0xab);
    C3I1Matrix out = Rgb8(bytes, mosaic.rows(), mosaic.columns());
    const int result = chain->Entwicklung(mosaic.view(), &out);
    if (code)
        *code = result;
    if (labels)
        *labels = Labels(chain->GetZeittabelle());
    return bytes;
}

std::int64_t Gain(const ChainSetup& s, int channel)
{
    const double largest = std::max({s.gains[0], s.gains[1], s.gains[2]});
    return s.gains[channel] > 0 ? static_cast<std::int64_t>(std::trunc(largest / s.gains[channel] * 1024.0)) : 1024;
}

// The colour a member develops inside a field of one colour, where every
// noise estimate is 0.
std::array<int, 3> UniformModel(Kind kind, const ChainSetup& s, const std::array<int, 3>& rgb,
                                const std::vector<unsigned short>& lut)
{
    std::array<std::int64_t, 3> v{};
    for (int c = 0; c < 3; ++c)
        v[c] = rgb[c] - s.black;
    if (kind == Kind::Bilinear || kind == Kind::Cells) {
        const double largest = std::max({s.gains[0], s.gains[1], s.gains[2]}) > 0
                                   ? std::max({s.gains[0], s.gains[1], s.gains[2]})
                                   : 1.0;
        if (kind == Kind::Bilinear)
            for (int c = 0; c < 3; ++c)
                v[c] = std::min<std::int64_t>(v[c], static_cast<std::int64_t>(std::trunc(s.gains[c] * s.maxGrey / largest)));
        return ModelColour(s, v, &lut);
    }
    std::array<std::int64_t, 3> gained{};
    if (kind == Kind::Differences || kind == Kind::SharpDifferences) {
        std::int64_t green = v[1];
        if (kind == Kind::SharpDifferences)
            green = std::clamp<std::int64_t>(green, 0, s.maxGrey);
        const std::int64_t interpolated = Gain(s, 1) * green;
        gained[1] = interpolated >> 10;
        for (int c : {0, 2})
            gained[c] = gained[1] + ((Gain(s, c) * v[c] - interpolated) >> 10);
    } else {
        for (int c = 0; c < 3; ++c)
            gained[c] = (Gain(s, c) * v[c]) >> 10;
    }
    if (kind != Kind::Pulled)
        for (auto& g : gained)
            g = std::min<std::int64_t>(g, s.maxGrey);
    return MatrixColour(s.matrix, s.maxGrey, gained, &lut);
}

}  // namespace

// Inside a field of one colour each member gives its model colour: the
// bilinear members with the folded matrix and the white points, the others
// with their integer gains and the matrix as set.
TEST(OnePassChains, FieldOfOneColourDevelopsToTheModel)
{
    for (const OnePassChain& member : kChains) {
        if (member.kind == Kind::Cells)
            continue;  // its cells are checked against a model of their own
        for (const ChainSetup& base : {kNeutral, kWarm, kSmall})
            for (int redOffset = 0; redOffset < 4; ++redOffset) {
                ChainSetup s = base;
                s.redOffset = redOffset;
                const std::array<int, 3> rgb = {std::min(3000, s.maxGrey * 3 / 4), std::min(2000, s.maxGrey / 2),
                                                std::min(1200, s.maxGrey / 3)};
                Plane mosaic = UniformMosaic(20, 24, redOffset, rgb);
                std::vector<unsigned short> lut = ToneLut(s.maxGrey);
                int code = -1;
                const std::vector<unsigned char> bytes = Develop(member, s, mosaic, lut, &code);
                ASSERT_EQ(code, 0) << member.name;
                const std::array<int, 3> expected = UniformModel(member.kind, s, rgb, lut);
                // Away from the border and from the first pair of a row,
                // which starts with carried values of 0.
                for (int y = 4; y < 16; ++y)
                    for (int x = 8; x < 16; ++x)
                        for (int i = 0; i < 3; ++i)
                            ASSERT_EQ(bytes[(static_cast<std::size_t>(y) * 24 + x) * 3 + i], (expected[i] >> s.shift) & 0xff)
                                << member.name << " offset " << redOffset << " max grey " << s.maxGrey << " at " << y
                                << "," << x << " channel " << i;
            }
    }
}

// A grey wedge of flat steps develops to R = G = B = LUT >> 6 at max grey
// 16383 inside every step.
TEST(OnePassChains, GreyWedgeDevelopsToGrey)
{
    Plane wedge = GreyWedge(24, 96);
    std::vector<unsigned short> lut = ToneLut(0x3fff);
    for (const OnePassChain& member : kChains)
        for (int redOffset = 0; redOffset < 4; ++redOffset) {
            ChainSetup s = kNeutral;
            s.redOffset = redOffset;
            ExpectGreyInsideSteps(Develop(member, s, wedge, lut), wedge, lut, 4, 20, 6,
                                  std::string(member.name) + " offset " + std::to_string(redOffset));
        }
}

// What lies outside the developed band: zero rows and columns, and rows
// that the wide-border members and the cell member leave as they were.
TEST(OnePassChains, BorderPixelsAreZeroOrLeftAlone)
{
    Plane mosaic(14, 16);
    mosaic.randomise(5, 16383);
    std::vector<unsigned short> lut = ToneLut(0x3fff);
    for (int v = 0; v <= 0x3fff; ++v)
        lut[v] = static_cast<unsigned short>(std::max(v, 64));  // no developed pixel is 0
    const auto row = [](const std::vector<unsigned char>& b, int y) {
        return std::vector<unsigned char>(b.begin() + y * 48, b.begin() + (y + 1) * 48);
    };
    const std::vector<unsigned char> zero(48, 0);
    const std::vector<unsigned char> untouched(48, 0xab);
    for (const OnePassChain& member : kChains)
        for (int redOffset = 0; redOffset < 4; ++redOffset) {
            ChainSetup s = kNeutral;
            s.redOffset = redOffset;
            const std::vector<unsigned char> bytes = Develop(member, s, mosaic, lut);
            const std::string what = std::string(member.name) + " offset " + std::to_string(redOffset);
            EXPECT_EQ(row(bytes, 0), zero) << what;
            if (member.kind == Kind::Cells) {
                EXPECT_EQ(row(bytes, 11), zero) << what;
                EXPECT_EQ(row(bytes, 12), untouched) << what;
                EXPECT_EQ(row(bytes, 13), untouched) << what;
                continue;
            }
            const int firstRow = member.wideBorder ? 3 : 1;
            const int endRow = member.wideBorder ? 11 : 13;
            for (int y = 1; y < firstRow; ++y)
                EXPECT_EQ(row(bytes, y), zero) << what << " row " << y;
            EXPECT_EQ(row(bytes, endRow), zero) << what << " row " << endRow;
            if (member.wideBorder) {
                EXPECT_EQ(row(bytes, 12), untouched) << what;
                EXPECT_EQ(row(bytes, 13), untouched) << what;
            }
            // Developed rows: zero at both ends, every pixel between developed.
            for (int y = firstRow; y < endRow; ++y) {
                std::vector<unsigned char> r = row(bytes, y);
                int x = 0;
                while (x < 16 && r[3 * x] == 0 && r[3 * x + 1] == 0 && r[3 * x + 2] == 0)
                    ++x;
                int last = 15;
                while (last > x && r[3 * last] == 0 && r[3 * last + 1] == 0 && r[3 * last + 2] == 0)
                    --last;
                const int leading = x;
                const int trailing = 15 - last;
                // The row begins with its colour or with green.
                const bool redRow = y % 2 == redOffset / 2;
                const bool beginsWithColour = (redRow ? redOffset % 2 : 1 - redOffset % 2) == 0;
                if (member.kind == Kind::Bilinear) {
                    EXPECT_EQ(leading, beginsWithColour ? 1 : 2) << what << " row " << y;
                    EXPECT_EQ(trailing, beginsWithColour ? 1 : 2) << what << " row " << y;
                } else {
                    EXPECT_EQ(leading, (member.wideBorder ? 3 : 1) + (beginsWithColour ? 1 : 0)) << what << " row " << y;
                    EXPECT_EQ(trailing, beginsWithColour ? 4 : 3) << what << " row " << y;
                }
            }
        }
}

TEST(OnePassChains, OddWidthIsRefusedExceptByTheCellMember)
{
    Plane mosaic(12, 13, 900);
    std::vector<unsigned short> lut = ToneLut(0x3fff);
    for (const OnePassChain& member : kChains) {
        int code = -1;
        std::vector<std::string> labels;
        const std::vector<unsigned char> bytes = Develop(member, kNeutral, mosaic, lut, &code, &labels);
        if (member.kind == Kind::Cells) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(labels, (std::vector<std::string>{"0 Start", "1 BMBildEntwicklungB001"}));
            continue;
        }
        EXPECT_EQ(code, BMBildEntwicklungB001::kRefused) << member.name;
        EXPECT_EQ(bytes, std::vector<unsigned char>(bytes.size(), 0xab)) << member.name;
        EXPECT_EQ(labels, (std::vector<std::string>{"0 Start"})) << member.name;
    }
}

// Refusals: an output of another size, a missing LUT; a red offset outside
// 0 ... 3 develops like 0.
TEST(OnePassChains, RefusalsAndRedOffsetOutOfRange)
{
    Plane mosaic(12, 12);
    mosaic.randomise(9, 16383);
    std::vector<unsigned short> lut = ToneLut(0x3fff);
    for (const OnePassChain& member : kChains) {
        std::unique_ptr<BMBildEntwicklungB001> chain = member.make();
        Configure(*chain, kNeutral);
        void* noLut[4] = {lut.data(), lut.data(), nullptr, lut.data()};
        chain->SetParameter(noLut);
        std::vector<unsigned char> bytes(13 * 12 * 3, 9);
        C3I1Matrix out = Rgb8(bytes, 12, 12);
        EXPECT_EQ(chain->Entwicklung(mosaic.view(), &out), BMBildEntwicklungB001::kRefused) << member.name;
        void* withLut[4] = {nullptr, nullptr, lut.data(), nullptr};
        chain->SetParameter(withLut);
        out.Rows = 13;
        EXPECT_EQ(chain->Entwicklung(mosaic.view(), &out), BMBildEntwicklungB001::kRefused) << member.name;
        EXPECT_EQ(bytes, std::vector<unsigned char>(bytes.size(), 9)) << member.name;

        ChainSetup s = kWarm;
        s.maxGrey = 0x3fff;
        s.redOffset = 4;
        const std::vector<unsigned char> four = Develop(member, s, mosaic, lut);
        s.redOffset = 0;
        EXPECT_EQ(four, Develop(member, s, mosaic, lut)) << member.name;
    }
}

// On a grey mosaic with noisy greens the members that pull colours toward
// green never push one further from green than plain bilinear development
// does, and pull many closer. (The difference members measure against an
// interpolated green, not against the pixel's own.)
TEST(OnePassChains, ColourNoiseIsPulledTowardGreen)
{
    Plane mosaic(24, 32);
    mosaic.randomise(77, 200);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            mosaic.at(y, x) = static_cast<unsigned short>(mosaic.at(y, x) + ((x + y) % 2 == 1 ? 0 : 100));
    ChainSetup s = {0, 255, 0, {1, 1, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0};
    std::vector<unsigned short> lut(256);
    for (int v = 0; v < 256; ++v)
        lut[v] = static_cast<unsigned short>(v);
    const std::vector<unsigned char> plain = Develop(kChains[2], s, mosaic, lut);  // B004
    for (const OnePassChain& member : kChains) {
        if (member.kind != Kind::Pulled && member.kind != Kind::PulledCapped)
            continue;
        const std::vector<unsigned char> bytes = Develop(member, s, mosaic, lut);
        int closer = 0;
        for (int y = 3; y < 21; ++y)
            for (int x = 8; x < 26; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * 32 + x) * 3;
                ASSERT_EQ(bytes[i + 1], plain[i + 1]) << member.name << " " << y << "," << x;
                for (int c : {0, 2}) {
                    const int before = std::abs(plain[i + c] - plain[i + 1]);
                    const int after = std::abs(bytes[i + c] - bytes[i + 1]);
                    ASSERT_LE(after, before) << member.name << " " << y << "," << x;
                    closer += after < before;
                }
            }
        EXPECT_GT(closer, 50) << member.name;
    }
}

namespace {

// The full-resolution members pixel by pixel from their formulas on (row,
// column) positions: no carried state, values of the left neighbours
// recomputed where they are needed (0 for the first pair of a row).
class OnePassReference
{
public:
    // residualNoise: the noise of the smoothed-green residual (B005), else
    // by kind.
    OnePassReference(const Plane& mosaic, const ChainSetup& s, Kind kind, bool residualNoise)
        : x_(mosaic), s_(s), kind_(kind), residualNoise_(residualNoise)
    {
        for (int c = 0; c < 3; ++c)
            gain_[c] = Gain(s, c);
    }

    // The channels (own colour, green, other colour) of pixel (y, c) of a
    // pair whose colour pixel is at column xc; first for a row's first pair.
    std::array<std::int64_t, 3> Channels(int y, int c, int xc, bool first) const
    {
        const std::int64_t b = s_.black;
        const bool colour = c == xc;
        const std::int64_t own = colour ? S(y, c) - b : ((S(y, c - 1) + S(y, c + 1)) >> 1) - b;
        const std::int64_t other = colour ? (Diagonals(y, c) >> 2) - b : ((S(y - 1, c) + S(y + 1, c)) >> 1) - b;
        const std::int64_t green = colour ? (Cross(y, c) >> 2) - b : Smoothed(y, c);
        const bool redRow = y % 2 == s_.redOffset / 2;
        const std::int64_t gOwn = gain_[redRow ? 0 : 2];
        const std::int64_t gOther = gain_[redRow ? 2 : 0];
        const std::int64_t gG = gain_[1];
        if (kind_ == Kind::Differences || kind_ == Kind::SharpDifferences) {
            const std::int64_t giP = first ? 0 : Gi(y, xc);
            const std::int64_t giUL = first ? 0 : Gi(y - 1, xc - 1);
            const std::int64_t giLL = first ? 0 : Gi(y + 1, xc - 1);
            const std::int64_t giUR = Gi(y - 1, xc + 1);
            const std::int64_t giLR = Gi(y + 1, xc + 1);
            std::int64_t g, dOwn, dOther, n;
            if (colour) {
                g = giP >> 10;
                dOwn = (gOwn * own - giP) >> 10;
                dOther = (gOther * other - ((giUL + giUR + giLL + giLR) >> 2)) >> 10;
                n = (LaplacianAroundColour(y, xc, first) * gG) >> 12;
            } else {
                g = (gG * GreenAtGreen(y, c)) >> 10;
                dOwn = (gOwn * own - ((giP + Gi(y, xc + 2)) >> 1)) >> 10;
                dOther = (gOther * other - ((giUR + giLR) >> 1)) >> 10;
                n = (gG * (LaplacianAroundGreen(y, xc, first) >> 3)) >> 10;
            }
            const auto shrink = [n](std::int64_t d) { return d <= 0 ? std::min<std::int64_t>(d + n, 0) : std::max<std::int64_t>(d - n, 0); };
            return Capped({g + shrink(dOwn), g, g + shrink(dOther)});
        }
        std::array<std::int64_t, 3> v = {(gOwn * own) >> 10, (gG * green) >> 10, (gOther * other) >> 10};
        const std::int64_t n = PullNoise(y, c, xc, first);
        for (int k : {0, 2})
            v[k] = v[k] > v[1] ? std::max(v[k] - n, v[1]) : std::min(v[k] + n, v[1]);
        return kind_ == Kind::PulledCapped ? Capped(v) : v;
    }

private:
    std::int64_t S(int y, int c) const { return x_.at(y, c); }
    std::int64_t Cross(int y, int c) const { return S(y - 1, c) + S(y + 1, c) + S(y, c - 1) + S(y, c + 1); }
    std::int64_t Diagonals(int y, int c) const
    {
        return S(y - 1, c - 1) + S(y - 1, c + 1) + S(y + 1, c - 1) + S(y + 1, c + 1);
    }
    std::int64_t Knights(int y, int c) const
    {
        return S(y - 2, c - 1) + S(y - 2, c + 1) + S(y - 1, c - 2) + S(y - 1, c + 2) + S(y + 1, c - 2) +
               S(y + 1, c + 2) + S(y + 2, c - 1) + S(y + 2, c + 1);
    }
    std::int64_t AxisTwo(int y, int c) const { return S(y, c - 2) + S(y, c + 2) + S(y - 2, c) + S(y + 2, c); }
    std::int64_t CornersTwo(int y, int c) const
    {
        return S(y - 2, c - 2) + S(y - 2, c + 2) + S(y + 2, c - 2) + S(y + 2, c + 2);
    }
    std::int64_t Smoothed(int y, int c) const { return ((4 * S(y, c) + Diagonals(y, c)) >> 3) - s_.black; }
    std::int64_t Residual(int y, int c) const { return std::abs(Smoothed(y, c) - (S(y, c) - s_.black)); }
    std::int64_t Laplacian(int y, int c) const { return std::abs((Diagonals(y, c) - 4 * S(y, c)) >> 3); }
    std::int64_t Limit(std::int64_t v) const { return std::clamp<std::int64_t>(v, 0, s_.maxGrey); }
    std::int64_t Gi(int y, int c) const
    {
        if (kind_ == Kind::SharpDifferences)
            return gain_[1] * Limit(((10 * Cross(y, c) - Knights(y, c)) >> 5) - s_.black);
        return gain_[1] * ((Cross(y, c) >> 2) - s_.black);
    }
    std::int64_t GreenAtGreen(int y, int c) const
    {
        if (kind_ == Kind::SharpDifferences)
            return Limit(((44 * S(y, c) + 8 * Diagonals(y, c) - 2 * AxisTwo(y, c) - CornersTwo(y, c)) >> 6) -
                         s_.black);
        return Smoothed(y, c);
    }
    // The four greens around the colour pixel, the left three 0 in a first pair.
    std::int64_t LaplacianAroundColour(int y, int xc, bool first) const
    {
        const std::int64_t left = first ? 0 : Laplacian(y, xc - 1);
        const std::int64_t up = first ? 0 : Laplacian(y - 1, xc);
        const std::int64_t down = first ? 0 : Laplacian(y + 1, xc);
        return left + Laplacian(y, xc + 1) + up + down;
    }
    std::int64_t LaplacianAroundGreen(int y, int xc, bool first) const
    {
        const std::int64_t upLeft = first ? 0 : Laplacian(y - 1, xc);
        const std::int64_t downLeft = first ? 0 : Laplacian(y + 1, xc);
        return 4 * Laplacian(y, xc + 1) + upLeft + Laplacian(y - 1, xc + 2) + downLeft + Laplacian(y + 1, xc + 2);
    }
    std::int64_t PullNoise(int y, int c, int xc, bool first) const
    {
        const std::int64_t gG = gain_[1];
        const bool colour = c == xc;
        switch (kind_) {
        case Kind::Pulled:
            if (residualNoise_) {
                const std::int64_t left = first ? 0 : Residual(y, xc - 1);
                return colour ? (gG * ((left + Residual(y, xc + 1)) >> 1)) >> 10
                              : (gG * ((left + 2 * Residual(y, xc + 1) + Residual(y, xc + 3)) >> 2)) >> 10;
            }
            return colour ? (gG * std::abs((2 * Cross(y, c) - Knights(y, c)) >> 5)) >> 10
                          : (gG * std::abs((12 * S(y, c) - 2 * AxisTwo(y, c) - CornersTwo(y, c)) >> 6)) >> 10;
        default:
            return colour ? (gG * (LaplacianAroundColour(y, xc, first) >> 2)) >> 10
                          : (gG * (LaplacianAroundGreen(y, xc, first) >> 3)) >> 10;
        }
    }
    std::array<std::int64_t, 3> Capped(std::array<std::int64_t, 3> v) const
    {
        for (auto& c : v)
            c = std::min<std::int64_t>(c, s_.maxGrey);
        return v;
    }

    const Plane& x_;
    ChainSetup s_;
    Kind kind_;
    bool residualNoise_;
    std::int64_t gain_[3]{};
};

}  // namespace

// Every developed pixel of the noise-suppressing members follows their
// formulas: the noise estimates, the values carried along a row (0 at its
// first pair), the gains and the matrix as set.
TEST(OnePassChains, NoiseSuppressingMembersFollowTheirFormulas)
{
    for (int m = 3; m < 8; ++m) {
        const OnePassChain& member = kChains[m];
        for (const ChainSetup& base : {kWarm, kNeutral})
            for (int redOffset = 0; redOffset < 4; ++redOffset) {
                ChainSetup s = base;
                s.redOffset = redOffset;
                Plane mosaic(14, 22);
                mosaic.randomise(static_cast<std::uint32_t>(50 + m * 4 + redOffset), std::min(s.maxGrey, 6000));
                std::vector<unsigned short> lut = ToneLut(s.maxGrey);
                const std::vector<unsigned char> bytes = Develop(member, s, mosaic, lut);
                const OnePassReference reference(mosaic, s, member.kind, m == 3);
                const int firstRow = member.wideBorder ? 3 : 1;
                const int endRow = member.wideBorder ? 14 - 3 : 14 - 1;
                for (int y = firstRow; y < endRow; ++y) {
                    const bool redRow = y % 2 == redOffset / 2;
                    const int parity = redRow ? redOffset % 2 : 1 - redOffset % 2;
                    const int start = (member.wideBorder ? 3 : 1) + (parity == 0 ? 1 : 0);
                    const int limit = parity == 0 ? 22 - 4 : 22 - 3;
                    for (int xc = start; xc < limit; xc += 2)
                        for (int c : {xc, xc + 1}) {
                            const std::array<std::int64_t, 3> ch = reference.Channels(y, c, xc, xc == start);
                            const std::array<std::int64_t, 3> rgb = {redRow ? ch[0] : ch[2], ch[1],
                                                                     redRow ? ch[2] : ch[0]};
                            const std::array<int, 3> expected = MatrixColour(s.matrix, s.maxGrey, rgb, &lut);
                            for (int i = 0; i < 3; ++i)
                                ASSERT_EQ(bytes[(static_cast<std::size_t>(y) * 22 + c) * 3 + i],
                                          (expected[i] >> s.shift) & 0xff)
                                    << member.name << " offset " << redOffset << " max grey " << s.maxGrey << " at "
                                    << y << "," << c << " channel " << i;
                        }
                }
            }
    }
}
