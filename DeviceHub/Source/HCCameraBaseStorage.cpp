// The camera object's operations on the back's own storage: opening, listing
// and closing it, the records and names of its images, thumbnails, hints and
// downloads, with the storage status bits they keep.
#include "HCCameraBase.h"

#include "HCCameraBaseSupport.h"
#include "XErr.h"

using HCCameraBaseSupport::bufferRecord;
using HCCameraBaseSupport::fetchRecord;
using HCCameraBaseSupport::kSource;

// ---- opening, listing and closing -------------------------------------------------

void HCCameraBase::StorageOpen()
{
    Forward(__PRETTY_FUNCTION__, __LINE__, [](CCCameraIF& camera) { camera.StorageOpen(); });
    // A listing that fails closes the storage again (whatever that answers)
    // and reaches the caller as the camera core raised it.
    ForwardPlain(__LINE__, [](CCCameraIF& camera) {
        try {
            camera.StorageIterate();
        } catch (...) {
            try {
                camera.StorageClose();
            } catch (...) {
            }
            throw;
        }
    });
    EnableStatus(eHCStatusStorageOpen);
}

void HCCameraBase::StorageClose()
{
    // Unbound, the assertion comes before the bit is touched.
    (void)CameraUse(*this, __LINE__);
    try {
        Forward(__PRETTY_FUNCTION__, __LINE__, [](CCCameraIF& camera) { camera.StorageClose(); });
    } catch (...) {
        DisableStatus(eHCStatusStorageOpen);
        throw;
    }
    DisableStatus(eHCStatusStorageOpen);
}

void HCCameraBase::StorageIterate()
{
    Forward(__PRETTY_FUNCTION__, __LINE__, [](CCCameraIF& camera) { camera.StorageIterate(); });
}

void HCCameraBase::StorageEnableTransfer()
{
    Forward(__PRETTY_FUNCTION__, __LINE__, [](CCCameraIF& camera) { camera.StorageEnableTransfer(); });
    EnableStatus(eHCStatusStorageTransfer);
}

void HCCameraBase::StorageDisableTransfer()
{
    Forward(__PRETTY_FUNCTION__, __LINE__, [](CCCameraIF& camera) { camera.StorageDisableTransfer(); });
    DisableStatus(eHCStatusStorageTransfer);
}

// ---- records, names and thumbnails ------------------------------------------------

void HCCameraBase::StorageGetImageMetaData(UInt64 imageId, HCImageMetaData_v1& meta)
{
    fetchRecord<CCMetaData>(meta, [&](CCMetaData& record) {
        Forward(__PRETTY_FUNCTION__, __LINE__,
                [&](CCCameraIF& camera) { camera.StorageGetImageMetaData(imageId, &record); });
    });
}

#define HC_BASE_IMAGE_INFO(Name)                                                                                       \
    void HCCameraBase::Name(UInt64 imageId, HCImageInfo_v1& info) const                                               \
    {                                                                                                                  \
        fetchRecord<CCImageInfo>(info, [&](CCImageInfo& record) {                                                      \
            Forward(__PRETTY_FUNCTION__, __LINE__, [&](CCCameraIF& camera) { camera.Name(imageId, &record); });       \
        });                                                                                                            \
    }
HC_BASE_IMAGE_INFO(StorageGetThumbnailInfo)
HC_BASE_IMAGE_INFO(StorageGetThumbnailBlackRefInfo)
HC_BASE_IMAGE_INFO(StorageGetImageInfo)
HC_BASE_IMAGE_INFO(StorageGetBlackRefInfo)
#undef HC_BASE_IMAGE_INFO

void HCCameraBase::StorageGetBodyMetaData(UInt64 imageId, HCBodyMetaData_v1& meta)
{
    fetchRecord<CCBodyMetaData>(meta, [&](CCBodyMetaData& record) {
        Forward(__PRETTY_FUNCTION__, __LINE__,
                [&](CCCameraIF& camera) { camera.StorageGetBodyMetaData(imageId, &record); });
    });
}

void HCCameraBase::StorageGetImageDisplayName(UInt64 imageId, TKString& name)
{
    Forward(__PRETTY_FUNCTION__, __LINE__,
            [&](CCCameraIF& camera) { camera.StorageGetImageDisplayName(imageId, name); });
}

void HCCameraBase::StorageGetThumbnailBlackRefHint(UInt64 imageId, CCBlackRefHint& hint) const
{
    Forward(__PRETTY_FUNCTION__, __LINE__,
            [&](CCCameraIF& camera) { camera.StorageGetThumbnailBlackRefHint(imageId, &hint); });
}

void HCCameraBase::StorageGetBlackRefHint(UInt64 imageId, CCBlackRefHint& hint) const
{
    Forward(__PRETTY_FUNCTION__, __LINE__, [&](CCCameraIF& camera) { camera.StorageGetBlackRefHint(imageId, &hint); });
}

// ---- downloads ----------------------------------------------------------------------

size_t HCCameraBase::StorageGetImageBufferSize(UInt64 imageId)
{
    UInt32 size = 0;
    Forward(__PRETTY_FUNCTION__, __LINE__,
            [&](CCCameraIF& camera) { camera.StorageGetImageBufferSize(imageId, &size); });
    return size;
}

// The buffer is asked for its memory first, then the binding is checked; bit
// 0x800 is set before the camera core starts the download, since the back may
// complete it on its own thread before the call returns.
void HCCameraBase::StorageGetImage(UInt64 imageId, const HCBufferIF* iBufferIF)
{
    if (iBufferIF == nullptr)
        HCRaiseAssertion("iBufferIF", kSource, __LINE__);
    const CCBuffer buffer = bufferRecord(*iBufferIF);
    (void)CameraUse(*this, __LINE__);
    StartWithBit(eHCStatusStorageDownload, __PRETTY_FUNCTION__, __LINE__,
                 [&](CCCameraIF& camera) { camera.StorageGetImage(imageId, buffer); });
}

void HCCameraBase::StorageGetBlackRef(UInt64 imageId, const HCBufferIF* iBufferIF)
{
    if (iBufferIF == nullptr)
        HCRaiseAssertion("iBufferIF", kSource, __LINE__);
    const CCBuffer buffer = bufferRecord(*iBufferIF);
    (void)CameraUse(*this, __LINE__);
    StartWithBit(eHCStatusStorageDownload, __PRETTY_FUNCTION__, __LINE__,
                 [&](CCCameraIF& camera) { camera.StorageGetBlackRef(imageId, buffer); });
}
