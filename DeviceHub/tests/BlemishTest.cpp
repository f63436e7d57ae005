#include "CCAP_Blemishes.h"
#include "CameraDoubles.h"
#include "HCBlemish.h"
#include "HCWorkerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

using ::testing::_;
using ::testing::NiceMock;

namespace {

// The sensor the defect lists describe, and where the test images lie on it.
constexpr int kSensorColumns = 80, kSensorRows = 64;
constexpr std::uint32_t kWidth = 64, kHeight = 48, kPosX = 4, kPosY = 6;

struct Defects {
    std::vector<std::pair<int, int>> points; // sensor row, column
    int column;                              // a defective sensor column, all rows
};
const Defects kListA{{{10, 10}, {20, 26}, {6, 4}, {53, 67}}, 23};
const Defects kListB{{{15, 12}, {25, 8}}, 40};

// The camera's defect buffer for the list.
std::vector<unsigned short> DefectBuffer(const Defects& defects)
{
    CBlemishPixel2 list;
    list.Zeilenanzahl = kSensorRows;
    list.Spaltenanzahl = kSensorColumns;
    for (const auto& [row, column] : defects.points)
        list.PDV->AddPunktDefekt(row, column);
    list.SDV->AddSpaltenDefekt(defects.column, 0, kSensorRows - 1);
    list.Punktdefekte = list.PDV->akt_anz;
    list.Spaltendefekte = list.SDV->akt_anz;
    std::vector<unsigned short> words(4096);
    const int written = list.WriteToBuffer(int(words.size()), words.data());
    EXPECT_GT(written, 0);
    words.resize(std::size_t(std::max(written, 0)));
    return words;
}

// A smooth frame of 14-bit samples with every defect of both lists hot; a
// readout reduced by reductionX has a listed column at (column - x) /
// reductionX.
std::vector<std::uint16_t> Frame(unsigned reductionX = 1)
{
    std::vector<std::uint16_t> samples(std::size_t(kWidth) * kHeight);
    for (std::uint32_t r = 0; r < kHeight; ++r)
        for (std::uint32_t c = 0; c < kWidth; ++c)
            samples[r * kWidth + c] = static_cast<std::uint16_t>(1000 + 7 * r + 3 * c + (r % 2) * 200);
    for (const Defects* list : {&kListA, &kListB}) {
        for (const auto& [row, column] : list->points)
            samples[std::size_t(row - int(kPosY)) * kWidth + std::size_t(column - int(kPosX))] = 16000;
        for (std::uint32_t r = 0; r < kHeight; ++r)
            samples[r * kWidth + (std::uint32_t(list->column) - kPosX) / reductionX] = 16000;
    }
    return samples;
}

// The frame as the facade, called directly, corrects it with the list.
std::vector<std::uint16_t> Reference(const Defects& defects, unsigned reductionX, unsigned reductionY)
{
    std::vector<unsigned short> words = DefectBuffer(defects);
    CCAP_Blemishes facade(nullptr);
    EXPECT_EQ(facade.ReadFromBuffer(int(words.size()), words.data()), 0);
    facade.CorrectionValue0 = int(kPosY);
    facade.CorrectionValue1 = int(kPosX);
    std::vector<std::uint16_t> samples = Frame(reductionX);
    const int result = reductionX > 1 || reductionY > 1
                           ? facade.BlemishCorrectColumn2(int(kWidth), int(kHeight), int(reductionX),
                                                          int(reductionY), samples.data())
                           : facade.BlemishCorrect(int(kWidth), int(kHeight), samples.data());
    EXPECT_EQ(result, 0);
    return samples;
}

std::uint16_t At(const std::vector<std::uint16_t>& samples, int sensorRow, int sensorColumn)
{
    return samples[std::size_t(sensorRow - int(kPosY)) * kWidth + std::size_t(sensorColumn - int(kPosX))];
}

// The worker over the fixture's camera, built as the fixture builds workers.
class CameraBlemish final : public HCBlemish {
public:
    CameraBlemish(HCJobQueue& queue, HCCorrectionIF& correction)
        : HCDebug("CameraBlemish", "")
        , HCBlemish(*sCamera, queue, correction)
    {
    }
    static TestCamera* sCamera;
};
TestCamera* CameraBlemish::sCamera = nullptr;

class Blemish : public WorkerFixture<CameraBlemish> {
protected:
    void SetUp() override
    {
        ON_CALL(mCore, GetBlemishDataSize()).WillByDefault([this] {
            std::lock_guard<std::mutex> hold(mWordsLock);
            return UInt32(mWords.size() * 2);
        });
        ON_CALL(mCore, GetBlemishData(_)).WillByDefault([this](const CCBuffer& buffer) {
            std::lock_guard<std::mutex> hold(mWordsLock);
            std::memcpy(buffer.data, mWords.data(), std::min<std::size_t>(buffer.size, mWords.size() * 2));
        });
        mCamera = new TestCamera(mCore);
        CameraBlemish::sCamera = mCamera;
        WorkerFixture::SetUp();
    }
    void TearDown() override
    {
        WorkerFixture::TearDown();
        CameraBlemish::sCamera = nullptr;
        mCamera->Release();
    }
    void SetCameraList(std::vector<unsigned short> words)
    {
        std::lock_guard<std::mutex> hold(mWordsLock);
        mWords = std::move(words);
    }
    // The camera's data become valid (again), which reloads the list.
    void Validate()
    {
        mCamera->SetCameraDataValid(0);
        mCamera->SetCameraDataValid(1);
    }
    // The test frame with the mode words binning x, y and second factors
    // x, y; the memory holds memoryBytes (the frame's size when 0).
    HCCorrectionData* FrameData(std::array<UInt16, 4> modes = {1, 1, 1, 1}, std::uint64_t memoryBytes = 0)
    {
        const std::vector<std::uint16_t> samples = Frame(std::max(1u, unsigned(modes[0]) * modes[2]));
        const std::uint64_t bytes = samples.size() * 2;
        HCCorrectionData* const data =
            Data(samples.data(), bytes, memoryBytes != 0 ? memoryBytes : bytes, [](HCImageInfo_v1& info) {
                info.ImageDim = {{kWidth, kHeight}, 14};
                info.PosX = kPosX;
                info.PosY = kPosY;
            });
        HCRawImage_v1 raw = data->GetImage()->GetRawImage();
        std::copy(modes.begin(), modes.end(), raw.MetaData.Spare16);
        data->GetImage()->SetRawImage(raw);
        return data;
    }
    std::vector<std::uint16_t> Frame16(HCCorrectionData* data)
    {
        std::vector<std::uint16_t> samples = Samples<std::uint16_t>(data);
        samples.resize(std::size_t(kWidth) * kHeight);
        return samples;
    }

