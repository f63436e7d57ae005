#include "BMBildEntwicklungB003.h"
#include "BMBildEntwicklungC001.h"
#include "DevelopmentChainHelpers.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using darkroom_test::Plane;
using namespace darkroom_test::chains;

namespace {

struct FullChain
{
    const char* name;
    std::function<std::unique_ptr<BMBildEntwicklungC001>()> make;
    bool checkerboardAveraging;
};

template <typename Chain>
std::function<std::unique_ptr<BMBildEntwicklungC001>()> Maker()
{
    return [] { return std::make_unique<Chain>(); };
}

const FullChain kChains[] = {
    {"C001", Maker<BMBildEntwicklungC001>(), false}, {"C002", Maker<BMBildEntwicklungC002>(), false},
    {"C003", Maker<BMBildEntwicklungC003>(), false}, {"C004", Maker<BMBildEntwicklungC004>(), false},
    {"C005", Maker<BMBildEntwicklungC005>(), true},  {"C006", Maker<BMBildEntwicklungC006>(), true},
    {"C007", Maker<BMBildEntwicklungC007>(), true},
};

std::vector<unsigned char> Develop(BMBildEntwicklungC001& chain, const ChainSetup& s, Plane& mosaic,
                                   std::vector<unsigned short>& lut, int* code = nullptr)
{
    Configure(chain, s);
    void* pointers[4] = {nullptr, nullptr, lut.data(), nullptr};
    chain.SetParameter(pointers);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(mosaic.rows()) * mosaic.columns() * 3, 0xab);
    C3I1Matrix out = Rgb8(bytes, mosaic.rows(), mosaic.columns());
    const int result = chain.Entwicklung(mosaic.view(), &out);
    if (code)
        *code = result;
    return bytes;
}

// The white balance of a sample in 10-bit fixed point, black kept; none
// when a level is 0 or less.
int Balanced(const ChainSetup& s, int channel, int v)
{
    if (!(s.gains[0] > 0 && s.gains[1] > 0 && s.gains[2] > 0))
        return v;
    const float levels[3] = {static_cast<float>(s.gains[0]), static_cast<float>(s.gains[1]),
                             static_cast<float>(s.gains[2])};
    const float largest = std::max({levels[0], levels[1], levels[2]});
    const long long k = static_cast<long long>(static_cast<double>(largest / levels[channel]) * 1024.0);
    const long long x = (static_cast<long long>(s.black) * (1024 - k) + k * v) >> 10;
    return static_cast<int>(std::clamp<long long>(x, 0, s.maxGrey));
}

// Gives the tests the work planes of the final step.
class FinalStepProbe : public BMBildEntwicklungC006
{
public:
    void Fill(int rows, int columns, int red, int blue, int residual, int green)
    {
        const int values[kPlanes] = {0, green, 0, red, residual, blue};
        for (int p = 0; p < kPlanes; ++p) {
            buffers_[p].assign(static_cast<std::size_t>(rows) * columns, static_cast<unsigned short>(values[p]));
            planes_[p].Init(rows, columns, buffers_[p].data());
        }
    }
};

}  // namespace

// A mosaic of one colour develops to its balanced colour through the
// matrix as set: red from the phase's position, blue from the opposite one.
TEST(FullResolutionChains, FieldOfOneColourDevelopsToTheModel)
{
    for (const FullChain& member : kChains)
        for (const ChainSetup& base : {kNeutral, kWarm, kSmall})
            for (int redOffset = 0; redOffset < 4; ++redOffset) {
                ChainSetup s = base;
                s.redOffset = redOffset;
                const std::array<int, 3> rgb = {std::min(3000, s.maxGrey / 2), std::min(2000, s.maxGrey / 3),
                                                std::min(1200, s.maxGrey / 5)};
                Plane mosaic = UniformMosaic(16, 20, redOffset, rgb);
                std::vector<unsigned short> lut = ToneLut(s.maxGrey);
                std::unique_ptr<BMBildEntwicklungC001> chain = member.make();
                int code = -1;
                const std::vector<unsigned char> bytes = Develop(*chain, s, mosaic, lut, &code);
                ASSERT_EQ(code, 0) << member.name;
                const std::array<int, 3> expected =
                    MatrixColour(s.matrix, s.maxGrey,
                                 {Balanced(s, 0, rgb[0]), Balanced(s, 1, rgb[1]), Balanced(s, 2, rgb[2])}, &lut);
                for (int y = 2; y < 14; ++y)
                    for (int x = 2; x < 18; ++x)
                        for (int i = 0; i < 3; ++i)
                            ASSERT_EQ(bytes[(static_cast<std::size_t>(y) * 20 + x) * 3 + i], (expected[i] >> s.shift) & 0xff)
                                << member.name << " offset " << redOffset << " max grey " << s.maxGrey << " at " << y
                                << "," << x << " channel " << i;
            }
}

