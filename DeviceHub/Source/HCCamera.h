// The camera object that the manager makes for each camera-core camera: the
// camera object joined with its acquisition, download and correction parts.
#pragma once

#include "HCAcquisition.h"
#include "HCCorrection.h"
#include "HCDownload.h"

class HC_EXPORT HCCamera final : public HCAcquisition, public HCDownload, public HCCorrection {
public:
    // Makes the camera and links it into the current manager's list.
    static HCCamera* Create(CCCameraIF& camera);
    static HCCamera& GetCamera(HCCameraIF& camera);

    HCLiveIF* GetLiveIF() override;
    HCCaptureIF* GetCaptureIF() override;
    HCStorageIF* GetStorageIF() override;
    HCScannerCalibrationIF* GetScannerCalibrationIF() override;

    bool Connect() override;
    TKStatus Disconnect() override;

    void ImageReady(const CCRawImage& image, UInt32 status, UInt32 done, UInt32 total,
                    HCAcquisitionCallbackIF* callback) override;
    void ImageBufferSizeChanged(CCCameraIF* camera, UInt32 size) override;
    void StorageNewImage(CCCameraIF* camera, UInt64 imageID) override;
    void StorageImageChanged(CCCameraIF* camera, UInt64 imageID) override;
    void StorageImageRemoved(CCCameraIF* camera, UInt64 imageID) override;

    void Reset() {}

private:
    explicit HCCamera(CCCameraIF& camera);
    ~HCCamera() noexcept override;

    // Refuses a storage report about another camera-core camera.
    void CheckOwnCamera(CCCameraIF* ipCamera) const;
};
