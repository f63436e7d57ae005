// The back's own storage: open, iterate, describe, download with black
// references, and delete images, each by the image id the back gave it.
#include "CCCamera.h"

#include "CCCameraOps.h"
#include "CCDebug.h"
#include "TKLogFile.h"

QVStorageType CCCamera::StorageGetType() const
{
    return GetFromBack(CCOps::kStorageGetType, CCData::kStorageType, StatusUse::kIgnored);
}

void CCCamera::StorageOpen()
{
    BackOnly(CCOps::kStorageOpen,
             [](const CCBackPlugIn& back, QVPHandle handle) { return back.Send(handle, CCData::kStorageOpen); });
}

void CCCamera::StorageClose()
{
    BackOnly(CCOps::kStorageClose,
             [](const CCBackPlugIn& back, QVPHandle handle) { return back.Send(handle, CCData::kStorageClose); });
}

void CCCamera::StorageIterate()
{
    BackOnly(CCOps::kStorageIterate,
             [](const CCBackPlugIn& back, QVPHandle handle) { return back.Send(handle, CCData::kStorageIterate); });
}

void CCCamera::StorageEnableTransfer()
{
    BackOnly(CCOps::kStorageEnableTransfer,
             [](const CCBackPlugIn& back, QVPHandle handle) { return back.StorageEnableTransfer(handle); });
}

void CCCamera::StorageDisableTransfer()
{
    BackOnly(CCOps::kStorageDisableTransfer,
             [](const CCBackPlugIn& back, QVPHandle handle) { return back.StorageDisableTransfer(handle); });
}

void CCCamera::StorageGetImageMetaData(UInt64 imageID, CCMetaData* meta)
{
    BackOnly(CCOps::kStorageGetImageMetaData, [&](const CCBackPlugIn& back, QVPHandle handle) {
        return back.GetImageMetaData(handle, eImageMetaDataTag, meta, imageID);
    });
}

void CCCamera::StorageGetThumbnailInfo(UInt64 imageID, CCImageInfo* info) const
{
    BackOnly(CCOps::kStorageGetThumbnailInfo, [&](const CCBackPlugIn& back, QVPHandle handle) {
        return back.GetImageInfo(handle, eThumbnailInfoTag, info, imageID);
    });
}

void CCCamera::StorageGetThumbnailData(UInt64 imageID, UInt32 planeSize, void* plane0, void* plane1,
                                       void* plane2) const
{
    BackOnly(CCOps::kStorageGetThumbnailData, [&](const CCBackPlugIn& back, QVPHandle handle) {
        return back.GetThumbnailData(handle, eThumbnailDataTag, planeSize, plane0, plane1, plane2, imageID);
    });
}

void CCCamera::StorageGetThumbnailBlackRefHint(UInt64 imageID, CCBlackRefHint* hint) const
{
    const CCOp& op = CCOps::kStorageGetThumbnailBlackRefHint;
    CCRaiseStatusOrRange(op, RequireBack(op).StorageGetThumbnailBlackRefHint(BackHandle(), hint, imageID));
}

void CCCamera::StorageGetThumbnailBlackRefInfo(UInt64 imageID, CCImageInfo* info) const
{
    BackOnly(CCOps::kStorageGetThumbnailBlackRefInfo, [&](const CCBackPlugIn& back, QVPHandle handle) {
        return back.GetImageInfo(handle, eThumbnailBlackRefInfoTag, info, imageID);
    });
}

void CCCamera::StorageGetThumbnailBlackRefData(UInt64 imageID, UInt32 planeSize, void* plane0, void* plane1,
                                               void* plane2) const
{
    BackOnly(CCOps::kStorageGetThumbnailBlackRefData, [&](const CCBackPlugIn& back, QVPHandle handle) {
        return back.GetThumbnailData(handle, eThumbnailBlackRefDataTag, planeSize, plane0, plane1, plane2, imageID);
    });
}

void CCCamera::StorageGetImageInfo(UInt64 imageID, CCImageInfo* info) const
{
    const CCOp& op = CCOps::kStorageGetImageInfo;
    CCRaiseStatusOrRange(op, RequireBack(op).GetImageInfo(BackHandle(), eImageInfoTag, info, imageID));
}

void CCCamera::StorageGetBlackRefHint(UInt64 imageID, CCBlackRefHint* hint) const
{
    const CCOp& op = CCOps::kStorageGetBlackRefHint;
    CCRaiseStatusOrRange(op, RequireBack(op).StorageGetBlackRefHint(BackHandle(), hint, imageID));
}

void CCCamera::StorageGetBlackRefInfo(UInt64 imageID, CCImageInfo* info) const
{
    const CCOp& op = CCOps::kStorageGetBlackRefInfo;
    CCRaiseStatusOrRange(op, RequireBack(op).GetImageInfo(BackHandle(), eBlackRefInfoTag, info, imageID));
}

void CCCamera::StorageGetBlackRef(UInt64 imageID, const CCBuffer& buffer)
{
    const CCOp& op = CCOps::kStorageGetBlackRef;
    CheckBuffer(op, buffer);
    mBlackRef.buffer = buffer;
    if (const TKStatus status =
            RequireBack(op).StorageGetBlackRef(BackHandle(), buffer.data, static_cast<UInt32>(buffer.size),
                                               StorageBlackRefStatusCallback, this, imageID))
        CCRaiseAnyStatus(op, " with status ", status);
}

void CCCamera::StorageGetImageBufferSize(UInt64 imageID, UInt32* size)
{
    const CCOp& op = CCOps::kStorageGetImageBufferSize;
    UInt32 wanted = 0;
    if (const TKStatus status = RequireBack(op).StorageGetImageBufferSize(BackHandle(), &wanted, imageID))
        CCRaiseAnyStatus(op, " back, with status ", status);
    if (size != nullptr)
        *size = wanted;
    if (CCDebugOn(5))
        DebugStream() << op.Text().c_str() << " Wanted buffer size: " << static_cast<unsigned long long>(wanted)
                      << "\n";
}

void CCCamera::StorageGetImage(UInt64 imageID, const CCBuffer& buffer)
{
    const CCOp& op = CCOps::kStorageGetImage;
    CheckBuffer(op, buffer);
    mImage.buffer = buffer;
    if (const TKStatus status =
            RequireBack(op).StorageGetImage(BackHandle(), buffer.data, static_cast<UInt32>(buffer.size),
                                            StorageAcquisitionStatusCallback, this, imageID))
        CCRaiseAnyStatus(op, " with back status ", status);
}

void CCCamera::StorageGetBodyMetaData(UInt64 imageID, CCBodyMetaData* meta) const
{
    BackOnly(CCOps::kStorageGetBodyMetaData, [&](const CCBackPlugIn& back, QVPHandle handle) {
        return back.GetBodyMetaData(handle, meta, imageID);
    });
}

void CCCamera::StorageDeleteImage(UInt64 imageID)
{
    BackOnly(CCOps::kStorageDeleteImage, [&](const CCBackPlugIn& back, QVPHandle handle) {
        return back.Send(handle, CCData::kStorageDeleteImage, imageID);
    });
}

void CCCamera::StorageGetImageDisplayName(UInt64 imageID, TKString& name) const
{
    BackOnly(CCOps::kStorageGetImageDisplayName, [&](const CCBackPlugIn& back, QVPHandle handle) {
        return back.GetString(handle, CCData::kImageDisplayName, name, imageID);
    });
}
