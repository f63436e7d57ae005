// A bound camera-back plug-in: the back entries (nine required, fifteen
// optional) and the back's own data calls with their record conversions.
// A missing optional entry answers 1013 (MountPath: false;
// DisconnectAndReconnectCurrentBack: nothing).
#pragma once

#include "CCPlugIn.h"

class TKPath;

class CC_EXPORT CCBackPlugIn : public CCPlugIn {
public:
    // Binds the common and back entries. Throws std::logic_error
    // "Incomplete PlugIn, missing required calls!" when a back entry is
    // missing (the bundle is released with the exception).
    explicit CCBackPlugIn(std::unique_ptr<TKPlugin> bundle);
    ~CCBackPlugIn() override;

    // Starts the plug-in: BackInit with the connect function and this object
    // as user pointer.
    void Init(CAMBACKConnect connect);
    QVPHandle Connect(UInt64 guid, PluginCallbackIF* callbacks) const;
    TKStatus Disconnect(QVPHandle handle) const;
    TKStatus AutoDetectBody(QVPHandle handle, UInt32* bodyType) const;
    TKStatus StartAcquisition(QVPHandle handle, void* buffer, UInt32 size, UInt32 multiShotIndex,
                              CAMBACKAcquisitionStatus status, void* user) const;
    TKStatus AbortAcquisition(QVPHandle handle) const;
    void DisconnectAndReconnectCurrentBack() const;
    TKStatus PrepareAcquisition(QVPHandle handle) const;
    // The value is written, widened, whatever the status.
    TKStatus EnableAcquisition(QVPHandle handle, unsigned long* value) const;
    TKStatus DisableAcquisition(QVPHandle handle) const;
    TKStatus GetBlackRef(QVPHandle handle, void* buffer, UInt32 size, double integrationTime,
                         CAMBACKAcquisitionStatus status, void* user) const;
    TKStatus GetWhiteRef(QVPHandle handle, void* buffer, UInt32 size) const;
    TKStatus LoadWhiteRef(QVPHandle handle, void* buffer, UInt32 size, const TKPath& path) const;
    TKStatus SaveWhiteRef(QVPHandle handle, const CCRawImage& image, const TKPath& path) const;
    TKStatus SetCameraDataPath(QVPHandle handle, const TKPath& path, QVPProgress* progress, void* user) const;
    TKStatus CopyCameraData(QVPHandle handle, const TKPath& path, QVPProgress* progress, void* user) const;
    bool MountPath(const UInt16* path) const;
    TKStatus UnmountPath(const UInt16* path) const;
    TKStatus StorageEnableTransfer(QVPHandle handle) const;
    TKStatus StorageDisableTransfer(QVPHandle handle) const;
    TKStatus StorageGetBlackRef(QVPHandle handle, void* buffer, UInt32 size, CAMBACKStorageStatus status, void* user,
                                UInt64 imageID) const;
    TKStatus StorageGetImage(QVPHandle handle, void* buffer, UInt32 size, CAMBACKStorageStatus status, void* user,
                             UInt64 imageID) const;
    TKStatus StorageGetImageBufferSize(QVPHandle handle, UInt32* size, UInt64 imageID) const;

    // 'BRVA': the verdict is written on status 0.
    TKStatus IsBlackRefValid(QVPHandle handle, const CCMetaData& image, const CCMetaData* first,
                             const CCMetaData* second, int* verdict, UInt64 imageID) const;
    // 'INAC'.
    TKStatus GetAcquisitionModeByIndex(QVPHandle handle, UInt32 index, UInt32* mode, TKString& name) const;
    // 'IINA' or 'BINA' with the mode as index.
    TKStatus GetImageInfoForAcquisitionMode(QVPHandle handle, TKType id, TKType mode, CCImageInfo* info) const;
    // 'IINF', 'BINF', 'WINF', 'THIN' or 'BTIN'.
    TKStatus GetImageInfo(QVPHandle handle, TKType id, CCImageInfo* info, UInt64 imageID) const;
    // 'IMET', 'BMET' or 'WMET': every field travels both ways.
    TKStatus GetImageMetaData(QVPHandle handle, TKType id, CCMetaData* meta, UInt64 imageID) const;
    TKStatus GetScannerData(QVPHandle handle, TKType mode, CCScannerData* data) const;
    TKStatus SetScannerData(QVPHandle handle, TKType mode, const CCScannerData* data) const;
    TKStatus GetBackMetaData(QVPHandle handle, CCBackMetaData* meta) const;
    // 'THDA' or 'BTDA'.
    TKStatus GetThumbnailData(QVPHandle handle, TKType id, UInt32 planeSize, void* plane0, void* plane1,
                              void* plane2, UInt64 imageID) const;
    TKStatus GetBlemishData(QVPHandle handle, UInt32 size, void* data) const;
    TKStatus GetLinearizationData(QVPHandle handle, UInt32 count, double* values) const;
    TKStatus OpenShutter(QVPHandle handle, bool open) const;
    // 'STOR' with 'BRHI' (count taken from the answer, at most the capacity)
    // or 'BRTH' (the caller's capacity converted, its count left as set).
    TKStatus StorageGetBlackRefHint(QVPHandle handle, CCBlackRefHint* hint, UInt64 imageID) const;
    TKStatus StorageGetThumbnailBlackRefHint(QVPHandle handle, CCBlackRefHint* hint, UInt64 imageID) const;

private:
    struct BackEntries {
        PIBackInitFn BackInit = nullptr;
        PIBackProbeFn BackProbe = nullptr;
        PIAutoDetectBodyFn AutoDetectBody = nullptr;
        PIBackConnectFn BackConnect = nullptr;
        PIHandleFn BackDisconnect = nullptr;
        PIStartAcquisitionFn StartAcquisition = nullptr;
        PIHandleFn AbortAcquisition = nullptr;
        PIPathProgressFn SetCameraDataPath = nullptr;
        PIPathProgressFn CopyCameraData = nullptr;
        PIDisconnectAndReconnectFn DisconnectAndReconnectCurrentBack = nullptr;
        PIHandleFn PrepareAcquisition = nullptr;
        PIEnableAcquisitionFn EnableAcquisition = nullptr;
        PIHandleFn DisableAcquisition = nullptr;
        PIGetBlackRefFn GetBlackRef = nullptr;
        PIGetWhiteRefFn GetWhiteRef = nullptr;
        PILoadWhiteRefFn LoadWhiteRef = nullptr;
        PISaveWhiteRefFn SaveWhiteRef = nullptr;
        PIMountPathFn MountPath = nullptr;
        PIUnmountPathFn UnmountPath = nullptr;
        PIHandleFn EnableTransfer = nullptr;
        PIHandleFn DisableTransfer = nullptr;
        PIStorageDownloadFn StorageGetBlackRef = nullptr;
        PIStorageGetImageBufferSizeFn StorageGetImageBufferSize = nullptr;
        PIStorageDownloadFn StorageGetImage = nullptr;
    };

    TKStatus GetHint(QVPHandle handle, TKType subId, CCBlackRefHint* hint, UInt64 imageID, bool takeCount) const;

    BackEntries mBack;
};
