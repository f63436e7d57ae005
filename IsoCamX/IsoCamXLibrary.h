// The one IsoCamX object of the process: it loads IsoCam, forwards the calls,
// shares IsoCam's one initialisation between the registered clients, fans
// IsoCam's general events out to them and replays the devices announced so
// far to each client that registers late.
#pragma once

#include "IsoCamTypes.h"
#include "TKCriticalSection.h"
#include "TKList.h"
#include "TKPath.h"
#include "TKPlugin.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

class IsoCamX {
public:
    // One registered client.
    struct Callback {
        std::uint64_t id = 0;
        FireC_GENERAL_CALLBACK callback = nullptr;
        void* user = nullptr;
    };

    // One device announced by IsoCam and not removed since.
    struct Device {
        std::uint64_t guid = 0;
        std::int32_t camera = 0;
    };

    static IsoCamX& GetInstance();

    virtual ~IsoCamX();
    IsoCamX(const IsoCamX&) = delete;
    IsoCamX& operator=(const IsoCamX&) = delete;

    FireC_RES SetErrorCallback(FireC_TRACE_CALLBACK callback, fuint mask, fuint verbosity, void* user);
    FireC_RES GetVersion(FireC_COMP component, FireC_VERSION* version);
    FireC_RES Init(void** handle, FireC_GENERAL_CALLBACK callback, fusrval user);
    FireC_RES Exit(void* handle);
    FireC_RES FindCameras(fuint64 mask, fuint* count, fuint64* guids);
    FireC_RES ConnectCamera(fuint64 guid, FireC_DEVICE_CALLBACK callback, fusrval user);
    FireC_RES ConnectLoader(fuint64 guid);
    FireC_RES GetCameraVersion(fuint64 guid, FireC_VERSION* version);
    FireC_RES DisconnectCamera(fuint64 guid);
    FireC_RES GetFPGAStatus(fuint64 guid, fuint* status);
    FireC_RES GetFPGALoadCapabilities(fuint64 guid, fuint* capabilities);
    FireC_RES OperateCommand(fuint64 guid, FireC_REQUEST* request);
    FireC_RES SendCommands(fuint64 guid, fuint count, FireC_REQUEST** requests, FireC_RESPONSE_CALLBACK callback,
                           fusrval user);
    FireC_RES WriteDataToCamera(fuint64 guid, fuint length, fuint8* data, fuint dataId, fuint set, fuint8* parameter,
                                fuint timeout);
    FireC_RES ReadDataFromCamera(fuint64 guid, fuint length, fuint8* data, fuint dataId, fuint set, fuint8* parameter,
                                 fuint timeout);
    FireC_RES ConfigureFrame(fuint64 guid, FireC_FRAME_FEATURES* features);
    FireC_RES ConfigureFrameInterim(fuint64 guid, FireC_FRAME_FEATURES* features);
    FireC_RES ConfigureFrameEx(fuint64 guid, FireC_FRAME_FEATURES* features, fuint mode);
    FireC_RES QueryFrame(fuint64 guid, FireC_FRAME_FEATURES* features);
    FireC_RES OpenFrameTransfer(fuint64 guid, FireC_FRAME_SEQUENCE* sequence);
    FireC_RES CloseFrameTransfer(fuint64 guid);
    FireC_RES StartAcquisition(fuint64 guid, FireC_ACQPARA* parameters);
    FireC_RES AbortAcquisition(fuint64 guid);
    FireC_RES InternConfig(fuint64 guid, void* value, fuint id);
    fint GetFrameTransferMode(fuint64 guid);
    FireC_FRAME_FEATURES* Alloc_FRAME_FEATURES(fuint count);
    FireC_FRAME_SEQUENCE* Alloc_FRAME_SEQUENCE(fuint count);
    FireC_ACQPARA* Alloc_ACQPARA(fuint count);
    void Free(void* record);

    // Brings the device list in line with IsoCam's current camera search and
    // tells every client of each camera that came or went meanwhile.
    void UpdateDevices();

protected:
    // Runs on IsoCam's callback thread for each general event.
    virtual void DoGeneralCallback(FireC_GEN_STATUS status, fuint nodes, fuint cameras, fuint64 guid);

private:
    IsoCamX();

    // libIsoCam.so in the folder of this library, or an empty path when it
    // is not there.
    static TKPath GetPath();
    static void GeneralCallback(FireC_GEN_STATUS status, fusrval user, fuint nodes, fuint cameras, fuint64 guid);

