#include "HCCamera.h"

#include "HCAcquisitionCallbackIF.h"
#include "HCCameraMgr.h"
#include "HCCapture.h"
#include "HCConversion.h"
#include "HCLive.h"
#include "HCScannerCalibration.h"
#include "HCStorage.h"
#include "TKLogFile.h"
#include "XDebug.h"
#include "XErr.h"

#include <algorithm>
#include <optional>
#include <vector>

HCAcquisitionCallbackIF::~HCAcquisitionCallbackIF() = default;

namespace {

// The storage type of a back whose storage is a mounted card or folder: such
// a camera takes no pictures through a capture object.
constexpr QVStorageType kMountedStorage = 2;

} // namespace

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
        // A camera that goes while connected still holds references on its
        // sub-objects; nobody else could give them up.
        LetGoOfSubObjects(true);
    } catch (...) {
        // A sub-object whose end failed has logged its assertion.
    }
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

template <class Object, class Offered, class Make, class Attach>
Object* HCCamera::SubObject(Object*& member, Offered&& offered, Make&& make, Attach&& attach)
{
    const std::lock_guard<std::recursive_mutex> making(mSubObjectLock);
    {
        TKCriticalSectionAutoBlock block(GraphLock());
        if (member != nullptr)
            return member;
    }
    if (!IsConnected() || !offered())
        return nullptr;
    Object* const made = make();
    TKCriticalSectionAutoBlock block(GraphLock());
    member = made;
    if (made != nullptr) {
        mHeld[made] = 1;
        attach(made);
    }
    return made;
}

HCLiveIF* HCCamera::GetLiveIF()
{
    return SubObject(
        mLive, [this] { return IsLiveOverviewSupported(); },
        [this]() -> HCLive* {
            try {
                return HCLive::Create(*this);
            } catch (...) {
                return nullptr;
            }
        },
        [](HCLive*) {});
}

HCCaptureIF* HCCamera::GetCaptureIF()
{
    // Asked of the camera-core camera on every call: a camera whose storage
    // is mounted has no capture object, even one made earlier.
    if (GetCameraIF() == nullptr)
        return nullptr;
    try {
        if (ForwardPlain(__LINE__, [](CCCameraIF& camera) { return camera.StorageGetType(); }) == kMountedStorage)
            return nullptr;
    } catch (...) {
        if (tk_debug_on(0, 0))
            DebugStream() << "StorageGetType() not implemented by Back from HCCamera::GetCaptureIF()" << "\n";
        return nullptr;
    }
    return SubObject(
        mCapture, [this] { return IsOneShotSupported(); }, [this] { return HCCapture::Create(*this); },
        [this](HCCapture* capture) { SetCapture(capture); });
}

HCStorageIF* HCCamera::GetStorageIF()
{
    return SubObject(
        mStorage, [this] { return IsStorageSupported(); }, [this] { return new HCStorage(*this); },
        [this](HCStorage* storage) { SetStorage(storage); });
}

HCScannerCalibrationIF* HCCamera::GetScannerCalibrationIF()
{
    return SubObject(
        mScannerCalibration, [this] { return IsMultiShotSupported(); },
        [this] { return HCScannerCalibration::Create(*this); }, [](HCScannerCalibration*) {});
}

std::vector<HCRetainCountIF*> HCCamera::SubObjects() const
{
    std::vector<HCRetainCountIF*> existing;
    TKCriticalSectionAutoBlock block(GraphLock());
    for (HCRetainCountIF* const object :
         {static_cast<HCRetainCountIF*>(mCapture), static_cast<HCRetainCountIF*>(mStorage),
          static_cast<HCRetainCountIF*>(mLive), static_cast<HCRetainCountIF*>(mScannerCalibration)})
        if (object != nullptr)
            existing.push_back(object);
    return existing;
}

void HCCamera::HoldSubObjects(const std::vector<HCRetainCountIF*>& before)
{
    TKCriticalSectionAutoBlock block(GraphLock());
    // Those that ended meanwhile are no longer among the camera's.
    for (HCRetainCountIF* const object : SubObjects())
        if (std::find(before.begin(), before.end(), object) != before.end() && object->Retain() != 0)
            ++mHeld[object];
}

void HCCamera::LetGoOfSubObjects(bool all)
{
    std::vector<HCRetainCountIF*> releases;
    {
        TKCriticalSectionAutoBlock block(GraphLock());
        for (HCRetainCountIF* const object : SubObjects()) {
            const auto held = mHeld.find(object);
            if (held == mHeld.end())
                continue;
            const unsigned count = all ? held->second : std::min(held->second, 1u);
            held->second -= count;
            releases.insert(releases.end(), count, object);
        }
    }
    // A sub-object whose last reference this was ends here and unlinks
    // itself, which makes the camera forget it.
    for (HCRetainCountIF* const object : releases)
        object->Release();
}