TEST(FullResolutionChains, GreyWedgeDevelopsToGrey)
{
    Plane wedge = GreyWedge(24, 96);
    std::vector<unsigned short> lut = ToneLut(0x3fff);
    for (const FullChain& member : kChains)
        for (int redOffset = 0; redOffset < 4; ++redOffset) {
            ChainSetup s = kNeutral;
            s.redOffset = redOffset;
            std::unique_ptr<BMBildEntwicklungC001> chain = member.make();
            ExpectGreyInsideSteps(Develop(*chain, s, wedge, lut), wedge, lut, 0, 24, 4,
                                  std::string(member.name) + " offset " + std::to_string(redOffset));
        }
}

TEST(FullResolutionChains, RecordTheirStepsAndRefuseWhatTheyCannotDevelop)
{
    const std::vector<std::string> common = {"0 Start", "1 Create", "2 Copy", "3 WeissAbgleich01", "4 Gruenfilterung",
                                             "5 BM-Gruen-Differenzen"};
    std::vector<std::string> averaged = common;
    averaged.insert(averaged.end(), {"6 RB-Gruen-Mittelungen", "7 G-Gruen-Mittelungen", "8 RGBEntwicklung"});
    std::vector<std::string> smoothed = common;
    smoothed.insert(smoothed.end(), {"6 G-Gruen-Mittelungen", "7 B-Gruen-Mittelungen", "8 R-Gruen-Mittelungen",
                                     "9 RGBEntwicklung"});
    Plane mosaic(12, 12, 600);
    std::vector<unsigned short> lut = ToneLut(0x3fff);
    for (const FullChain& member : kChains) {
        std::unique_ptr<BMBildEntwicklungC001> chain = member.make();
        int code = -1;
        Develop(*chain, kNeutral, mosaic, lut, &code);
        EXPECT_EQ(code, 0) << member.name;
        EXPECT_EQ(Labels(chain->GetZeittabelle()), member.checkerboardAveraging ? smoothed : averaged) << member.name;

        // No LUT, an output of another size, a mosaic under 8 x 8 for the
        // colour averaging (C001 ... C004): nothing is written.
        std::vector<unsigned char> bytes(13 * 12 * 3, 9);
        C3I1Matrix out = Rgb8(bytes, 12, 12);
        void* noLut[4] = {lut.data(), lut.data(), nullptr, lut.data()};
        chain->SetParameter(noLut);
        EXPECT_EQ(chain->Entwicklung(mosaic.view(), &out), BMBildEntwicklungC001::kRefused) << member.name;
        void* withLut[4] = {nullptr, nullptr, lut.data(), nullptr};
        chain->SetParameter(withLut);
        out.Rows = 13;
        EXPECT_EQ(chain->Entwicklung(mosaic.view(), &out), BMBildEntwicklungC001::kRefused) << member.name;
        EXPECT_EQ(bytes, std::vector<unsigned char>(bytes.size(), 9)) << member.name;
        const bool needsEight = !member.checkerboardAveraging;
        Plane small(6, 6, 600);
        std::vector<unsigned char> smallBytes(6 * 6 * 3, 9);
        C3I1Matrix smallOut = Rgb8(smallBytes, 6, 6);
        EXPECT_EQ(chain->Entwicklung(small.view(), &smallOut), needsEight ? BMBildEntwicklungC001::kRefused : 0)
            << member.name;
    }
    BMBildEntwicklungC007 outOfRange;
    outOfRange.SchwellenShift = 32;
    int code = -1;
    Develop(outOfRange, kNeutral, mosaic, lut, &code);
    EXPECT_EQ(code, BMBildEntwicklungC001::kRefused);
}

