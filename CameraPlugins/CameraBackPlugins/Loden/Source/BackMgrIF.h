// BackMgrIF: the manager of a back plug-in, the one object its exported C
// functions talk to (CameraBackPlugin). Each back plug-in's manager source
// sets GetInstance to its own factory; the entry points reach the manager
// through it. Failures are reported as exceptions, which the entry points
// turn into status results.
#pragma once

#include "CameraPlugInEntries.h"
#include "TKPath.h"

class BackMgrIF {
public:
    virtual void Init(CAMBACKConnect connect, void* user) = 0;
    virtual void Exit() = 0;
    virtual UInt32 GetSupportedDataVersion(void* handle, TKType tag, TKType subtag) const = 0;
    virtual bool HasData(void* handle, TKType tag, TKType subtag) const = 0;
    virtual TKStatus SetData(void* handle, QVPData* data, QVPProgress* progress, void* user) = 0;
    virtual TKStatus GetData(void* handle, QVPData* data, QVPProgress* progress, void* user) = 0;
    virtual bool Probe(UInt64 guid) = 0;
    virtual TKStatus AutoDetectBody(void* handle, UInt32& bodyType) = 0;
    virtual void* Connect(UInt64 guid, PluginCallbackIF* callbacks) = 0;
    virtual TKStatus Disconnect(void* handle) = 0;
    virtual TKStatus GetWhiteRef(void* handle, void* buffer, UInt32 size) = 0;
    virtual TKStatus LoadWhiteRef(void* handle, void* buffer, UInt32 size, const TKPath& file) = 0;
    virtual TKStatus SaveWhiteRef(void* handle, const void* buffer, UInt32 size, const PIImageInfo& info,
                                  const PIMetaData& meta, const TKPath& file) = 0;
    virtual TKStatus SetCameraDataPath(void* handle, const TKPath& folder, QVPProgress* progress, void* user) = 0;
    virtual TKStatus CopyCameraData(void* handle, const TKPath& folder, QVPProgress* progress, void* user) = 0;
    virtual void DisconnectAndReconnectCurrentBack() = 0;
    virtual TKStatus PrepareAcquisition(void* handle) = 0;
    virtual TKStatus EnableAcquisition(void* handle, UInt32& value) = 0;
    virtual TKStatus DisableAcquisition(void* handle) = 0;
    virtual TKStatus StartAcquisition(void* handle, void* buffer, UInt32 size, UInt32 multiShotIndex,
                                      CAMBACKAcquisitionStatus status, void* user) = 0;
    virtual TKStatus GetBlackRef(void* handle, void* buffer, UInt32 size, double integrationTime,
                                 CAMBACKAcquisitionStatus status, void* user) = 0;
    virtual TKStatus AbortAcquisition(void* handle) = 0;
    virtual TKStatus Capture(void* handle) = 0;
    virtual ~BackMgrIF() = default;

    // Defined by each plug-in's manager source: builds the manager on its
    // first call and answers it.
    static BackMgrIF* (*const GetInstance)();
    // Set from GetInstance while the plug-in loads.
    static BackMgrIF* sInstance;
};
