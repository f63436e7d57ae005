/* IsoCamX: the front library through which the program and every FireWire
 * back plug-in reach IsoCam. Link this library, never IsoCam, and include
 * this header, never IsoCam.h: FireC_Init and FireC_Exit differ from IsoCam's.
 *
 * IsoCamX loads libIsoCam.so from its own folder at run time and forwards
 * each function of IsoCamFunctions.h to IsoCam's function of the same name,
 * arguments and result unchanged; when IsoCam is missing every call answers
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

#include "IsoCamFunctions.h"
#include "IsoCamXExport.h"

#ifdef __cplusplus
extern "C" {
#endif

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

#ifdef __cplusplus
}
#endif

#endif
