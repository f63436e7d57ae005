#include "BMBildEntwicklungA001.h"
#include "BMBildEntwicklungA002.h"
#include "BMBildEntwicklungB002.h"
#include "BayerMatrix.h"
#include "BildAbtastung.h"
#include "CTimeTable.h"
#include "DevelopmentChainHelpers.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using darkroom_test::ColourImage;
using darkroom_test::Plane;
using namespace darkroom_test::chains;

namespace {

// The work buffers of an A chain for a mosaic of rows x columns.
struct WorkPlanes
{
    WorkPlanes(int rows, int columns, int halfRows, int halfColumns)
        : green(rows, columns), half(halfRows, halfColumns)
    {
    }
    void Attach(BMBildEntwicklungA001& chain, unsigned short* lut)
    {
        void* pointers[4] = {green.view(), half.view(), lut, this};
        ASSERT_EQ(chain.SetParameter(pointers), 0);
    }
    Plane green;
    ColourImage half;
};

}  // namespace

TEST(DevelopmentChains, GainsFoldIntoTheMatrixAndSetTheWhitePoints)
{
    struct Case
    {
        std::array<double, 3> gains;
        std::array<double, 3> columnFactors;
        std::array<int, 3> caps;
    };
    const std::array<double, 9> matrix = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (const Case& c : {Case{{1, 2, 4}, {4, 2, 1}, {4095, 8191, 16383}},
                          Case{{2, 0, 1}, {1, 1, 2}, {16383, 0, 8191}},
                          Case{{0, 0, 0}, {1, 1, 1}, {0, 0, 0}}}) {
        const ChainSetup s = {0, 16383, 0, c.gains, matrix, 6};
        BMBildEntwicklungA001 a;
        BMBildEntwicklungB002 b;
        BMBildEntwicklungA004 clipped;
        Configure(a, s);
        Configure(b, s);
        Configure(clipped, s);
        EXPECT_EQ(clipped.ClipLevel, c.caps);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(a.Einstellungen.Combined[i], matrix[i] * c.columnFactors[i % 3]) << i;
        EXPECT_EQ(b.Einstellungen.Combined, a.Einstellungen.Combined);
        EXPECT_EQ(std::vector<int>(b.WeissPunkt, b.WeissPunkt + 3), std::vector<int>(c.caps.begin(), c.caps.end()));

        int ints[3] = {};
        double doubles[12] = {};
        a.GetParameter(ints, doubles);
        EXPECT_EQ(std::vector<double>(doubles + 3, doubles + 12), std::vector<double>(matrix.begin(), matrix.end()));
        EXPECT_EQ(std::vector<double>(doubles, doubles + 3), std::vector<double>(c.gains.begin(), c.gains.end()));
    }
    BMBildEntwicklungA001 a;
    int n = 0;
    int m = 0;
    a.GetParameterLen(n, m);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(a.SetParameter(nullptr, nullptr), -1);
}

