/* IsoCamX: the front library through which the program and every FireWire
 * back plug-in reach IsoCam. Link this library, never IsoCam, and include
 * this header, never IsoCam.h: FireC_Init and FireC_Exit differ from IsoCam's.
 *
 * IsoCamX loads libIsoCam.so from its own folder at run time and forwards
 * each call below to IsoCam's function of the same name, arguments and result
 * unchanged; when IsoCam is missing every call answers
 * FireC_RES_NO_DRIVER_INSTALLED (the allocators answer null, FireC_Free does
 * nothing).
 *
 * Several clients in one process share one initialisation of IsoCam: each
 * calls FireC_Init once, keeps the handle it gets and gives it back to
 * FireC_Exit. The general callback of every client receives every general
 * status of IsoCam; a client that registers late first receives, during its
 * own FireC_Init, FireC_GEN_STATUS_NEW_DEVICE for every device announced so
 * far and FireC_GEN_STATUS_NEW_CAMERA for each of them that is a camera.
 *
 * General callbacks run on IsoCam's callback thread (the replay on the thread
 * of FireC_Init) with IsoCamX's callback lock held; after FireC_Exit returns
 * the client is called no more. FireC_Init and FireC_Exit must not be called
 * from inside any IsoCam callback: the last FireC_Exit waits for IsoCam's
 * callback thread to end. */
#ifndef ISOCAMX_ISOCAMX_H
#define ISOCAMX_ISOCAMX_H

#include "IsoCamTypes.h"
#include "IsoCamXExport.h"

#ifdef __cplusplus
extern "C" {
#endif

ISOCAMX_EXPORT FireC_RES FireC_SetErrorCallback(FireC_TRACE_CALLBACK callback, fuint mask, fuint verbosity, void* user);
ISOCAMX_EXPORT FireC_RES FireC_GetVersion(FireC_COMP component, FireC_VERSION* version);
/* Registers one client and stores its handle (never 0, never reused) in
 * *handle. The first client's call initialises IsoCam and answers its
 * result; when that fails the client is not registered and *handle is left
 * alone, and the next FireC_Init tries again. FireC_RES_ILLEGAL_PARAMETER for
 * a null handle pointer. */
ISOCAMX_EXPORT FireC_RES FireC_Init(void** handle, FireC_GENERAL_CALLBACK callback, fusrval user);
/* Removes the client of this handle; the last client's call shuts IsoCam
 * down and answers its result. FireC_RES_ILLEGAL_PARAMETER for a handle that
 * no client carries. */
ISOCAMX_EXPORT FireC_RES FireC_Exit(void* handle);
ISOCAMX_EXPORT FireC_RES FireC_FindCameras(fuint64 mask, fuint* count, fuint64* guids);
ISOCAMX_EXPORT FireC_RES FireC_ConnectCamera(fuint64 guid, FireC_DEVICE_CALLBACK callback, fusrval user);
ISOCAMX_EXPORT FireC_RES FireC_ConnectLoader(fuint64 guid);
ISOCAMX_EXPORT FireC_RES FireC_GetCameraVersion(fuint64 guid, FireC_VERSION* version);
ISOCAMX_EXPORT FireC_RES FireC_DisconnectCamera(fuint64 guid);
ISOCAMX_EXPORT FireC_RES FireC_GetFPGAStatus(fuint64 guid, fuint* status);
ISOCAMX_EXPORT FireC_RES FireC_GetFPGALoadCapabilities(fuint64 guid, fuint* capabilities);
ISOCAMX_EXPORT FireC_RES FireC_OperateCommand(fuint64 guid, FireC_REQUEST* request);
ISOCAMX_EXPORT FireC_RES FireC_SendCommands(fuint64 guid, fuint count, FireC_REQUEST** requests,
                                           FireC_RESPONSE_CALLBACK callback, fusrval user);
ISOCAMX_EXPORT FireC_RES FireC_WriteDataToCamera(fuint64 guid, fuint length, fuint8* data, fuint dataId, fuint set,
                                                fuint8* parameter, fuint timeout);
ISOCAMX_EXPORT FireC_RES FireC_ReadDataFromCamera(fuint64 guid, fuint length, fuint8* data, fuint dataId, fuint set,
                                                 fuint8* parameter, fuint timeout);
ISOCAMX_EXPORT FireC_RES FireC_ConfigureFrame(fuint64 guid, FireC_FRAME_FEATURES* features);
ISOCAMX_EXPORT FireC_RES FireC_ConfigureFrameInterim(fuint64 guid, FireC_FRAME_FEATURES* features);
ISOCAMX_EXPORT FireC_RES FireC_ConfigureFrameEx(fuint64 guid, FireC_FRAME_FEATURES* features, fuint mode);
ISOCAMX_EXPORT FireC_RES FireC_QueryFrame(fuint64 guid, FireC_FRAME_FEATURES* features);
ISOCAMX_EXPORT FireC_RES FireC_OpenFrameTransfer(fuint64 guid, FireC_FRAME_SEQUENCE* sequence);
ISOCAMX_EXPORT FireC_RES FireC_CloseFrameTransfer(fuint64 guid);
ISOCAMX_EXPORT FireC_RES FireC_StartAcquisition(fuint64 guid, FireC_ACQPARA* parameters);
ISOCAMX_EXPORT FireC_RES FireC_AbortAcquisition(fuint64 guid);
ISOCAMX_EXPORT FireC_RES FireC_InternConfig(fuint64 guid, void* value, fuint id);
ISOCAMX_EXPORT fint FireC_GetFrameTransferMode(fuint64 guid);
ISOCAMX_EXPORT FireC_FRAME_FEATURES* FireC_Alloc_FRAME_FEATURES(fuint count);
ISOCAMX_EXPORT FireC_FRAME_SEQUENCE* FireC_Alloc_FRAME_SEQUENCE(fuint count);
ISOCAMX_EXPORT FireC_ACQPARA* FireC_Alloc_ACQPARA(fuint count);
ISOCAMX_EXPORT void FireC_Free(void* record);

#ifdef __cplusplus
}
#endif

#endif
