#include "BackMgr_Loden.h"

#include "BackLodenCommon.h"
#include "Back_Loden.h"
#include "Camera.h"
#include "InvalidBack.h"
#include "LodenDebug.h"
#include "TKLogFile.h"
#include "TKTsm.h"
#include "TKWaitSupport.h"
#include "XDebug.h"
#include "XErr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

using namespace BackLoden;

namespace {

constexpr const char* kSource = "Source/BackMgr_Loden";
const char* const sDescription = "VelmoraBack Loden 75 H back plugin";
constexpr TKType kPlugInType = tk_fourcc("lDnB");
const char* const sStrings[4] = {"Allways", "BackMgr", "Back", "Info"};

// The invalid back, held without ownership.
std::shared_ptr<BackIF> Invalid()
{
    return std::shared_ptr<BackIF>(std::shared_ptr<BackIF>(), &InvalidBack::GetInstance());
}

std::string Hex(std::uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
    return text;
}

[[noreturn]] void RaiseInvalid(const std::string& text, int line)
{
    tk_raise(std::invalid_argument(text), kSource, line);
}

bool SameText(const TKString& text, const char* word)
{
    return text.Compare(TKString(word), true) == 0;
}

} // namespace

// ---- the singleton ----

BackMgr_Loden& BackMgr_Loden::GetInstance()
{
    static BackMgr_Loden sManager;
    return sManager;
}

BackMgrIF* BackMgr_Loden::BackMgrIF_GetInstance()
{
    return &GetInstance();
}

BackMgrIF* (*const BackMgrIF::GetInstance)() = &BackMgr_Loden::BackMgrIF_GetInstance;

BackMgr_Loden::BackMgr_Loden() : mBacksLock(0), mNewCameraLock(0), mConnectLock(0)
{
    // The statics the backs use are made first, so that they outlive the
    // manager when the plug-in is unloaded.
    Camera::FindInstance(nullptr);
    InvalidBack::GetInstance();
    CreateDebugContext(LodenDebug::kContext);
    mDebugContext = ::GetDebugContext(LodenDebug::kContext);
    if (mDebugContext != 0) {
        SetDebugChannel(mDebugContext, LodenDebug::kBack, 0);
        SetDebugChannel(mDebugContext, LodenDebug::kBackMgr, 0);
    }
    TKTsmInstallHandler(sTsmHandlerName, &BackMgr_Loden::TsmHandler);
    Arm(kTickMs, 1);
}

BackMgr_Loden::~BackMgr_Loden() noexcept
{
    try {
        Destroy();
    } catch (...) {
        LodenDebug::LogCaught(kSource, __LINE__);
    }
    ResetBacks();
    if (mInitialised) {
        if (LodenDebug::On(LodenDebug::kAllways))
            DebugStream().printf("%s(%d): %s: Exit() must called explicit, but wasn't!\n", kSource, __LINE__,
                                 "virtual BackMgr_Loden::~BackMgr_Loden()");
        try {
            Exit();
        } catch (...) {
            LodenDebug::LogCaught(kSource, __LINE__);
        }
    }
    TKTsmRemoveHandler(sTsmHandlerName);
    CloseDebugContext(LodenDebug::kContext);
}

void BackMgr_Loden::Log(unsigned int channel, const char* text, std::uint64_t guid) const
{
    if (!LodenDebug::On(channel))
        return;
    DebugStream() << "BackMgr_Loden " << text;
    if (guid != 0)
        DebugStream() << " guid 0x" << Hex(guid).c_str();
    DebugStream() << "\n";
}

// ---- start and stop ----

void BackMgr_Loden::Init(CAMBACKConnect connect, void* user)
{
    if (mInitialised)
        RaiseText("Loden back plugin ist allready initialized!", kSource, __LINE__);
    {
        TKCriticalSectionAutoBlock lock(mConnectLock);
        mConnect = connect;
        mConnectUser = user;
    }
    // IsoCamX replays the known devices during its FireC_Init: backs may be
    // made before it returns.
    const FireC_RES res = FireC_Init(&mFireWire, &BackMgr_Loden::GeneralCallback, this);
    if (res != FireC_RES_OK) {
        {
            TKCriticalSectionAutoBlock lock(mConnectLock);
            mConnect = nullptr;
            mConnectUser = nullptr;
        }
        tk_raise(XFuncErr("FireC_Init", int(res)), kSource, __LINE__);
    }
    mInitialised = true;
}

