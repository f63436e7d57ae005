// Acquisitions through the camera objects, over the real camera core, the
// Loden back plug-in and simulated Loden backs on the simulated bus: the
// camera data, an image into virtual memory, the back's reference data, and
// an unplug and a bus reset in the middle of an acquisition. One layer for
// the whole program (it starts once per process); each test plugs a back of
// its own.
#include "AcquisitionDoubles.h"
#include "EndToEndSupport.h"
#include "CameraDoubles.h"
#include "HCAcquisitionCallbackIF.h"
#include "HCCamera.h"
#include "HCCameraState.h"
#include "HCLayer.h"
#include "HCMemoryMgr.h"
#include "HCTestObjects.h"
#include "HCWatchdog.h"
#include "HCVirtualMemory.h"
#include "LodenLayer.h"
#include "TKPath.h"
#include "XErr.h"

#include "SimBus.h"
#include "SimCamera.h"
#include "SimLodenBack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kLodenBits = SimLodenBack::kSamplingBits;
// A small area of the sensor and a small white reference keep the frames
// and the camera data quick to move over the simulated bus.
constexpr std::uint16_t kAreaWidth = 64;
constexpr std::uint16_t kAreaHeight = 48;
constexpr std::uint32_t kWhiteRefWidth = 300;
constexpr std::uint32_t kWhiteRefHeight = 200;

// Follows the acquisition bits of a camera: one line per bit that came on
// or went off, in the order the camera changed them.
class AcquisitionBitsWatcher final : public HCCameraState {
public:
    explicit AcquisitionBitsWatcher(HCCameraBase& camera)
        : HCDebug("AcquisitionBitsWatcher", "")
        , HCCameraState(camera)
    {
        CameraChanged(camera);
    }
    void CameraChanged(HCCameraBase& camera) override
    {
        const int now = camera.GetStatus();
        for (const auto& [bit, name] : {std::pair<int, const char*>{eHCStatusAcquiring, "0x80"},
                                        {eHCStatusIntegrating, "0x100"},
                                        {eHCStatusImageTransfer, "0x1000"}})
            if ((now ^ mSeen) & bit)
                events.Add(std::string(name) + ((now & bit) ? " on" : " off"));
        mSeen = now;
        HCCameraState::CameraChanged(camera);
    }
    EventLog events;

private:
    int mSeen = 0;
};

ManagerReports gReports;
::testing::Environment* const gLayer = ::testing::AddGlobalTestEnvironment(new LodenLayerEnvironment(gReports));

// Plugs a back with this serial (its content changed by `change` first),
// waits for its camera and connects it.
PluggedBack Plug(std::uint16_t serial, const std::function<void(SimLodenBack&)>& change = {})
{
    return PlugSmallAreaBack(gReports, serial, kAreaWidth, kAreaHeight, [&](SimLodenBack& back) {
        back.whiteRef.width = kWhiteRefWidth;
        back.whiteRef.height = kWhiteRefHeight;
        if (change)
            change(back);
    });
}

// Whether the memory starts with the pixels of the frame the back sent last
// (its header stripped).
::testing::AssertionResult HoldsTheSentFrame(const FrameMemory& memory, const PluggedBack& plugged)
{
    const std::vector<SimCamera::SentFrame> frames = plugged.sim->SentFrames();
    if (frames.empty() || !frames.back().data)
        return ::testing::AssertionFailure() << "the back sent no frame";
    const auto readout = plugged.Read([](SimLodenBack& back) { return std::make_shared<SimLodenReadout>(back.Readout(0)); });
    const std::size_t bytes = std::size_t(readout->Width()) * readout->Height() * readout->BytesPerPixel();
    const std::vector<std::uint8_t>& frame = *frames.back().data;
    if (readout->Width() != kAreaWidth || readout->Height() != kAreaHeight)
        return ::testing::AssertionFailure() << "the back read out " << readout->Width() << " x " << readout->Height();
    if (memory.Memory().GetSize() < bytes || frame.size() < readout->HeaderBytes() + bytes)
        return ::testing::AssertionFailure() << "the memory or the frame is too small";
    if (std::memcmp(memory.Bytes(), frame.data() + readout->HeaderBytes(), bytes) != 0)
        return ::testing::AssertionFailure() << "the memory differs from the frame's pixels";
    return ::testing::AssertionSuccess();
}

