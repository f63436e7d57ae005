// The capture object's decisions over a gmock camera-core camera: the
// sub-actions of an exposure's correction by back family, mode and switches
// (with the rule for Vozod backs), and the choice of black references among
// the living ones by the back's verdict.
#include "HCAcquisitionCallbackIF.h"
#include "HCCamera.h"
#include "HCCameraMgr.h"
#include "HCCapture.h"
#include "HCImage.h"
#include "HCMemoryIF.h"
#include "HCMemoryMgr.h"
#include "MockCCCamera.h"
#include "MockCCCameraMgr.h"
#include "XErr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <string>
#include <utility>
#include <vector>

using ::testing::_;
using ::testing::NiceMock;
using ::testing::Return;

namespace {

// The code of a four-character text.
UInt32 Code(const char* text)
{
    return UInt32(std::uint8_t(text[0])) << 24 | UInt32(std::uint8_t(text[1])) << 16 |
           UInt32(std::uint8_t(text[2])) << 8 | UInt32(std::uint8_t(text[3]));
}

std::string Names(const std::vector<unsigned int>& codes)
{
    std::string text;
    for (const unsigned int code : codes) {
        if (!text.empty())
            text += ",";
        for (int shift = 24; shift >= 0; shift -= 8)
            text += static_cast<char>((code >> shift) & 0xFF);
    }
    return text;
}

HCRawImage_v1 Exposure(const char* mode, double seconds, UInt32 shots = 1, UInt32 index = 0)
{
    HCRawImage_v1 image{};
    image.Info.AcquisitionMode = Code(mode);
    image.MetaData.IntegrationTime = seconds;
    image.MetaData.NumShots = shots;
    image.MetaData.MultiShotIndex = index;
    return image;
}

TEST(CapturePlan, SubActionsFollowBackFamilyModeExposureAndSwitches)
{
    struct Row {
        const char* name;
        const char* back;
        HCRawImage_v1 image;
        HCCapture::Switches switches;
        std::string expected;
        int zoomNumerator;
        int zoomDenominator;
    };
    const HCCapture::Switches all;
    HCCapture::Switches withRoi;
    withRoi.roi = 1;
    HCCapture::Switches noShading;
    noShading.shading = 0;
    const Row rows[] = {
        {"Loden 2 s", "L75H", Exposure("1Sht", 2.0), all, "Comp,Blem,HSMk,Shad,HSpt,Blem,Stch", 0, 0},
        {"Loden with ROI", "L86H", Exposure("1Sht", 2.0), withRoi, "Comp,Blem,HSMk,Shad,HSpt,Blem,Stch,ROI ", 0, 0},
        {"Keldra 1 s", "KELD", Exposure("1Sht", 1.0), all, "Comp,Blem,HSMk,Shad,HSpt,Blem,Stch", 0, 0},
        {"Karst 0.5 s", "KR22", Exposure("1Sht", 0.5), all, "Comp,Blem,Shad,Blem,Stch", 0, 0},
        {"Karst 1 s", "KR54", Exposure("1Sht", 1.0), all, "Comp,Blem,HSMk,Shad,HSpt,Blem,Stch", 0, 0},
        {"Marlo", "MR65", Exposure("1Sht", 2.0), all, "Comp,Blem,Shad,Blem,Stch", 0, 0},
        {"unknown back", "XXXX", Exposure("1Sht", 2.0), all, "Comp,Blem,Shad,Blem", 0, 0},
        {"shading off", "MRPL", Exposure("1Sht", 0.1), noShading, "Comp,Blem,Blem,Stch", 0, 0},
        {"1SDb", "MR65", Exposure("1SDb", 0.1), all, "Comp,Blem,Shad,Blem,Stch,DeBy", 0, 0},
        {"1S_M", "MR65", Exposure("1S_M", 0.1), all, "Comp,Blem,Shad,Blem,Stch,DeBy,Zoom", 2, 3},
        {"1S_S", "MR65", Exposure("1S_S", 0.1), all, "Comp,Blem,Shad,Blem,Stch,DeBy,Zoom", 1, 2},
        {"1SDm", "MR65", Exposure("1SDm", 0.1), all, "Comp,Blem,Shad,Blem,Stch", 0, 0},
        {"4Sht shot 1", "L75H", Exposure("4Sht", 0.1, 4, 0), all, "Comp,Blem,Shad,Blem,Stch,Mesh", 0, 0},
        {"4S_H shot 3", "L75H", Exposure("4S_H", 0.1, 4, 2), all, "Comp,Blem,Shad,Blem,Stch,Mesh", 0, 0},
        {"4S_H shot 4", "L75H", Exposure("4S_H", 0.1, 4, 3), all, "Comp,Blem,Shad,Blem,Stch,Mesh,Zoom", 2, 1},
        {"16St shot 16", "KELD", Exposure("16St", 0.1, 16, 15), all, "Comp,Blem,Shad,Blem,Stch,Mesh", 0, 0},
    };
    for (const Row& row : rows) {
        HCCapture::Switches switches = row.switches;
        const HCCapture::ImagePlan plan =
            HCCapture::PlanImageCorrection(Code(row.back), switches, false, row.image);
        EXPECT_EQ(Names(plan.subActions), row.expected) << row.name;
        EXPECT_EQ(plan.zoomNumerator, row.zoomNumerator) << row.name;
        EXPECT_EQ(plan.zoomDenominator, row.zoomDenominator) << row.name;
        EXPECT_EQ(plan.multishot, row.image.MetaData.NumShots >= 2) << row.name;
        EXPECT_FALSE(plan.zeroBlackOffsets) << row.name;
        EXPECT_EQ(switches.blemish, row.switches.blemish) << row.name;
    }
}

TEST(CapturePlan, AVozodBackSwitchesCorrectionsOffAndShadesOnlyWithAUserShading)
{
    for (const char* back : {"LeS2", "LeS6", "LeS7", "Le34"}) {
        HCCapture::Switches switches;
        switches.roi = 1;
        HCCapture::ImagePlan plan = HCCapture::PlanImageCorrection(Code(back), switches, false,
                                                                   Exposure("1Sht", 2.0));
        EXPECT_EQ(Names(plan.subActions), "Comp") << back;
        EXPECT_FALSE(plan.zeroBlackOffsets) << back;
        EXPECT_EQ(switches.blemish + switches.stitch + switches.hotSpot + switches.roi, 0) << back;
        EXPECT_EQ(switches.shading, 1) << back;
        // The switches stay off; a user shading file brings the shading back
        // with two zero black offsets after the black references.
        plan = HCCapture::PlanImageCorrection(Code(back), switches, true, Exposure("1Sht", 2.0));
        EXPECT_EQ(Names(plan.subActions), "Comp,Shad") << back;
        EXPECT_TRUE(plan.zeroBlackOffsets) << back;
    }
}

TEST(CapturePlan, FamiliesAndModesAreTheListedCodes)
{
    for (const char* mode : {"1Sht", "1SDb", "1SDm", "1S_M", "1S_S", "4Sht", "4S_H", "16St", "36St"})
        EXPECT_TRUE(HCCapture::IsAcquisitionModeSupported(Code(mode))) << mode;
    for (const char* mode : {"Live", "Detl", "1SH+", "9Sht"})
        EXPECT_FALSE(HCCapture::IsAcquisitionModeSupported(Code(mode))) << mode;
    EXPECT_EQ(HCCapture::Type2ImageType(HCImage::kTypeImage), tk_fourcc("Imag"));
    EXPECT_EQ(HCCapture::Type2ImageType(HCImage::kTypeBlackRef), tk_fourcc("BRef"));
    EXPECT_EQ(HCCapture::Type2ImageType(HCImage::kTypeBlackRef0), tk_fourcc("BOff"));
    EXPECT_EQ(HCCapture::Type2ImageType(HCImage::kTypeWhiteRef), 0u);
}

// A capture object on a camera over a gmock camera-core camera whose verdict
// on a pair of black references comes from a table keyed by the integration
// times of the long and the short reference (0 for none).
class CaptureOnMockCamera : public ::testing::Test {
protected:
    void SetUp() override
    {
        ON_CALL(core, GetGUID()).WillByDefault(Return(0xBu));
        ON_CALL(core, ConnectCamera()).WillByDefault(Return(true));
        ON_CALL(core, GetConnected()).WillByDefault(Return(true));
        ON_CALL(core, StorageGetType()).WillByDefault(Return(QVStorageType(1)));
        ON_CALL(core, GetNumAcquisitionModes()).WillByDefault(Return(1u));
        ON_CALL(core, GetAcquisitionModeByIndex(_, _)).WillByDefault(Return(tk_fourcc("1Sht")));
        ON_CALL(core, IsBlackRefValid(_, _, _))
            .WillByDefault([this](const CCMetaData&, const CCMetaData* longRef, const CCMetaData* shortRef) {
                asked.emplace_back(longRef ? longRef->integrationTime : 0, shortRef ? shortRef->integrationTime : 0);
                const auto found = verdicts.find(asked.back());
                return found == verdicts.end() ? 0 : found->second;
            });
        manager = new HCCameraMgr(coreMgr);
        manager->NewCamera(core);
        camera = &manager->GetCamera(core);
        ASSERT_TRUE(camera->Connect());
        capture = dynamic_cast<HCCapture*>(camera->GetCaptureIF());
        ASSERT_NE(capture, nullptr);
    }
    void TearDown() override
    {
        for (HCImage* image : images)
            image->Release();
        delete manager;
    }
    // A black reference of that type and integration time in the capture's list.
    HCImage& Reference(int type, double seconds)
    {
        HCMemoryIF* const memory = HCMemoryMgr::GetInstance().Get(16, HCMemoryMgr::eInternalMemory, 1, 0, nullptr);
        auto* const image = new HCImage(*memory, type);
        memory->Unlock();
        memory->Release();
        HCRawImage_v1 record = image->GetRawImage();
        record.MetaData.IntegrationTime = seconds;
        image->SetRawImage(record);
        capture->GetImageList().Append(*image);
        images.push_back(image);
        return *image;
    }
    int Choose(HCImage*& shortRef, HCImage*& longRef)
    {
        HCMemoryIF* const memory = HCMemoryMgr::GetInstance().Get(16, HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
        HCImage exposure(*memory, HCImage::kTypeImage);
        memory->Unlock();
        memory->Release();
        return capture->GetValidBlackRef(exposure, shortRef, longRef);
    }

    NiceMock<MockCCCameraMgr> coreMgr;
    NiceMock<MockCCCamera> core;
    HCCameraMgr* manager = nullptr;
    HCCamera* camera = nullptr;
    HCCapture* capture = nullptr;
    std::vector<HCImage*> images;
    std::map<std::pair<double, double>, int> verdicts;
    std::vector<std::pair<double, double>> asked;
};

// The console commands of the capture object switch a correction on and
// off; the last parameter wins, and one that is no switch changes nothing.
TEST_F(CaptureOnMockCamera, ConsoleSwitchesFollowTheirLastParameter)
{
    const auto run = [this](std::vector<const char*> words) {
        TKList<TKString> params;
        for (const char* word : words)
            params.Append(TKString(word));
        return capture->DoHandleTSM(params);
    };
    EXPECT_EQ(run({"shading", "off", "ON"}), 1);
    EXPECT_EQ(capture->IsShadingEnabled(), 1);
    EXPECT_EQ(run({"Shading", "0"}), 1);
    EXPECT_EQ(capture->IsShadingEnabled(), 0);
    EXPECT_EQ(run({"Shading", "1", "maybe"}), 1);
    EXPECT_EQ(capture->IsShadingEnabled(), 0);
    EXPECT_EQ(run({"Shading"}), 1);
    EXPECT_EQ(capture->IsShadingEnabled(), 0);
    EXPECT_EQ(run({"Unknown"}), 0);
}

TEST_F(CaptureOnMockCamera, WithoutReferencesThePairOfNoneIsAskedOnce)
{
    HCImage* shortRef = nullptr;
    HCImage* longRef = nullptr;
    EXPECT_EQ(Choose(shortRef, longRef), 0);
    EXPECT_EQ(asked, (std::vector<std::pair<double, double>>{{0, 0}}));
    EXPECT_EQ(shortRef, nullptr);
    EXPECT_EQ(longRef, nullptr);
}

TEST_F(CaptureOnMockCamera, TheHighestRankingPairWinsAndTiesKeepTheEarlierOne)
{
    HCImage& longA = Reference(HCImage::kTypeBlackRef, 1.0);
    HCImage& longB = Reference(HCImage::kTypeBlackRef, 2.0);
    HCImage& shortS = Reference(HCImage::kTypeBlackRef0, 0.1);
    Reference(HCImage::kTypeBlackRef0, 0.2);
    // A short-only pair (rank 1) loses to a long-only one (rank 2), which
    // ties with a later long-only one; both (rank 3) beat everything.
    verdicts = {{{1.0, 0.1}, 2}, {{1.0, 0.2}, 1}, {{2.0, 0.1}, 1}, {{2.0, 0.2}, 0}};
    HCImage* shortRef = nullptr;
    HCImage* longRef = nullptr;
    EXPECT_EQ(Choose(shortRef, longRef), 1);
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_EQ(longRef, &longA);
    // The short slot keeps what the earlier, lower pair validated.
    EXPECT_EQ(shortRef, &shortS);
    // The slots hold references of their own.
    EXPECT_EQ(longA.GetRetainCount(), 2u);
    EXPECT_EQ(shortS.GetRetainCount(), 2u);

    verdicts[{2.0, 0.1}] = 3;
    asked.clear();
    EXPECT_EQ(Choose(shortRef, longRef), 3);
    EXPECT_EQ(longRef, &longB);
    EXPECT_EQ(shortRef, &shortS);
    EXPECT_EQ(longA.GetRetainCount(), 1u);
    EXPECT_EQ(longB.GetRetainCount(), 2u);
    EXPECT_EQ(shortS.GetRetainCount(), 2u);
    longRef->Release();
    shortRef->Release();
}

TEST_F(CaptureOnMockCamera, OnlyLongReferencesArePairedWithNone)
{
    HCImage& longA = Reference(HCImage::kTypeBlackRef, 1.0);
    verdicts = {{{1.0, 0}, 3}};
    HCImage* shortRef = nullptr;
    HCImage* longRef = nullptr;
    EXPECT_EQ(Choose(shortRef, longRef), 3);
    EXPECT_EQ(asked, (std::vector<std::pair<double, double>>{{1.0, 0}}));
    EXPECT_EQ(longRef, &longA);
    EXPECT_EQ(shortRef, nullptr);
    longRef->Release();
}

} // namespace

namespace {

// Memory of `samples` 16-bit samples with these values, as an image of that
// type; the image holds the memory.
struct Samples {
    Samples(std::vector<std::uint16_t> values, int type)
    {
        memory = HCMemoryMgr::GetInstance().Get(values.size() * 2, HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
        std::copy(values.begin(), values.end(), static_cast<std::uint16_t*>(memory->GetBuffer()));
        image = new HCImage(*memory, type);
    }
    ~Samples()
    {
        image->Release();
        memory->Unlock();
        memory->Release();
    }
    Samples(const Samples&) = delete;
    Samples& operator=(const Samples&) = delete;
    const std::uint16_t* Values() const { return static_cast<const std::uint16_t*>(memory->GetBuffer()); }
    HCMemoryIF* memory = nullptr;
    HCImage* image = nullptr;
};

HCImageContext_v1 WhiteContext(HCMemoryIF& white, std::uint32_t width, std::uint32_t height, std::uint32_t bits)
{
    HCImageContext_v1 context{};
    context.RawImage.Data = &white;
    context.RawImage.Info.ImageDim.Dim.width = width;
    context.RawImage.Info.ImageDim.Dim.height = height;
    context.RawImage.Info.ImageDim.BitsPerPixel = bits;
    return context;
}

TEST(UserShadingSubtraction, SubtractsTheBlackReferenceAndClampsAtZero)
{
    Samples white({1000, 30, 500, 40}, HCImage::kTypeImage);
    Samples black({40, 40, 500, 41}, HCImage::kTypeBlackRef);
    HCImageContext_v1 context = WhiteContext(*white.memory, 2, 2, 14);
    HCCapture::CorrectUserShading(*black.image, context);
    EXPECT_EQ(std::vector<std::uint16_t>(white.Values(), white.Values() + 4),
              (std::vector<std::uint16_t>{960, 0, 0, 0}));
}

TEST(UserShadingSubtraction, RefusesBuffersShorterThanTheFormatAndOtherSampleSizes)
{
    Samples white({1000, 1000, 1000}, HCImage::kTypeImage);
    Samples black({40, 40, 40, 40}, HCImage::kTypeBlackRef);
    // Four samples named, three in the white buffer: nothing is written.
    HCImageContext_v1 context = WhiteContext(*white.memory, 2, 2, 14);
    EXPECT_THROW(HCCapture::CorrectUserShading(*black.image, context), XAssertion);
    EXPECT_EQ(std::vector<std::uint16_t>(white.Values(), white.Values() + 3),
              (std::vector<std::uint16_t>{1000, 1000, 1000}));
    Samples shortBlack({40}, HCImage::kTypeBlackRef);
    context = WhiteContext(*white.memory, 1, 2, 14);
    EXPECT_THROW(HCCapture::CorrectUserShading(*shortBlack.image, context), XAssertion);
    context = WhiteContext(*white.memory, 1, 1, 8);
    EXPECT_THROW(HCCapture::CorrectUserShading(*black.image, context), XAssertion);
}

} // namespace

namespace {

// Records the statuses a capture object reports.
class StatusRecorder final : public HCCaptureCallbackIF {
public:
    ~StatusRecorder() noexcept override = default;
    void CaptureDestroyed() override {}
    void ImageReady(const HCImageContext_v1&, unsigned int status, unsigned int, unsigned int) override
    {
        const std::lock_guard<std::mutex> hold(mLock);
        statuses.push_back(status);
    }
    void UserShadingReady(const HCImageContext_v1&, int) override {}
    std::vector<unsigned int> Statuses()
    {
        const std::lock_guard<std::mutex> hold(mLock);
        return statuses;
    }

private:
    std::mutex mLock;
    std::vector<unsigned int> statuses;
};

// The acquisition part over the gmock camera: every start is recorded, and
// the test plays the back's reports through the camera.
class SequencerOnMockCamera : public CaptureOnMockCamera {
protected:
    void SetUp() override
    {
        CaptureOnMockCamera::SetUp();
        ON_CALL(core, EnableAcquisition(_)).WillByDefault([](std::size_t* size) { *size = 64; });
        ON_CALL(core, StartAcquisition(_, _, _))
            .WillByDefault([this](const CCBuffer& buffer, HCAcquisitionCallbackIF* callback, UInt32) {
                starts.push_back(buffer);
                acquisition = callback;
            });
        camera->SetCameraDataValid(1);
        capture->SetCallback(&recorder);
        capture->EnableAcquisition();
        ASSERT_EQ(starts.size(), 1u);
    }
    void TearDown() override
    {
        capture->DisableAcquisition();
        capture->SetCallback(nullptr);
        CaptureOnMockCamera::TearDown();
    }
    // The back's report on the frame it was last started with.
    void Report(UInt32 status, UInt32 shots, UInt32 index)
    {
        CCRawImage image{};
        image.buffer = starts.back();
        image.metaData.numShots = shots;
        image.metaData.multishotIndex = index;
        camera->ImageReady(image, status, 0, 0, acquisition);
    }
    std::uint64_t CaptureBuffers()
    {
        return HCMemoryMgr::GetInstance().CountPointer(HCMemoryMgr::kCaptureKey,
                                                       static_cast<const HCAcquisition*>(camera));
    }

