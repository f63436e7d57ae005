#include "IsoCamXLibrary.h"

#include "TKString.h"
#include "XErr.h"

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <vector>

namespace {

constexpr const char* kSource = "IsoCamX/IsoCamXLibrary";

// IsoCam's functions that IsoCamX offers, in the order of the entry points.
const char* const sFunctions[] = {
    "FireC_SetErrorCallback",
    "FireC_GetVersion",
    "FireC_Init",
    "FireC_Exit",
    "FireC_FindCameras",
    "FireC_ConnectCamera",
    "FireC_ConnectLoader",
    "FireC_GetCameraVersion",
    "FireC_DisconnectCamera",
    "FireC_GetFPGAStatus",
    "FireC_GetFPGALoadCapabilities",
    "FireC_OperateCommand",
    "FireC_SendCommands",
    "FireC_WriteDataToCamera",
    "FireC_ReadDataFromCamera",
    "FireC_ConfigureFrame",
    "FireC_ConfigureFrameInterim",
    "FireC_ConfigureFrameEx",
    "FireC_QueryFrame",
    "FireC_OpenFrameTransfer",
    "FireC_CloseFrameTransfer",
    "FireC_StartAcquisition",
    "FireC_AbortAcquisition",
    "FireC_InternConfig",
    "FireC_GetFrameTransferMode",
    "FireC_Alloc_FRAME_FEATURES",
    "FireC_Alloc_FRAME_SEQUENCE",
    "FireC_Alloc_ACQPARA",
    "FireC_Free",
};

// The file name of IsoCam, looked for beside this library only.
const char* const sIsoCam = "libIsoCam.so";

// Room for GUIDs in the re-synchronising camera search.
constexpr fuint kSearchRoom = 64;

// What a forwarded call answers when IsoCam or its function is missing.
constexpr FireC_RES kNoDriver = FireC_RES_NO_DRIVER_INSTALLED;

// Calls an IsoCam function when it was resolved, else answers `missing`.
template <class Result, class... Parameters, class... Arguments>
Result Forward(Result (*function)(Parameters...), Result missing, Arguments... arguments)
{
    return function ? function(arguments...) : missing;
}

template <class Function>
void Bind(Function& entry, TKPlugin& bundle, std::size_t& index)
{
    entry = reinterpret_cast<Function>(bundle.Resolve(sFunctions[index++]));
}

} // namespace

IsoCamX& IsoCamX::GetInstance()
{
    static IsoCamX instance;
    return instance;
}

IsoCamX::IsoCamX() : mBundle(GetPath())
{
    if (mBundle.GetPath().HasPath() && mBundle.Load()) {
        mLoaded = 1;
        ResolveEntryPoints();
    }
}

IsoCamX::~IsoCamX()
{
    // A client that never left keeps IsoCam running, and its threads would
    // run on in code about to be unloaded: shut it down first, calling no
    // client any more.
    bool running = false;
    {
        TKCriticalSectionAutoBlock hold(mCallbackLock);
        running = mClients.Count() != 0;
        mClients.Reset();
    }
    if (running && mEntry.Exit)
        mEntry.Exit();
    mEntry = EntryPoints();
    if (mLoaded)
        mBundle.Unload();
    mLoaded = 0;
}

TKPath IsoCamX::GetPath()
{
    // The folder of the file this code was loaded from. A relative name would
    // depend on the working folder, so only an absolute one is taken; links
    // are followed to the folder the library really lives in.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&IsoCamX::GeneralCallback), &info) == 0 || !info.dli_fname ||
        info.dli_fname[0] != '/')
        return TKPath();
    char* real = realpath(info.dli_fname, nullptr);
    if (!real)
        return TKPath();
    const TKPath self{TKString(real, kTKEncodingUTF8)};
    std::free(real);

    TKPath path;
    self.GetParentFileSpecifier(path);
    if (!path.HasPath())
        return TKPath();
    path.AppendPathComponent(TKString(sIsoCam));
    FSRef ref;
    if (!path.GetFSRef(ref))
        return TKPath();
    return path;
}