TEST(AcquisitionEndToEnd, CameraDataThenAnImageIntoVirtualMemoryThatHoldsTheBacksFrame)
{
    const Watchdog watchdog("camera data and one image");
    const PluggedBack plugged = Plug(0x101);
    HCCamera& camera = *plugged.camera;
    const TempFolder folder;

    // Acquisition waits for valid camera data.
    camera.PrepareAcquisition();
    size_t size = 0;
    EXPECT_EQ(assertionText([&] { camera.EnableAcquisition(size); }), "IsCameraDataValid()");
    EXPECT_FALSE(camera.IsStatusEnabled(eHCStatusAcquisitionEnabled));

    RecordingProgress progress;
    EXPECT_EQ(camera.SetCameraDataPath(PathOf(folder.Path()), progress), 0);
    EXPECT_TRUE(camera.IsCameraDataValid());
    EXPECT_TRUE(progress.errors.empty());
    // A folder that is not there: the back's status comes back, the progress
    // object hears it, and the camera data are no longer valid.
    EXPECT_EQ(camera.SetCameraDataPath(PathOf(folder.Path() + "/none"), progress), -120);
    EXPECT_FALSE(camera.IsCameraDataValid());
    ASSERT_EQ(progress.errors.size(), 1u);
    EXPECT_EQ(progress.errors[0].Domain(), tk_fourcc("CAPL"));
    EXPECT_EQ(progress.errors[0].Code(), -120);
    ASSERT_EQ(camera.SetCameraDataPath(PathOf(folder.Path()), progress), 0);

    camera.EnableAcquisition(size);
    ASSERT_GE(size, std::size_t(kAreaWidth) * kAreaHeight * 2);
    EXPECT_EQ(camera.GetImageBufferSize(), size);
    const FrameMemory memory(size);
    auto* const watcher = new AcquisitionBitsWatcher(camera);
    AcquisitionRecorder acquisition;
    camera.StartAcquisition(&memory.Memory(), acquisition, 0);
    camera.Capture();
    EXPECT_EQ(acquisition.WaitForEnd(), (std::vector<UInt32>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(HoldsTheSentFrame(memory, plugged));
    const HCRawImage_v1 image = acquisition.Image();
    // The image refers to the memory object it was taken into.
    EXPECT_EQ(image.Data, static_cast<HCBufferIF*>(&memory.Memory()));
    EXPECT_EQ(image.Info.ImageDim.Dim.width, kAreaWidth);
    EXPECT_EQ(image.Info.ImageDim.Dim.height, kAreaHeight);
    EXPECT_EQ(watcher->events.Take(), (std::vector<std::string>{"0x80 on", "0x100 on", "0x100 off", "0x1000 on",
                                                                "0x1000 off", "0x80 off"}));
    camera.DisableAcquisition();
    EXPECT_EQ(camera.GetImageBufferSize(), 0u);
    watcher->Release();
}

TEST(AcquisitionEndToEnd, WhiteReferenceBlemishListAndLinearisationAreTheBacks)
{
    const Watchdog watchdog("reference data");
    // Channels 0 and 2 respond in a straight line, 1 and 3 bend.
    const std::uint16_t inputs[5] = {0, 2000, 8000, 14000, 16383};
    const std::uint16_t bent[5] = {0, 2300, 8400, 14500, 16383};
    const PluggedBack plugged = Plug(0x102, [&](SimLodenBack& back) {
        back.linearity.clear();
        for (std::size_t i = 0; i < 5; ++i)
            back.linearity.push_back({inputs[i], {inputs[i], bent[i], inputs[i], bent[i]}});
    });
    HCCamera& camera = *plugged.camera;
    const TempFolder folder;
    RecordingProgress progress;
    ASSERT_EQ(camera.SetCameraDataPath(PathOf(folder.Path()), progress), 0);

    HCImageInfo_v1 info{};
    camera.GetWhiteRefInfo(info);
    ASSERT_EQ(info.ImageDim.Dim.width, kWhiteRefWidth);
    ASSERT_EQ(info.ImageDim.Dim.height, kWhiteRefHeight);
    EXPECT_EQ(info.ImageDim.BitsPerPixel, kLodenBits);
    const std::size_t samples = std::size_t(kWhiteRefWidth) * kWhiteRefHeight;
    const FrameMemory white(samples * 2);
    HCRawImage_v1 record{};
    record.Data = &white.Memory();
    camera.GetWhiteRef(record);
    const auto expected = plugged.Read([&](SimLodenBack& back) {
        std::vector<std::uint16_t> values(samples);
        for (std::size_t i = 0; i < samples; ++i)
            values[i] = back.WhiteRefSample(i);
        return values;
    });
    EXPECT_EQ(std::memcmp(white.Bytes(), expected.data(), samples * 2), 0);

    const auto blemishes = plugged.Read([](SimLodenBack& back) { return back.blemishList; });
    ASSERT_FALSE(blemishes.empty());
    ASSERT_EQ(camera.GetBlemishDataSize(), blemishes.size());
    std::vector<std::uint8_t> list(blemishes.size() + 4, 0xAA);
    camera.GetBlemishData(HCBuffer{list.data(), blemishes.size()});
    EXPECT_TRUE(std::equal(blemishes.begin(), blemishes.end(), list.begin()));

    const std::size_t levels = std::size_t(1) << kLodenBits;
    std::vector<double> table(4 * levels, 0.0);
    camera.GetLinearizationData(UInt32(table.size()), table.data());
    std::size_t straight = 0;
    std::size_t bentLevels = 0;
    for (std::size_t k = 1; k < levels; ++k) {
        straight += table[k] == 1.0 && table[2 * levels + k] == 1.0;
        bentLevels += std::fabs(table[levels + k] - 1.0) > 0.01 && table[levels + k] == table[3 * levels + k];
    }
    EXPECT_EQ(straight, levels - 1);
    EXPECT_GT(bentLevels, levels / 4);
}

// Gives the camera its data in a folder of their own, prepares and enables
// it, then starts an acquisition into memory of its image size once `fault`
// has changed the back's faults: the acquisition must end with an error
// status and leave no acquisition bit set.
void ExpectAFaultToEndTheAcquisition(const PluggedBack& plugged, const std::function<void(SimFaults&)>& fault)
{
    HCCamera& camera = *plugged.camera;
    const TempFolder folder;
    RecordingProgress progress;
    ASSERT_EQ(camera.SetCameraDataPath(PathOf(folder.Path()), progress), 0);
    camera.PrepareAcquisition();
    size_t size = 0;
    camera.EnableAcquisition(size);
    plugged.sim->UpdateFaults(fault);
    const FrameMemory memory(size);
    AcquisitionRecorder acquisition;
    try {
        camera.StartAcquisition(&memory.Memory(), acquisition, 0);
    } catch (const std::exception&) {
        // The back went before it answered the start: nothing started.
        EXPECT_FALSE(camera.IsStatusEnabled(eHCStatusAcquiring | eHCStatusIntegrating | eHCStatusImageTransfer));
        return;
    }
    // The shot on the camera's queue thread must not leave that thread
    // waiting either: the camera's end joins it.
    try {
        camera.Capture();
    } catch (const std::exception&) {
        // A back already gone refuses the shot; the acquisition still ends.
    }
    const std::vector<UInt32> statuses = acquisition.WaitForEnd();
    EXPECT_GE(statuses.back(), 0x10000u) << ::testing::PrintToString(statuses);
    EXPECT_FALSE(camera.IsStatusEnabled(eHCStatusAcquiring | eHCStatusIntegrating | eHCStatusImageTransfer));
}

TEST(AcquisitionEndToEnd, AnUnplugDuringAnAcquisitionEndsItWithAnErrorThenRemovesTheCameraOnce)
{
    const Watchdog watchdog("unplug during an acquisition");
    const PluggedBack plugged = Plug(0x103);
    HCCamera& camera = *plugged.camera;
    RecordingCameraCallback callback;
    camera.SetCallback(&callback);
    // Held as the application core holds its cameras, so that it can be
    // asked after the acquisition ended.
    camera.Retain();
    // The back leaves the bus once the first packet of the frame is out.
    ExpectAFaultToEndTheAcquisition(plugged, [](SimFaults& faults) { faults.unplugAfterPackets = 1; });

    gReports.WaitForRemoved(camera);
    camera.Release();
    callback.events.WaitFor("DestroyCamera");
    EXPECT_EQ(gReports.RemovedCount(camera), 1u);
    const std::vector<std::string> events = callback.events.Take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "DestroyCamera"), 1) << ::testing::PrintToString(events);
}

TEST(AcquisitionEndToEnd, ABusResetDuringAnAcquisitionEndsItWithAnError)
{
    const Watchdog watchdog("bus reset during an acquisition");
    const PluggedBack plugged = Plug(0x104);
    ExpectAFaultToEndTheAcquisition(plugged, [](SimFaults& faults) { faults.busResetAfterPackets = 1; });
    plugged.camera->DisableAcquisition();
    EXPECT_FALSE(plugged.camera->IsStatusEnabled(eHCStatusAcquisitionEnabled));
}

} // namespace
