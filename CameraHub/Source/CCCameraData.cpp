// The camera's generic data calls (the back first, the body when the back
// does not answer) and its information queries.
#include "CCCamera.h"

#include "CCCameraOps.h"
#include "CCDebug.h"
#include "TKLogFile.h"
#include "XErr.h"

#include <algorithm>
#include <limits>

namespace {
constexpr const char* kSourceFile = "Source/CCCamera";
constexpr UInt32 kNoAnswer = 0xFFFFFFFF;
} // namespace

UInt32 CCCamera::GetSupportedDataVersion(TKType id, TKType subId) const
{
    const CCOp& op = CCOps::kGetSupportedDataVersion;
    const UInt32 version = RequireBack(op, 5).GetSupportedDataVersion(BackHandle(), id, subId);
    if (version != 0)
        return version;
    return RequireBody(op).GetSupportedDataVersion(BodyHandle(), id, subId);
}

bool CCCamera::HasData(TKType id, TKType subId) const
{
    const CCOp& op = CCOps::kHasData;
    if (RequireBack(op, 5).HasData(BackHandle(), id, subId))
        return true;
    return RequireBody(op).HasData(BodyHandle(), id, subId);
}

int CCCamera::SetData(QVPData* data, QVPProgress* progress, void* user)
{
    return BackThenBodyStatus(CCOps::kSetData, [&](const CCPlugIn& side, QVPHandle handle) {
        return side.SetData(handle, data, progress, user);
    });
}

int CCCamera::GetData(QVPData* data, QVPProgress* progress, void* user)
{
    return BackThenBodyStatus(CCOps::kGetData, [&](const CCPlugIn& side, QVPHandle handle) {
        return side.GetData(handle, data, progress, user);
    });
}

int CCCamera::DeleteData(QVPData* data, QVPProgress* progress, void* user)
{
    return BackThenBodyStatus(CCOps::kDeleteData, [&](const CCPlugIn& side, QVPHandle handle) {
        return side.DeleteData(handle, data, progress, user);
    });
}

void CCCamera::GetScannerData(TKType mode, CCScannerData* data) const
{
    BackOnly(CCOps::kGetScannerData,
             [&](const CCBackPlugIn& back, QVPHandle handle) { return back.GetScannerData(handle, mode, data); });
}

void CCCamera::SetScannerData(TKType mode, const CCScannerData* data)
{
    BackOnly(CCOps::kSetScannerData,
             [&](const CCBackPlugIn& back, QVPHandle handle) { return back.SetScannerData(handle, mode, data); });
}

void CCCamera::ResetScannerData(TKType mode)
{
    BackOnly(CCOps::kResetScannerData, [&](const CCBackPlugIn& back, QVPHandle handle) {
        return back.Send(handle, CCData::kResetScannerData, mode);
    });
}

void CCCamera::SaveScannerData(TKType mode) const
{
    BackOnly(CCOps::kSaveScannerData, [&](const CCBackPlugIn& back, QVPHandle handle) {
        return back.Send(handle, CCData::kSaveScannerData, mode);
    });
}

void CCCamera::GetBackMetaData(CCBackMetaData* meta) const
{
    BackOnly(CCOps::kGetBackMetaData,
             [&](const CCBackPlugIn& back, QVPHandle handle) { return back.GetBackMetaData(handle, meta); });
}

void CCCamera::GetBodyMetaData(CCBodyMetaData* meta) const
{
    BodyOnly(CCOps::kGetBodyMetaData,
             [&](const CCBodyPlugIn& body, QVPHandle handle) { return body.GetBodyMetaData(handle, meta); });
}

TKType CCCamera::GetBackName(TKString& name) const
{
    BackOnly(CCOps::kGetBackName, [&](const CCBackPlugIn& back, QVPHandle handle) {
        return back.GetString(handle, CCData::kBackName, name);
    });
    UInt32 type = 0;
    mBackPlugIn->GetPlugInType(&type, 0);
    return type;
}

UInt32 CCCamera::GetBackStatus() const
{
    return GetFromBack(CCOps::kGetBackStatus, CCData::kBackStatus, StatusUse::kMapped, kNoAnswer);
}

UInt32 CCCamera::GetBackPositionFeatures() const
{
    return GetFromBack(CCOps::kGetBackPositionFeatures, CCData::Features(eBackPositionTag), StatusUse::kIgnored);
}

UInt32 CCCamera::GetBackPosition() const
{
    return GetFromBack(CCOps::kGetBackPosition, CCData::kBackPosition, StatusUse::kMapped, kNoAnswer);
}

TKType CCCamera::GetBodyName(TKString& name) const
{
    BodyOnly(CCOps::kGetBodyName, [&](const CCBodyPlugIn& body, QVPHandle handle) {
        return body.GetString(handle, CCData::kBodyName, name);
    });
    return mBodyType.load();
}

void CCCamera::GetThumbnailInfo(CCImageInfo* info) const
{
    BackOnly(CCOps::kGetThumbnailInfo, [&](const CCBackPlugIn& back, QVPHandle handle) {
        return back.GetImageInfo(handle, eThumbnailInfoTag, info, 0);
    });
}

void CCCamera::GetThumbnailData(UInt32 planeSize, void* plane0, void* plane1, void* plane2) const
{
    BackOnly(CCOps::kGetThumbnailData, [&](const CCBackPlugIn& back, QVPHandle handle) {
        return back.GetThumbnailData(handle, eThumbnailDataTag, planeSize, plane0, plane1, plane2, 0);
    });
}

UInt32 CCCamera::GetBlemishDataSize() const
{
    return GetFromBack(CCOps::kGetBlemishDataSize, CCData::kBlemishDataSize, StatusUse::kMapped);
}

void CCCamera::GetBlemishData(const CCBuffer& buffer) const
{
    const CCOp& op = CCOps::kGetBlemishData;
    if (buffer.data == nullptr) {
        CCLogLine(op, " buffer == NULL");
        tk_raise(XOSErr(eQVP_BadParameter), kSourceFile, __LINE__);
    }
    if (buffer.size == 0)
        CCRaiseBadParameter(op, " buffer size == 0");
    // The plug-in takes a 32-bit size; a larger buffer offers it the most it
    // can name.
    const auto size = static_cast<UInt32>(std::min<UInt64>(buffer.size, std::numeric_limits<UInt32>::max()));
    BackOnly(op,
             [&](const CCBackPlugIn& back, QVPHandle handle) { return back.GetBlemishData(handle, size, buffer.data); });
}

void CCCamera::GetLinearizationData(UInt32 count, double* values) const
{
    const CCOp& op = CCOps::kGetLinearizationData;
    if (values == nullptr)
        CCRaiseBadParameter(op, " buffer == NULL");
    if (count == 0)
        CCRaiseBadParameter(op, " buffer size == 0");
    BackOnly(op, [&](const CCBackPlugIn& back, QVPHandle handle) {
        return back.GetLinearizationData(handle, count, values);
    });
}
