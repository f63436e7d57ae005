// The camera's storage over the real camera core and its scripted test back
// with a card of three images: the back reports on threads of its own, and
// in one mode it reports a whole download before its entry point returns.
// One process: the camera core loads its plug-ins once.
#include "CameraHubTestSupport.h"

#include "AcquisitionDoubles.h"
#include "CameraDoubles.h"
#include "HCCameraBase.h"
#include "HCRecords.h"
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
    static void SetUpTestSuite()
    {
        sCore = new StartedCameraCore("card 101 102 103\n");
        sSwap = new TempFolder;
        HCMemoryMgr::GetInstance().SetTempFolder(sSwap->path());
    }
    static void TearDownTestSuite()
    {
        HCMemoryMgr::DestroyInstance();
        delete sSwap;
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
    static TempFolder* sSwap;
    StorageCamera* camera = nullptr;
    LifeCounts counts;
    TestLink* watcher = nullptr;
    std::mutex traceLock;
    std::vector<int> trace;
};

StartedCameraCore* CameraStorageBack::sCore = nullptr;
TempFolder* CameraStorageBack::sSwap = nullptr;

// The whole use of a card as the layer's storage and download classes make
// it: open and list, ask about an image and its thumbnail and black
// references, download one of each into memory objects, delete, close.
TEST_F(CameraStorageBack, TheCardIsListedReadDownloadedAndClosed)
{
    TestPlugInControl& back = sCore->Back();
    EXPECT_EQ(camera->StorageGetType(), 1u);
    camera->StorageOpen();
    EXPECT_EQ(camera->GetStatus(), eHCStatusStorageOpen);
    EXPECT_EQ(camera->events.Take(), (std::vector<std::string>{"new 101", "new 102", "new 103"}));

    HCImageInfo_v1 info{};
    camera->StorageGetImageInfo(103, info);
    EXPECT_EQ(std::make_pair(info.ImageDim.Dim.width, info.ImageDim.Dim.height), std::make_pair(16u, 8u));
    EXPECT_EQ(info.PixelOrder, tk_fourcc("PLAN"));
    info.PosX = 17;
    EXPECT_THROW(camera->StorageGetImageInfo(999, info), std::out_of_range);
    EXPECT_EQ(info.PosX, 17u);
    HCImageMetaData_v1 meta{};
    camera->StorageGetImageMetaData(101, meta);
    EXPECT_EQ(meta.ImageID, 101u);
    EXPECT_EQ(meta.ImageSource, tk_fourcc("TBCK"));
    PIBodyMetaData taken{};
    taken.lensName.AssignASCII("Lens 80");
    Answer(back, eBodyMetaDataTag, 0, taken, 102);
    HCBodyMetaData_v1 body{};
    camera->StorageGetBodyMetaData(102, body);
    EXPECT_EQ(std::string(body.LensName.GetCString()), "Lens 80");
    TKString name;
    camera->StorageGetImageDisplayName(102, name);
    EXPECT_EQ(std::string(name.GetCString()), "IMG_102");

    camera->StorageGetThumbnailInfo(101, info);
    EXPECT_EQ(info.ImageDim.Dim.height, 8u);
    back.SetAnswer(eThumbnailDataTag, 0, 103, "\x21", 1);
    UInt8 planes[3][8] = {};
    camera->StorageGetThumbnailData(103, 8, planes[0], planes[1], planes[2]);
    EXPECT_EQ(planes[0][0], 0x21);
    EXPECT_EQ(planes[2][7], 0x21);

    // Two black references belong to image 103 and one to its thumbnail.
    PIBlackRefHintEntry held[2] = {};
    held[0].kind = eCCBlackRefType_ImageID;
    held[1].kind = eCCBlackRefType_Offset;
    back.SetAnswer(eStorageTag, eBlackRefHintSubTag, 103, held, sizeof held);
    back.SetAnswer(eStorageTag, eThumbnailBlackRefHintSubTag, 103, held, sizeof held[0]);
    CCBlackRefHintInfo room[2] = {};
    CCBlackRefHint hint{1, 2, room};
    camera->StorageGetBlackRefHint(103, hint);
    EXPECT_EQ(hint.num, 2u);
    EXPECT_EQ(room[1].blackRefType, eCCBlackRefType_Offset);
    CCBlackRefHintInfo thumbnailRoom[2] = {};
    CCBlackRefHint thumbnailHint{1, 2, thumbnailRoom};
    camera->StorageGetThumbnailBlackRefHint(103, thumbnailHint);
    EXPECT_EQ(thumbnailHint.num, 2u);
    EXPECT_EQ(thumbnailRoom[0].blackRefType, eCCBlackRefType_ImageID);

    camera->StorageEnableTransfer();
    const FrameMemory black(camera->StorageGetImageBufferSize(102));
    EXPECT_EQ(black.Memory().GetSize(), 4096u);
    camera->StorageGetBlackRef(102, &black.Memory());
    camera->events.WaitFor("black 102 5");
    const FrameMemory image(camera->StorageGetImageBufferSize(101));
    EXPECT_EQ(image.Memory().GetSize(), 4097u);
    camera->StorageGetImage(101, &image.Memory());
    camera->events.WaitFor("image 101 5");
    back.WaitForAcquisition();
    EXPECT_EQ(camera->events.Take(),
              (std::vector<std::string>{"black 102 1", "black 102 2", "black 102 3", "black 102 4", "black 102 5",
                                        "image 101 1", "image 101 2", "image 101 3", "image 101 4", "image 101 5"}));
    EXPECT_EQ(black.Bytes()[0], 0x5A);
    EXPECT_EQ(image.Bytes()[0], 0x5A);
    EXPECT_EQ(camera->GetStatus(), eHCStatusStorageOpen | eHCStatusStorageTransfer);
    camera->StorageDisableTransfer();

    camera->StorageDeleteImage(102);
    camera->events.WaitFor("removed 102");
    EXPECT_THROW(camera->StorageDeleteImage(102), XTKError);
    camera->StorageClose();
    EXPECT_EQ(camera->GetStatus(), 0);
}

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
