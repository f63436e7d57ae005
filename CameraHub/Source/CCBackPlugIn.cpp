#include "CCBackPlugIn.h"

#include "CCDebug.h"
#include "TKLogFile.h"
#include "TKPath.h"
#include "TKPlugin.h"
#include "XErr.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr const char* kSourceFile = "Source/CCBackPlugIn";

// A metadata record as it crosses in 'BRVA': every field but the light
// metering mode and the four further mode words.
PIMetaData ValidityCopy(const CCMetaData& meta)
{
    PIMetaData wire = CCWireMetaData(meta);
    wire.lightMeteringMode = 0;
    std::fill(std::begin(wire.modeWords), std::end(wire.modeWords), UInt16(0));
    return wire;
}

TKType HintKind(TKType kind)
{
    return kind == eCCBlackRefType_ImageID || kind == eCCBlackRefType_Offset ? kind : 0;
}

} // namespace

CCBackPlugIn::CCBackPlugIn(std::unique_ptr<TKPlugin> bundle) : CCPlugIn(std::move(bundle))
{
    std::vector<std::string> missing;
    Bind(mBack.BackInit, "BackInit", true, missing);
    Bind(mBack.BackProbe, "BackProbe", true, missing);
    Bind(mBack.AutoDetectBody, "AutoDetectBody", true, missing);
    Bind(mBack.BackConnect, "BackConnect", true, missing);
    Bind(mBack.BackDisconnect, "BackDisconnect", true, missing);
    Bind(mBack.StartAcquisition, "StartAcquisition", true, missing);
    Bind(mBack.AbortAcquisition, "AbortAcquisition", true, missing);
    Bind(mBack.SetCameraDataPath, "SetCameraDataPath", true, missing);
    Bind(mBack.CopyCameraData, "CopyCameraData", true, missing);
    Bind(mBack.DisconnectAndReconnectCurrentBack, "DisconnectAndReconnectCurrentBack", false, missing);
    Bind(mBack.PrepareAcquisition, "PrepareAcquisition", false, missing);
    Bind(mBack.EnableAcquisition, "EnableAcquisition", false, missing);
    Bind(mBack.DisableAcquisition, "DisableAcquisition", false, missing);
    Bind(mBack.GetBlackRef, "GetBlackRef", false, missing);
    Bind(mBack.GetWhiteRef, "GetWhiteRef", false, missing);
    Bind(mBack.LoadWhiteRef, "LoadWhiteRef", false, missing);
    Bind(mBack.SaveWhiteRef, "SaveWhiteRef", false, missing);
    Bind(mBack.MountPath, "MountPath", false, missing);
    Bind(mBack.UnmountPath, "UnmountPath", false, missing);
    Bind(mBack.EnableTransfer, "EnableTransfer", false, missing);
    Bind(mBack.DisableTransfer, "DisableTransfer", false, missing);
    Bind(mBack.StorageGetBlackRef, "StorageGetBlackRef", false, missing);
    Bind(mBack.StorageGetImageBufferSize, "StorageGetImageBufferSize", false, missing);
    Bind(mBack.StorageGetImage, "StorageGetImage", false, missing);
    RefuseIfMissing(missing, "CCBackPlugIn::CCBackPlugIn(TKPlugin *)", "Incomplete PlugIn, missing required calls!", kSourceFile);
}

CCBackPlugIn::~CCBackPlugIn() = default;

void CCBackPlugIn::Init(CAMBACKConnect connect) { mBack.BackInit(connect, this); }

QVPHandle CCBackPlugIn::Connect(UInt64 guid, PluginCallbackIF* callbacks) const
{
    return mBack.BackConnect(guid, callbacks);
}

TKStatus CCBackPlugIn::Disconnect(QVPHandle handle) const { return mBack.BackDisconnect(handle); }

TKStatus CCBackPlugIn::AutoDetectBody(QVPHandle handle, UInt32* bodyType) const
{
    return mBack.AutoDetectBody(handle, bodyType);
}

TKStatus CCBackPlugIn::StartAcquisition(QVPHandle handle, void* buffer, UInt32 size, UInt32 multiShotIndex,
                                        CAMBACKAcquisitionStatus status, void* user) const
{
    return mBack.StartAcquisition(handle, buffer, size, multiShotIndex, status, user);
}

TKStatus CCBackPlugIn::AbortAcquisition(QVPHandle handle) const { return mBack.AbortAcquisition(handle); }

void CCBackPlugIn::DisconnectAndReconnectCurrentBack() const
{
    if (mBack.DisconnectAndReconnectCurrentBack)
        mBack.DisconnectAndReconnectCurrentBack();
}

TKStatus CCBackPlugIn::PrepareAcquisition(QVPHandle handle) const
{
    return CallOptional(mBack.PrepareAcquisition, eQVP_NotImplemented, handle);
}

TKStatus CCBackPlugIn::EnableAcquisition(QVPHandle handle, unsigned long* value) const
{
    if (!mBack.EnableAcquisition)
        return eQVP_NotImplemented;
    UInt32 answer = 0;
    const TKStatus status = mBack.EnableAcquisition(handle, &answer);
    if (value != nullptr)
        *value = answer;
    return status;
}