    StatusRecorder recorder;
    std::vector<CCBuffer> starts;
    HCAcquisitionCallbackIF* acquisition = nullptr;
};

TEST_F(SequencerOnMockCamera, AFrameNamingAnImpossibleShotIsDroppedAsInvalidAndTheBackArmedAgain)
{
    struct Row {
        UInt32 shots;
        UInt32 index;
    };
    for (const Row row : {Row{3, 0}, Row{4, 4}, Row{0, 0}, Row{36, 36}}) {
        const std::size_t before = starts.size();
        Report(1, row.shots, row.index);
        Report(5, row.shots, row.index);
        EXPECT_EQ(recorder.Statuses().back(), 65539u + 0x20) << row.shots << " " << row.index;
        EXPECT_EQ(starts.size(), before + 1) << row.shots << " " << row.index;
        // The dropped frame's buffer went; the new one is armed.
        HCMemoryMgr::GetInstance().Synchronize();
        EXPECT_EQ(CaptureBuffers(), 1u);
    }
}

// The camera core's abort waits for a report under way, which may end the
// frame and arm the next one: that one, which nothing reports any more, is
// the frame aborted, reported and let go.
TEST_F(SequencerOnMockCamera, AnAbortTakesTheFrameArmedWhileItWaited)
{
    Report(1, 1, 0);
    EXPECT_CALL(core, AbortAcquisition()).WillOnce([this] {
        Report(65538, 1, 0);
        throw std::runtime_error("the back is not acquiring");
    });
    capture->DisableAcquisition();
    EXPECT_EQ(starts.size(), 2u);
    const std::vector<unsigned int> statuses = recorder.Statuses();
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 65569u), 1);
    HCMemoryMgr::GetInstance().Synchronize();
    EXPECT_EQ(CaptureBuffers(), 0u);
}

TEST_F(SequencerOnMockCamera, AShotThatCannotBeTriggeredIsReported)
{
    std::mutex lock;
    std::condition_variable triggered;
    bool tried = false;
    EXPECT_CALL(core, Capture(_)).WillOnce([&](UInt32) {
        {
            const std::lock_guard<std::mutex> hold(lock);
            tried = true;
        }
        triggered.notify_all();
        throw std::runtime_error("the body does not release");
    });
    capture->Capture();
    {
        std::unique_lock<std::mutex> hold(lock);
        triggered.wait(hold, [&] { return tried; });
    }
    // The report follows the failed trigger on the camera's message thread.
    for (;;) {
        const std::vector<unsigned int> statuses = recorder.Statuses();
        if (!statuses.empty()) {
            EXPECT_EQ(statuses, std::vector<unsigned int>{65538u + 0x20});
            break;
        }
        std::this_thread::yield();
    }
    // The frame stays armed.
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(CaptureBuffers(), 1u);
}

} // namespace
