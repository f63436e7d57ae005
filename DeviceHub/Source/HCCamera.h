// The camera object that the manager makes for each camera-core camera: the
// camera object joined with its acquisition, download and correction parts.
// It makes its sub-objects (capture, storage, live view, scanner calibration)
// on demand while connected, holds one reference on each while connected,
// and forgets each one when it ends.
#pragma once

#include "HCAcquisition.h"
#include "HCCorrection.h"
#include "HCDownload.h"

#include <map>
#include <mutex>
#include <vector>

class HCCapture;
class HCLive;
class HCScannerCalibration;
class HCStorage;

class HC_EXPORT HCCamera final : public HCAcquisition, public HCDownload, public HCCorrection {
public:
    // Makes the camera and links it into the current manager's list.
    static HCCamera* Create(CCCameraIF& camera);
    static HCCamera& GetCamera(HCCameraIF& camera);

    HCLiveIF* GetLiveIF() override;
    HCCaptureIF* GetCaptureIF() override;
    HCStorageIF* GetStorageIF() override;
    HCScannerCalibrationIF* GetScannerCalibrationIF() override;

    // The acquisition part's image of that type, retained, or null.
    HCImage* GetAcquisitionImage(int type) { return HCAcquisition::GetImage(type); }
    // The download part's current image, retained.
    HCImage* GetDownloadImage() { return HCDownload::GetImage(); }

    bool Connect() override;
    TKStatus Disconnect() override;

    void ImageReady(const CCRawImage& image, UInt32 status, UInt32 done, UInt32 total,
                    HCAcquisitionCallbackIF* callback) override;
    // The camera core's black-reference report goes to the acquisition part.
    void BlackRefReady(const CCRawImage& image, UInt32 status, UInt32 done, UInt32 total) override;
    using HCAcquisition::BlackRefReady;
    void ImageBufferSizeChanged(CCCameraIF* camera, UInt32 size) override;
    void StorageNewImage(CCCameraIF* camera, UInt64 imageID) override;
    void StorageImageChanged(CCCameraIF* camera, UInt64 imageID) override;
    void StorageImageRemoved(CCCameraIF* camera, UInt64 imageID) override;
    void StorageImageReady(UInt64 imageID, const CCRawImage& image, UInt32 status, UInt32 done,
                           UInt32 total) override;
    void StorageBlackRefReady(UInt64 imageID, const CCRawImage& image, UInt32 status, UInt32 done,
                              UInt32 total) override;

    void Reset() {}

    // Forgets a sub-object that ends (the camera's link lock is held).
    void Unlink(HCLinkIF& link) override;

private:
    explicit HCCamera(CCCameraIF& camera);
    ~HCCamera() noexcept override;

    // Refuses a storage report about another camera-core camera.
    void CheckOwnCamera(CCCameraIF* ipCamera) const;
    // The sub-object in `member`, made by `make` when there is none, the
    // camera is connected and `offered` answers true; `attach` hands a new
    // one to the camera's parts under the link lock.
    template <class Object, class Offered, class Make, class Attach>
    Object* SubObject(Object*& member, Offered&& offered, Make&& make, Attach&& attach);
    // The existing sub-objects, in the order capture, storage, live view,
    // scanner calibration.
    std::vector<HCRetainCountIF*> SubObjects() const;
    // Takes one reference on each of them that is among `before`.
    void HoldSubObjects(const std::vector<HCRetainCountIF*>& before);
    // Gives up one reference (or all of them) that the camera holds on each
    // sub-object, in the same order.
    void LetGoOfSubObjects(bool all);

    // Serialises the making of sub-objects and the retains and releases of
    // Connect and Disconnect (recursive: a hook or report they cause on this
    // thread may ask for a sub-object). The members below change under the
    // link lock, under which the sub-objects' ends arrive.
    std::recursive_mutex mSubObjectLock;
    HCCapture* mCapture = nullptr;
    HCStorage* mStorage = nullptr;
    HCLive* mLive = nullptr;
    HCScannerCalibration* mScannerCalibration = nullptr;
    // The references the camera holds on each sub-object: the one it was
    // made with and one per Connect, less one per Disconnect.
    std::map<const HCRetainCountIF*, unsigned> mHeld;
};
