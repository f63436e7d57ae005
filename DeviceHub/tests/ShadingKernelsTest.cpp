// The arithmetic of shading per pixel and the tile loops that apply it.
#include "CpuDispatch.h"
#include "HCLogCapture.h"
#include "HCShadingKernels.h"

#include "HCShadingTestSteps.h"
#include "HCWorkerIF.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using K = HCShadingKernels;

TEST(ShadingArithmetic, WorkedExampleGivesTheSameValueOnBothPaths)
{
    // Aim 4000, white 3200, black 256, black aim 50, linearised value 2000.
    const HCShadingEntry entry = K::Entry(256, 3200, 4000, 50);
    EXPECT_EQ(entry.factor, 81920u);
    EXPECT_EQ(entry.offset, -270);
    EXPECT_EQ(K::ShadeWithEntry(2000, entry, K::MaxValue(14)), 2230);
    EXPECT_EQ(K::ShadeDirect(2000, 256, 3200, 4000, 50, K::MaxValue(14)), 2230);
}

TEST(ShadingArithmetic, BlackEstimates)
{
    struct Case {
        const char* name;
        std::uint32_t black0, black1;
        double factor;
        std::uint32_t table;
        std::int64_t direct;
    };
    const Case cases[] = {
        {"table truncates, direct rounds", 200, 301, 0.5, 250, 251},
        {"second reference below the first", 301, 200, 0.5, 250, 251},
        {"at the first reference", 200, 301, 0.0, 200, 200},
        {"extrapolated past the second", 100, 200, 2.0, 300, 300},
        {"negative: table clamps to 0, direct keeps the sign", 300, 100, 2.0, 0, -99},
        {"offset below a reference", 0, 65535, 1.0 / 3.0, 21845, 21845},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(K::TableBlack(c.black0, c.black1, c.factor), c.table);
        EXPECT_EQ(K::DirectBlack(c.black0, c.black1, c.factor), c.direct);
    }
}

