#include "CCAP_Destitch.h"
#include "HCLogCapture.h"
#include "HCStitch.h"
#include "HCWorkerFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(StitchTolerance, FollowsTheGainTableLinearlyAndClampsItsEnds)
{
    const struct {
        double gain, tolerance;
    } cases[] = {
        {1, 0.9}, {2, 1.6}, {3, 2.6}, {4, 3.6}, {5, 5.0}, {1.5, 1.25}, {2.5, 2.1}, {4.5, 4.3},
        {0, 0.9}, {-3, 0.9}, {7, 5.0}, {std::numeric_limits<double>::quiet_NaN(), 0.9},
        {std::numeric_limits<double>::infinity(), 5.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(HCStitch::RawGain2StepTolerance(c.gain), c.tolerance, 1e-12) << c.gain;
}

// A noisy 14-bit frame whose segments (the thirds of the width, the halves
// of the height) sit on slightly different levels, as two outputs leave it.
std::vector<std::uint16_t> SeamedFrame(std::uint32_t w, std::uint32_t h)
{
    std::mt19937 random(57);
    std::normal_distribution<double> noise(0, 30);
    std::vector<std::uint16_t> samples(std::size_t(w) * h);
    for (std::uint32_t r = 0; r < h; ++r)
        for (std::uint32_t c = 0; c < w; ++c) {
            const double level = 1000 + (c >= w / 3 ? 40 : 0) + (c >= 2 * w / 3 ? 40 : 0) + (r >= h / 2 ? 50 : 0);
            samples[std::size_t(r) * w + c] = static_cast<std::uint16_t>(std::lround(level + noise(random)));
        }
    return samples;
}

// The library's destitch of the frame at that tolerance.
std::vector<std::uint16_t> Destitched(std::vector<std::uint16_t> samples, std::uint32_t w, std::uint32_t h,
                                      double tolerance)
{
    CCAP_Destitch destitch(nullptr);
    destitch.StepTolerance = tolerance;
    EXPECT_EQ(destitch.Destitch(int(w), int(h), samples.data()), 0);
    return samples;
}

class Stitch : public WorkerFixture<HCStitch> {
protected:
    static constexpr std::uint32_t kW = 96;
    static constexpr std::uint32_t kH = 48;

    HCCorrectionData* Frame(double gain, std::uint64_t memory = kW * kH * 2)
    {
        const std::vector<std::uint16_t> samples = SeamedFrame(kW, kH);
        HCCorrectionData* const data = Data(samples.data(), samples.size() * 2, memory,
                                            [](HCImageInfo_v1& info) { info.ImageDim = {{kW, kH}, 14}; });
        HCRawImage_v1 raw = data->GetImage()->GetRawImage();
        raw.MetaData.DigitalGain = gain;
        data->GetImage()->SetRawImage(raw);
        return data;
    }
    void Tolerance(const char* arguments)
    {
        HCDebug::HandleTSM((std::string("HCStitch Tolerance ") + arguments).c_str());
    }
};

// Each image is destitched in place as the library does at the tolerance of
// its gain, or at the one the console fixed until "auto" returns to the gain.
TEST_F(Stitch, DestitchesInPlaceAtTheToleranceOfTheGainOrTheConsole)
{
    const std::vector<std::uint16_t> frame = SeamedFrame(kW, kH);
    ASSERT_NE(Destitched(frame, kW, kH, 0.9), Destitched(frame, kW, kH, 2.1)) << "the frame shows the tolerance";
    ASSERT_NE(Destitched(frame, kW, kH, 0.9), frame) << "the frame has seams to remove";

    const struct {
        const char* command;
        double gain, tolerance;
    } cases[] = {
        {nullptr, 2.5, 2.1},
        {nullptr, 0, 0.9},
        {"3.2", 2.5, 3.2},
        {nullptr, 1, 3.2},
        {"auto", 2.5, 2.1},
    };
    for (const auto& c : cases) {
        if (c.command != nullptr)
            Tolerance(c.command);
        HCCorrectionData* const data = Frame(c.gain);
        HCMemoryIF* const memory = &data->GetImage()->GetMemory();
        Run(data);
        EXPECT_EQ(&data->GetImage()->GetMemory(), memory) << c.gain << " in place";
        EXPECT_TRUE(Valid(data)) << c.gain;
        EXPECT_EQ(Samples<std::uint16_t>(data), Destitched(frame, kW, kH, c.tolerance))
            << "gain " << c.gain << ", tolerance " << c.tolerance;
    }
    // Progress in bytes of the image's memory, from 0 to all of it.
    const std::vector<CorrectionReport> reports = mCallback->Reports();
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports.front().progress, 0u);
    EXPECT_EQ(reports.front().total, kW * kH * 2);
    EXPECT_EQ(mQueue->EndWords(mDatas.front()->GetContext()).size(), 2u);
}

// A record larger than its memory and a stop at the first report leave the
// samples as they were.
TEST_F(Stitch, RefusedOrStoppedStepsLeaveTheSamples)
{
    HCCorrectionData* const tooLarge = Frame(1, kW * kH);
    const std::vector<std::uint16_t> before = Samples<std::uint16_t>(tooLarge);
    Run(tooLarge);
    EXPECT_EQ(Samples<std::uint16_t>(tooLarge), before);

    mCallback->SetAnswer([](const CorrectionReport& r) { return r.progress == 0 && r.total != 0; });
    HCCorrectionData* const stopped = Frame(1);
    Run(stopped);
    EXPECT_EQ(Samples<std::uint16_t>(stopped), SeamedFrame(kW, kH));
}

class StitchConsole : public LogCapture {
protected:
    std::string Command(const std::string& arguments)
    {
        HCDebug::HandleTSM(("HCStitch Tolerance " + arguments).c_str());
        return Take();
    }
};

TEST_F(StitchConsole, ToleranceArgumentsEndStaticOrAutomatic)
{
    TestCorrectionQueue queue(0);
    HCStitch worker(queue, queue);
    const std::string kStatic = "HCStitch: Tolerance is set to static value( static value is ";
    const std::string kAuto = "HCStitch: Tolerance is generated automatic and ISO depending( static value is ";
    const std::string kHelp =
        "Tolerance [auto|<value>] - sets tolerance value for destitching to defined value or enables automatic";
    const struct {
        const char* arguments;
        std::string logged;
    } cases[] = {
        {"", kAuto + "0)"},
        {"3.2", kStatic + "3.2)"},
        {"auto", kAuto + "3.2)"},
        {"2 auto", kAuto + "2)"},
        {"auto 2", kStatic + "2)"},
        {"0", kHelp},
        {"abc", kHelp},
        {"4 abc", kHelp},
        {"", kStatic + "2)"},
    };
    for (const auto& c : cases) {
        const std::string log = Command(c.arguments);
        EXPECT_NE(log.find(c.logged), std::string::npos) << "'" << c.arguments << "': " << log;
        if (c.logged == kHelp) {
            EXPECT_EQ(log.find("Tolerance is"), std::string::npos) << c.arguments << " changes nothing";
        }
    }
}

} // namespace