bool HCCamera::Connect()
{
    const std::lock_guard<std::recursive_mutex> making(mSubObjectLock);
    // A sub-object made while connecting (by a hook of the connect) already
    // carries the camera's reference it was made with.
    const std::vector<HCRetainCountIF*> before = SubObjects();
    if (!HCCameraBase::Connect())
        return false;
    HoldSubObjects(before);
    // The correction part learns that its camera changed.
    SetAltered();
    return true;
}

TKStatus HCCamera::Disconnect()
{
    const std::lock_guard<std::recursive_mutex> making(mSubObjectLock);
    const TKStatus status = HCCameraBase::Disconnect();
    if (status == 0) {
        LetGoOfSubObjects(false);
        SetCameraDataValid(0);
    }
    return status;
}

void HCCamera::Unlink(HCLinkIF& link)
{
    TKCriticalSectionAutoBlock block(GraphLock());
    HCLink::Unlink(link);
    mHeld.erase(&link);
    if (auto* const iCapture = dynamic_cast<HCCapture*>(&link)) {
        if (mCapture != iCapture)
            HCRaiseAssertion("mCapture == &iCapture", __FILE__, __LINE__);
        mCapture = nullptr;
        SetCapture(nullptr);
    } else if (auto* const iStorage = dynamic_cast<HCStorage*>(&link)) {
        if (mStorage != iStorage)
            HCRaiseAssertion("mStorage == &iStorage", __FILE__, __LINE__);
        mStorage = nullptr;
        SetStorage(nullptr);
    } else if (auto* const iLive = dynamic_cast<HCLive*>(&link)) {
        if (mLive != iLive)
            HCRaiseAssertion("mLive == &iLive", __FILE__, __LINE__);
        mLive = nullptr;
    } else if (auto* const iScannerCalibration = dynamic_cast<HCScannerCalibration*>(&link)) {
        if (mScannerCalibration != iScannerCalibration)
            HCRaiseAssertion("mScannerCalibration == &iScannerCalibration", __FILE__, __LINE__);
        mScannerCalibration = nullptr;
    }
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

void HCCamera::BlackRefReady(const CCRawImage& image, UInt32 status, UInt32 done, UInt32 total)
{
    SetXferStatus(status);
    HCAcquisition::BlackRefReady(HCConvert(image), status, done, total);
}

void HCCamera::ImageBufferSizeChanged(CCCameraIF* ipCamera, UInt32 size)
{
    if (ipCamera == nullptr)
        HCRaiseAssertion("ipCamera", __FILE__, __LINE__);
    mImageBufferSize = size;
    // The live object is held for the report, so that it cannot end under
    // it; the camera core is asked for the mode outside the link lock.
    std::optional<HCRetainCountAutoRetain> hold;
    HCLive* live = nullptr;
    {
        TKCriticalSectionAutoBlock block(GraphLock());
        if (mLive == nullptr)
            return;
        live = mLive;
        hold.emplace(*live);
    }
    if (!hold->Holds())
        return;
    const TKType mode = ipCamera->GetAcquisitionMode();
    if (mode == tk_fourcc("Live"))
        live->LiveBufferSizeChanged(size);
    else if (mode == tk_fourcc("Detl"))
        live->DetailBufferSizeChanged(size);
}

void HCCamera::CheckOwnCamera(CCCameraIF* ipCamera) const
{
    if (GetCameraIF() != ipCamera)
        HCRaiseAssertion("mCamera == ipCamera", __FILE__, __LINE__);
}

void HCCamera::StorageNewImage(CCCameraIF* ipCamera, UInt64 imageID)
{
    CheckOwnCamera(ipCamera);
    HCDownload::StorageNewImage(imageID);
}

void HCCamera::StorageImageChanged(CCCameraIF* ipCamera, UInt64 imageID)
{
    CheckOwnCamera(ipCamera);
    HCDownload::StorageImageChanged(imageID);
}

void HCCamera::StorageImageRemoved(CCCameraIF* ipCamera, UInt64 imageID)
{
    CheckOwnCamera(ipCamera);
    HCDownload::StorageImageRemoved(imageID);
}

void HCCamera::StorageImageReady(UInt64 imageID, const CCRawImage& image, UInt32 status, UInt32 done, UInt32 total)
{
    SetXferStatus(status);
    HCDownload::StorageImageReady(imageID, HCConvert(image), status, done, total);
}

void HCCamera::StorageBlackRefReady(UInt64 imageID, const CCRawImage& image, UInt32 status, UInt32 done,
                                    UInt32 total)
{
    SetXferStatus(status);
    HCDownload::StorageBlackRefReady(imageID, HCConvert(image), status, done, total);
}
