#include "BayerMatrix.h"
#include "CameraDoubles.h"
#include "HCConversion.h"
#include "HCSmear.h"
#include "HCWorkerFixture.h"
#include "HalmoInterpolationsInterface.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

using ::testing::_;
using ::testing::Invoke;
using ::testing::NiceMock;

namespace {

// The camera the worker of a test watches; set before the fixture makes it.
HCCameraBase* gCamera = nullptr;

// The worker made as the shared fixture makes workers, over that camera.
class CameraSmear final : public HCSmear {
public:
    CameraSmear(HCJobQueue& queue, HCCorrectionIF& correction)
        : HCDebug("HCSmear", "")
        , HCSmear(*gCamera, queue, correction)
    {
    }
};

enum class Operation { Plain, Binning, Kodak, KodakBinning };

struct Timing {
    double integration, lineReadOut, lineSummation; // seconds
};

// A dark noisy 14-bit frame with bright patches, which smear along their
// columns.
std::vector<std::uint16_t> BrightPatches(std::uint32_t w, std::uint32_t h)
{
    std::mt19937 random(13001);
    std::normal_distribution<double> noise(0, 12);
    std::vector<std::uint16_t> samples(std::size_t(w) * h);
    for (std::uint32_t r = 0; r < h; ++r)
        for (std::uint32_t c = 0; c < w; ++c) {
            const bool bright = (r >= h / 4 && r < h / 2 && c >= w / 4 && c < w / 2) || (c % 11 == 3 && r > h / 2);
            const double level = (bright ? 15000 : 600) + noise(random);
            samples[std::size_t(r) * w + c] = static_cast<std::uint16_t>(std::lround(std::min(level, 16383.0)));
        }
    return samples;
}

// The library's de-smear of the frame through an interface of its own.
std::vector<std::uint16_t> DeSmeared(std::vector<std::uint16_t> samples, std::uint32_t w, std::uint32_t h,
                                     Operation operation, int id, int binning, const Timing& t)
{
    const std::unique_ptr<HalmoInterpolationsInterface> library(CreateHalmoInterpolationsInterface(16383));
    int ints = 0, doubles = 0;
    EXPECT_EQ(library->GetParameterLen(HCSmear::kSmearBlock, ints, doubles), 0);
    std::vector<int> intValues(std::size_t(std::max(ints, 1)));
    std::vector<double> doubleValues(std::size_t(std::max(doubles, 3)));
    EXPECT_EQ(library->GetParameter(HCSmear::kSmearBlock, intValues.data(), doubleValues.data()), 0);
    intValues[0] = binning;
    doubleValues[0] = t.integration * 1e6;
    doubleValues[1] = t.lineReadOut * 1e6;
    doubleValues[2] = t.lineSummation * 1e6;
    EXPECT_EQ(library->SetParameter(HCSmear::kSmearBlock, intValues.data(), doubleValues.data()), 0);
    CI2Matrix plane;
    plane.Init(int(h), int(w), samples.data());
    int result = -1;
    switch (operation) {
    case Operation::Plain: result = library->Entschmierung(id, &plane); break;
    case Operation::Binning: result = library->BinningEntschmierung(id, &plane); break;
    case Operation::Kodak: result = library->KodakEntschmierung(id, &plane); break;
    case Operation::KodakBinning: result = library->KodakBinningEntschmierung(id, &plane); break;
    }
    EXPECT_EQ(result, 0);
    return samples;
}

class Smear : public WorkerFixture<CameraSmear> {
protected:
    static constexpr std::uint32_t kW = 64;
    static constexpr std::uint32_t kH = 40;
    static constexpr Timing kTiming{0.05, 0.00002, 0.000001};

