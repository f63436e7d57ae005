#include "HCCamera.h"

#include "HCAcquisitionCallbackIF.h"
#include "HCCameraMgr.h"
#include "HCConversion.h"
#include "TKLogFile.h"
#include "XDebug.h"
#include "XErr.h"

HCAcquisitionCallbackIF::~HCAcquisitionCallbackIF() = default;

HCCamera* HCCamera::Create(CCCameraIF& camera)
{
    return new HCCamera(camera);
}

HCCamera::HCCamera(CCCameraIF& camera)
    : HCDebug("HCCamera", "")
    , HCCameraBase(camera)
{
    if (HCCameraMgr* const manager = HCCameraMgr::Current()) {
        manager->Link(*this);
        Link(*manager);
    }
    Register(*this);
}

HCCamera::~HCCamera() noexcept
{
    Unregister(*this);
    // No capture may reach the parts while they go.
    StopMessageQueue();
    if (HCDebugOn(eHCDebugAllways))
        DebugStream() << "virtual HCCamera::~HCCamera()" << " Destroy camera object: "
                      << static_cast<const void*>(this) << "\n";
    try {
        UnlinkAll();
    } catch (...) {
        // The failed unlink has logged its assertion.
    }
}

HCCamera& HCCamera::GetCamera(HCCameraIF& camera)
{
    auto* const theHCCamera = dynamic_cast<HCCamera*>(&camera);
    if (theHCCamera == nullptr)
        HCRaiseAssertion("theHCCamera", __FILE__, __LINE__);
    return *theHCCamera;
}

// The sub-objects (capture, storage, live view, scanner calibration) are not
// built yet: the camera offers none of them.
HCLiveIF* HCCamera::GetLiveIF()
{
    return nullptr;
}

HCCaptureIF* HCCamera::GetCaptureIF()
{
    return nullptr;
}

HCStorageIF* HCCamera::GetStorageIF()
{
    return nullptr;
}

HCScannerCalibrationIF* HCCamera::GetScannerCalibrationIF()
{
    return nullptr;
}

bool HCCamera::Connect()
{
    return HCCameraBase::Connect();
}

TKStatus HCCamera::Disconnect()
{
    const TKStatus status = HCCameraBase::Disconnect();
    if (status == 0)
        SetCameraDataValid(0);
    return status;
}

void HCCamera::ImageReady(const CCRawImage& image, UInt32 status, UInt32 done, UInt32 total,
                          HCAcquisitionCallbackIF* iAcquisitionCallback)
{
    SetXferStatus(status);
    const HCRawImage_v1 converted = HCConvert(image);
    if (iAcquisitionCallback == nullptr)
        HCRaiseAssertion("iAcquisitionCallback", __FILE__, __LINE__);
    iAcquisitionCallback->AcquisitionReady(converted, status, done, total);
}

void HCCamera::ImageBufferSizeChanged(CCCameraIF* ipCamera, UInt32 size)
{
    if (ipCamera == nullptr)
        HCRaiseAssertion("ipCamera", __FILE__, __LINE__);
    mImageBufferSize = size;
    // The live object takes the size for its mode; there is none yet.
}

void HCCamera::CheckOwnCamera(CCCameraIF* ipCamera) const
{
    if (GetCameraIF() != ipCamera)
        HCRaiseAssertion("mCamera == ipCamera", __FILE__, __LINE__);
}

void HCCamera::StorageNewImage(CCCameraIF* ipCamera, UInt64)
{
    CheckOwnCamera(ipCamera);
}

void HCCamera::StorageImageChanged(CCCameraIF* ipCamera, UInt64)
{
    CheckOwnCamera(ipCamera);
}

void HCCamera::StorageImageRemoved(CCCameraIF* ipCamera, UInt64)
{
    CheckOwnCamera(ipCamera);
}
