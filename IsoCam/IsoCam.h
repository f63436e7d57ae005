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
 * to a callback, which are valid only during the call.
 *
 * The client's frame buffers (FireC_StartAcquisition) are IsoCam's to write
 * while the acquisition runs. A frame callback with a progress status names
 * the buffer that is still being filled: the client must not read it then.
 * A callback that ends a frame hands the buffer over: status 5, the status
 * the camera names with a frame it sends for delivery, 6 (aborted) or 7
 * (transfer error). From then on the client may read the buffer, until a
 * repeating acquisition comes round to it for a later frame or the client
 * starts the next acquisition. */
#ifndef ISOCAM_ISOCAM_H
#define ISOCAM_ISOCAM_H

#include "IsoCamFunctions.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- IsoCam's own start and end, and the functions the front library does not offer ---- */
FIREC_EXPORT FireC_RES FireC_Init(FireC_GENERAL_CALLBACK callback, fusrval user);
FIREC_EXPORT FireC_RES FireC_Exit(void);
FIREC_EXPORT FireC_INTERNAL_INFO* FireC_GetInternalInfo(void);
FIREC_EXPORT fuint FireC_LockBuffer(FireC_BUFFER* buffer);
FIREC_EXPORT fuint FireC_UnlockBuffer(FireC_BUFFER* buffer);
FIREC_EXPORT FireC_RES FireC_CanHandle(fuint64 guid);

#ifdef __cplusplus
}
#endif

#endif