    NiceMock<MockCCCamera> mCore;
    TestCamera* mCamera = nullptr;
    std::mutex mWordsLock;
    std::vector<unsigned short> mWords;
};

// Full correction for an unreduced readout, column-only by the reduction
// factors otherwise; the list is placed by the image's sensor position.
TEST_F(Blemish, CorrectsAsTheFacadeByTheReductionFactors)
{
    SetCameraList(DefectBuffer(kListA));
    Validate();
    const struct {
        const char* name;
        std::array<UInt16, 4> modes;
        unsigned reductionX, reductionY;
    } cases[] = {
        {"unreduced", {1, 1, 1, 1}, 1, 1},
        {"binned in x", {2, 1, 1, 1}, 2, 1},
        {"second reduction in y", {1, 1, 1, 2}, 1, 2},
        {"binned and reduced", {2, 2, 2, 1}, 4, 2},
    };
    for (const auto& c : cases) {
        HCCorrectionData* const data = FrameData(c.modes);
        Run(data);
        ASSERT_TRUE(Valid(data)) << c.name;
        const std::vector<std::uint16_t> corrected = Frame16(data);
        EXPECT_EQ(corrected, Reference(kListA, c.reductionX, c.reductionY)) << c.name;
        EXPECT_NE(corrected, Frame(c.reductionX)) << c.name;
        // A listed point is repaired only by the full correction.
        const bool full = c.reductionX == 1 && c.reductionY == 1;
        for (const auto& [row, column] : kListA.points)
            EXPECT_EQ(At(corrected, row, column) == 16000, !full) << c.name << " point " << row << "," << column;
        // The other list's defects are not touched.
        EXPECT_EQ(At(corrected, kListB.points[0].first, kListB.points[0].second), 16000) << c.name;
    }
    // The full correction repairs the whole listed column.
    const std::vector<std::uint16_t> full = Frame16(mDatas.front());
    for (int row = int(kPosY); row < int(kPosY + kHeight); ++row)
        EXPECT_LT(At(full, row, kListA.column), 16000) << "row " << row;
}

// Steps that must not touch the frame: a reduction factor of 0, a
// destination of its own (which must not replace the frame either), a
// record larger than its memory, a frame without sides. None reports
// progress.
TEST_F(Blemish, RefusedStepsLeaveTheFrame)
{
    SetCameraList(DefectBuffer(kListA));
    Validate();
    HCCorrectionData* const noFactor = FrameData({0, 1, 1, 1});
    HCCorrectionData* const noSecondFactor = FrameData({1, 1, 1, 0});
    HCCorrectionData* const copy = FrameData();
    HCMemoryIF* const destination = Mgr().Get(kWidth * kHeight * 2, HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
    copy->SetMemory(HCCorrectionData::eDestination, destination);
    destination->Unlock();
    destination->Release();
    HCCorrectionData* const short_ = FrameData({1, 1, 1, 1}, std::uint64_t(kWidth) * kHeight * 2 - 2);
    HCCorrectionData* const empty = FrameData();
    HCRawImage_v1 raw = empty->GetImage()->GetRawImage();
    raw.Info.ImageDim.Dim.height = 0;
    empty->GetImage()->SetRawImage(raw);

    for (HCCorrectionData* data : {noFactor, noSecondFactor, copy, short_, empty}) {
        const std::vector<std::uint8_t> before = Samples<std::uint8_t>(data);
        Run(data);
        EXPECT_EQ(Samples<std::uint8_t>(data), before) << data->GetContext();
    }
    // The end words come from the queue; the worker's own reports would
    // carry the frame's bytes as their total.
    for (const CorrectionReport& report : mCallback->Reports())
        EXPECT_NE(report.total, kWidth * kHeight * 2) << report.context;
}

// The list is read when the camera's data become valid: at construction
// when they already are, again on each validation; a camera without
// defect data or with a buffer that does not parse leaves the list as it
// was.
TEST_F(Blemish, ReloadsTheListWhenTheCameraDataBecomeValid)
{
    // No list yet: the frame passes unchanged.
    HCCorrectionData* const before = FrameData();
    Run(before);
    EXPECT_EQ(Frame16(before), Frame());

    SetCameraList(DefectBuffer(kListA));
    Validate();
    HCCorrectionData* const withA = FrameData();
    Run(withA);
    EXPECT_EQ(Frame16(withA), Reference(kListA, 1, 1));

    for (const char* name : {"no defect data", "unparsable"}) {
        SetCameraList(name[0] == 'n' ? std::vector<unsigned short>{} : std::vector<unsigned short>(6, 0xFFFF));
        EXPECT_CALL(mCore, GetBlemishData(_)).Times(name[0] == 'n' ? 0 : 1);
        Validate();
        ::testing::Mock::VerifyAndClearExpectations(&mCore);
        HCCorrectionData* const kept = FrameData();
        Run(kept);
        EXPECT_EQ(Frame16(kept), Reference(kListA, 1, 1)) << name;
    }

    SetCameraList(DefectBuffer(kListB));
    Validate();
    HCCorrectionData* const withB = FrameData();
    Run(withB);
    EXPECT_EQ(Frame16(withB), Reference(kListB, 1, 1));

    // A worker made for a camera whose data are valid reads the list at once.
    EXPECT_CALL(mCore, GetBlemishData(_)).Times(1);
    CameraBlemish other(*mQueue, *mQueue);
    ::testing::Mock::VerifyAndClearExpectations(&mCore);
}

// A reload while a correction runs takes effect from the next correction.
TEST_F(Blemish, ARunningCorrectionKeepsItsList)
{
    SetCameraList(DefectBuffer(kListA));
    Validate();
    std::promise<void> started, reloaded;
    std::shared_future<void> reloadedFuture = reloaded.get_future().share();
    mCallback->SetAnswer([&, once = std::make_shared<std::once_flag>()](const CorrectionReport& r) {
        if (r.progress == 0 && r.total != 0xFFFFFFFFu)
            std::call_once(*once, [&] {
                started.set_value();
                reloadedFuture.wait();
            });
        return false;
    });
    HCCorrectionData* const running = FrameData();
    std::thread runner([&] { Run(running); });
    started.get_future().wait();
    SetCameraList(DefectBuffer(kListB));
    mWorker->Update();
    reloaded.set_value();
    runner.join();
    mCallback->SetAnswer(nullptr);
    EXPECT_EQ(Frame16(running), Reference(kListA, 1, 1));

    HCCorrectionData* const next = FrameData();
    Run(next);
    EXPECT_EQ(Frame16(next), Reference(kListB, 1, 1));
}

// Reloads on another thread while frames are corrected: each frame is
// corrected with one whole list.
TEST_F(Blemish, ReloadsWhileJobsRunUseOneWholeList)
{
    const std::vector<unsigned short> a = DefectBuffer(kListA), b = DefectBuffer(kListB);
    const std::vector<std::uint16_t> referenceA = Reference(kListA, 1, 1), referenceB = Reference(kListB, 1, 1);
    SetCameraList(a);
    Validate();
    std::vector<HCCorrectionData*> frames;
    for (int i = 0; i < 20; ++i)
        frames.push_back(FrameData());
    std::thread reloader([&] {
        for (int i = 0; i < 100; ++i) {
            SetCameraList(i % 2 == 0 ? b : a);
            Validate();
        }
    });
    for (HCCorrectionData* data : frames)
        Run(data);
    reloader.join();
    for (HCCorrectionData* data : frames) {
        const std::vector<std::uint16_t> corrected = Frame16(data);
        EXPECT_TRUE(corrected == referenceA || corrected == referenceB) << data->GetContext();
    }
}

} // namespace
