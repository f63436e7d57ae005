// The C functions a camera plug-in exports, by name, with their signatures,
// and the callback types the host hands to them. A plug-in defines each
// export as `extern "C"` with default visibility under exactly these names;
// the host resolves them by name when it loads the bundle.
//
// Required of every camera plug-in: GetSupportedDataVersion, HasData, SetData,
// GetData, Exit, Capture (DeleteData is optional).
// Required of a back plug-in: BackInit, BackProbe, AutoDetectBody,
// BackConnect, BackDisconnect, StartAcquisition, AbortAcquisition,
// SetCameraDataPath, CopyCameraData; the rest of the back entries are optional.
// Required of a body plug-in: BodyInit, BodyProbe, BodyCreate, BodyDestroy,
// BodyConnect, BodyDisconnect; the five acquisition entries are optional.
//
// Threads: status, storage and connect callbacks may be called from any
// thread of the plug-in; the host answers false from status callbacks and
// never lets an exception travel back into the plug-in.
#pragma once

#include "PIRecords.h"
#include "PluginCallbackIF.h"

extern "C" {

// What a back plug-in passes to the connect function; the first field is the
// back's GUID.
struct ConnectionData {
    UInt64 guid;
};

// Reports a back attached (true) or removed (false); user is what BackInit got.
typedef void (*CAMBACKConnect)(ConnectionData* data, bool attached, void* user);

// Status of an acquisition or black-reference capture: 1 integration
// started, 2 integration ended, 3 transfer started, 4 transfer ended,
// 5 completed; 65537 aborted, 65538 transfer error, 65539 invalid image.
typedef bool (*CAMBACKAcquisitionStatus)(UInt32 status, UInt32 done, UInt32 total, void* user);

// Status of a download from the back's own storage.
typedef bool (*CAMBACKStorageStatus)(UInt64 imageID, UInt32 status, UInt32 done, UInt32 total, void* user);

// Zero-terminated UTF-16 path.
using PIPath = const UInt16*;

// Common entries.
typedef UInt32 (*PIGetSupportedDataVersionFn)(QVPHandle, TKType id, TKType subId);
typedef bool (*PIHasDataFn)(QVPHandle, TKType id, TKType subId);
typedef TKStatus (*PIDataFn)(QVPHandle, QVPData*, QVPProgress*, void* user); // SetData, GetData, DeleteData
typedef void (*PIExitFn)();
typedef TKStatus (*PICaptureFn)(QVPHandle, UInt32 value);

// Back entries.
typedef void (*PIBackInitFn)(CAMBACKConnect connect, void* user);
typedef void (*PIBackProbeFn)(UInt64 guid);
typedef TKStatus (*PIAutoDetectBodyFn)(QVPHandle, TKType* bodyType);
typedef QVPHandle (*PIBackConnectFn)(UInt64 guid, PluginCallbackIF* callbacks);
typedef TKStatus (*PIHandleFn)(QVPHandle); // BackDisconnect, AbortAcquisition, Prepare/DisableAcquisition, ...
typedef TKStatus (*PIStartAcquisitionFn)(QVPHandle, void* buffer, UInt32 size, UInt32 multiShotIndex,
                                         CAMBACKAcquisitionStatus status, void* user);
typedef TKStatus (*PIPathProgressFn)(QVPHandle, PIPath path, QVPProgress* progress, void* user);
typedef void (*PIDisconnectAndReconnectFn)();
typedef TKStatus (*PIEnableAcquisitionFn)(QVPHandle, UInt32* value);
typedef TKStatus (*PIGetBlackRefFn)(QVPHandle, void* buffer, UInt32 size, double integrationTime,
                                    CAMBACKAcquisitionStatus status, void* user);
typedef TKStatus (*PIGetWhiteRefFn)(QVPHandle, void* buffer, UInt32 size);
typedef TKStatus (*PILoadWhiteRefFn)(QVPHandle, void* buffer, UInt32 size, PIPath path);
typedef TKStatus (*PISaveWhiteRefFn)(QVPHandle, const void* buffer, UInt32 size, const PIImageInfo* info,
                                     const PIMetaData* meta, PIPath path);
typedef bool (*PIMountPathFn)(PIPath path);
typedef TKStatus (*PIUnmountPathFn)(PIPath path);
typedef TKStatus (*PIStorageDownloadFn)(UInt64 imageID, QVPHandle, void* buffer, UInt32 size,
                                        CAMBACKStorageStatus status, void* user);
typedef TKStatus (*PIStorageGetImageBufferSizeFn)(UInt64 imageID, QVPHandle, UInt32* size);

// Body entries.
typedef void (*PIBodyInitFn)();
typedef TKType (*PIBodyProbeFn)(PluginCallbackIF* callbacks);
typedef QVPHandle (*PIBodyCreateFn)(PluginCallbackIF* callbacks, TKType bodyType);
}
