/* IsoCam: FireWire camera-back access.
 *
 * A library of free functions with one process-wide state: it tracks the
 * FireWire bus, claims camera backs for this host, sends them commands and
 * data blocks, receives their answers and their isochronous image frames, and
 * reports devices, answers and frames through callbacks on a thread of its
 * own. Every function below is exported under its plain name so that a front
 * library can load IsoCam at run time and resolve them one by one.
 *
 * Records passed in stay the caller's, except those made by the FireC_Alloc_*
 * functions (freed with FireC_Free) and the message and frame buffer handed
 * to a callback, which are valid only during the call. */
#ifndef ISOCAM_ISOCAM_H
#define ISOCAM_ISOCAM_H

#include "IsoCamTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define FIREC_EXPORT __attribute__((visibility("default")))

/* ---- functions ---- */
FIREC_EXPORT FireC_RES FireC_SetErrorCallback(FireC_TRACE_CALLBACK callback, fuint mask, fuint verbosity, void* user);
FIREC_EXPORT FireC_RES FireC_GetVersion(FireC_COMP component, FireC_VERSION* version);
FIREC_EXPORT FireC_RES FireC_Init(FireC_GENERAL_CALLBACK callback, fusrval user);
FIREC_EXPORT FireC_RES FireC_Exit(void);
FIREC_EXPORT FireC_RES FireC_FindCameras(fuint64 mask, fuint* count, fuint64* guids);
FIREC_EXPORT FireC_RES FireC_ConnectCamera(fuint64 guid, FireC_DEVICE_CALLBACK callback, fusrval user);
FIREC_EXPORT FireC_RES FireC_ConnectLoader(fuint64 guid);
FIREC_EXPORT FireC_RES FireC_GetCameraVersion(fuint64 guid, FireC_VERSION* version);
FIREC_EXPORT FireC_RES FireC_DisconnectCamera(fuint64 guid);
FIREC_EXPORT FireC_RES FireC_GetFPGAStatus(fuint64 guid, fuint* status);
FIREC_EXPORT FireC_RES FireC_GetFPGALoadCapabilities(fuint64 guid, fuint* capabilities);
FIREC_EXPORT FireC_RES FireC_OperateCommand(fuint64 guid, FireC_REQUEST* request);
FIREC_EXPORT FireC_RES FireC_SendCommands(fuint64 guid, fuint count, FireC_REQUEST** requests,
                                         FireC_RESPONSE_CALLBACK callback, fusrval user);
FIREC_EXPORT FireC_RES FireC_WriteDataToCamera(fuint64 guid, fuint length, fuint8* data, fuint dataId, fuint set,
                                              fuint8* parameter, fuint timeout);
FIREC_EXPORT FireC_RES FireC_ReadDataFromCamera(fuint64 guid, fuint length, fuint8* data, fuint dataId, fuint set,
                                               fuint8* parameter, fuint timeout);
FIREC_EXPORT FireC_RES FireC_ConfigureFrame(fuint64 guid, FireC_FRAME_FEATURES* features);
FIREC_EXPORT FireC_RES FireC_ConfigureFrameInterim(fuint64 guid, FireC_FRAME_FEATURES* features);
FIREC_EXPORT FireC_RES FireC_ConfigureFrameEx(fuint64 guid, FireC_FRAME_FEATURES* features, fuint mode);
FIREC_EXPORT FireC_RES FireC_QueryFrame(fuint64 guid, FireC_FRAME_FEATURES* features);
FIREC_EXPORT FireC_RES FireC_OpenFrameTransfer(fuint64 guid, FireC_FRAME_SEQUENCE* sequence);
FIREC_EXPORT FireC_RES FireC_CloseFrameTransfer(fuint64 guid);
FIREC_EXPORT FireC_RES FireC_StartAcquisition(fuint64 guid, FireC_ACQPARA* parameters);
FIREC_EXPORT FireC_RES FireC_AbortAcquisition(fuint64 guid);
FIREC_EXPORT FireC_RES FireC_InternConfig(fuint64 guid, void* value, fuint id);
FIREC_EXPORT fint FireC_GetFrameTransferMode(fuint64 guid);
FIREC_EXPORT FireC_FRAME_FEATURES* FireC_Alloc_FRAME_FEATURES(fuint count);
FIREC_EXPORT FireC_FRAME_SEQUENCE* FireC_Alloc_FRAME_SEQUENCE(fuint count);
FIREC_EXPORT FireC_ACQPARA* FireC_Alloc_ACQPARA(fuint count);
FIREC_EXPORT void FireC_Free(void* record);
FIREC_EXPORT FireC_INTERNAL_INFO* FireC_GetInternalInfo(void);
FIREC_EXPORT fuint FireC_LockBuffer(FireC_BUFFER* buffer);
FIREC_EXPORT fuint FireC_UnlockBuffer(FireC_BUFFER* buffer);
FIREC_EXPORT FireC_RES FireC_CanHandle(fuint64 guid);

#ifdef __cplusplus
}
#endif

#endif