// A mosaic of one colour develops into that colour everywhere, so the
// whole chain can be checked against the colour model: a wrong green phase
// or red offset mixes the channels.
TEST(DevelopmentChains, HalfResolutionChainDevelopsOneColourToTheModel)
{
    const std::array<int, 3> colours[] = {{3000, 2000, 1200}, {600, 3900, 2500}};
    for (const ChainSetup& base : {kNeutral, kWarm, kSmall})
        for (int redOffset = 0; redOffset < 4; ++redOffset)
            for (bool withLut : {false, true})
                for (const auto& rgb : colours) {
                    ChainSetup s = base;
                    s.redOffset = redOffset;
                    std::array<int, 3> input = rgb;
                    for (int& v : input)
                        v = std::min(v, s.maxGrey);
                    std::vector<unsigned short> lut = ToneLut(s.maxGrey);
                    const std::array<int, 3> expected = ModelColour(
                        s, {std::min(input[0], s.maxGrey), std::min(input[1], s.maxGrey), input[2]},
                        withLut ? &lut : nullptr);
                    Plane mosaic = UniformMosaic(20, 24, redOffset, input);
                    const std::string what = "offset " + std::to_string(redOffset) + " max grey " +
                                             std::to_string(s.maxGrey) + (withLut ? " lut" : "");

                    BMBildEntwicklungA001 chain;
                    Configure(chain, s);
                    WorkPlanes work(20, 24, 11, 13);  // larger than half is fine
                    work.Attach(chain, withLut ? lut.data() : nullptr);
                    ColourImage planes(20, 24, 1);
                    ASSERT_EQ(chain.Entwicklung(mosaic.view(), planes.view()), 0) << what;
                    EXPECT_EQ(planes.red().pixels(), std::vector<unsigned short>(480, expected[0])) << what;
                    EXPECT_EQ(planes.green().pixels(), std::vector<unsigned short>(480, expected[1])) << what;
                    EXPECT_EQ(planes.blue().pixels(), std::vector<unsigned short>(480, expected[2])) << what;

                    std::vector<unsigned char> bytes(20 * 24 * 3, 1);
                    C3I1Matrix rgb8;
                    rgb8.Rows = 20;
                    rgb8.Columns = 24;
                    rgb8.Pixels = bytes.data();
                    ASSERT_EQ(chain.Entwicklung(mosaic.view(), &rgb8), 0) << what;
                    for (std::size_t k = 0; k < bytes.size(); ++k)
                        ASSERT_EQ(bytes[k], (expected[k % 3] >> s.shift) & 0xff) << what << " byte " << k;
                }
}

TEST(DevelopmentChains, HalfResolutionChainRecordsItsStepsAndRefusesMissingBuffers)
{
    Plane mosaic(16, 16, 500);
    std::vector<unsigned short> lut = ToneLut(0x3fff);
    BMBildEntwicklungA001 chain;
    Configure(chain, kNeutral);
    WorkPlanes work(16, 16, 8, 8);
    work.Attach(chain, nullptr);
    ColourImage out(16, 16);
    ASSERT_EQ(chain.Entwicklung(mosaic.view(), out.view()), 0);
    EXPECT_EQ(Labels(chain.GetZeittabelle()),
              (std::vector<std::string>{"0 Start", "1 SchachbrettFilter00", "2 ExtractRGBAusBayermatrix",
                                        "3 FarbTransformationInt_3x3", "4 BildVerdopplung"}));
    work.Attach(chain, lut.data());
    ASSERT_EQ(chain.Entwicklung(mosaic.view(), out.view()), 0);
    EXPECT_EQ(Labels(chain.GetZeittabelle()).back(), "5 BildVerdopplung");
    EXPECT_EQ(Labels(chain.GetZeittabelle())[4], "4 LookUpTransformation");
    void* back[4] = {};
    chain.GetParameter(back);
    EXPECT_EQ(back[0], work.green.view());
    EXPECT_EQ(back[3], &work);

    struct Case
    {
        std::string name;
        int mosaicRows;
        int greenRows;
        int halfColumns;
        int outColumns;
        bool withGreen;
    };
    for (const Case& c : {Case{"no green plane", 16, 16, 8, 16, false}, Case{"small green plane", 16, 15, 8, 16, true},
                          Case{"narrow half planes", 16, 16, 7, 16, true}, Case{"odd mosaic", 15, 15, 8, 16, true},
                          Case{"output of other size", 16, 16, 8, 18, true}}) {
        Plane m(c.mosaicRows, 16, 500);
        Plane green(c.greenRows, 16);
        ColourImage half(8, c.halfColumns);
        void* pointers[4] = {c.withGreen ? green.view() : nullptr, half.view(), nullptr, nullptr};
        chain.SetParameter(pointers);
        ColourImage target(c.mosaicRows, c.outColumns, 7);
        EXPECT_EQ(chain.Entwicklung(m.view(), target.view()), BMBildEntwicklungA001::kRefused) << c.name;
        EXPECT_EQ(target.red().pixels(), std::vector<unsigned short>(target.red().pixels().size(), 7)) << c.name;
    }
    void* none[4] = {work.green.view(), nullptr, nullptr, nullptr};
    chain.SetParameter(none);
    EXPECT_EQ(chain.Entwicklung(mosaic.view(), out.view()), BMBildEntwicklungA001::kRefused);
}

