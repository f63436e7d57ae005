// BackMgr_Loden: the one object of the Loden plug-in that its exported
// functions talk to. It connects the plug-in to the FireWire library
// (IsoCamX), learns from its general events which Loden backs come and go,
// makes one back object per back, tells the camera core about a new back
// once it has stayed on the bus for 3 seconds and about a removed one at
// once, answers the plug-in's own data ids and passes every per-back call to
// the back named by the handle. It also serves the text commands "Loden".
//
// Backs are shared: a per-back call holds its back until it returns, so a
// removal on IsoCam's callback thread never frees a back that the camera
// core is still calling; a handle that names no back (any more) is refused.
//
// Threads: the camera core's threads, IsoCam's callback thread (general
// events, through IsoCamX), the 500 ms timer's thread. Locks: the
// new-camera lock before the backs lock.
#pragma once

#include "BackIF.h"
#include "BackMgrIF.h"
#include "IsoCamX.h"
#include "TKCriticalSection.h"
#include "TKList.h"
#include "TKString.h"
#include "TKTimer.h"

#include <cstdint>
#include <memory>

class BackMgr_Loden : public BackMgrIF, public TKTimer {
public:
    struct NewCamera {
        std::uint64_t guid;
        // Milliseconds of the monotonic clock at its (last) announcement.
        double announcedMs;
    };
    static constexpr double kAttachDelayMs = 3000.0;
    static constexpr unsigned long kTickMs = 500;
    static constexpr const char* sTsmHandlerName = "Loden";

    static BackMgr_Loden& GetInstance();
    static BackMgrIF* BackMgrIF_GetInstance();
    unsigned int GetDebugContext() const { return mDebugContext; }

    // ---- BackMgrIF ----
    void Init(CAMBACKConnect connect, void* user) override;
    void Exit() override;
    UInt32 GetSupportedDataVersion(void* handle, TKType tag, TKType subtag) const override;
    bool HasData(void* handle, TKType tag, TKType subtag) const override;
    TKStatus SetData(void* handle, QVPData* data, QVPProgress* progress, void* user) override;
    TKStatus GetData(void* handle, QVPData* data, QVPProgress* progress, void* user) override;
    bool Probe(UInt64 guid) override;
    TKStatus AutoDetectBody(void* handle, UInt32& bodyType) override;
    void* Connect(UInt64 guid, PluginCallbackIF* callbacks) override;
    TKStatus Disconnect(void* handle) override;
    TKStatus GetWhiteRef(void* handle, void* buffer, UInt32 size) override;
    TKStatus LoadWhiteRef(void* handle, void* buffer, UInt32 size, const TKPath& file) override;
    TKStatus SaveWhiteRef(void* handle, const void* buffer, UInt32 size, const PIImageInfo& info,
                          const PIMetaData& meta, const TKPath& file) override;
    TKStatus SetCameraDataPath(void* handle, const TKPath& folder, QVPProgress* progress, void* user) override;
    TKStatus CopyCameraData(void* handle, const TKPath& folder, QVPProgress* progress, void* user) override;
    void DisconnectAndReconnectCurrentBack() override;
    TKStatus PrepareAcquisition(void* handle) override;
    TKStatus EnableAcquisition(void* handle, UInt32& value) override;
    TKStatus DisableAcquisition(void* handle) override;
    TKStatus StartAcquisition(void* handle, void* buffer, UInt32 size, UInt32 multiShotIndex,
                              CAMBACKAcquisitionStatus status, void* user) override;
    TKStatus GetBlackRef(void* handle, void* buffer, UInt32 size, double integrationTime,
                         CAMBACKAcquisitionStatus status, void* user) override;
    TKStatus AbortAcquisition(void* handle) override;
    TKStatus Capture(void* handle) override;
    ~BackMgr_Loden() noexcept override;

    // ---- timer and events ----
    int SpendTime() override;
    virtual void DoGeneralCallback(FireC_GEN_STATUS status, std::uint32_t nodes, std::uint32_t cameras,
                                   std::uint64_t guid);
    virtual void DoBusReset(std::uint32_t nodes, std::uint32_t cameras);
    virtual void DoDevNodesChanged(std::uint32_t nodes, std::uint32_t cameras);
    virtual void DoNewCamera(std::uint32_t nodes, std::uint32_t cameras, std::uint64_t guid);
    virtual void DoCameraRemoved(std::uint32_t nodes, std::uint32_t cameras, std::uint64_t guid);
    virtual void DoNewDevice(std::uint32_t nodes, std::uint32_t cameras, std::uint64_t guid);
    virtual void DoDeviceRemoved(std::uint32_t nodes, std::uint32_t cameras, std::uint64_t guid);
    virtual void DoOnUserEntryGetOnConnect(std::uint32_t nodes, std::uint32_t cameras, std::uint64_t guid);
    virtual void DoOnUserEntrySetOnConnect(std::uint32_t nodes, std::uint32_t cameras, std::uint64_t guid);
    virtual void DoOnUserEntryGetOnDisconnect(std::uint32_t nodes, std::uint32_t cameras, std::uint64_t guid);
    virtual void DoOnUserEntrySetOnDisconnect(std::uint32_t nodes, std::uint32_t cameras, std::uint64_t guid);
    virtual int DoTsmHandler(const TKString& command, const TKList<TKString>& parameters);

    static void GeneralCallback(FireC_GEN_STATUS status, fusrval user, fuint nodes, fuint cameras, fuint64 guid);
    // The handler of the text commands "Loden".
    static void TsmHandler(const char* line);
    // The words of a command line: blanks and tabs part them; quotes keep
    // them together; outside quotes a backslash makes the next character
    // literal (t, r and n a tab, carriage return and line feed).
    static TKList<TKString> SplitWords(const char* line);

    // Reports pending backs that have been present long enough.
    void CheckNewCameras();

private:
    BackMgr_Loden();

    // The back named by a handle, held for the call; an invalid argument
    // (with the text) for a null handle or one that names no back.
    std::shared_ptr<BackIF> Require(void* handle, const char* text) const;
    // The back of a handle, or null.
    std::shared_ptr<BackIF> Find(void* handle) const;
    std::shared_ptr<BackIF> GetBack(std::uint64_t guid);
    std::shared_ptr<BackIF> CreateBack(std::uint64_t guid);
    bool DestroyBack(const std::shared_ptr<BackIF>& back);
    void ResetBacks();
    void RemovePending(std::uint64_t guid);
    void DebugCommand(const TKList<TKString>& parameters);
    TKStatus GetPlugInData(QVPData& data) const;
    void Log(unsigned int channel, const char* text, std::uint64_t guid = 0) const;

    unsigned int mDebugContext = 0;
    bool mInitialised = false;
    CAMBACKConnect mConnect = nullptr;
    void* mConnectUser = nullptr;
    mutable TKCriticalSection mBacksLock;
    TKList<std::shared_ptr<BackIF>> mBacks;
    // The back the reconnection acts on (0: none).
    std::uint64_t mCurrentGuid = 0;
    void* mFireWire = nullptr;
    TKList<NewCamera> mNewCameras;
    TKCriticalSection mNewCameraLock;
    // Serialises Init and Exit against the event handlers' use of the
    // connect callback.
    mutable TKCriticalSection mConnectLock;
};
