// What the end-to-end programs share: the camera core started on a plug-in
// folder that holds the built Loden bundle (and a test body), one simulated
// Loden back plugged into the bus and attached as a camera once per program,
// and captures driven as the hardware layer drives them, each checked
// against the frame the simulated back sent.
#pragma once

#include "CameraHubTestSupport.h"
#include "SimBus.h"
#include "SimCamera.h"
#include "SimLodenBack.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The camera core with one attached Loden back, made before the first test
// of a program and kept until the last one.
class LodenEndToEnd : public ::testing::Environment {
public:
    using Model = SimLodenBack::Model;

    // Registers the environment of this program: a back of `model`, its
    // content changed by `change` before it is plugged.
    static LodenEndToEnd* Register(Model model, std::function<void(SimLodenBack&)> change = {});
    static LodenEndToEnd& Get();

    void SetUp() override;
    void TearDown() override;

    CCCamera& Camera() const { return *mCamera; }
    RecordingCamera& Events() { return mEvents; }
    RecordingManager& Manager() { return mManager; }
    SimCamera& Sim() const { return *mSim; }
    std::uint64_t Guid() const { return mGuid; }
    Model BackModel() const { return mModel; }
    // From the plug into the bus to the camera core's NewCamera.
    std::chrono::milliseconds AttachTime() const { return mAttachTime; }
    // Plugs a fresh back of the same model and serial into the bus (the one
    // before was pulled) and makes its camera this program's camera.
    void Replug();
    // Changes the simulated back under the bus lock.
    void Edit(const std::function<void(SimLodenBack&)>& change) const;
    // Reads the simulated back under the bus lock.
    template <class R>
    R Read(const std::function<R(SimLodenBack&)>& read) const
    {
        std::optional<R> result;
        Edit([&](SimLodenBack& back) { result.emplace(read(back)); });
        return std::move(*result);
    }
    // The readout of a frame slot as the back's registers stand (0 still,
    // 1 detail, 2 overview), and what the back's last frame saw.
    SimLodenReadout ReadoutOf(std::uint32_t slot) const;
    SimLodenScene::Shot LastShot() const;
    // The tail of the debug log, for a failure's message.
    std::string LogTail(std::size_t bytes = 4000) const;

private:
    LodenEndToEnd(Model model, std::function<void(SimLodenBack&)> change);
    // Plugs a back in and attaches its camera.
    void Attach();

    Model mModel;
    std::function<void(SimLodenBack&)> mChange;
    std::unique_ptr<LogCapture> mLog;
    std::unique_ptr<TempFolder> mFolder;
    std::unique_ptr<TestLayerCallback> mLayerCallback;
    RecordingManager mManager;
    RecordingCamera mEvents;
    std::shared_ptr<SimCamera> mSim;
    std::uint64_t mGuid = 0;
    CCCamera* mCamera = nullptr;
    std::chrono::milliseconds mAttachTime{0};
    bool mStarted = false;
};

// What one start of a capture reported.
struct CaptureResult {
    std::vector<UInt8> buffer;
    // The ImageReady (or BlackRefReady) events of this start, in order.
    std::vector<CameraEvent> events;
    // ImageReady (or BlackRefReady) events before this start.
    std::size_t before = 0;
    std::vector<UInt32> Statuses() const;
    // The last event's image (the completed one after status 5).
    const CCRawImage& Image() const { return events.back().image; }
};

// Drives captures as the hardware layer does, on the program's camera.
class CaptureDriver {
public:
    explicit CaptureDriver(LodenEndToEnd& core) : mCore(core) {}
    ~CaptureDriver();
    CaptureDriver(const CaptureDriver&) = delete;
    CaptureDriver& operator=(const CaptureDriver&) = delete;

    // Prepares and enables; the size the back wants.
    std::size_t Enable();
    void Disable();
    // The camera went with its back: there is nothing left to disable.
    void CameraGone() { mEnabled = false; }
    // The buffer size the back asked for last (at enable or in a report).
    std::size_t Size();
    // Starts one image (a shot of a multi-shot mode) into a buffer of the
    // enabled size and waits until it ended (completed, aborted or failed).
    CaptureResult Start(UInt32 shotIndex = 0);
    // The two halves of Start: the start, and the wait for its end.
    CaptureResult Begin(UInt32 shotIndex = 0);
    CaptureResult Finish(CaptureResult started);
    // Takes a black reference of the integration time.
    CaptureResult BlackRef(double integrationTime);
    // The frame the simulated back sent last.
    SimCamera::SentFrame LastSentFrame() const;

private:
    CaptureResult Await(const char* name, CaptureResult result);

    LodenEndToEnd& mCore;
    std::size_t mSize = 0;
    bool mEnabled = false;
    std::size_t mSizeReports = 0;
};

// The pace of the simulated bus (real seconds per simulated second) for as
// long as it lives; then the pace the programs run at again.
class BusPace {
public:
    // The programs' pace, a quarter of the real one. A frame that fits the
    // host's receive ring (4000 packets) cannot overrun it at any pace;
    // tests of larger frames run at kKeepUpPace (KeepUpPace.h), the wire's
    // own pace, which a host on a loaded machine keeps up with.
    static constexpr double kTests = 0.25;
    explicit BusPace(double scale) { SimBus::Instance().SetTimeScale(scale); }
    ~BusPace() { SimBus::Instance().SetTimeScale(kTests); }
    BusPace(const BusPace&) = delete;
    BusPace& operator=(const BusPace&) = delete;
};

// Bytes of whole isochronous packets that hold `bytes` (a transfer buffer).
std::size_t InPackets(std::uint64_t bytes);

// The ImageReady events after the first `before` of the camera callback.
std::vector<CameraEvent> ReadyEventsAfter(RecordingCamera& events, const char* name, std::size_t before);

// Checks that the buffer starts with the pixels of the frame as the back
// read it out (`readout`): the frame header stripped, every sample as sent.
::testing::AssertionResult PixelsAreTheFrames(const std::vector<UInt8>& buffer, const SimLodenReadout& readout,
                                              const SimCamera::SentFrame& frame);

// Checks that the image information tells the readout's size.
::testing::AssertionResult InfoTellsTheReadout(const CCImageInfo& info, const SimLodenReadout& readout);

// The area of interest of a frame slot on the simulated back, set for as
// long as it lives and then restored.
class BackArea {
public:
    BackArea(LodenEndToEnd& core, std::uint32_t frame, std::uint16_t x, std::uint16_t y, std::uint16_t width,
             std::uint16_t height);
    ~BackArea();
    BackArea(const BackArea&) = delete;
    BackArea& operator=(const BackArea&) = delete;

private:
    void Put(const std::array<std::uint16_t, 4>& values) const;
    LodenEndToEnd& mCore;
    std::uint32_t mFrame;
    std::array<std::uint16_t, 4> mOld{};
};

// Takes every shot of a multi-shot mode on a small area of the sensor and
// checks each against the frame the back sent and the scanner position
// the back's scene moved by; the camera is left in one-shot mode.
void ExpectMultishot(LodenEndToEnd& core, TKType mode, UInt32 shots);