namespace {

// The one-pass chain, pixel by pixel as it is described: a colour per 2x2
// cell at (r, c), means between, zeros everywhere else.
std::vector<unsigned char> OnePassModel(const Plane& x, const ChainSetup& s, const std::vector<unsigned short>& lut)
{
    const int rows = x.rows();
    const int columns = x.columns();
    std::vector<unsigned char> y(static_cast<std::size_t>(rows) * columns * 3, 0);
    auto at = [&](int r, int c, int i) -> unsigned char& { return y[(static_cast<std::size_t>(r) * columns + c) * 3 + i]; };
    const std::array<double, 9> m = Folded(s);
    const double largest = std::max({s.gains[0], s.gains[1], s.gains[2]}) > 0
                               ? std::max({s.gains[0], s.gains[1], s.gains[2]})
                               : 1.0;
    int caps[3];
    for (int j = 0; j < 3; ++j)
        caps[j] = static_cast<int>(std::trunc(s.gains[j] * s.maxGrey / largest));
    const int redRow = s.redOffset / 2;
    const int redColumn = s.redOffset % 2;
    for (int r = 2; r < rows - 2; r += 2)
        for (int c = 2; c < columns - 2; c += 2) {
            const long long red = std::min<long long>(x.at(r + redRow, c + redColumn) - s.black, caps[0]);
            const long long blue = std::min<long long>(x.at(r + 1 - redRow, c + 1 - redColumn) - s.black, caps[2]);
            const long long greens = x.at(r + redRow, c + 1 - redColumn) + x.at(r + 1 - redRow, c + redColumn);
            const long long green =
                std::min<long long>(static_cast<long long>(std::floor((greens - 2.0 * s.black) / 2)), caps[1]);
            for (int i = 0; i < 3; ++i) {
                long long sum = 0;
                const long long v[3] = {red, green, blue};
                for (int j = 0; j < 3; ++j)
                    sum += static_cast<long long>(std::trunc(m[3 * i + j] * 1024.0)) * v[j];
                const long long level = sum < 0 ? 0 : std::min<long long>(sum / 1024, s.maxGrey);
                at(r, c, i) = static_cast<unsigned char>(lut[static_cast<std::size_t>(level)] >> s.shift);
            }
            for (int i = 0; i < 3; ++i) {
                at(r, c - 1, i) = static_cast<unsigned char>((at(r, c, i) + at(r, c - 2, i)) / 2);
                at(r - 1, c, i) = static_cast<unsigned char>((at(r, c, i) + at(r - 2, c, i)) / 2);
                at(r - 1, c - 1, i) = static_cast<unsigned char>((at(r, c - 1, i) + at(r - 2, c - 1, i)) / 2);
            }
        }
    return y;
}

}  // namespace

TEST(DevelopmentChains, OnePassChainMatchesTheCellModel)
{
    struct Size
    {
        int rows;
        int columns;
    };
    for (const ChainSetup& base : {kNeutral, kWarm, kSmall})
        for (int redOffset = 0; redOffset < 4; ++redOffset)
            for (const Size& size : {Size{20, 26}, Size{21, 27}, Size{5, 6}, Size{4, 9}}) {
                ChainSetup s = base;
                s.redOffset = redOffset;
                Plane mosaic(size.rows, size.columns);
                mosaic.randomise(static_cast<std::uint32_t>(7 + redOffset), s.maxGrey);
                // Some values under the black level.
                mosaic.at(size.rows / 2, size.columns / 2) = 3;
                const std::vector<unsigned short> lut = ToneLut(s.maxGrey);
                BMBildEntwicklungB002 chain;
                Configure(chain, s);
                void* pointers[4] = {nullptr, nullptr, const_cast<unsigned short*>(lut.data()), nullptr};
                chain.SetParameter(pointers);
                std::vector<unsigned char> bytes(static_cast<std::size_t>(size.rows) * size.columns * 3, 0xab);
                C3I1Matrix out;
                out.Rows = size.rows;
                out.Columns = size.columns;
                out.Pixels = bytes.data();
                ASSERT_EQ(chain.Entwicklung(mosaic.view(), &out), 0);
                EXPECT_EQ(bytes, OnePassModel(mosaic, s, lut))
                    << "offset " << redOffset << " max grey " << s.maxGrey << " size " << size.rows << "x"
                    << size.columns;
                EXPECT_EQ(Labels(chain.GetZeittabelle()), (std::vector<std::string>{"0 Start", "1 BMBildEntwicklungB002"}));
            }
}