void IsoCamX::ResolveEntryPoints()
{
    std::size_t index = 0;
    Bind(mEntry.SetErrorCallback, mBundle, index);
    Bind(mEntry.GetVersion, mBundle, index);
    Bind(mEntry.Init, mBundle, index);
    Bind(mEntry.Exit, mBundle, index);
    Bind(mEntry.FindCameras, mBundle, index);
    Bind(mEntry.ConnectCamera, mBundle, index);
    Bind(mEntry.ConnectLoader, mBundle, index);
    Bind(mEntry.GetCameraVersion, mBundle, index);
    Bind(mEntry.DisconnectCamera, mBundle, index);
    Bind(mEntry.GetFPGAStatus, mBundle, index);
    Bind(mEntry.GetFPGALoadCapabilities, mBundle, index);
    Bind(mEntry.OperateCommand, mBundle, index);
    Bind(mEntry.SendCommands, mBundle, index);
    Bind(mEntry.WriteDataToCamera, mBundle, index);
    Bind(mEntry.ReadDataFromCamera, mBundle, index);
    Bind(mEntry.ConfigureFrame, mBundle, index);
    Bind(mEntry.ConfigureFrameInterim, mBundle, index);
    Bind(mEntry.ConfigureFrameEx, mBundle, index);
    Bind(mEntry.QueryFrame, mBundle, index);
    Bind(mEntry.OpenFrameTransfer, mBundle, index);
    Bind(mEntry.CloseFrameTransfer, mBundle, index);
    Bind(mEntry.StartAcquisition, mBundle, index);
    Bind(mEntry.AbortAcquisition, mBundle, index);
    Bind(mEntry.InternConfig, mBundle, index);
    Bind(mEntry.GetFrameTransferMode, mBundle, index);
    Bind(mEntry.Alloc_FRAME_FEATURES, mBundle, index);
    Bind(mEntry.Alloc_FRAME_SEQUENCE, mBundle, index);
    Bind(mEntry.Alloc_ACQPARA, mBundle, index);
    Bind(mEntry.Free, mBundle, index);
    static_assert(sizeof sFunctions / sizeof sFunctions[0] == 29, "one name per entry point");
}

// ---- registration ----

FireC_RES IsoCamX::Init(void** handle, FireC_GENERAL_CALLBACK callback, fusrval user)
{
    TKConditionalCriticalSectionAutoBlock hold(mCallbackLock, true);
    WaitOutShutdown(hold);
    const std::uint32_t id = ++mIdCounter;
    if (!mEntry.Init)
        return FireC_RES_NO_DRIVER_INSTALLED;
    if (!handle)
        return FireC_RES_ILLEGAL_PARAMETER;

    FireC_RES result = FireC_RES_OK;
    if (mClients.Count() == 0) {
        result = mEntry.Init(&IsoCamX::GeneralCallback, this);
        // IsoCam stayed uninitialised: register nobody, so the next client
        // tries again.
        if (result != FireC_RES_OK)
            return result;
    }
    mClients.Append(Callback{id, callback, user});
    *handle = reinterpret_cast<void*>(std::uintptr_t(id));
    InformGeneralCallback(callback, user);
    return result;
}

FireC_RES IsoCamX::Exit(void* handle)
{
    TKConditionalCriticalSectionAutoBlock hold(mCallbackLock, true);
    if (!mEntry.Exit)
        return FireC_RES_NO_DRIVER_INSTALLED;
    const std::uint64_t index = FindClient(std::uint64_t(reinterpret_cast<std::uintptr_t>(handle)));
    if (!handle || index == TKList<Callback>::invalid)
        return FireC_RES_ILLEGAL_PARAMETER;
    mClients.Delete(index);
    if (mClients.Count() != 0)
        return FireC_RES_OK;

    // IsoCam's FireC_Exit joins its callback thread, which may be waiting for
    // the callback lock to fan an event out (to nobody now): let go of the
    // lock, and hold registrations off until IsoCam is down.
    SetShuttingDown(true);
    hold.Leave();
    const FireC_RES result = mEntry.Exit();
    hold.Enter();
    {
        TKCriticalSectionAutoBlock devices(mDeviceLock);
        mDevices.Reset();
        mCameraCount = 0;
    }
    SetShuttingDown(false);
    return result;
}