TKStatus CCBackPlugIn::DisableAcquisition(QVPHandle handle) const
{
    return CallOptional(mBack.DisableAcquisition, eQVP_NotImplemented, handle);
}

TKStatus CCBackPlugIn::GetBlackRef(QVPHandle handle, void* buffer, UInt32 size, double integrationTime,
                                   CAMBACKAcquisitionStatus status, void* user) const
{
    return CallOptional(mBack.GetBlackRef, eQVP_NotImplemented, handle, buffer, size, integrationTime, status, user);
}

TKStatus CCBackPlugIn::GetWhiteRef(QVPHandle handle, void* buffer, UInt32 size) const
{
    return CallOptional(mBack.GetWhiteRef, eQVP_NotImplemented, handle, buffer, size);
}

TKStatus CCBackPlugIn::LoadWhiteRef(QVPHandle handle, void* buffer, UInt32 size, const TKPath& path) const
{
    const TKString text = path.GetFilePath();
    return CallOptional(mBack.LoadWhiteRef, eQVP_NotImplemented, handle, buffer, size, text.GetUniCharString());
}

TKStatus CCBackPlugIn::SaveWhiteRef(QVPHandle handle, const CCRawImage& image, const TKPath& path) const
{
    const TKString text = path.GetFilePath();
    const PIImageInfo info = CCWireImageInfo(image.imageInfo);
    const PIMetaData meta = CCWireMetaData(image.metaData);
    return CallOptional(mBack.SaveWhiteRef, eQVP_NotImplemented, handle, static_cast<const void*>(image.buffer.data),
                        static_cast<UInt32>(image.buffer.size), &info, &meta, text.GetUniCharString());
}

TKStatus CCBackPlugIn::SetCameraDataPath(QVPHandle handle, const TKPath& path, QVPProgress* progress,
                                         void* user) const
{
    const TKString text = path.GetFilePath();
    return mBack.SetCameraDataPath(handle, text.GetUniCharString(), progress, user);
}

TKStatus CCBackPlugIn::CopyCameraData(QVPHandle handle, const TKPath& path, QVPProgress* progress, void* user) const
{
    const TKString text = path.GetFilePath();
    return mBack.CopyCameraData(handle, text.GetUniCharString(), progress, user);
}

bool CCBackPlugIn::MountPath(const UInt16* path) const { return mBack.MountPath ? mBack.MountPath(path) : false; }

TKStatus CCBackPlugIn::UnmountPath(const UInt16* path) const
{
    return CallOptional(mBack.UnmountPath, eQVP_NotImplemented, path);
}

TKStatus CCBackPlugIn::StorageEnableTransfer(QVPHandle handle) const
{
    return CallOptional(mBack.EnableTransfer, eQVP_NotImplemented, handle);
}

TKStatus CCBackPlugIn::StorageDisableTransfer(QVPHandle handle) const
{
    return CallOptional(mBack.DisableTransfer, eQVP_NotImplemented, handle);
}

TKStatus CCBackPlugIn::StorageGetBlackRef(QVPHandle handle, void* buffer, UInt32 size, CAMBACKStorageStatus status,
                                          void* user, UInt64 imageID) const
{
    return CallOptional(mBack.StorageGetBlackRef, eQVP_NotImplemented, imageID, handle, buffer, size, status, user);
}

TKStatus CCBackPlugIn::StorageGetImage(QVPHandle handle, void* buffer, UInt32 size, CAMBACKStorageStatus status,
                                       void* user, UInt64 imageID) const
{
    return CallOptional(mBack.StorageGetImage, eQVP_NotImplemented, imageID, handle, buffer, size, status, user);
}

TKStatus CCBackPlugIn::StorageGetImageBufferSize(QVPHandle handle, UInt32* size, UInt64 imageID) const
{
    return CallOptional(mBack.StorageGetImageBufferSize, eQVP_NotImplemented, imageID, handle, size);
}

TKStatus CCBackPlugIn::IsBlackRefValid(QVPHandle handle, const CCMetaData& image, const CCMetaData* first,
                                       const CCMetaData* second, int* verdict, UInt64 imageID) const
{
    PIBlackRefValid record{};
    record.image = ValidityCopy(image);
    PIMetaData firstCopy{};
    PIMetaData secondCopy{};
    if (first != nullptr) {
        firstCopy = ValidityCopy(*first);
        record.first = &firstCopy;
    }
    if (second != nullptr) {
        secondCopy = ValidityCopy(*second);
        record.second = &secondCopy;
    }
    const TKStatus status = RequestGet(handle, eBlackRefValidTag, 0, imageID, &record,
                                    sizeof record);
    if (status == eQVP_NoError)
        *verdict = record.verdict;
    return status;
}