TEST(DevelopmentChains, OnePassChainRefusesAnOtherSizeAndAMissingLut)
{
    Plane mosaic(12, 12, 100);
    std::vector<unsigned short> lut = ToneLut(0x3fff);
    std::vector<unsigned char> bytes(13 * 12 * 3, 9);
    C3I1Matrix out;
    out.Rows = 13;
    out.Columns = 12;
    out.Pixels = bytes.data();
    BMBildEntwicklungB002 chain;
    Configure(chain, kNeutral);
    void* pointers[4] = {nullptr, nullptr, lut.data(), nullptr};
    chain.SetParameter(pointers);
    EXPECT_EQ(chain.Entwicklung(mosaic.view(), &out), BMBildEntwicklungB002::kRefused);
    EXPECT_EQ(Labels(chain.GetZeittabelle()), (std::vector<std::string>{"0 Start"}));

    out.Rows = 12;
    void* noLut[4] = {lut.data(), lut.data(), nullptr, lut.data()};
    chain.SetParameter(noLut);
    void* back[4] = {};
    chain.GetParameter(back);
    EXPECT_EQ(back[0], nullptr);
    EXPECT_EQ(chain.Entwicklung(mosaic.view(), &out), BMBildEntwicklungB002::kRefused);
    EXPECT_EQ(bytes, std::vector<unsigned char>(bytes.size(), 9));
}

namespace {

// The half-resolution members by name, each with what sets it apart in a
// model: whether its matrix inputs are clipped per channel, whether it
// white-balances the data itself (and so keeps the black offset in).
struct HalfChain
{
    const char* name;
    std::function<std::unique_ptr<BMBildEntwicklungA001>()> make;
    bool clipped;
    bool balancesData;
};

template <typename Chain>
std::function<std::unique_ptr<BMBildEntwicklungA001>()> Maker()
{
    return [] { return std::make_unique<Chain>(); };
}

const HalfChain kHalfChains[] = {
    {"A001", Maker<BMBildEntwicklungA001>(), false, false}, {"A002", Maker<BMBildEntwicklungA002>(), false, false},
    {"A003", Maker<BMBildEntwicklungA003>(), false, false}, {"A004", Maker<BMBildEntwicklungA004>(), true, false},
    {"A005", Maker<BMBildEntwicklungA005>(), false, false}, {"A006", Maker<BMBildEntwicklungA006>(), true, false},
    {"A007", Maker<BMBildEntwicklungA007>(), false, true},
};

// One pixel of a clipped member: each input capped at its channel's clip
// level, the result kept within 0 ... the largest clip level.
std::array<int, 3> ClippedModelColour(const ChainSetup& s, std::array<std::int64_t, 3> rgb,
                                      const std::vector<unsigned short>* lut)
{
    const double largest = std::max({s.gains[0], s.gains[1], s.gains[2], 0.0}) > 0
                               ? std::max({s.gains[0], s.gains[1], s.gains[2]})
                               : 1.0;
    std::int64_t ceiling = 0;
    for (int j = 0; j < 3; ++j) {
        const std::int64_t clip = static_cast<std::int64_t>(std::trunc(s.gains[j] * s.maxGrey / largest));
        rgb[j] = std::min(rgb[j], clip);
        ceiling = std::max(ceiling, clip);
    }
    return ModelColour(s, rgb, lut, ceiling);
}

}  // namespace