void BackMgr_Loden::Exit()
{
    if (!mInitialised)
        RaiseText("Loden back plugin ist allready finalized!", kSource, __LINE__);
    {
        // The timer reports new backs with the new-camera lock held: once the
        // callback is cleared under it, no report is under way or to come.
        TKCriticalSectionAutoBlock pending(mNewCameraLock);
        TKCriticalSectionAutoBlock lock(mConnectLock);
        mConnect = nullptr;
        mConnectUser = nullptr;
    }
    const FireC_RES res = FireC_Exit(mFireWire);
    if (res != FireC_RES_OK)
        tk_raise(XFuncErr("FireC_Exit", int(res)), kSource, __LINE__);
    mFireWire = nullptr;
    mInitialised = false;
}

bool BackMgr_Loden::Probe(UInt64 guid)
{
    return Back_Loden::IsValidGUID(guid);
}

// ---- backs ----

std::shared_ptr<BackIF> BackMgr_Loden::Find(void* handle) const
{
    if (!handle)
        return nullptr;
    TKCriticalSectionAutoBlock lock(mBacksLock);
    for (std::uint64_t i = 0; i < mBacks.Count(); ++i) {
        const std::shared_ptr<BackIF>& back = *mBacks.Get(i);
        if (static_cast<void*>(back.get()) == handle)
            return back->IsValid() ? back : nullptr;
    }
    return nullptr;
}

std::shared_ptr<BackIF> BackMgr_Loden::Require(void* handle, const char* text) const
{
    if (!handle)
        RaiseInvalid(text, __LINE__);
    std::shared_ptr<BackIF> back = Find(handle);
    if (!back) {
        char where[64];
        std::snprintf(where, sizeof where, " (handle %p names no back)", handle);
        RaiseInvalid(std::string(text) + where, __LINE__);
    }
    return back;
}

std::shared_ptr<BackIF> BackMgr_Loden::GetBack(std::uint64_t guid)
{
    TKCriticalSectionAutoBlock lock(mBacksLock);
    for (std::uint64_t i = 0; i < mBacks.Count(); ++i) {
        const std::shared_ptr<BackIF>* back = mBacks.Get(i);
        if (!back || !*back)
            tk_raise_assertion("*b", kSource, __LINE__);
        if ((*back)->GetGUID() == guid) {
            mCurrentGuid = guid;
            return *back;
        }
    }
    mCurrentGuid = 0;
    return Invalid();
}

std::shared_ptr<BackIF> BackMgr_Loden::CreateBack(std::uint64_t guid)
{
    TKCriticalSectionAutoBlock lock(mBacksLock);
    if (GetBack(guid)->IsValid())
        return Invalid();
    // Not make_shared: its tag would be a unique symbol the plug-in exports.
    std::shared_ptr<BackIF> back(new Back_Loden(guid));
    if (mBacks.Count() == 0)
        mCurrentGuid = guid;
    mBacks.Append(back);
    return back;
}

bool BackMgr_Loden::DestroyBack(const std::shared_ptr<BackIF>& back)
{
    if (!back || !back->IsValid())
        return false;
    std::shared_ptr<BackIF> removed;
    {
        TKCriticalSectionAutoBlock lock(mBacksLock);
        for (std::uint64_t i = 0; i < mBacks.Count(); ++i) {
            if ((*mBacks.Get(i))->GetGUID() == back->GetGUID()) {
                removed = *mBacks.Get(i);
                mBacks.Delete(i);
                if (mCurrentGuid == back->GetGUID())
                    mCurrentGuid = mBacks.Count() != 0 ? (*mBacks.Get(0))->GetGUID() : 0;
                break;
            }
        }
    }
    // The back goes once its last user lets it go, outside the lock.
    return removed != nullptr;
}

void BackMgr_Loden::ResetBacks()
{
    TKList<std::shared_ptr<BackIF>> backs;
    {
        TKCriticalSectionAutoBlock lock(mBacksLock);
        backs = mBacks;
        mBacks.Reset();
        mCurrentGuid = 0;
    }
    backs.Reset();
}

void BackMgr_Loden::RemovePending(std::uint64_t guid)
{
    TKCriticalSectionAutoBlock lock(mNewCameraLock);
    for (std::uint64_t i = 0; i < mNewCameras.Count(); ++i)
        if (mNewCameras.Get(i)->guid == guid) {
            mNewCameras.Delete(i);
            return;
        }
}