TKStatus CCBackPlugIn::GetAcquisitionModeByIndex(QVPHandle handle, UInt32 index, UInt32* mode, TKString& name) const
{
    PIAcquisitionModeInfo info{};
    const TKStatus status = GetRecord(handle, eAcquisitionModeInfoTag, 0, info, index);
    if (status == eQVP_NoError) {
        *mode = info.mode;
        name = CCStringFromPI(info.name);
    }
    return status;
}

TKStatus CCBackPlugIn::GetImageInfoForAcquisitionMode(QVPHandle handle, TKType id, TKType mode,
                                                      CCImageInfo* info) const
{
    PIImageInfo wire{};
    const TKStatus status = GetRecord(handle, id, mode, wire);
    if (status == eQVP_NoError)
        CCCopyImageInfo(wire, *info);
    return status;
}

TKStatus CCBackPlugIn::GetImageInfo(QVPHandle handle, TKType id, CCImageInfo* info, UInt64 imageID) const
{
    PIImageInfo wire{};
    const TKStatus status = GetRecord(handle, id, 0, wire, imageID);
    if (status == eQVP_NoError)
        CCCopyImageInfo(wire, *info);
    return status;
}

TKStatus CCBackPlugIn::GetImageMetaData(QVPHandle handle, TKType id, CCMetaData* meta, UInt64 imageID) const
{
    PIMetaData wire = CCWireMetaData(*meta);
    const TKStatus status = RequestGet(handle, id, 0, imageID, &wire, sizeof wire);
    if (status == eQVP_NoError)
        CCCopyMetaData(wire, *meta);
    return status;
}

TKStatus CCBackPlugIn::GetScannerData(QVPHandle handle, TKType mode, CCScannerData* data) const
{
    PIScannerData wire{};
    const TKStatus status = GetRecord(handle, eScannerDataTag, 0, wire, mode);
    if (status == eQVP_NoError)
        CCCopyScannerData(wire, *data);
    return status;
}

TKStatus CCBackPlugIn::SetScannerData(QVPHandle handle, TKType mode, const CCScannerData* data) const
{
    PIScannerData wire = CCWireScannerData(*data);
    return RequestSet(handle, eScannerDataTag, 0, mode, &wire, sizeof wire);
}

TKStatus CCBackPlugIn::GetBackMetaData(QVPHandle handle, CCBackMetaData* meta) const
{
    PIBackMetaData wire{};
    const TKStatus status = GetRecord(handle, eBackMetaDataTag, 0, wire);
    if (status == eQVP_NoError)
        CCCopyBackMetaData(wire, *meta);
    return status;
}

TKStatus CCBackPlugIn::GetThumbnailData(QVPHandle handle, TKType id, UInt32 planeSize, void* plane0, void* plane1,
                                        void* plane2, UInt64 imageID) const
{
    PIThumbnailRequest request{planeSize, 0, {plane0, plane1, plane2}};
    return RequestGet(handle, id, 0, imageID, &request, sizeof request);
}

TKStatus CCBackPlugIn::GetBlemishData(QVPHandle handle, UInt32 size, void* data) const
{
    return RequestGet(handle, eBlemishDataTag, 0, 0, data, size);
}

TKStatus CCBackPlugIn::GetLinearizationData(QVPHandle handle, UInt32 count, double* values) const
{
    PILinearizationRequest request{count, 0, values};
    return RequestGet(handle, eLinearizationDataTag, 0, 0, &request, sizeof request);
}

TKStatus CCBackPlugIn::OpenShutter(QVPHandle handle, bool open) const
{
    return Send(handle, open ? CCData::kOpenShutter : CCData::kCloseShutter);
}

TKStatus CCBackPlugIn::StorageGetBlackRefHint(QVPHandle handle, CCBlackRefHint* hint, UInt64 imageID) const
{
    return GetHint(handle, eBlackRefHintSubTag, hint, imageID, true);
}

TKStatus CCBackPlugIn::StorageGetThumbnailBlackRefHint(QVPHandle handle, CCBlackRefHint* hint, UInt64 imageID) const
{
    return GetHint(handle, eThumbnailBlackRefHintSubTag, hint, imageID, false);
}

TKStatus CCBackPlugIn::GetHint(QVPHandle handle, TKType subId, CCBlackRefHint* hint, UInt64 imageID,
                               bool takeCount) const
{
    const UInt32 capacity = hint->num;
    if (capacity > 0 && hint->blackRefHintInfo == nullptr)
        return eQVP_BadParameter;
    std::vector<PIBlackRefHintEntry> entries(capacity);
    PIBlackRefHintRequest request{capacity, 0, entries.data()};
    const TKStatus status = RequestGet(handle, eStorageTag, subId, imageID, &request,
                                    sizeof request);
    if (status != eQVP_NoError)
        return status;
    // The answered count never exceeds the entries the caller has room for.
    const UInt32 count = takeCount ? std::min(request.count, capacity) : capacity;
    if (takeCount)
        hint->num = count;
    for (UInt32 i = 0; i < count; ++i) {
        hint->blackRefHintInfo[i].blackRefType = HintKind(entries[i].kind);
        std::memcpy(hint->blackRefHintInfo[i].data, entries[i].data, sizeof entries[i].data);
    }
    return status;
}