// A mosaic of one colour develops into the member's model colour in both
// output forms; the member that balances its own data is checked with
// equal levels, where the balance changes nothing.
TEST(DevelopmentChains, HalfResolutionMembersDevelopOneColourToTheirModels)
{
    const std::array<int, 3> rgb = {3000, 2000, 1200};
    for (const HalfChain& member : kHalfChains)
        for (const ChainSetup& base : {kNeutral, kWarm, kSmall})
            for (int redOffset : {0, 3})
                for (bool withLut : {false, true}) {
                    ChainSetup s = base;
                    s.redOffset = redOffset;
                    if (member.balancesData) {
                        s.gains = {1, 1, 1};
                        s.black = 0;
                    }
                    std::array<std::int64_t, 3> input{};
                    for (int j = 0; j < 3; ++j)
                        input[j] = std::min(rgb[j], s.maxGrey);
                    const std::vector<unsigned short> lut = ToneLut(s.maxGrey);
                    const std::vector<unsigned short>* table = withLut ? &lut : nullptr;
                    const std::array<int, 3> expected =
                        member.clipped ? ClippedModelColour(s, input, table) : ModelColour(s, input, table);
                    Plane mosaic = UniformMosaic(16, 20, redOffset,
                                                 {static_cast<int>(input[0]), static_cast<int>(input[1]),
                                                  static_cast<int>(input[2])});
                    const std::string what = std::string(member.name) + " offset " + std::to_string(redOffset) +
                                             " max grey " + std::to_string(s.maxGrey) + (withLut ? " lut" : "");

                    std::unique_ptr<BMBildEntwicklungA001> chain = member.make();
                    Configure(*chain, s);
                    WorkPlanes work(16, 20, 8, 10);
                    work.Attach(*chain, withLut ? const_cast<unsigned short*>(lut.data()) : nullptr);
                    ColourImage planes(16, 20, 1);
                    ASSERT_EQ(chain->Entwicklung(mosaic.view(), planes.view()), 0) << what;
                    EXPECT_EQ(planes.red().pixels(), std::vector<unsigned short>(320, expected[0])) << what;
                    EXPECT_EQ(planes.green().pixels(), std::vector<unsigned short>(320, expected[1])) << what;
                    EXPECT_EQ(planes.blue().pixels(), std::vector<unsigned short>(320, expected[2])) << what;

                    std::vector<unsigned char> bytes(16 * 20 * 3, 1);
                    C3I1Matrix out = Rgb8(bytes, 16, 20);
                    ASSERT_EQ(chain->Entwicklung(mosaic.view(), &out), 0) << what;
                    for (std::size_t k = 0; k < bytes.size(); ++k)
                        ASSERT_EQ(bytes[k], (expected[k % 3] >> s.shift) & 0xff) << what << " byte " << k;
                }
}

TEST(DevelopmentChains, HalfResolutionMembersRecordTheirSteps)
{
    struct Case
    {
        int member;  // index in kHalfChains
        std::vector<std::string> withoutLut;
        std::vector<std::string> withLut;
    };
    const std::vector<std::string> plain = {"0 Start", "1 ExtractRGBAusBayermatrix", "2 FarbTransformationInt_3x3",
                                            "3 BildVerdopplung"};
    const std::vector<std::string> filtered = {"0 Start", "1 SchachbrettFilter00", "2 ExtractRGBAusBayermatrix",
                                               "3 FarbTransformationInt_3x3", "4 BildVerdopplung"};
    const std::vector<std::string> balanced = {"0 Start", "1 BM2 Create", "2 WeissAbgleich01",
                                               "3 SchachbrettFilter00", "4 ExtractRGBAusBayermatrix", "5 BM2 Clear",
                                               "6 FarbTransformationInt_3x3", "7 BildVerdopplung"};
    const std::vector<std::string> plainLut = {"0 Start", "1 ExtractRGBAusBayermatrix",
                                               "2 FarbTransformationInt_3x3", "3 LookUpTransformation",
                                               "4 BildVerdopplung"};
    const std::vector<std::string> filteredLut = {"0 Start", "1 SchachbrettFilter00", "2 ExtractRGBAusBayermatrix",
                                                  "3 FarbTransformationInt_3x3", "4 LookUpTransformation",
                                                  "5 BildVerdopplung"};
    const Case cases[] = {{1, plain, plainLut},   {2, plain, plain},       {3, plain, plain},
                          {4, filtered, filteredLut}, {5, filtered, filtered}, {6, balanced, balanced}};
    Plane mosaic(12, 12, 700);
    std::vector<unsigned short> lut = ToneLut(0x3fff);
    for (const Case& c : cases)
        for (bool withLut : {false, true}) {
            const HalfChain& member = kHalfChains[c.member];
            std::unique_ptr<BMBildEntwicklungA001> chain = member.make();
            Configure(*chain, kNeutral);
            WorkPlanes work(12, 12, 6, 6);
            work.Attach(*chain, withLut ? lut.data() : nullptr);
            std::vector<unsigned char> bytes(12 * 12 * 3);
            C3I1Matrix out = Rgb8(bytes, 12, 12);
            ASSERT_EQ(chain->Entwicklung(mosaic.view(), &out), 0) << member.name;
            EXPECT_EQ(Labels(chain->GetZeittabelle()), withLut ? c.withLut : c.withoutLut)
                << member.name << (withLut ? " lut" : "");
        }
}