TEST(ShadingArithmetic, ClampsAndOverflows)
{
    struct Case {
        const char* name;
        unsigned int depth;
        std::uint16_t linear;
        std::uint32_t black, white, aim, blackAim;
        std::uint16_t direct, table;
    };
    const Case cases[] = {
        {"white 0 gives the black aim", 14, 9000, 256, 0, 4000, 50, 50, 50},
        {"white 0 with a black aim above max-value", 4, 9, 0, 0, 10, 75, 15, 15},
        {"above max-value stores max-value", 12, 4000, 0, 1000, 4000, 50, 4095, 4095},
        {"below the black stores 0", 14, 100, 1000, 3200, 4000, 50, 0, 0},
        {"16-bit highlight, (lin - black) x aim above 2^31", 16, 65535, 0, 30000, 65535, 50, 65535, 65535},
        {"16-bit highlight, lin x factor above 2^32", 16, 45000, 1000, 40000, 65535, 0, 65535, 65535},
        {"16-bit mid-tone, (lin - black) x aim above 2^31", 16, 40000, 0, 50000, 60000, 0, 48000, 47999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint16_t maxValue = K::MaxValue(c.depth);
        const HCShadingEntry entry = K::Entry(c.black, c.white, c.aim, c.blackAim);
        EXPECT_EQ(K::ShadeWithEntry(c.linear, entry, maxValue), c.table);
        EXPECT_EQ(K::ShadeDirect(c.linear, c.black, c.white, c.aim, c.blackAim, maxValue), c.direct);
    }
    const HCShadingEntry zero = K::Entry(256, 0, 4000, 50);
    EXPECT_EQ(zero.factor, 0u);
    EXPECT_EQ(zero.offset, 50);
}

TEST(ShadingArithmetic, MaxValueAndBlackAim)
{
    EXPECT_EQ(K::MaxValue(16), 65535);
    EXPECT_EQ(K::MaxValue(14), 16383);
    EXPECT_EQ(K::MaxValue(12), 4095);
    EXPECT_EQ(K::BlackAim(0.0), 50u); // gain 0 counts as 1
    EXPECT_EQ(K::BlackAim(1.0), 50u);
    EXPECT_EQ(K::BlackAim(1.57), 78u);
    EXPECT_EQ(K::BlackAim(-1.0), 0u);
}

// A plane of `count` samples drawn evenly from [low, high].
std::vector<std::uint16_t> RandomPlane(std::size_t count, std::mt19937& random, int low, int high)
{
    std::uniform_int_distribution<int> value(low, high);
    std::vector<std::uint16_t> plane(count);
    for (auto& v : plane)
        v = static_cast<std::uint16_t>(value(random));
    return plane;
}

// Wide rows through the tile kernels, whose row loops run vectorised on
// every instruction-set level, against the per-pixel 64-bit arithmetic: the
// whole range of 16-bit values, white values of 0, table entries with any
// factor and offset, black factors and aims up to where the vectorised rows
// stop and beyond (where the kernels shade pixel by pixel).
class ShadingRowsAtEveryLevel : public ::testing::Test {
protected:
    void TearDown() override { SetCpuLevelForTesting(mInitial); }

    const CpuLevel mInitial = ActiveCpuLevel();
};

TEST_F(ShadingRowsAtEveryLevel, RowsGiveThePerPixelValues)
{
    // 133 pixels a row: vector bodies and the remainder, and a last column
    // that lies in no pair and stays as it is.
    constexpr std::uint32_t kWidth = 133, kHeight = 6;
    constexpr std::size_t kPixels = std::size_t{kWidth} * kHeight;
    std::mt19937 random(5656);
    const std::vector<std::uint16_t> image = RandomPlane(kPixels, random, 0, 65535);
    const std::vector<std::uint16_t> black0 = RandomPlane(kPixels, random, 0, 65535);
    const std::vector<std::uint16_t> black1 = RandomPlane(kPixels, random, 0, 65535);
    std::vector<std::uint16_t> white = RandomPlane(kPixels, random, 0, 65535);
    for (std::size_t i = 0; i < kPixels; i += 7)
        white[i] = static_cast<std::uint16_t>(i % 3); // 0, 1 and 2: the largest quotients
    std::vector<HCShadingEntry> entries(kPixels);
    std::uniform_int_distribution<std::uint32_t> word;
    for (auto& entry : entries)
        entry = HCShadingEntry{word(random), static_cast<std::int32_t>(word(random))};
    for (std::size_t i = 0; i < kPixels; i += 5)
        entries[i].offset /= 65536; // offsets near the levels too

    // One linearisation that maps each value to itself (only clamped) and
    // one that does not.
    std::vector<std::uint16_t> identity(65536), bent(65536);
    std::iota(identity.begin(), identity.end(), std::uint16_t{0});
    for (std::size_t v = 0; v < bent.size(); ++v)
        bent[v] = static_cast<std::uint16_t>(65535 - v / 2);
    const K::Aims aims{65535, 70000, 1, 30000}; // an aim above kMaxAim counts as kMaxAim

    struct Case {
        const char* name;
        unsigned int depth;
        HCShadingBlack::Form form;
        double factor;
        std::uint32_t blackAim;
    };
    using Form = HCShadingBlack::Form;
    const Case cases[] = {
        {"two references, 16 bits", 16, Form::TwoReferences, 0.4, 50},
        {"two references, extrapolated far", 16, Form::TwoReferences, -16384.0, 65535},
        {"two references, beyond the rows' factor", 16, Form::TwoReferences, 16384.5, 50},
        {"offset and reference, 14 bits", 14, Form::OffsetAndReference, 3.7, 800},
        {"reference, 12 bits", 12, Form::Reference, 0.0, 50},
        {"reference, black aim beyond the rows'", 16, Form::Reference, 0.0, 65536},
        {"offset, 16 bits", 16, Form::Offset, 0.0, 0},
    };
    for (const CpuLevel level : {CpuLevel::Baseline, CpuLevel::X86_64_V3}) {
        SetCpuLevelForTesting(level);
        SCOPED_TRACE(static_cast<int>(ActiveCpuLevel()));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::uint16_t maxValue = K::MaxValue(c.depth);
            HCShadingBlack black;
            black.form = c.form;
            black.reference0 = black0.data();
            black.reference = black1.data();
            black.offset = 4321;
            black.factor = c.factor;
            for (const std::vector<std::uint16_t>* lut : {&identity, &bent}) {
                const K::LUTs luts{lut->data(), bent.data(), lut->data(), identity.data()};
                std::vector<std::uint16_t> expectedDirect = image, expectedTable = image;
                for (std::uint32_t y = 0; y < kHeight; ++y)
                    for (std::uint32_t x = 0; x + 1 < kWidth; ++x) {
                        const std::size_t i = std::size_t{y} * kWidth + x;
                        const unsigned int colour = 2 * (y % 2) + x % 2;
                        const std::uint16_t linear = luts[colour][std::min(image[i], maxValue)];
                        std::int64_t estimate = black.offset;
                        if (c.form == Form::TwoReferences)
                            estimate = K::DirectBlack(black0[i], black1[i], c.factor);
                        else if (c.form == Form::OffsetAndReference)
                            estimate = K::DirectBlack(black.offset, black1[i], c.factor);
                        else if (c.form == Form::Reference)
                            estimate = black1[i];
                        expectedDirect[i] = K::ShadeDirect(linear, estimate, white[i], aims[colour], c.blackAim,
                                                           maxValue);
                        expectedTable[i] = K::ShadeWithEntry(linear, entries[i], maxValue);
                    }
                const HCShadingTile tile{kWidth, kHeight, 0};
                std::vector<std::uint16_t> direct = image, table = image;
                EXPECT_EQ(K::ShadeDirect(direct.data(), black, white.data(), aims, luts, 1.0, c.blackAim, c.depth,
                                         tile, {}, nullptr),
                          K::kDone);
                EXPECT_EQ(direct, expectedDirect);
                EXPECT_EQ(K::ShadeWithTable(table.data(), luts, entries.data(), c.depth, tile, {}, nullptr),
                          K::kDone);
                EXPECT_EQ(table, expectedTable);
            }
        }
    }
}

