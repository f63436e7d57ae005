/* The IsoCam functions that the front library offers with the same
 * arguments and results. IsoCam defines them, and the front library defines
 * them again, each forwarding to IsoCam's function of the same name: one
 * declaration keeps the two alike. FireC_Init and FireC_Exit differ between
 * the two libraries; each library's own header declares them. */
#ifndef ISOCAM_ISOCAMFUNCTIONS_H
#define ISOCAM_ISOCAMFUNCTIONS_H

#include "IsoCamTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define FIREC_EXPORT __attribute__((visibility("default")))

FIREC_EXPORT FireC_RES FireC_SetErrorCallback(FireC_TRACE_CALLBACK callback, fuint mask, fuint verbosity, void* user);
FIREC_EXPORT FireC_RES FireC_GetVersion(FireC_COMP component, FireC_VERSION* version);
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

#ifdef __cplusplus
}
#endif

#endif