void IsoCamX::WaitOutShutdown(TKConditionalCriticalSectionAutoBlock& hold)
{
    while (mShuttingDown) {
        hold.Leave();
        {
            std::unique_lock<std::mutex> lock(mShutdownMutex);
            mShutdownDone.wait(lock, [this] { return !mShuttingDown; });
        }
        hold.Enter();
    }
}

void IsoCamX::SetShuttingDown(bool on)
{
    {
        std::lock_guard<std::mutex> lock(mShutdownMutex);
        mShuttingDown = on;
    }
    if (!on)
        mShutdownDone.notify_all();
}

std::uint64_t IsoCamX::FindClient(std::uint64_t id)
{
    std::uint64_t index = 0;
    for (auto* node = mClients.Element(0); node; node = node->Next(), ++index)
        if (static_cast<const Callback&>(*node).id == id)
            return index;
    return TKList<Callback>::invalid;
}

// ---- general events ----

void IsoCamX::GeneralCallback(FireC_GEN_STATUS status, fusrval user, fuint nodes, fuint cameras, fuint64 guid)
{
    if (!user)
        return;
    // IsoCam's callback thread is C code: nothing may be thrown into it.
    try {
        static_cast<IsoCamX*>(user)->DoGeneralCallback(status, nodes, cameras, guid);
    } catch (...) {
        LogCaughtException(kSource, __LINE__);
    }
}

void IsoCamX::DoGeneralCallback(FireC_GEN_STATUS status, fuint nodes, fuint cameras, fuint64 guid)
{
    TKCriticalSectionAutoBlock hold(mCallbackLock);
    switch (status) {
    case FireC_GEN_STATUS_NEW_CAMERA:
        AddDevice(guid, 1);
        break;
    case FireC_GEN_STATUS_CAMERA_REMOVED:
    case FireC_GEN_STATUS_DEVICE_REMOVED:
        DelDevice(guid);
        break;
    case FireC_GEN_STATUS_NEW_DEVICE:
        AddDevice(guid, 0);
        break;
    default:
        break;
    }
    CallClients(status, nodes, cameras, guid);
}

void IsoCamX::CallClients(FireC_GEN_STATUS status, fuint nodes, fuint cameras, fuint64 guid)
{
    // A client may register or remove clients from its callback (the lock is
    // recursive): walk the ids of this moment and skip those removed since.
    std::vector<std::uint64_t> ids;
    ids.reserve(mClients.Count());
    for (auto* node = mClients.Element(0); node; node = node->Next())
        ids.push_back(static_cast<const Callback&>(*node).id);
    for (const std::uint64_t id : ids) {
        const std::uint64_t index = FindClient(id);
        if (index == TKList<Callback>::invalid)
            continue;
        const Callback client = *mClients.Get(index);
        if (client.callback)
            client.callback(status, client.user, nodes, cameras, guid);
    }
}

int IsoCamX::AddDevice(fuint64 guid, std::int32_t camera)
{
    TKCriticalSectionAutoBlock hold(mDeviceLock);
    for (auto* node = mDevices.Element(0); node; node = node->Next()) {
        Device& device = *node;
        if (device.guid != guid)
            continue;
        // A later report as a plain device never demotes a camera.
        if (camera && !device.camera) {
            device.camera = 1;
            ++mCameraCount;
            return 1;
        }
        return 0;
    }
    mDevices.Append(Device{guid, camera ? 1 : 0});
    if (camera)
        ++mCameraCount;
    return 1;
}

int IsoCamX::DelDevice(fuint64 guid)
{
    TKCriticalSectionAutoBlock hold(mDeviceLock);
    std::uint64_t index = 0;
    for (auto* node = mDevices.Element(0); node; node = node->Next(), ++index) {
        const Device& device = *node;
        if (device.guid != guid)
            continue;
        if (device.camera)
            --mCameraCount;
        mDevices.Delete(index);
        return 1;
    }
    return 0;
}