// ---- general events ----

void BackMgr_Loden::GeneralCallback(FireC_GEN_STATUS status, fusrval user, fuint nodes, fuint cameras, fuint64 guid)
{
    if (!user)
        return;
    try {
        static_cast<BackMgr_Loden*>(user)->DoGeneralCallback(status, nodes, cameras, guid);
    } catch (...) {
        LodenDebug::LogCaught(kSource, __LINE__);
    }
}

void BackMgr_Loden::DoGeneralCallback(FireC_GEN_STATUS status, std::uint32_t nodes, std::uint32_t cameras,
                                      std::uint64_t guid)
{
    if (!Back_Loden::IsValidGUID(guid))
        return;
    switch (status) {
    case FireC_GEN_STATUS_1394_BUS_RESET:
        DoBusReset(nodes, cameras);
        break;
    case 1:
        DoDevNodesChanged(nodes, cameras);
        break;
    case FireC_GEN_STATUS_NEW_CAMERA:
        DoNewCamera(nodes, cameras, guid);
        break;
    case FireC_GEN_STATUS_CAMERA_REMOVED:
        DoCameraRemoved(nodes, cameras, guid);
        break;
    case FireC_GEN_STATUS_NEW_DEVICE:
        DoNewDevice(nodes, cameras, guid);
        break;
    case FireC_GEN_STATUS_DEVICE_REMOVED:
        DoDeviceRemoved(nodes, cameras, guid);
        break;
    case FireC_GEN_STATUS_ON_USER_ENTRY_GET_ONCONNECT:
        DoOnUserEntryGetOnConnect(nodes, cameras, guid);
        break;
    case FireC_GEN_STATUS_ON_USER_ENTRY_SET_ONCONNECT:
        DoOnUserEntrySetOnConnect(nodes, cameras, guid);
        break;
    case FireC_GEN_STATUS_ON_USER_ENTRY_GET_ONDISCONNECT:
    case FireC_GEN_STATUS_ON_USER_ENTRY_SET_ONDISCONNECT:
        DoOnUserEntryGetOnDisconnect(nodes, cameras, guid);
        break;
    default:
        Log(LodenDebug::kBackMgr, "unknown general status", guid);
        break;
    }
}

void BackMgr_Loden::DoBusReset(std::uint32_t, std::uint32_t)
{
    TKCriticalSectionAutoBlock lock(mNewCameraLock);
    const double now = tk_monotonic_ms();
    for (std::uint64_t i = 0; i < mNewCameras.Count(); ++i)
        mNewCameras.Get(i)->announcedMs = now;
}

void BackMgr_Loden::DoDevNodesChanged(std::uint32_t, std::uint32_t)
{
    Log(LodenDebug::kBackMgr, "device nodes changed");
}

void BackMgr_Loden::DoNewDevice(std::uint32_t, std::uint32_t, std::uint64_t guid)
{
    Log(LodenDebug::kBackMgr, "new device", guid);
}

void BackMgr_Loden::DoDeviceRemoved(std::uint32_t, std::uint32_t, std::uint64_t guid)
{
    Log(LodenDebug::kBackMgr, "device removed", guid);
}

void BackMgr_Loden::DoOnUserEntryGetOnConnect(std::uint32_t, std::uint32_t, std::uint64_t guid)
{
    Log(LodenDebug::kBackMgr, "user entry get on connect", guid);
}

void BackMgr_Loden::DoOnUserEntrySetOnConnect(std::uint32_t, std::uint32_t, std::uint64_t guid)
{
    Log(LodenDebug::kBackMgr, "user entry set on connect", guid);
}

void BackMgr_Loden::DoOnUserEntryGetOnDisconnect(std::uint32_t, std::uint32_t, std::uint64_t guid)
{
    Log(LodenDebug::kBackMgr, "user entry on disconnect", guid);
}

void BackMgr_Loden::DoOnUserEntrySetOnDisconnect(std::uint32_t, std::uint32_t, std::uint64_t guid)
{
    Log(LodenDebug::kBackMgr, "user entry set on disconnect", guid);
}