// A004 doubles its three planes with the second doubling and its 8-bit
// output with the first; the half-size planes it leaves in the work buffers
// show which.
TEST(DevelopmentChains, ClippedMemberDoublesItsTwoOutputsDifferently)
{
    Plane mosaic(16, 16);
    mosaic.randomise(17, 4000);
    BMBildEntwicklungA004 chain;
    Configure(chain, kNeutral);
    WorkPlanes work(16, 16, 8, 8);
    work.Attach(chain, nullptr);
    ColourImage planes(16, 16);
    ASSERT_EQ(chain.Entwicklung(mosaic.view(), planes.view()), 0);
    Plane second(16, 16);
    Plane first(16, 16);
    ASSERT_EQ(BildVerdopplung2(work.half.red().view(), second.view()), 0);
    ASSERT_EQ(BildVerdopplung(work.half.red().view(), first.view()), 0);
    EXPECT_EQ(planes.red().pixels(), second.pixels());
    EXPECT_NE(planes.red().pixels(), first.pixels());

    std::vector<unsigned char> bytes(16 * 16 * 3);
    C3I1Matrix out = Rgb8(bytes, 16, 16);
    ASSERT_EQ(chain.Entwicklung(mosaic.view(), &out), 0);
    std::vector<unsigned char> expected(16 * 16 * 3);
    C3I1Matrix doubled = Rgb8(expected, 16, 16);
    ASSERT_EQ(BildVerdopplung(work.half.view(), &doubled, 6), 0);
    EXPECT_EQ(bytes, expected);
}

// Only the member that balances its own data subtracts the black offset
// before the balance; the others pass it by.
TEST(DevelopmentChains, BlackOffsetChangesOnlyTheSelfBalancingMember)
{
    Plane mosaic(16, 16);
    mosaic.randomise(23, 8000);
    for (const HalfChain& member : kHalfChains) {
        std::vector<unsigned short> results[2];
        for (int black : {0, 300}) {
            ChainSetup s = kWarm;
            s.black = black;
            s.maxGrey = 0x3fff;
            std::unique_ptr<BMBildEntwicklungA001> chain = member.make();
            Configure(*chain, s);
            WorkPlanes work(16, 16, 8, 8);
            work.Attach(*chain, nullptr);
            ColourImage planes(16, 16);
            ASSERT_EQ(chain->Entwicklung(mosaic.view(), planes.view()), 0) << member.name;
            results[black == 0 ? 0 : 1] = planes.red().pixels();
        }
        EXPECT_EQ(results[0] != results[1], member.balancesData) << member.name;
    }
}

TEST(DevelopmentChains, GreyWedgeDevelopsToGreyAtHalfResolution)
{
    Plane wedge = GreyWedge(24, 96);
    std::vector<unsigned short> lut = ToneLut(0x3fff);
    for (const HalfChain& member : kHalfChains)
        for (int redOffset = 0; redOffset < 4; ++redOffset) {
            ChainSetup s = kNeutral;
            s.redOffset = redOffset;
            std::unique_ptr<BMBildEntwicklungA001> chain = member.make();
            Configure(*chain, s);
            WorkPlanes work(24, 96, 12, 48);
            work.Attach(*chain, lut.data());
            std::vector<unsigned char> bytes(24 * 96 * 3);
            C3I1Matrix out = Rgb8(bytes, 24, 96);
            ASSERT_EQ(chain->Entwicklung(wedge.view(), &out), 0) << member.name;
            ExpectGreyInsideSteps(bytes, wedge, lut, 0, 24, 6,
                                  std::string(member.name) + " offset " + std::to_string(redOffset));
        }
}
