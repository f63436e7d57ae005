// The exported C functions: each obtains the one IsoCamX object and calls its
// member of the same name. Nothing thrown passes back to a C caller: running
// out of memory answers FireC_RES_NO_MEMORY, any other failure
// FireC_RES_FAILED (the allocators null); either is written to the debug log
// with the line of the export that stopped it.
#include "IsoCamX.h"
#include "IsoCamXLibrary.h"

#include "XErr.h"

#include <new>

namespace {

constexpr const char* kSource = "IsoCamX/IsoCamXExports";

template <class Result, class Body>
Result Guarded(Result noMemory, Result failed, Body body, int line = __builtin_LINE()) noexcept
{
    try {
        return body(IsoCamX::GetInstance());
    } catch (const std::bad_alloc&) {
        LogCaughtException(kSource, line);
        return noMemory;
    } catch (...) {
        LogCaughtException(kSource, line);
        return failed;
    }
}

template <class Body>
FireC_RES Call(Body body, int line = __builtin_LINE()) noexcept
{
    return Guarded(FireC_RES(FireC_RES_NO_MEMORY), FireC_RES(FireC_RES_FAILED), body, line);
}

template <class Record, class Body>
Record* Allocate(Body body, int line = __builtin_LINE()) noexcept
{
    return Guarded(static_cast<Record*>(nullptr), static_cast<Record*>(nullptr), body, line);
}

} // namespace

