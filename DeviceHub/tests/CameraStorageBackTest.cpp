// The camera's storage over the real camera core and its scripted test back
// with a card of three images: the back reports on threads of its own, and
// in one mode it reports a whole download before its entry point returns.
// One process: the camera core loads its plug-ins once.
#include "CameraHubTestSupport.h"

#include "CameraDoubles.h"
#include "HCCameraBase.h"
#include "HCTestObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A concrete camera that records what the camera core reports about its
// storage, after the camera object has handled it.
class StorageCamera final : public HCCameraBase {
public:
    explicit StorageCamera(CCCameraIF& camera)
        : HCDebug("StorageCamera", "")
        , HCCameraBase(camera)
    {
        Register(*this);
    }
    ~StorageCamera() noexcept override
    {
        StopMessageQueue();
        Unregister(*this);
    }

    HCLiveIF* GetLiveIF() override { return nullptr; }
    HCCaptureIF* GetCaptureIF() override { return nullptr; }
    HCStorageIF* GetStorageIF() override { return nullptr; }
    HCScannerCalibrationIF* GetScannerCalibrationIF() override { return nullptr; }
    void StorageRemovedHandling() override {}

    void StorageNewImage(CCCameraIF* camera, UInt64 imageID) override
    {
        HCCameraBase::StorageNewImage(camera, imageID);
        events.Add("new " + std::to_string(imageID));
    }
    void StorageImageRemoved(CCCameraIF* camera, UInt64 imageID) override
    {
        HCCameraBase::StorageImageRemoved(camera, imageID);
        events.Add("removed " + std::to_string(imageID));
    }
    void StorageImageReady(UInt64 imageID, const CCRawImage& image, UInt32 status, UInt32 done,
                           UInt32 total) override
    {
        HCCameraBase::StorageImageReady(imageID, image, status, done, total);
        events.Add("image " + std::to_string(imageID) + " " + std::to_string(status));
    }
    void StorageBlackRefReady(UInt64 imageID, const CCRawImage& image, UInt32 status, UInt32 done,
                              UInt32 total) override
    {
        HCCameraBase::StorageBlackRefReady(imageID, image, status, done, total);
        events.Add("black " + std::to_string(imageID) + " " + std::to_string(status));
    }

    EventLog events;

protected:
    void DoCapture() override {}
};

// The camera core on a card of three images, the camera over its camera,
// and a watcher that records the status word at every change.
class CameraStorageBack : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sCore = new StartedCameraCore("card 101 102 103\n"); }
    static void TearDownTestSuite()
    {
        delete sCore;
        sCore = nullptr;
    }

    void SetUp() override
    {
        camera = new StorageCamera(sCore->Camera());
        watcher = new TestLink(counts);
        camera->Link(*watcher);
        watcher->Link(*camera);
        watcher->onChanged = [this](HCLinkIF&) {
            const std::lock_guard<std::mutex> lock(traceLock);
            trace.push_back(camera->GetStatus());
        };
    }
    void TearDown() override
    {
        sCore->Back().WaitForAcquisition();
        sCore->Back().SetReportsBeforeReturn(false);
        camera->ResetCamera();
        camera->Release();
        watcher->Release();
    }

    std::vector<int> TakeTrace()
    {
        const std::lock_guard<std::mutex> lock(traceLock);
        return std::exchange(trace, {});
    }

    static StartedCameraCore* sCore;
    StorageCamera* camera = nullptr;
    LifeCounts counts;
    TestLink* watcher = nullptr;
    std::mutex traceLock;
    std::vector<int> trace;
};

StartedCameraCore* CameraStorageBack::sCore = nullptr;

// The back completes each download on its own thread before its entry point
// returns: the download bit must be clear when StorageGetImage returns, and
// the watcher must have seen the bits in the order of the reports.
TEST_F(CameraStorageBack, ADownloadCompletedBeforeTheCallReturnsLeavesNoDownloadBit)
{
    sCore->Back().SetReportsBeforeReturn(true);
    VectorBuffer memory(4097);
    const int download = eHCStatusStorageDownload;
    const std::vector<int> expected = {download, download | eHCStatusIntegrating, download,
                                       download | eHCStatusImageTransfer, download, 0};
    for (int round = 0; round < 200; ++round) {
        camera->StorageGetImage(101, &memory);
        ASSERT_EQ(camera->GetStatus(), 0) << "round " << round;
        ASSERT_EQ(TakeTrace(), expected) << "round " << round;
        ASSERT_EQ(camera->events.Take(), (std::vector<std::string>{"image 101 1", "image 101 2", "image 101 3",
                                                                   "image 101 4", "image 101 5"}))
            << "round " << round;
    }
    EXPECT_EQ(static_cast<const UInt8*>(memory.Buffer())[0], 0x5A);
}

} // namespace