void BackMgr_Loden::DoNewCamera(std::uint32_t, std::uint32_t, std::uint64_t guid)
{
    const std::shared_ptr<BackIF> back = CreateBack(guid);
    if (!back->IsValid())
        tk_raise_assertion("theBack.IsValid()", kSource, __LINE__);
    Log(LodenDebug::kBackMgr, "new camera", guid);
    TKCriticalSectionAutoBlock lock(mNewCameraLock);
    const double now = tk_monotonic_ms();
    for (std::uint64_t i = 0; i < mNewCameras.Count(); ++i)
        if (mNewCameras.Get(i)->guid == guid) {
            mNewCameras.Get(i)->announcedMs = now;
            return;
        }
    mNewCameras.Append(NewCamera{guid, now});
}

void BackMgr_Loden::DoCameraRemoved(std::uint32_t, std::uint32_t, std::uint64_t guid)
{
    const std::shared_ptr<BackIF> back = GetBack(guid);
    if (!back->IsValid())
        tk_raise_assertion("theBack.IsValid()", kSource, __LINE__);
    Log(LodenDebug::kBackMgr, "camera removed", guid);
    RemovePending(guid);
    // A capture under way ends with a transfer error, once, before the camera
    // core hears that the back is gone; the back may be deleted below, and
    // then no later device event would end it.
    if (auto* const loden = dynamic_cast<Back_Loden*>(back.get()))
        loden->DoConnectionLost();
    CAMBACKConnect connect = nullptr;
    void* user = nullptr;
    {
        TKCriticalSectionAutoBlock lock(mConnectLock);
        connect = mConnect;
        user = mConnectUser;
    }
    if (connect) {
        ConnectionData data{back->GetGUID()};
        connect(&data, false, user);
    }
    if (!DestroyBack(back))
        tk_raise_assertion("DestroyBack( theBack )", kSource, __LINE__);
}

int BackMgr_Loden::SpendTime()
{
    try {
        CheckNewCameras();
    } catch (...) {
        LodenDebug::LogCaught(kSource, __LINE__);
    }
    return 0;
}

void BackMgr_Loden::CheckNewCameras()
{
    TKCriticalSectionAutoBlock lock(mNewCameraLock);
    const double now = tk_monotonic_ms();
    std::uint64_t i = 0;
    while (i < mNewCameras.Count()) {
        const NewCamera pending = *mNewCameras.Get(i);
        fuint count = 1;
        fuint64 found = pending.guid;
        const FireC_RES res = FireC_FindCameras(~fuint64(0), &count, &found);
        if (res != FireC_RES_OK || count == 0) {
            mNewCameras.Delete(i);
            continue;
        }
        if (now - pending.announcedMs >= kAttachDelayMs) {
            CAMBACKConnect connect = nullptr;
            void* user = nullptr;
            {
                TKCriticalSectionAutoBlock connectLock(mConnectLock);
                connect = mConnect;
                user = mConnectUser;
            }
            if (connect) {
                ConnectionData data{pending.guid};
                connect(&data, true, user);
            }
            mNewCameras.Delete(i);
            continue;
        }
        ++i;
    }
}

void BackMgr_Loden::DisconnectAndReconnectCurrentBack()
{
    std::uint64_t guid = 0;
    {
        TKCriticalSectionAutoBlock lock(mBacksLock);
        if (mBacks.Count() != 0)
            guid = mCurrentGuid;
    }
    if (guid == 0)
        return;
    DoCameraRemoved(0, 0, guid);
    DoNewCamera(0, 0, guid);
}

// ---- data ----

TKStatus BackMgr_Loden::GetPlugInData(QVPData& d) const
{
    if (d.version != kQVPDataVersion)
        return eQVP_UnsupportedVersion;
    if (d.tagID == ePlugInTypeTag) {
        if (!(d.length == sizeof(TKType) && d.pData))
            tk_raise_assertion("sizeof( TKType ) == ioData.length && ioData.pData", kSource, __LINE__);
        const TKType type = kPlugInType;
        std::memcpy(d.pData, &type, sizeof type);
        return 0;
    }
    if (!(d.length == sizeof(PIString) && d.pData))
        tk_raise_assertion("sizeof( PIString ) == ioData.length && ioData.pData", kSource, __LINE__);
    PIString name{};
    name.AssignASCII(sDescription);
    std::memcpy(d.pData, &name, sizeof name);
    return 0;
}

UInt32 BackMgr_Loden::GetSupportedDataVersion(void* handle, TKType tag, TKType subtag) const
{
    if (tag == ePlugInNameTag || tag == ePlugInTypeTag)
        return 1;
    const std::shared_ptr<BackIF> back = Find(handle);
    return back ? back->GetSupportedDataVersion(tag, subtag) : 0;
}