    void SetUp() override
    {
        mBack = HCDefaultRecord(static_cast<const HCBackMetaData_v1*>(nullptr));
        mBack.Sensor.LineReadOutTime = kTiming.lineReadOut;
        mBack.Sensor.LineSummationTime = kTiming.lineSummation;
        mBack.Sensor.SensorType = HCSmear::kSensorDalsa;
        ON_CALL(mCore, GetBackMetaData(_)).WillByDefault(Invoke([this](CCBackMetaData* meta) {
            *meta = HCConvert(mBack);
        }));
        mCamera = new TestCamera(mCore);
        gCamera = mCamera;
        WorkerFixture::SetUp();
    }
    void TearDown() override
    {
        WorkerFixture::TearDown();
        gCamera = nullptr;
        mCamera->Release();
    }
    // Connects the camera anew, with a back of that sensor type.
    void Connect(std::uint32_t sensorType)
    {
        mBack.Sensor.SensorType = sensorType;
        mCamera->SetStatus(0);
        mCamera->SetStatus(eHCStatusConnected);
    }
    HCCorrectionData* Frame(unsigned binX, unsigned binY, unsigned bits = 14, std::uint64_t memory = kW * kH * 2)
    {
        const std::vector<std::uint16_t> samples = BrightPatches(kW, kH);
        HCCorrectionData* const data = Data(samples.data(), samples.size() * 2, memory,
                                            [&](HCImageInfo_v1& info) { info.ImageDim = {{kW, kH}, bits}; });
        HCRawImage_v1 raw = data->GetImage()->GetRawImage();
        raw.MetaData.IntegrationTime = kTiming.integration;
        raw.MetaData.Spare16[0] = static_cast<UInt16>(binX);
        raw.MetaData.Spare16[1] = static_cast<UInt16>(binY);
        data->GetImage()->SetRawImage(raw);
        return data;
    }

    NiceMock<MockCCCamera> mCore;
    TestCamera* mCamera = nullptr;
    HCBackMetaData_v1 mBack{};
};

// The operation and variant follow the sensor type and the binning factor
// (binning x times binning y); the block gets the times in microseconds.
TEST_F(Smear, DeSmearsInPlaceAsTheLibraryVariantOfSensorAndBinning)
{
    const std::vector<std::uint16_t> frame = BrightPatches(kW, kH);
    // The times as they would reach the block if the integration time alone
    // stayed in seconds (the operations depend on the ratios of the times).
    const Timing unscaled{kTiming.integration / 1e6, kTiming.lineReadOut, kTiming.lineSummation};
    const struct {
        const char* name;
        std::uint32_t sensor;
        unsigned binX, binY;
        Operation operation, other;
        int id, otherId;
    } cases[] = {
        {"Dalsa 1x1", HCSmear::kSensorDalsa, 1, 1, Operation::Plain, Operation::Kodak, 13003, 0},
        {"Dalsa 2x2", HCSmear::kSensorDalsa, 2, 2, Operation::Binning, Operation::KodakBinning, 13002, 13003},
        {"Dalsa 2x1", HCSmear::kSensorDalsa, 2, 1, Operation::Binning, Operation::Plain, 13002, 13003},
        {"Kodak 1x1", HCSmear::kSensorKodak, 1, 1, Operation::Kodak, Operation::Plain, 13003, 0},
        {"Kodak 2x2", HCSmear::kSensorKodak, 2, 2, Operation::KodakBinning, Operation::Binning, 13002, 0},
    };
    for (const auto& c : cases) {
        Connect(c.sensor);
        const int factor = int(c.binX * c.binY);
        const std::vector<std::uint16_t> expected = DeSmeared(frame, kW, kH, c.operation, c.id, factor, kTiming);
        // The frame tells the operation, the time unit and, where the operation
    // has several, the variant apart (0: the id selects nothing here).
        ASSERT_NE(expected, frame) << c.name;
        ASSERT_NE(expected, DeSmeared(frame, kW, kH, c.other, c.id, factor, kTiming)) << c.name;
        if (c.otherId != 0) {
            ASSERT_NE(expected, DeSmeared(frame, kW, kH, c.operation, c.otherId, factor, kTiming)) << c.name;
        }
        ASSERT_NE(expected, DeSmeared(frame, kW, kH, c.operation, c.id, factor, unscaled)) << c.name;

        HCCorrectionData* const data = Frame(c.binX, c.binY);
        HCMemoryIF* const memory = &data->GetImage()->GetMemory();
        Run(data);
        EXPECT_EQ(&data->GetImage()->GetMemory(), memory) << c.name;
        EXPECT_TRUE(Valid(data)) << c.name;
        EXPECT_EQ(Samples<std::uint16_t>(data), expected) << c.name;
    }
    const std::vector<CorrectionReport> reports = mCallback->Reports();
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports.front().progress, 0u);
    EXPECT_EQ(reports.front().total, kW * kH);
    EXPECT_EQ(reports[1].progress, kW * kH);
}

