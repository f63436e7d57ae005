#include "CameraBackPlugin.h"

#include "BackMgrIF.h"
#include "XErr.h"

#include <stdexcept>

BackMgrIF* BackMgrIF::sInstance = BackMgrIF::GetInstance ? BackMgrIF::GetInstance() : nullptr;

namespace {

BackMgrIF* const sBackMgr = BackMgrIF::GetInstance ? BackMgrIF::GetInstance() : nullptr;

constexpr TKStatus kParamErr = -50;

BackMgrIF& Manager()
{
    if (!sBackMgr)
        throw std::logic_error("no back manager");
    return *sBackMgr;
}

// Runs call and answers its result, or fallback when anything was thrown.
template <class R, class F>
R Guarded(R fallback, F&& call) noexcept
{
    try {
        return call();
    } catch (...) {
        return fallback;
    }
}

template <class F>
void GuardedVoid(F&& call) noexcept
{
    try {
        call();
    } catch (...) {
    }
}

TKPath PathOf(PIPath text)
{
    return TKPath(TKString(text));
}

} // namespace

void BackInit(CAMBACKConnect connect, void* user)
{
    GuardedVoid([&] { Manager().Init(connect, user); });
}

void Exit()
{
    GuardedVoid([] { Manager().Exit(); });
}

UInt32 GetSupportedDataVersion(QVPHandle handle, TKType tag, TKType subtag)
{
    return Guarded<UInt32>(0, [&] { return Manager().GetSupportedDataVersion(handle, tag, subtag); });
}

bool HasData(QVPHandle handle, TKType tag, TKType subtag)
{
    return Guarded(false, [&] { return Manager().HasData(handle, tag, subtag); });
}

TKStatus SetData(QVPHandle handle, QVPData* data, QVPProgress* progress, void* user)
{
    return Guarded(kParamErr, [&] { return Manager().SetData(handle, data, progress, user); });
}

TKStatus GetData(QVPHandle handle, QVPData* data, QVPProgress* progress, void* user)
{
    return Guarded(kParamErr, [&] { return Manager().GetData(handle, data, progress, user); });
}

TKStatus AutoDetectBody(QVPHandle handle, UInt32* bodyType)
{
    // The value set before a failure still reaches the caller.
    UInt32 value = 0;
    const TKStatus result = Guarded<TKStatus>(0, [&] { return Manager().AutoDetectBody(handle, value); });
    if (bodyType)
        *bodyType = value;
    return result;
}

bool BackProbe(UInt64 guid)
{
    return Guarded(false, [&] { return Manager().Probe(guid); });
}

QVPHandle BackConnect(UInt64 guid, PluginCallbackIF* callbacks)
{
    return Guarded<QVPHandle>(nullptr, [&] { return Manager().Connect(guid, callbacks); });
}

TKStatus BackDisconnect(QVPHandle handle)
{
    try {
        return Manager().Disconnect(handle);
    } catch (const XFuncErr& error) {
        return error.GetCode();
    } catch (...) {
        return 1;
    }
}

void DisconnectAndReconnectCurrentBack()
{
    GuardedVoid([] { Manager().DisconnectAndReconnectCurrentBack(); });
}

TKStatus PrepareAcquisition(QVPHandle handle)
{
    return Guarded(kParamErr, [&] { return Manager().PrepareAcquisition(handle); });
}

TKStatus EnableAcquisition(QVPHandle handle, UInt32* value)
{
    UInt32 local = 0;
    const TKStatus result = Guarded(kParamErr, [&] { return Manager().EnableAcquisition(handle, local); });
    if (value)
        *value = local;
    return result;
}

TKStatus DisableAcquisition(QVPHandle handle)
{
    return Guarded(kParamErr, [&] { return Manager().DisableAcquisition(handle); });
}

TKStatus StartAcquisition(QVPHandle handle, void* buffer, UInt32 size, UInt32 multiShotIndex,
                          CAMBACKAcquisitionStatus status, void* user)
{
    return Guarded(kParamErr,
                   [&] { return Manager().StartAcquisition(handle, buffer, size, multiShotIndex, status, user); });
}

TKStatus AbortAcquisition(QVPHandle handle)
{
    return Guarded(kParamErr, [&] { return Manager().AbortAcquisition(handle); });
}

TKStatus SaveWhiteRef(QVPHandle handle, const void* buffer, UInt32 size, const PIImageInfo* info,
                      const PIMetaData* meta, PIPath file)
{
    if (!info || !meta || !file)
        return kParamErr;
    return Guarded(kParamErr,
                   [&] { return Manager().SaveWhiteRef(handle, buffer, size, *info, *meta, PathOf(file)); });
}

TKStatus LoadWhiteRef(QVPHandle handle, void* buffer, UInt32 size, PIPath file)
{
    if (!file)
        return kParamErr;
    return Guarded(kParamErr, [&] { return Manager().LoadWhiteRef(handle, buffer, size, PathOf(file)); });
}

TKStatus SetCameraDataPath(QVPHandle handle, PIPath folder, QVPProgress* progress, void* user)
{
    if (!folder)
        return kParamErr;
    return Guarded(kParamErr,
                   [&] { return Manager().SetCameraDataPath(handle, PathOf(folder), progress, user); });
}

TKStatus CopyCameraData(QVPHandle handle, PIPath folder, QVPProgress* progress, void* user)
{
    if (!folder)
        return kParamErr;
    return Guarded(kParamErr, [&] { return Manager().CopyCameraData(handle, PathOf(folder), progress, user); });
}

TKStatus Capture(QVPHandle handle, UInt32)
{
    return Guarded(kParamErr, [&] { return Manager().Capture(handle); });
}

TKStatus GetBlackRef(QVPHandle handle, void* buffer, UInt32 size, double integrationTime,
                     CAMBACKAcquisitionStatus status, void* user)
{
    return Guarded(kParamErr,
                   [&] { return Manager().GetBlackRef(handle, buffer, size, integrationTime, status, user); });
}

TKStatus GetWhiteRef(QVPHandle handle, void* buffer, UInt32 size)
{
    return Guarded(kParamErr, [&] { return Manager().GetWhiteRef(handle, buffer, size); });
}
