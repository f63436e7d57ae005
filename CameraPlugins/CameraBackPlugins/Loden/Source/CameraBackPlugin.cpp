#include "CameraBackPlugin.h"

#include "BackMgrIF.h"
#include "LodenDebug.h"
#include "XErr.h"

#include <stdexcept>

BackMgrIF* BackMgrIF::sInstance = BackMgrIF::GetInstance ? BackMgrIF::GetInstance() : nullptr;

namespace {

BackMgrIF* const sBackMgr = BackMgrIF::GetInstance ? BackMgrIF::GetInstance() : nullptr;

constexpr TKStatus kParamErr = -50;
constexpr const char* kSource = "Source/CameraBackPlugin";

BackMgrIF& Manager()
{
    if (!sBackMgr)
        throw std::logic_error("no back manager");
    return *sBackMgr;
}

// The status an export answers for the exception being handled: the code of
// the back's own failure (an XFuncErr or XOSErr), else fallback. A code of 0
// would read as success and also gives fallback. Call only from inside a
// catch block.
TKStatus CaughtStatus(TKStatus fallback) noexcept
{
    try {
        throw;
    } catch (const XFuncErr& error) {
        return error.GetCode() != 0 ? error.GetCode() : fallback;
    } catch (const XOSErr& error) {
        return error.GetStatus() != 0 ? error.GetStatus() : fallback;
    } catch (...) {
        return fallback;
    }
}

// Runs call and answers its result, or fallback when anything was thrown; the
// exception is logged with the line of the export that stopped it.
template <class R, class F>
R Guarded(R fallback, F&& call, int line = __builtin_LINE()) noexcept
{
    try {
        return call();
    } catch (...) {
        LodenDebug::LogCaught(kSource, line);
        return fallback;
    }
}

// The same for the exports that answer a status: the back's own code is kept.
template <class F>
TKStatus GuardedStatus(TKStatus fallback, F&& call, int line = __builtin_LINE()) noexcept
{
    try {
        return call();
    } catch (...) {
        LodenDebug::LogCaught(kSource, line);
        return CaughtStatus(fallback);
    }
}

template <class F>
void GuardedVoid(F&& call, int line = __builtin_LINE()) noexcept
{
    try {
        call();
    } catch (...) {
        LodenDebug::LogCaught(kSource, line);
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
    return GuardedStatus(kParamErr, [&] { return Manager().SetData(handle, data, progress, user); });
}

TKStatus GetData(QVPHandle handle, QVPData* data, QVPProgress* progress, void* user)
{
    return GuardedStatus(kParamErr, [&] { return Manager().GetData(handle, data, progress, user); });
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
    return GuardedStatus(1, [&] { return Manager().Disconnect(handle); });
}

void DisconnectAndReconnectCurrentBack()
{
    GuardedVoid([] { Manager().DisconnectAndReconnectCurrentBack(); });
}

TKStatus PrepareAcquisition(QVPHandle handle)
{
    return GuardedStatus(kParamErr, [&] { return Manager().PrepareAcquisition(handle); });
}

TKStatus EnableAcquisition(QVPHandle handle, UInt32* value)
{
    UInt32 local = 0;
    const TKStatus result = GuardedStatus(kParamErr, [&] { return Manager().EnableAcquisition(handle, local); });
    if (value)
        *value = local;
    return result;
}

TKStatus DisableAcquisition(QVPHandle handle)
{
    return GuardedStatus(kParamErr, [&] { return Manager().DisableAcquisition(handle); });
}

TKStatus StartAcquisition(QVPHandle handle, void* buffer, UInt32 size, UInt32 multiShotIndex,
                          CAMBACKAcquisitionStatus status, void* user)
{
    return GuardedStatus(kParamErr,
                   [&] { return Manager().StartAcquisition(handle, buffer, size, multiShotIndex, status, user); });
}

TKStatus AbortAcquisition(QVPHandle handle)
{
    return GuardedStatus(kParamErr, [&] { return Manager().AbortAcquisition(handle); });
}

TKStatus SaveWhiteRef(QVPHandle handle, const void* buffer, UInt32 size, const PIImageInfo* info,
                      const PIMetaData* meta, PIPath file)
{
    if (!info || !meta || !file)
        return kParamErr;
    return GuardedStatus(kParamErr,
                   [&] { return Manager().SaveWhiteRef(handle, buffer, size, *info, *meta, PathOf(file)); });
}

TKStatus LoadWhiteRef(QVPHandle handle, void* buffer, UInt32 size, PIPath file)
{
    if (!file)
        return kParamErr;
    return GuardedStatus(kParamErr, [&] { return Manager().LoadWhiteRef(handle, buffer, size, PathOf(file)); });
}

TKStatus SetCameraDataPath(QVPHandle handle, PIPath folder, QVPProgress* progress, void* user)
{
    if (!folder)
        return kParamErr;
    return GuardedStatus(kParamErr,
                   [&] { return Manager().SetCameraDataPath(handle, PathOf(folder), progress, user); });
}

TKStatus CopyCameraData(QVPHandle handle, PIPath folder, QVPProgress* progress, void* user)
{
    if (!folder)
        return kParamErr;
    return GuardedStatus(kParamErr, [&] { return Manager().CopyCameraData(handle, PathOf(folder), progress, user); });
}

TKStatus Capture(QVPHandle handle, UInt32)
{
    return GuardedStatus(kParamErr, [&] { return Manager().Capture(handle); });
}

TKStatus GetBlackRef(QVPHandle handle, void* buffer, UInt32 size, double integrationTime,
                     CAMBACKAcquisitionStatus status, void* user)
{
    return GuardedStatus(kParamErr,
                   [&] { return Manager().GetBlackRef(handle, buffer, size, integrationTime, status, user); });
}

TKStatus GetWhiteRef(QVPHandle handle, void* buffer, UInt32 size)
{
    return GuardedStatus(kParamErr, [&] { return Manager().GetWhiteRef(handle, buffer, size); });
}