// The timing is 0 and the sensor 'DALS' until the camera connects; each
// connection reads the back's anew, and a worker made for a connected
// camera reads it at once.
TEST_F(Smear, TimingComesFromTheBackAtEachConnection)
{
    EXPECT_EQ(mWorker->GetLineReadOutTime(), 0);
    EXPECT_EQ(mWorker->GetLineSummationTime(), 0);
    EXPECT_EQ(mWorker->GetSensorType(), HCSmear::kSensorDalsa);
    Connect(HCSmear::kSensorKodak);
    EXPECT_EQ(mWorker->GetLineReadOutTime(), kTiming.lineReadOut);
    EXPECT_EQ(mWorker->GetLineSummationTime(), kTiming.lineSummation);
    EXPECT_EQ(mWorker->GetSensorType(), HCSmear::kSensorKodak);

    EXPECT_EQ(mWorker->SetLineReadOutTime(0.5), kTiming.lineReadOut);
    EXPECT_EQ(mWorker->SetLineSummationTime(0.25), kTiming.lineSummation);
    EXPECT_EQ(mWorker->SetSensorType(HCSmear::kSensorDalsa), HCSmear::kSensorKodak);
    mBack.Sensor.LineReadOutTime = 0.001;
    Connect(HCSmear::kSensorKodak);
    EXPECT_EQ(mWorker->GetLineReadOutTime(), 0.001);
    EXPECT_EQ(mWorker->GetLineSummationTime(), kTiming.lineSummation);
    EXPECT_EQ(mWorker->GetSensorType(), HCSmear::kSensorKodak);

    CameraSmear connected(*mQueue, *mQueue);
    EXPECT_EQ(connected.GetLineReadOutTime(), 0.001);
    EXPECT_EQ(connected.GetSensorType(), HCSmear::kSensorKodak);
}

// A de-smear the library refuses (no line times before the camera
// connected), another depth, no binning factor, a record larger than its
// memory and a stop at the first report each leave the samples as they were.
TEST_F(Smear, RefusedOrStoppedStepsLeaveTheSamples)
{
    const std::vector<std::uint16_t> frame = BrightPatches(kW, kH);
    HCCorrectionData* const withoutTiming = Frame(1, 1);
    Run(withoutTiming);
    EXPECT_EQ(Samples<std::uint16_t>(withoutTiming), frame);

    Connect(HCSmear::kSensorDalsa);
    const struct {
        const char* name;
        HCCorrectionData* data;
    } cases[] = {
        {"16 bits", Frame(1, 1, 16)},
        {"binning 0 x 1", Frame(0, 1)},
        {"record larger than its memory", Frame(1, 1, 14, kW * kH)},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint16_t> before = Samples<std::uint16_t>(c.data);
        Run(c.data);
        EXPECT_EQ(Samples<std::uint16_t>(c.data), before) << c.name;
    }
    mCallback->SetAnswer([](const CorrectionReport& r) { return r.progress == 0 && r.total != 0; });
    HCCorrectionData* const stopped = Frame(1, 1);
    Run(stopped);
    EXPECT_EQ(Samples<std::uint16_t>(stopped), frame);
}

} // namespace