    // Under the device lock; 1 when the list changed, else 0.
    int AddDevice(fuint64 guid, std::int32_t camera);
    int DelDevice(fuint64 guid);
    // Replays the device list to one client (callback lock held).
    void InformGeneralCallback(FireC_GENERAL_CALLBACK callback, void* user);
    // Calls every registered client (callback lock held).
    void CallClients(FireC_GEN_STATUS status, fuint nodes, fuint cameras, fuint64 guid);
    // Index of the client with this id, or TKList's invalid index.
    std::uint64_t FindClient(std::uint64_t id);
    fuint CameraCount();
    // With the callback lock entered once by hold: waits, without the lock,
    // until no last FireC_Exit is shutting IsoCam down.
    void WaitOutShutdown(TKConditionalCriticalSectionAutoBlock& hold);
    void SetShuttingDown(bool on);

    // IsoCam's functions, in the order of the names they are resolved by.
    struct EntryPoints {
        FireC_RES (*SetErrorCallback)(FireC_TRACE_CALLBACK, fuint, fuint, void*) = nullptr;
        FireC_RES (*GetVersion)(FireC_COMP, FireC_VERSION*) = nullptr;
        FireC_RES (*Init)(FireC_GENERAL_CALLBACK, fusrval) = nullptr;
        FireC_RES (*Exit)() = nullptr;
        FireC_RES (*FindCameras)(fuint64, fuint*, fuint64*) = nullptr;
        FireC_RES (*ConnectCamera)(fuint64, FireC_DEVICE_CALLBACK, fusrval) = nullptr;
        FireC_RES (*ConnectLoader)(fuint64) = nullptr;
        FireC_RES (*GetCameraVersion)(fuint64, FireC_VERSION*) = nullptr;
        FireC_RES (*DisconnectCamera)(fuint64) = nullptr;
        FireC_RES (*GetFPGAStatus)(fuint64, fuint*) = nullptr;
        FireC_RES (*GetFPGALoadCapabilities)(fuint64, fuint*) = nullptr;
        FireC_RES (*OperateCommand)(fuint64, FireC_REQUEST*) = nullptr;
        FireC_RES (*SendCommands)(fuint64, fuint, FireC_REQUEST**, FireC_RESPONSE_CALLBACK, fusrval) = nullptr;
        FireC_RES (*WriteDataToCamera)(fuint64, fuint, fuint8*, fuint, fuint, fuint8*, fuint) = nullptr;
        FireC_RES (*ReadDataFromCamera)(fuint64, fuint, fuint8*, fuint, fuint, fuint8*, fuint) = nullptr;
        FireC_RES (*ConfigureFrame)(fuint64, FireC_FRAME_FEATURES*) = nullptr;
        FireC_RES (*ConfigureFrameInterim)(fuint64, FireC_FRAME_FEATURES*) = nullptr;
        FireC_RES (*ConfigureFrameEx)(fuint64, FireC_FRAME_FEATURES*, fuint) = nullptr;
        FireC_RES (*QueryFrame)(fuint64, FireC_FRAME_FEATURES*) = nullptr;
        FireC_RES (*OpenFrameTransfer)(fuint64, FireC_FRAME_SEQUENCE*) = nullptr;
        FireC_RES (*CloseFrameTransfer)(fuint64) = nullptr;
        FireC_RES (*StartAcquisition)(fuint64, FireC_ACQPARA*) = nullptr;
        FireC_RES (*AbortAcquisition)(fuint64) = nullptr;
        FireC_RES (*InternConfig)(fuint64, void*, fuint) = nullptr;
        fint (*GetFrameTransferMode)(fuint64) = nullptr;
        FireC_FRAME_FEATURES* (*Alloc_FRAME_FEATURES)(fuint) = nullptr;
        FireC_FRAME_SEQUENCE* (*Alloc_FRAME_SEQUENCE)(fuint) = nullptr;
        FireC_ACQPARA* (*Alloc_ACQPARA)(fuint) = nullptr;
        void (*Free)(void*) = nullptr;
    };
    void ResolveEntryPoints();

    TKPlugin mBundle;
    std::int32_t mLoaded = 0;
    EntryPoints mEntry;
    std::uint32_t mIdCounter = 0;
    TKList<Callback> mClients;
    TKCriticalSection mCallbackLock;
    TKList<Device> mDevices;
    TKCriticalSection mDeviceLock;
    std::uint32_t mCameraCount = 0;

    // Set while the last FireC_Exit shuts IsoCam down without the callback
    // lock; written under the callback lock and the shutdown mutex, so
    // either one is enough to read it.
    bool mShuttingDown = false;
    std::mutex mShutdownMutex;
    std::condition_variable mShutdownDone;
};
