// BackIF: the interface of one connected back of a back plug-in. The back
// manager hands out the invalid back (InvalidBack) where a lookup finds no
// back, so callers always hold a back and ask IsValid instead of testing for
// null.
#pragma once

#include "CameraPlugInEntries.h"
#include "TKList.h"
#include "TKPath.h"
#include "TKString.h"

class BackIF {
public:
    virtual bool IsValid() const = 0;
    virtual UInt64 GetGUID() const = 0;
    // 0 when the id is not supported.
    virtual UInt32 GetSupportedDataVersion(TKType tag, TKType subtag) const = 0;
    virtual bool HasData(TKType tag, TKType subtag) const = 0;
    virtual TKStatus SetData(QVPData* data, QVPProgress* progress, void* user) = 0;
    virtual TKStatus GetData(QVPData* data, QVPProgress* progress, void* user) = 0;
    // The back itself (the handle), null on failure.
    virtual void* Connect(PluginCallbackIF* callbacks) = 0;
    virtual TKStatus Disconnect() = 0;
    virtual TKStatus GetWhiteRef(void* buffer, UInt32 size) = 0;
    virtual TKStatus LoadWhiteRef(void* buffer, UInt32 size, const TKPath& file) = 0;
    virtual TKStatus SaveWhiteRef(const void* buffer, UInt32 size, const PIImageInfo& info, const PIMetaData& meta,
                                  const TKPath& file) = 0;
    virtual TKStatus SetCameraDataPath(const TKPath& folder, QVPProgress* progress, void* user) = 0;
    virtual TKStatus CopyCameraData(const TKPath& folder, QVPProgress* progress, void* user) = 0;
    virtual TKStatus AutoDetectBody(UInt32& bodyType) = 0;
    virtual TKStatus PrepareAcquisition() = 0;
    virtual TKStatus EnableAcquisition(UInt32& value) = 0;
    virtual TKStatus DisableAcquisition() = 0;
    virtual TKStatus StartAcquisition(void* buffer, UInt32 size, UInt32 multiShotIndex,
                                      CAMBACKAcquisitionStatus status, void* user) = 0;
    virtual TKStatus GetBlackRef(void* buffer, UInt32 size, double integrationTime, CAMBACKAcquisitionStatus status,
                                 void* user) = 0;
    virtual TKStatus AbortAcquisition() = 0;
    virtual TKStatus Capture() = 0;
    virtual int TsmHandler(const TKList<TKString>& parameters) = 0;
    virtual ~BackIF() = default;
};