// A small frame with random references, shaded through every kernel and
// compared with the per-pixel arithmetic applied with the colour position
// worked out per pixel.
class ShadingKernels : public LogCapture {
protected:
    static constexpr std::uint32_t kWidth = 10;
    static constexpr std::uint32_t kHeight = 8;
    static constexpr unsigned int kDepth = 12;
    static constexpr std::uint32_t kPixels = kWidth * kHeight;

    void SetUp() override
    {
        LogCapture::SetUp();
        std::mt19937 random(56);
        mImage = RandomPlane(kPixels, random, 0, 4500); // some above max-value
        mBlack0 = RandomPlane(kPixels, random, 150, 250);
        mBlack1 = RandomPlane(kPixels, random, 180, 400);
        mWhite = RandomPlane(kPixels, random, 0, 4095);
        mWhite[7] = 0;
        for (unsigned int c = 0; c < 4; ++c) {
            mLut[c].resize(1u << kDepth);
            for (std::uint32_t v = 0; v < mLut[c].size(); ++v)
                mLut[c][v] = static_cast<std::uint16_t>(std::min<std::uint32_t>(4095, v + c * 7));
            mLuts[c] = mLut[c].data();
        }
        mLut[1][4095] = 3; // shows which entry a clamped raw value reads
    }

    HCShadingBlack Black(HCShadingBlack::Form form) const
    {
        HCShadingBlack black;
        black.form = form;
        black.reference0 = mBlack0.data();
        black.reference = mBlack1.data();
        black.offset = 170;
        black.factor = 0.4;
        black.time = 1.0;
        black.time0 = 0.5;
        black.time1 = 1.75;
        return black;
    }

    // The expected image, pixel by pixel.
    std::vector<std::uint16_t> Expected(const HCShadingBlack& black, bool table) const
    {
        std::vector<std::uint16_t> out = mImage;
        const std::uint16_t maxValue = K::MaxValue(kDepth);
        for (std::uint32_t y = 0; y < kHeight; ++y)
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                const std::uint32_t i = y * kWidth + x;
                const unsigned int c = 2 * (y % 2) + x % 2;
                const std::uint16_t linear = mLut[c][std::min(mImage[i], maxValue)];
                const std::uint32_t b0 = black.form == HCShadingBlack::Form::TwoReferences ? mBlack0[i] : 170;
                if (table) {
                    const auto entry = K::Entry(K::TableBlack(b0, mBlack1[i], 0.4), mWhite[i], kAims[c], 75);
                    out[i] = K::ShadeWithEntry(linear, entry, maxValue);
                    continue;
                }
                std::int64_t estimate = 170;
                switch (black.form) {
                case HCShadingBlack::Form::TwoReferences:
                case HCShadingBlack::Form::OffsetAndReference: estimate = K::DirectBlack(b0, mBlack1[i], 0.4); break;
                case HCShadingBlack::Form::Reference: estimate = mBlack1[i]; break;
                case HCShadingBlack::Form::Offset: break;
                }
                out[i] = K::ShadeDirect(linear, estimate, mWhite[i], kAims[c], 75, maxValue);
            }
        return out;
    }

    // Shades the frame in tiles of the given row counts (whole row pairs).
    std::vector<std::uint16_t> Shade(const HCShadingBlack& black, bool table, const std::vector<std::uint32_t>& tiles,
                                     const K::Tracking& tracking = {})
    {
        std::vector<std::uint16_t> image = mImage;
        std::vector<HCShadingEntry> entries(kPixels, HCShadingEntry{0, 0});
        std::uint64_t start = 0;
        for (const std::uint32_t rows : tiles) {
            const HCShadingTile tile{kWidth, rows, start};
            HCShadingBlack at = black;
            at.reference0 += start;
            at.reference += start;
            if (table) {
                EXPECT_EQ(K::PrepareTable(entries.data() + start, at, mWhite.data() + start, kAims, 1.5, 75, tile,
                                          tracking, nullptr),
                          K::kDone);
                EXPECT_EQ(K::ShadeWithTable(image.data() + start, mLuts, entries.data() + start, kDepth, tile,
                                            tracking, nullptr),
                          K::kDone);
            } else {
                EXPECT_EQ(K::ShadeDirect(image.data() + start, at, mWhite.data() + start, kAims, mLuts, 1.5, 75,
                                         kDepth, tile, tracking, nullptr),
                          K::kDone);
            }
            start += std::uint64_t{rows} * kWidth;
        }
        return image;
    }

    static constexpr K::Aims kAims{3900, 4000, 3500, 2800};
    std::vector<std::uint16_t> mImage, mBlack0, mBlack1, mWhite;
    std::vector<std::uint16_t> mLut[4];
    K::LUTs mLuts{};
};