void IsoCamX::InformGeneralCallback(FireC_GENERAL_CALLBACK callback, void* user)
{
    if (!callback)
        return;
    TKCriticalSectionAutoBlock hold(mDeviceLock);
    for (auto* node = mDevices.Element(0); node; node = node->Next()) {
        const Device device = *node;
        const fuint count = fuint(mDevices.Count());
        callback(FireC_GEN_STATUS_NEW_DEVICE, user, count, mCameraCount, device.guid);
        if (device.camera)
            callback(FireC_GEN_STATUS_NEW_CAMERA, user, count, mCameraCount, device.guid);
    }
}

void IsoCamX::UpdateDevices()
{
    TKCriticalSectionAutoBlock hold(mCallbackLock);
    if (!mEntry.FindCameras)
        return;
    fuint64 guids[kSearchRoom] = {};
    fuint count = kSearchRoom;
    if (mEntry.FindCameras(0, &count, guids) != FireC_RES_OK)
        return;
    // IsoCam reports how many it found, which may be more than there was room for.
    const fuint found = std::min(count, kSearchRoom);
    const fuint64* const reported = guids;
    const auto wasReported = [&](fuint64 guid) { return std::find(reported, reported + found, guid) != reported + found; };

    std::vector<fuint64> arrivals;
    std::vector<fuint64> departures;
    {
        TKCriticalSectionAutoBlock devices(mDeviceLock);
        for (auto* node = mDevices.Element(0); node; node = node->Next()) {
            const Device& device = *node;
            if (!wasReported(device.guid))
                departures.push_back(device.guid);
        }
        for (fuint i = 0; i < found; ++i) {
            bool known = false;
            for (auto* node = mDevices.Element(0); node && !known; node = node->Next())
                known = static_cast<const Device&>(*node).guid == guids[i];
            if (!known)
                arrivals.push_back(guids[i]);
        }
    }
    for (const fuint64 guid : arrivals)
        if (AddDevice(guid, 1)) {
            const fuint cameras = CameraCount();
            CallClients(FireC_GEN_STATUS_NEW_CAMERA, cameras, cameras, guid);
        }
    for (const fuint64 guid : departures)
        if (DelDevice(guid)) {
            const fuint cameras = CameraCount();
            CallClients(FireC_GEN_STATUS_CAMERA_REMOVED, cameras, cameras, guid);
        }
}

fuint IsoCamX::CameraCount()
{
    TKCriticalSectionAutoBlock hold(mDeviceLock);
    return mCameraCount;
}

// ---- forwarded calls ----

FireC_RES IsoCamX::SetErrorCallback(FireC_TRACE_CALLBACK callback, fuint mask, fuint verbosity, void* user)
{
    return Forward(mEntry.SetErrorCallback, kNoDriver, callback, mask, verbosity, user);
}

FireC_RES IsoCamX::GetVersion(FireC_COMP component, FireC_VERSION* version)
{
    return Forward(mEntry.GetVersion, kNoDriver, component, version);
}

FireC_RES IsoCamX::FindCameras(fuint64 mask, fuint* count, fuint64* guids)
{
    return Forward(mEntry.FindCameras, kNoDriver, mask, count, guids);
}

FireC_RES IsoCamX::ConnectCamera(fuint64 guid, FireC_DEVICE_CALLBACK callback, fusrval user)
{
    return Forward(mEntry.ConnectCamera, kNoDriver, guid, callback, user);
}

FireC_RES IsoCamX::ConnectLoader(fuint64 guid)
{
    return Forward(mEntry.ConnectLoader, kNoDriver, guid);
}

FireC_RES IsoCamX::GetCameraVersion(fuint64 guid, FireC_VERSION* version)
{
    return Forward(mEntry.GetCameraVersion, kNoDriver, guid, version);
}

FireC_RES IsoCamX::DisconnectCamera(fuint64 guid)
{
    return Forward(mEntry.DisconnectCamera, kNoDriver, guid);
}

FireC_RES IsoCamX::GetFPGAStatus(fuint64 guid, fuint* status)
{
    return Forward(mEntry.GetFPGAStatus, kNoDriver, guid, status);
}

FireC_RES IsoCamX::GetFPGALoadCapabilities(fuint64 guid, fuint* capabilities)
{
    return Forward(mEntry.GetFPGALoadCapabilities, kNoDriver, guid, capabilities);
}

