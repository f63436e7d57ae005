// The host's table of callbacks for camera plug-ins. The back plug-in gets one
// with BackConnect, body plug-ins another with BodyProbe and BodyCreate; a
// plug-in keeps a copy and passes `context` as the first argument of every
// call. Entries a plug-in must not call are null.
//
// Threads: a plug-in may call the table from any of its threads. The host
// never lets an exception leave these functions; an entry called for a camera
// that no longer exists answers its neutral value (0, false, 1008 or 1009).
#pragma once

#include "QVPData.h"

extern "C" {

typedef UInt32 (*PICallbackGetSupportedDataVersion)(void* context, TKType id, TKType subId);
typedef bool (*PICallbackHasData)(void* context, TKType id, TKType subId);
typedef TKStatus (*PICallbackData)(void* context, QVPData* data, QVPProgress* progress, void* user);
typedef void (*PICallbackBool)(void* context, bool value);
typedef void (*PICallbackUInt32)(void* context, UInt32 value);
typedef void (*PICallbackRational)(void* context, TKURat32_t value);
typedef void (*PICallbackRationalIndex)(void* context, TKURat32_t value, UInt32 index);
typedef void (*PICallbackValueIndex)(void* context, UInt32 value, UInt32 index);
typedef void (*PICallbackDataChanged)(void* context, QVPData* data);
typedef void (*PICallbackImage)(void* context, UInt64 imageID);

struct PluginCallbackIF {
    PICallbackGetSupportedDataVersion GetSupportedDataVersion; // 0
    PICallbackHasData HasData;                                 // 1
    PICallbackData SetData;                                    // 2
    PICallbackData GetData;                                    // 3
    PICallbackBool MirrorUpModeChanged;                        // 4
    PICallbackRationalIndex ApertureChanged;                   // 5
    PICallbackBool ApertureOpenChanged;                        // 6
    PICallbackUInt32 ApertureGraduationChanged;                // 7
    PICallbackUInt32 ExposureProgramChanged;                   // 8
    PICallbackUInt32 ExposureMeteringChanged;                  // 9
    PICallbackUInt32 DriveModeChanged;                         // 10
    PICallbackUInt32 BracketImgNumsChanged;                    // 11
    PICallbackUInt32 BracketDeltaEVChanged;                    // 12
    PICallbackUInt32 IntervalFramesChanged;                    // 13
    PICallbackUInt32 IntervalTimeChanged;                      // 14
    PICallbackRationalIndex ExposureTimeChanged;               // 15
    PICallbackUInt32 ExposureTimeGraduationChanged;            // 16
    PICallbackUInt32 ExposureCompensationChanged;              // 17
    PICallbackValueIndex SensitivityChanged;                   // 18
    PICallbackRational DistanceChanged;                        // 19
    PICallbackRational FocalLengthChanged;                     // 20
    PICallbackUInt32 FocusModeChanged;                         // 21
    PICallbackUInt32 FocusStatusChanged;                       // 22
    PICallbackUInt32 FlashModeChanged;                         // 23
    PICallbackUInt32 OrientationChanged;                       // 24
    PICallbackBool OrientationSensorActiveChanged;             // 25
    PICallbackUInt32 BodyChanged;                              // 26, a body type
    PICallbackDataChanged DataChanged;                         // 27
    PICallbackUInt32 ImageBufferSizeChanged;                   // 28
    PICallbackUInt32 ExposureTimeFeaturesChanged;              // 29
    PICallbackUInt32 ApertureFeaturesChanged;                  // 30
    PICallbackUInt32 SensitivityFeaturesChanged;               // 31
    PICallbackUInt32 DistanceFeaturesChanged;                  // 32
    PICallbackUInt32 DistanceMoveFeaturesChanged;              // 33
    PICallbackUInt32 DistanceStepFeaturesChanged;              // 34
    PICallbackUInt32 FocalLengthFeaturesChanged;               // 35
    PICallbackUInt32 FocusFeaturesChanged;                     // 36
    PICallbackUInt32 ShutterFeaturesChanged;                   // 37
    PICallbackUInt32 ApertureOpenFeaturesChanged;              // 38
    PICallbackUInt32 FlashFeaturesChanged;                     // 39
    PICallbackUInt32 OrientationFeaturesChanged;               // 40
    PICallbackUInt32 OrientationSensorFeaturesChanged;         // 41
    PICallbackUInt32 BackStatusChanged;                        // 42
    PICallbackUInt32 BackPositionChanged;                      // 43
    PICallbackUInt32 AcquisitionModeChanged;                   // 44, a mode code
    PICallbackImage NewImage;                                  // 45
    PICallbackImage ImageChanged;                              // 46
    PICallbackImage ImageRemoved;                              // 47
    PICallbackBool LiveModeRequest;                            // 48
    void* context;                                             // 49, the camera
};
}

static_assert(sizeof(PluginCallbackIF) == 400, "PluginCallbackIF is 50 pointers");
static_assert(offsetof(PluginCallbackIF, MirrorUpModeChanged) == 32, "entry 4 at byte 32");
static_assert(offsetof(PluginCallbackIF, ExposureTimeChanged) == 120, "entry 15 at byte 120");
static_assert(offsetof(PluginCallbackIF, SensitivityChanged) == 144, "entry 18 at byte 144");
static_assert(offsetof(PluginCallbackIF, BodyChanged) == 208, "entry 26 at byte 208");
static_assert(offsetof(PluginCallbackIF, ImageBufferSizeChanged) == 224, "entry 28 at byte 224");
static_assert(offsetof(PluginCallbackIF, BackStatusChanged) == 336, "entry 42 at byte 336");
static_assert(offsetof(PluginCallbackIF, NewImage) == 360, "entry 45 at byte 360");
static_assert(offsetof(PluginCallbackIF, LiveModeRequest) == 384, "entry 48 at byte 384");
static_assert(offsetof(PluginCallbackIF, context) == 392, "the context is entry 49, at byte 392");