struct FormCase {
    const char* name;
    HCShadingBlack::Form form;
    bool table;
};
const FormCase kForms[] = {
    {"table, two references", HCShadingBlack::Form::TwoReferences, true},
    {"table, offset and reference", HCShadingBlack::Form::OffsetAndReference, true},
    {"direct, two references", HCShadingBlack::Form::TwoReferences, false},
    {"direct, offset and reference", HCShadingBlack::Form::OffsetAndReference, false},
    {"direct, reference", HCShadingBlack::Form::Reference, false},
    {"direct, offset", HCShadingBlack::Form::Offset, false},
};

TEST_F(ShadingKernels, EveryFormShadesEachPixelWithItsColourPositionInAnyTiling)
{
    SetInfo(false);
    for (const FormCase& form : kForms) {
        SCOPED_TRACE(form.name);
        const HCShadingBlack black = Black(form.form);
        const std::vector<std::uint16_t> expected = Expected(black, form.table);
        EXPECT_EQ(Shade(black, form.table, {8}), expected);
        EXPECT_EQ(Shade(black, form.table, {2, 0, 4, 2}), expected);
        // Rows of an odd count: the last row lies in no row pair.
        std::vector<std::uint16_t> odd = Shade(black, form.table, {2, 3});
        EXPECT_TRUE(std::equal(odd.begin(), odd.begin() + 4 * kWidth, expected.begin()));
        EXPECT_TRUE(std::equal(odd.begin() + 4 * kWidth, odd.begin() + 5 * kWidth, mImage.begin() + 4 * kWidth));
    }
    // Depth 12: a raw value above 4095 reads entry 4095 of its LUT (here 3).
    const std::uint16_t maxValue = K::MaxValue(kDepth);
    EXPECT_EQ(mLut[1][std::min<std::uint16_t>(65535, maxValue)], 3);
}

TEST_F(ShadingKernels, TracedPixelGivesTheSamePixelsAndLogsItsSteps)
{
    const K::Tracking tracking{true, HCPos{3, 5}};
    for (const FormCase& form : kForms) {
        SCOPED_TRACE(form.name);
        const HCShadingBlack black = Black(form.form);
        Take();
        EXPECT_EQ(Shade(black, form.table, {4, 4}, tracking), Expected(black, form.table));
        const std::string log = Take();
        EXPECT_NE(log.find(" at pos={x=3,y=5}:"), std::string::npos);
        EXPECT_NE(log.find("value=std::max( 0 , shaded-value )="), std::string::npos);
        if (form.table) {
            EXPECT_NE(log.find("shading-offset=blackaim - blackref-precision="), std::string::npos);
        }
        // The tile without the tracked pixel writes nothing.
        Shade(black, form.table, {4}, tracking);
        EXPECT_EQ(Take(), "");
    }
}