bool BackMgr_Loden::HasData(void* handle, TKType tag, TKType subtag) const
{
    if (tag == ePlugInNameTag || tag == ePlugInTypeTag)
        return true;
    const std::shared_ptr<BackIF> back = Find(handle);
    return back ? back->HasData(tag, subtag) : false;
}

TKStatus BackMgr_Loden::SetData(void* handle, QVPData* data, QVPProgress* progress, void* user)
{
    if (!data)
        tk_raise_assertion("ipData", kSource, __LINE__);
    if (data->tagID == ePlugInNameTag || data->tagID == ePlugInTypeTag)
        return eQVP_ReadOnly;
    const std::shared_ptr<BackIF> back = Find(handle);
    return back ? back->SetData(data, progress, user) : eQVP_UnknownTag;
}

TKStatus BackMgr_Loden::GetData(void* handle, QVPData* data, QVPProgress* progress, void* user)
{
    if (!data)
        tk_raise_assertion("ipData", kSource, __LINE__);
    if (data->tagID == ePlugInNameTag || data->tagID == ePlugInTypeTag)
        return GetPlugInData(*data);
    const std::shared_ptr<BackIF> back = Find(handle);
    return back ? back->GetData(data, progress, user) : eQVP_UnknownTag;
}

// ---- per-back calls ----

void* BackMgr_Loden::Connect(UInt64 guid, PluginCallbackIF* callbacks)
{
    const std::shared_ptr<BackIF> back = GetBack(guid);
    if (!back->IsValid())
        RaiseInvalid("try to connect unknown back with guid " + Hex(guid) + ".", __LINE__);
    return back->Connect(callbacks);
}

TKStatus BackMgr_Loden::AutoDetectBody(void* handle, UInt32& bodyType)
{
    return Require(handle, "try to auto-detect body with invalid back.")->AutoDetectBody(bodyType);
}

TKStatus BackMgr_Loden::Disconnect(void* handle)
{
    return Require(handle, "try to disconnect invalid back.")->Disconnect();
}

TKStatus BackMgr_Loden::SetCameraDataPath(void* handle, const TKPath& folder, QVPProgress* progress, void* user)
{
    return Require(handle, "try to set camera data path for invalid back.")->SetCameraDataPath(folder, progress, user);
}

TKStatus BackMgr_Loden::CopyCameraData(void* handle, const TKPath& folder, QVPProgress* progress, void* user)
{
    return Require(handle, "try to copy camera data for invalid back.")->CopyCameraData(folder, progress, user);
}

TKStatus BackMgr_Loden::PrepareAcquisition(void* handle)
{
    return Require(handle, "try to prepare image acquisition with invalid back.")->PrepareAcquisition();
}

TKStatus BackMgr_Loden::EnableAcquisition(void* handle, UInt32& value)
{
    return Require(handle, "try to enable image acquisition with invalid back.")->EnableAcquisition(value);
}

TKStatus BackMgr_Loden::DisableAcquisition(void* handle)
{
    return Require(handle, "try to disable image acquisition with invalid back.")->DisableAcquisition();
}

TKStatus BackMgr_Loden::StartAcquisition(void* handle, void* buffer, UInt32 size, UInt32 multiShotIndex,
                                         CAMBACKAcquisitionStatus status, void* user)
{
    return Require(handle, "try to start image acquisition with invalid back.")
        ->StartAcquisition(buffer, size, multiShotIndex, status, user);
}

TKStatus BackMgr_Loden::GetBlackRef(void* handle, void* buffer, UInt32 size, double integrationTime,
                                    CAMBACKAcquisitionStatus status, void* user)
{
    return Require(handle, "try to start black reference acquisition with invalid back.")
        ->GetBlackRef(buffer, size, integrationTime, status, user);
}

TKStatus BackMgr_Loden::GetWhiteRef(void* handle, void* buffer, UInt32 size)
{
    return Require(handle, "try to start white reference acquisition with invalid back.")->GetWhiteRef(buffer, size);
}

TKStatus BackMgr_Loden::AbortAcquisition(void* handle)
{
    return Require(handle, "try to abort image acquisition with invalid back.")->AbortAcquisition();
}

TKStatus BackMgr_Loden::Capture(void* handle)
{
    return Require(handle, "try to remote capture with invalid back.")->Capture();
}