FireC_RES IsoCamX::OperateCommand(fuint64 guid, FireC_REQUEST* request)
{
    return Forward(mEntry.OperateCommand, kNoDriver, guid, request);
}

FireC_RES IsoCamX::SendCommands(fuint64 guid, fuint count, FireC_REQUEST** requests, FireC_RESPONSE_CALLBACK callback,
                                fusrval user)
{
    return Forward(mEntry.SendCommands, kNoDriver, guid, count, requests, callback, user);
}

FireC_RES IsoCamX::WriteDataToCamera(fuint64 guid, fuint length, fuint8* data, fuint dataId, fuint set,
                                     fuint8* parameter, fuint timeout)
{
    return Forward(mEntry.WriteDataToCamera, kNoDriver, guid, length, data, dataId, set, parameter, timeout);
}

FireC_RES IsoCamX::ReadDataFromCamera(fuint64 guid, fuint length, fuint8* data, fuint dataId, fuint set,
                                      fuint8* parameter, fuint timeout)
{
    return Forward(mEntry.ReadDataFromCamera, kNoDriver, guid, length, data, dataId, set, parameter, timeout);
}

FireC_RES IsoCamX::ConfigureFrame(fuint64 guid, FireC_FRAME_FEATURES* features)
{
    return Forward(mEntry.ConfigureFrame, kNoDriver, guid, features);
}

FireC_RES IsoCamX::ConfigureFrameInterim(fuint64 guid, FireC_FRAME_FEATURES* features)
{
    return Forward(mEntry.ConfigureFrameInterim, kNoDriver, guid, features);
}

FireC_RES IsoCamX::ConfigureFrameEx(fuint64 guid, FireC_FRAME_FEATURES* features, fuint mode)
{
    return Forward(mEntry.ConfigureFrameEx, kNoDriver, guid, features, mode);
}

FireC_RES IsoCamX::QueryFrame(fuint64 guid, FireC_FRAME_FEATURES* features)
{
    return Forward(mEntry.QueryFrame, kNoDriver, guid, features);
}

FireC_RES IsoCamX::OpenFrameTransfer(fuint64 guid, FireC_FRAME_SEQUENCE* sequence)
{
    return Forward(mEntry.OpenFrameTransfer, kNoDriver, guid, sequence);
}

FireC_RES IsoCamX::CloseFrameTransfer(fuint64 guid)
{
    return Forward(mEntry.CloseFrameTransfer, kNoDriver, guid);
}

FireC_RES IsoCamX::StartAcquisition(fuint64 guid, FireC_ACQPARA* parameters)
{
    return Forward(mEntry.StartAcquisition, kNoDriver, guid, parameters);
}

FireC_RES IsoCamX::AbortAcquisition(fuint64 guid)
{
    return Forward(mEntry.AbortAcquisition, kNoDriver, guid);
}

FireC_RES IsoCamX::InternConfig(fuint64 guid, void* value, fuint id)
{
    return Forward(mEntry.InternConfig, kNoDriver, guid, value, id);
}

fint IsoCamX::GetFrameTransferMode(fuint64 guid)
{
    return Forward(mEntry.GetFrameTransferMode, fint(FireC_RES_NO_DRIVER_INSTALLED), guid);
}

FireC_FRAME_FEATURES* IsoCamX::Alloc_FRAME_FEATURES(fuint count)
{
    return Forward(mEntry.Alloc_FRAME_FEATURES, static_cast<FireC_FRAME_FEATURES*>(nullptr), count);
}

FireC_FRAME_SEQUENCE* IsoCamX::Alloc_FRAME_SEQUENCE(fuint count)
{
    return Forward(mEntry.Alloc_FRAME_SEQUENCE, static_cast<FireC_FRAME_SEQUENCE*>(nullptr), count);
}

FireC_ACQPARA* IsoCamX::Alloc_ACQPARA(fuint count)
{
    return Forward(mEntry.Alloc_ACQPARA, static_cast<FireC_ACQPARA*>(nullptr), count);
}

void IsoCamX::Free(void* record)
{
    if (mEntry.Free)
        mEntry.Free(record);
}