TEST_F(ShadingKernels, TraceOfTheWorkedExampleShowsEveryStep)
{
    std::uint16_t lut[4096];
    std::iota(lut, lut + 4096, std::uint16_t{0});
    std::uint16_t value = 2000;
    HCShadingKernels::ShadeWithEntryTraced(HCPos{1, 2}, 12, K::Entry(256, 3200, 4000, 50), lut, value);
    EXPECT_EQ(value, 2230);
    const std::string log = Take();
    for (const char* line : {"shading-factor=81920", "shifted-value=product << precision-bits=2500",
                             "shading-offset=4294967026", "value=std::max( 0 , shaded-value )=2230"})
        EXPECT_NE(log.find(line), std::string::npos) << line;

    HCShadingBlack black;
    black.form = HCShadingBlack::Form::TwoReferences;
    black.factor = 0.5;
    value = 2000;
    HCShadingKernels::ShadeDirectTraced(HCPos{1, 2}, black, 301, 200, 1.0, 50, 4000, 3200, 12, lut, value);
    EXPECT_EQ(value, 2236); // (2000 - 251) x 4000 / 3200 + 50
    const std::string direct = Take();
    EXPECT_NE(direct.find("blackref-current=blackref-precision + 0.5=251"), std::string::npos);
    EXPECT_NE(direct.find("whiteref-value=3200is larger than :) 0"), std::string::npos);

    // With "Info" off the trace computes the same and writes nothing.
    SetInfo(false);
    value = 2000;
    HCShadingKernels::ShadeWithEntryTraced(HCPos{1, 2}, 12, K::Entry(256, 3200, 4000, 50), lut, value);
    EXPECT_EQ(value, 2230);
    EXPECT_EQ(Take(), "");
}


TEST_F(ShadingKernels, StopAfterARowPairKeepsTheRowPairsDone)
{
    SetInfo(false);
    const HCShadingBlack black = Black(HCShadingBlack::Form::Reference);
    const std::vector<std::uint16_t> expected = Expected(black, false);
    std::vector<std::uint16_t> image = mImage;
    StopAtStep stop(2);
    EXPECT_EQ(K::ShadeDirect(image.data(), black, mWhite.data(), kAims, mLuts, 1.0, 75, kDepth,
                             HCShadingTile{kWidth, kHeight, 0}, {}, &stop),
              K::kStopped);
    EXPECT_EQ(stop.Taken(), 2u);
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 4 * kWidth, expected.begin()));
    EXPECT_TRUE(std::equal(image.begin() + 4 * kWidth, image.end(), mImage.begin() + 4 * kWidth));

    StopAtStep never(1000);
    std::vector<HCShadingEntry> entries(kPixels, HCShadingEntry{0, 0});
    EXPECT_EQ(K::PrepareTable(entries.data(), Black(HCShadingBlack::Form::TwoReferences), mWhite.data(), kAims, 1.0,
                              75, HCShadingTile{kWidth, kHeight, 0}, {}, &never),
              K::kDone);
    EXPECT_EQ(never.Taken(), kHeight / 2);
}