TKStatus BackMgr_Loden::LoadWhiteRef(void* handle, void* buffer, UInt32 size, const TKPath& file)
{
    if (!handle)
        RaiseInvalid("LoadWhiteRef with invalid Handle.", __LINE__);
    const std::shared_ptr<BackIF> back = Find(handle);
    return back ? back->LoadWhiteRef(buffer, size, file) : eQVP_BadParameter;
}

TKStatus BackMgr_Loden::SaveWhiteRef(void* handle, const void* buffer, UInt32 size, const PIImageInfo& info,
                                     const PIMetaData& meta, const TKPath& file)
{
    if (!handle)
        RaiseInvalid("SaveWhiteRef with invalid Handle.", __LINE__);
    const std::shared_ptr<BackIF> back = Find(handle);
    return back ? back->SaveWhiteRef(buffer, size, info, meta, file) : eQVP_BadParameter;
}

// ---- text commands ----

TKList<TKString> BackMgr_Loden::SplitWords(const char* line)
{
    if (!line)
        tk_raise_assertion("iString", kSource, __LINE__);
    TKList<TKString> words;
    std::string word;
    bool hasWord = false;
    bool single = false;
    bool quoted = false;
    const auto finish = [&] {
        if (hasWord && !word.empty())
            words.Append(TKString(word.c_str()));
        word.clear();
        hasWord = false;
    };
    for (const char* p = line; *p != '\0'; ++p) {
        const char c = *p;
        if (c == '\'') {
            single = !single;
            hasWord = true;
        } else if (c == '"' && !single) {
            quoted = !quoted;
            hasWord = true;
        } else if (!single && !quoted && (c == ' ' || c == '\t')) {
            finish();
        } else if (!single && !quoted && c == '\\' && p[1] != '\0') {
            ++p;
            word += *p == 't' ? '\t' : *p == 'r' ? '\r' : *p == 'n' ? '\n' : *p;
            hasWord = true;
        } else {
            word += c;
            hasWord = true;
        }
    }
    finish();
    return words;
}

void BackMgr_Loden::TsmHandler(const char* line)
{
    try {
        if (!line)
            tk_raise_assertion("iString", kSource, __LINE__);
        if (*line == '\0')
            return;
        TKList<TKString> words = SplitWords(line);
        TKString command;
        if (words.Count() != 0) {
            command = *words.Get(0);
            words.Delete(0);
        }
        GetInstance().DoTsmHandler(command, words);
    } catch (...) {
        LodenDebug::LogCaught(kSource, __LINE__);
    }
}

int BackMgr_Loden::DoTsmHandler(const TKString& command, const TKList<TKString>& parameters)
{
    if (SameText(command, "Debug")) {
        DebugCommand(parameters);
        return 0;
    }
    const std::uint64_t guid = std::strtoull(command.GetCString(), nullptr, 10);
    if (guid == 0)
        return 0;
    const std::shared_ptr<BackIF> back = GetBack(guid);
    return back->IsValid() ? back->TsmHandler(parameters) : 0;
}

void BackMgr_Loden::DebugCommand(const TKList<TKString>& parameters)
{
    bool switching = false;
    bool on = false;
    bool selected = false;
    int channel = 0;
    for (std::uint64_t i = 0; i < parameters.Count(); ++i) {
        const TKString& word = *parameters.Get(i);
        if (SameText(word, "on") || SameText(word, "off")) {
            switching = true;
            on = SameText(word, "on");
            continue;
        }
        int named = -1;
        for (int n = 0; n < 4; ++n)
            if (SameText(word, sStrings[n]))
                named = n;
        const int number = word.GetIntValue();
        if (named >= 0) {
            channel = named;
            selected = true;
        } else if (SameText(word, "0") || (number >= 1 && number <= 3)) {
            channel = number;
            selected = true;
        } else {
            channel = number;
            if (number < 0)
                selected = true;
        }
    }
    for (int n = 0; n < 4; ++n) {
        if (selected && n != channel)
            continue;
        if (switching && mDebugContext != 0)
            SetDebugChannel(mDebugContext, unsigned(n), on ? 1 : 0);
        if (LodenDebug::On(LodenDebug::kInfo))
            DebugStream() << "Debug-Channel[" << n << "]=" << (LodenDebug::On(unsigned(n)) ? 1 : 0) << " - "
                          << sStrings[n] << "\n";
    }
}
