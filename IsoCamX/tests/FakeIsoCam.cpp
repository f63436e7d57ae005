// The stand-in IsoCam module. Built twice: complete, and without
// FireC_QueryFrame to show a single missing name.
#include "FakeIsoCam.h"
#include "IsoCam.h"

#include <utility>

namespace {

FakeIsoCam gState;

std::uint64_t Bits(const void* pointer)
{
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(pointer));
}

template <class Function>
std::uint64_t FunctionBits(Function function)
{
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(function));
}

// Records a forwarded call and answers its position's result.
FireC_RES Forwarded(const char* name, std::size_t position, std::vector<std::uint64_t> arguments)
{
    gState.Record(name, std::move(arguments));
    return FakeIsoCam::ResultOf(position);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) FakeIsoCam* FakeIsoCamState()
{
    return &gState;
}

FireC_RES FireC_SetErrorCallback(FireC_TRACE_CALLBACK callback, fuint mask, fuint verbosity, void* user)
{
    return Forwarded("FireC_SetErrorCallback", 0, {FunctionBits(callback), mask, verbosity, Bits(user)});
}

FireC_RES FireC_GetVersion(FireC_COMP component, FireC_VERSION* version)
{
    return Forwarded("FireC_GetVersion", 1, {component, Bits(version)});
}

FireC_RES FireC_Init(FireC_GENERAL_CALLBACK callback, fusrval user)
{
    return gState.Init(callback, user);
}

FireC_RES FireC_Exit()
{
    return gState.Exit();
}

FireC_RES FireC_FindCameras(fuint64 mask, fuint* count, fuint64* guids)
{
    return Forwarded("FireC_FindCameras", 4, {mask, Bits(count), Bits(guids)});
}

FireC_RES FireC_ConnectCamera(fuint64 guid, FireC_DEVICE_CALLBACK callback, fusrval user)
{
    return Forwarded("FireC_ConnectCamera", 5, {guid, FunctionBits(callback), Bits(user)});
}

FireC_RES FireC_ConnectLoader(fuint64 guid)
{
    return Forwarded("FireC_ConnectLoader", 6, {guid});
}

FireC_RES FireC_GetCameraVersion(fuint64 guid, FireC_VERSION* version)
{
    return Forwarded("FireC_GetCameraVersion", 7, {guid, Bits(version)});
}

FireC_RES FireC_DisconnectCamera(fuint64 guid)
{
    return Forwarded("FireC_DisconnectCamera", 8, {guid});
}

FireC_RES FireC_GetFPGAStatus(fuint64 guid, fuint* status)
{
    return Forwarded("FireC_GetFPGAStatus", 9, {guid, Bits(status)});
}

FireC_RES FireC_GetFPGALoadCapabilities(fuint64 guid, fuint* capabilities)
{
    return Forwarded("FireC_GetFPGALoadCapabilities", 10, {guid, Bits(capabilities)});
}

FireC_RES FireC_OperateCommand(fuint64 guid, FireC_REQUEST* request)
{
    return Forwarded("FireC_OperateCommand", 11, {guid, Bits(request)});
}

FireC_RES FireC_SendCommands(fuint64 guid, fuint count, FireC_REQUEST** requests, FireC_RESPONSE_CALLBACK callback,
                             fusrval user)
{
    return Forwarded("FireC_SendCommands", 12, {guid, count, Bits(requests), FunctionBits(callback), Bits(user)});
}

FireC_RES FireC_WriteDataToCamera(fuint64 guid, fuint length, fuint8* data, fuint dataId, fuint set, fuint8* parameter,
                                  fuint timeout)
{
    return Forwarded("FireC_WriteDataToCamera", 13, {guid, length, Bits(data), dataId, set, Bits(parameter), timeout});
}

FireC_RES FireC_ReadDataFromCamera(fuint64 guid, fuint length, fuint8* data, fuint dataId, fuint set, fuint8* parameter,
                                   fuint timeout)
{
    return Forwarded("FireC_ReadDataFromCamera", 14, {guid, length, Bits(data), dataId, set, Bits(parameter), timeout});
}

FireC_RES FireC_ConfigureFrame(fuint64 guid, FireC_FRAME_FEATURES* features)
{
    return Forwarded("FireC_ConfigureFrame", 15, {guid, Bits(features)});
}

FireC_RES FireC_ConfigureFrameInterim(fuint64 guid, FireC_FRAME_FEATURES* features)
{
    return Forwarded("FireC_ConfigureFrameInterim", 16, {guid, Bits(features)});
}

FireC_RES FireC_ConfigureFrameEx(fuint64 guid, FireC_FRAME_FEATURES* features, fuint mode)
{
    return Forwarded("FireC_ConfigureFrameEx", 17, {guid, Bits(features), mode});
}

#ifndef FAKE_ISOCAM_WITHOUT_QUERY_FRAME
FireC_RES FireC_QueryFrame(fuint64 guid, FireC_FRAME_FEATURES* features)
{
    return Forwarded("FireC_QueryFrame", 18, {guid, Bits(features)});
}
#endif

FireC_RES FireC_OpenFrameTransfer(fuint64 guid, FireC_FRAME_SEQUENCE* sequence)
{
    return Forwarded("FireC_OpenFrameTransfer", 19, {guid, Bits(sequence)});
}

FireC_RES FireC_CloseFrameTransfer(fuint64 guid)
{
    return Forwarded("FireC_CloseFrameTransfer", 20, {guid});
}

FireC_RES FireC_StartAcquisition(fuint64 guid, FireC_ACQPARA* parameters)
{
    return Forwarded("FireC_StartAcquisition", 21, {guid, Bits(parameters)});
}

FireC_RES FireC_AbortAcquisition(fuint64 guid)
{
    return Forwarded("FireC_AbortAcquisition", 22, {guid});
}

FireC_RES FireC_InternConfig(fuint64 guid, void* value, fuint id)
{
    return Forwarded("FireC_InternConfig", 23, {guid, Bits(value), id});
}

fint FireC_GetFrameTransferMode(fuint64 guid)
{
    return -fint(Forwarded("FireC_GetFrameTransferMode", 24, {guid}));
}

FireC_FRAME_FEATURES* FireC_Alloc_FRAME_FEATURES(fuint count)
{
    Forwarded("FireC_Alloc_FRAME_FEATURES", 25, {count});
    return &gState.features;
}

FireC_FRAME_SEQUENCE* FireC_Alloc_FRAME_SEQUENCE(fuint count)
{
    Forwarded("FireC_Alloc_FRAME_SEQUENCE", 26, {count});
    return &gState.sequence;
}

FireC_ACQPARA* FireC_Alloc_ACQPARA(fuint count)
{
    Forwarded("FireC_Alloc_ACQPARA", 27, {count});
    return &gState.parameters;
}

void FireC_Free(void* record)
{
    Forwarded("FireC_Free", 28, {Bits(record)});
}

} // extern "C"