// The final step: each colour difference (offset by M) is pulled toward M
// by the residual, never past it; the threshold form leaves it where the
// residual is not above the threshold. Identity matrix and LUT at M = 255.
TEST(FullResolutionChains, FinalStepShrinksDifferencesByTheResidual)
{
    struct Case
    {
        const char* name;
        int red, blue, residual, green;
        int threshold;  // -1: always shrink
        std::array<int, 3> rgb;
    };
    const Case cases[] = {
        {"no difference stays", 255, 255, 40, 100, -1, {100, 100, 100}},
        {"smaller than the residual becomes neutral", 265, 250, 40, 100, -1, {100, 100, 100}},
        {"larger shrinks by the residual", 315, 195, 40, 100, -1, {120, 100, 80}},
        {"threshold at the residual keeps it", 315, 195, 40, 100, 40, {160, 100, 40}},
        {"threshold below the residual shrinks", 315, 195, 40, 100, 39, {120, 100, 80}},
        {"result clamped to 0 ... M", 500, 10, 0, 100, -1, {255, 100, 0}},
    };
    std::vector<unsigned short> lut(256);
    for (int v = 0; v < 256; ++v)
        lut[v] = static_cast<unsigned short>(v);
    for (const Case& c : cases) {
        FinalStepProbe probe;
        Configure(probe, {0, 255, 0, {1, 1, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0});
        void* pointers[4] = {nullptr, nullptr, lut.data(), nullptr};
        probe.SetParameter(pointers);
        probe.Fill(2, 3, c.red, c.blue, c.residual, c.green);
        std::vector<unsigned char> bytes(2 * 3 * 3);
        C3I1Matrix out = Rgb8(bytes, 2, 3);
        ASSERT_EQ(c.threshold < 0 ? probe.RGBEntwicklung(&out) : probe.RGBEntwicklung2(&out, c.threshold), 0) << c.name;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            EXPECT_EQ(bytes[i], c.rgb[i % 3]) << c.name;
        C3I1Matrix wrong = Rgb8(bytes, 3, 3);
        EXPECT_EQ(probe.RGBEntwicklung(&wrong), BMBildEntwicklungC001::kRefused) << c.name;
    }
    // Matrix elements in fixed point are truncated toward zero: 0.9999 is
    // 1023, -0.0001 is 0 (-1 would take one more off). A LUT times 64 at
    // max grey 16383 gives the level itself.
    std::vector<unsigned short> times64(16384);
    for (int v = 0; v < 16384; ++v)
        times64[v] = static_cast<unsigned short>(std::min(v * 64, 65535));
    FinalStepProbe probe;
    Configure(probe, {0, 16383, 0, {1, 1, 1}, {0.9999, -0.0001, 0, 0, 1, 0, 0, 0, 1}, 6});
    void* pointers[4] = {nullptr, nullptr, times64.data(), nullptr};
    probe.SetParameter(pointers);
    probe.Fill(1, 1, 16383 - 800, 16383, 0, 1000);  // red 200, green 1000
    std::vector<unsigned char> bytes(3);
    C3I1Matrix out = Rgb8(bytes, 1, 1);
    ASSERT_EQ(probe.RGBEntwicklung(&out), 0);
    EXPECT_EQ(bytes[0], (1023 * 200) >> 10);
}

// C007 shrinks only above M >> its shift: with shift 0 it leaves every
// difference as it is, as the final step with threshold M does.
TEST(FullResolutionChains, ThresholdMemberShrinksOnlyAboveItsThreshold)
{
    Plane mosaic(16, 16);
    mosaic.randomise(41, 16383);
    std::vector<unsigned short> lut = ToneLut(0x3fff);
    BMBildEntwicklungC007 chain;
    const std::vector<unsigned char> developed = Develop(chain, kNeutral, mosaic, lut);
    std::vector<unsigned char> again(developed.size());
    C3I1Matrix out = Rgb8(again, 16, 16);
    ASSERT_EQ(chain.RGBEntwicklung2(&out, 0x3fff), 0);
    EXPECT_EQ(again, developed);
    ASSERT_EQ(chain.RGBEntwicklung(&out), 0);
    EXPECT_NE(again, developed);
}

// Mosaics down to a single pixel are developed or refused without a read or
// write outside their buffers (the sanitizer builds check), by every
// full-resolution and one-pass chain.
TEST(DevelopmentChainSweep, TinyMosaicsStayInsideTheirBuffers)
{
    std::vector<unsigned short> lut = ToneLut(0x3fff);
    const std::function<std::unique_ptr<LutDevelopmentChain>()> makers[] = {
        [] { return std::make_unique<BMBildEntwicklungB001>(); }, [] { return std::make_unique<BMBildEntwicklungB003>(); },
        [] { return std::make_unique<BMBildEntwicklungB004>(); }, [] { return std::make_unique<BMBildEntwicklungB005>(); },
        [] { return std::make_unique<BMBildEntwicklungB006>(); }, [] { return std::make_unique<BMBildEntwicklungB007>(); },
        [] { return std::make_unique<BMBildEntwicklungB008>(); }, [] { return std::make_unique<BMBildEntwicklungB009>(); },
        [] { return std::make_unique<BMBildEntwicklungC001>(); }, [] { return std::make_unique<BMBildEntwicklungC002>(); },
        [] { return std::make_unique<BMBildEntwicklungC003>(); }, [] { return std::make_unique<BMBildEntwicklungC004>(); },
        [] { return std::make_unique<BMBildEntwicklungC005>(); }, [] { return std::make_unique<BMBildEntwicklungC006>(); },
        [] { return std::make_unique<BMBildEntwicklungC007>(); },
    };
    for (const auto& make : makers)
        for (int rows = 1; rows <= 9; ++rows)
            for (int columns = 1; columns <= 10; ++columns) {
                Plane mosaic(rows, columns);
                mosaic.randomise(static_cast<std::uint32_t>(rows * 16 + columns), 16383);
                std::unique_ptr<LutDevelopmentChain> chain = make();
                Configure(*chain, kWarm);
                void* pointers[4] = {nullptr, nullptr, lut.data(), nullptr};
                chain->SetParameter(pointers);
                std::vector<unsigned char> bytes(static_cast<std::size_t>(rows) * columns * 3);
                C3I1Matrix out = Rgb8(bytes, rows, columns);
                auto* onePass = dynamic_cast<BMBildEntwicklungB000*>(chain.get());
                const int code = onePass ? onePass->Entwicklung(mosaic.view(), &out)
                                         : dynamic_cast<BMBildEntwicklungC000&>(*chain).Entwicklung(mosaic.view(), &out);
                EXPECT_TRUE(code == 0 || code == 1) << rows << "x" << columns;
            }
}