extern "C" {

FireC_RES FireC_SetErrorCallback(FireC_TRACE_CALLBACK callback, fuint mask, fuint verbosity, void* user)
{
    return Call([&](IsoCamX& x) { return x.SetErrorCallback(callback, mask, verbosity, user); });
}

FireC_RES FireC_GetVersion(FireC_COMP component, FireC_VERSION* version)
{
    return Call([&](IsoCamX& x) { return x.GetVersion(component, version); });
}

FireC_RES FireC_Init(void** handle, FireC_GENERAL_CALLBACK callback, fusrval user)
{
    return Call([&](IsoCamX& x) { return x.Init(handle, callback, user); });
}

FireC_RES FireC_Exit(void* handle)
{
    return Call([&](IsoCamX& x) { return x.Exit(handle); });
}

FireC_RES FireC_FindCameras(fuint64 mask, fuint* count, fuint64* guids)
{
    return Call([&](IsoCamX& x) { return x.FindCameras(mask, count, guids); });
}

FireC_RES FireC_ConnectCamera(fuint64 guid, FireC_DEVICE_CALLBACK callback, fusrval user)
{
    return Call([&](IsoCamX& x) { return x.ConnectCamera(guid, callback, user); });
}

FireC_RES FireC_ConnectLoader(fuint64 guid)
{
    return Call([&](IsoCamX& x) { return x.ConnectLoader(guid); });
}

FireC_RES FireC_GetCameraVersion(fuint64 guid, FireC_VERSION* version)
{
    return Call([&](IsoCamX& x) { return x.GetCameraVersion(guid, version); });
}

FireC_RES FireC_DisconnectCamera(fuint64 guid)
{
    return Call([&](IsoCamX& x) { return x.DisconnectCamera(guid); });
}

FireC_RES FireC_GetFPGAStatus(fuint64 guid, fuint* status)
{
    return Call([&](IsoCamX& x) { return x.GetFPGAStatus(guid, status); });
}

FireC_RES FireC_GetFPGALoadCapabilities(fuint64 guid, fuint* capabilities)
{
    return Call([&](IsoCamX& x) { return x.GetFPGALoadCapabilities(guid, capabilities); });
}

FireC_RES FireC_OperateCommand(fuint64 guid, FireC_REQUEST* request)
{
    return Call([&](IsoCamX& x) { return x.OperateCommand(guid, request); });
}

FireC_RES FireC_SendCommands(fuint64 guid, fuint count, FireC_REQUEST** requests, FireC_RESPONSE_CALLBACK callback,
                             fusrval user)
{
    return Call([&](IsoCamX& x) { return x.SendCommands(guid, count, requests, callback, user); });
}

FireC_RES FireC_WriteDataToCamera(fuint64 guid, fuint length, fuint8* data, fuint dataId, fuint set, fuint8* parameter,
                                  fuint timeout)
{
    return Call([&](IsoCamX& x) { return x.WriteDataToCamera(guid, length, data, dataId, set, parameter, timeout); });
}

FireC_RES FireC_ReadDataFromCamera(fuint64 guid, fuint length, fuint8* data, fuint dataId, fuint set, fuint8* parameter,
                                   fuint timeout)
{
    return Call([&](IsoCamX& x) { return x.ReadDataFromCamera(guid, length, data, dataId, set, parameter, timeout); });
}

FireC_RES FireC_ConfigureFrame(fuint64 guid, FireC_FRAME_FEATURES* features)
{
    return Call([&](IsoCamX& x) { return x.ConfigureFrame(guid, features); });
}

FireC_RES FireC_ConfigureFrameInterim(fuint64 guid, FireC_FRAME_FEATURES* features)
{
    return Call([&](IsoCamX& x) { return x.ConfigureFrameInterim(guid, features); });
}

FireC_RES FireC_ConfigureFrameEx(fuint64 guid, FireC_FRAME_FEATURES* features, fuint mode)
{
    return Call([&](IsoCamX& x) { return x.ConfigureFrameEx(guid, features, mode); });
}

FireC_RES FireC_QueryFrame(fuint64 guid, FireC_FRAME_FEATURES* features)
{
    return Call([&](IsoCamX& x) { return x.QueryFrame(guid, features); });
}

FireC_RES FireC_OpenFrameTransfer(fuint64 guid, FireC_FRAME_SEQUENCE* sequence)
{
    return Call([&](IsoCamX& x) { return x.OpenFrameTransfer(guid, sequence); });
}

FireC_RES FireC_CloseFrameTransfer(fuint64 guid)
{
    return Call([&](IsoCamX& x) { return x.CloseFrameTransfer(guid); });
}

FireC_RES FireC_StartAcquisition(fuint64 guid, FireC_ACQPARA* parameters)
{
    return Call([&](IsoCamX& x) { return x.StartAcquisition(guid, parameters); });
}

FireC_RES FireC_AbortAcquisition(fuint64 guid)
{
    return Call([&](IsoCamX& x) { return x.AbortAcquisition(guid); });
}

FireC_RES FireC_InternConfig(fuint64 guid, void* value, fuint id)
{
    return Call([&](IsoCamX& x) { return x.InternConfig(guid, value, id); });
}

fint FireC_GetFrameTransferMode(fuint64 guid)
{
    return Guarded(fint(FireC_RES_NO_MEMORY), fint(FireC_RES_FAILED),
                   [&](IsoCamX& x) { return x.GetFrameTransferMode(guid); });
}

FireC_FRAME_FEATURES* FireC_Alloc_FRAME_FEATURES(fuint count)
{
    return Allocate<FireC_FRAME_FEATURES>([&](IsoCamX& x) { return x.Alloc_FRAME_FEATURES(count); });
}

FireC_FRAME_SEQUENCE* FireC_Alloc_FRAME_SEQUENCE(fuint count)
{
    return Allocate<FireC_FRAME_SEQUENCE>([&](IsoCamX& x) { return x.Alloc_FRAME_SEQUENCE(count); });
}

FireC_ACQPARA* FireC_Alloc_ACQPARA(fuint count)
{
    return Allocate<FireC_ACQPARA>([&](IsoCamX& x) { return x.Alloc_ACQPARA(count); });
}

void FireC_Free(void* record)
{
    try {
        IsoCamX::GetInstance().Free(record);
    } catch (...) {
        LogCaughtException(kSource, __LINE__);
    }
}

} // extern "C"