TEST_F(ShadingKernels, DirectPathRefusesMissingInputsBeforeTouchingAPixel)
{
    using Form = HCShadingBlack::Form;
    struct Case {
        const char* text;
        Form form;
        bool image, reference0, reference, white, luts;
    };
    const Case cases[] = {
        {"ioImage", Form::Offset, false, true, true, true, true},
        {"iBlackRef0 && iBlackRef && iWhiteRef", Form::TwoReferences, true, false, true, true, true},
        {"iBlackRef0 && iBlackRef && iWhiteRef", Form::TwoReferences, true, true, true, false, true},
        {"iBlackRef && iWhiteRef", Form::OffsetAndReference, true, true, false, true, true},
        {"iBlackRef && iWhiteRef", Form::Reference, true, true, true, false, true},
        {"iWhiteRef", Form::Offset, true, true, true, false, true},
        {"iLinLUT_0 && iLinLUT_1 && iLinLUT_2 && iLinLUT_3", Form::Reference, true, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::uint16_t> image = mImage;
        HCShadingBlack black = Black(c.form);
        if (!c.reference0)
            black.reference0 = nullptr;
        if (!c.reference)
            black.reference = nullptr;
        K::LUTs luts = mLuts;
        if (!c.luts)
            luts[2] = nullptr;
        try {
            K::ShadeDirect(c.image ? image.data() : nullptr, black, c.white ? mWhite.data() : nullptr, kAims, luts,
                           1.0, 75, kDepth, HCShadingTile{kWidth, kHeight, 0}, {}, nullptr);
            ADD_FAILURE() << "no assertion";
        } catch (const XAssertion& failure) {
            EXPECT_STREQ(failure.what(), c.text);
        }
        EXPECT_EQ(image, mImage);
    }
}

// A worker that answers "stop" to the given progress call (counting from 1).
class ProgressWorker final : public HCWorkerIF {
public:
    ProgressWorker(unsigned int steps, unsigned int stopAtCall) : mSteps(steps), mStopAtCall(stopAtCall) {}

    unsigned int GetSteps() const override { return mSteps; }
    bool IncProgress(unsigned int count) override
    {
        increments.push_back(count);
        return increments.size() == mStopAtCall;
    }
    int GetState() const override { return state; }
    int SetState(int newState) override { return state = newState; }

    unsigned int GetType() const override { return eHCWorkerShading; }
    HCJobIF* GetJob() override { return nullptr; }
    unsigned int GetMaxThreadCount() const override { return 1; }
    int GetThreadCount() const override { return 0; }
    int GetNeedCount() const override { return 0; }
    HCWorkerIF& operator++() override { return *this; }
    HCWorkerIF& operator--() override { return *this; }
    HCWorkerIF& Increase(unsigned int) override { return *this; }
    HCWorkerIF& Decrease(unsigned int) override { return *this; }
    unsigned int GetTotal() const override { return 0; }
    unsigned int SetTotal(unsigned int) override { return 0; }
    unsigned int GetProgress() const override { return 0; }
    bool SetProgress(unsigned int) override { return false; }
    bool SetProgress(unsigned int, unsigned int) override { return false; }
    bool IsWorkingInPlace() const override { return true; }
    bool IsWorkingOnCopy() const override { return false; }
    std::uint64_t GetTargetSize(void*) const override { return 0; }
    int Run() override { return 0; }
    int Start(HCJobIF&, unsigned int) override { return 0; }
    int Stop() override { return 0; }
    int Abort() override { return 0; }
    void Completed() override {}
    int Work(unsigned int) override { return 0; }
    bool TakeThread() override { return false; }
    int RunTaken(bool&) override { return 0; }

    int state = kWorkerWorking;
    std::vector<unsigned int> increments;

private:
    const unsigned int mSteps;
    const unsigned int mStopAtCall;
};

TEST_F(ShadingKernels, FrameOnTheWorkerReportsRowPairsStopsAndSetsTheState)
{
    SetInfo(false);
    const HCShadingBlack black = Black(HCShadingBlack::Form::Reference);
    const std::vector<std::uint16_t> shaded = Expected(black, false);
    struct Case {
        const char* name;
        K::Call call;
        bool progressOn, shadingOn;
        unsigned int steps, stopAtCall;
        int status, state;
        unsigned int rowPairsDone; // of the image's 4
        std::vector<unsigned int> increments;
    };
    const unsigned int never = UINT_MAX;
    const Case cases[] = {
        {"worker without steps", K::Call::Shade, true, true, 0, never, 0, 5, 4, {}},
        {"progress switched off", K::Call::Shade, false, true, 8, never, 0, 5, 4, {}},
        {"one step per row pair", K::Call::Shade, true, true, 8, never, 0, 5, 4, {0, 1, 1, 1, 1}},
        {"stop before the first row pair", K::Call::Shade, true, true, 8, 1, 3, 3, 0, {0}},
        {"stop after two row pairs", K::Call::Shade, true, true, 8, 3, 6, 6, 2, {0, 1, 1}},
        {"shading off", K::Call::Shade, true, false, 8, never, 0, 5, 0, {0}},
        {"table call leaves the state alone", K::Call::PrepareTable, true, false, 8, never, 0, 3, 4,
         {0, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressWorker worker(c.steps, c.stopAtCall);
        std::vector<std::uint16_t> image = mImage;
        const int status = K::RunOnWorker(worker, c.call, c.progressOn, c.shadingOn, [&](HCShadingSteps* steps) {
            return K::ShadeDirect(image.data(), black, mWhite.data(), kAims, mLuts, 1.0, 75, kDepth,
                                  HCShadingTile{kWidth, kHeight, 0}, {}, steps);
        });
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(worker.state, c.state);
        EXPECT_EQ(worker.increments, c.increments);
        const std::size_t done = std::size_t{c.rowPairsDone} * 2 * kWidth;
        EXPECT_TRUE(std::equal(image.begin(), image.begin() + done, shaded.begin()));
        EXPECT_TRUE(std::equal(image.begin() + done, image.end(), mImage.begin() + done));
    }
}

} // namespace
