/* IsoCam's records, codes and callback types, without its functions: the
 * functions the front library offers alike are in IsoCamFunctions.h, and each
 * library's own header declares the rest. */
#ifndef ISOCAM_ISOCAMTYPES_H
#define ISOCAM_ISOCAMTYPES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint8_t fuint8;
typedef uint32_t fuint;
typedef int32_t fint;
typedef uint64_t fuint64;
typedef void* fusrval;

/* ---- result codes ---- */
typedef fuint FireC_RES;
enum {
    FireC_RES_OK = 0,
    FireC_RES_FAILED = 1,
    FireC_RES_INIT_FAILED = 2,
    FireC_RES_NOT_IMPLEMENTED = 3,
    FireC_RES_NO_MEMORY = 4,
    FireC_RES_ILLEGAL_PARAMETER = 5,
    FireC_RES_TIMEOUT_ERROR = 6,
    FireC_RES_VERSION_INCORRECT = 7,
    FireC_RES_NO_CAMERAVERSION = 8,
    FireC_RES_NO_SYSTEM_SUPPORTED = 9,
    FireC_RES_NO_DRIVER_INSTALLED = 10,
    FireC_RES_CONNECTIONS_EXHAUSTED = 11,
    FireC_RES_CAMERA_ALREADY_CONNECTED = 12,
    FireC_RES_CAMERA_DISCONNECTED = 13,
    FireC_RES_CAMERA_NOT_READY = 14,
    FireC_RES_TRANSFER_ERROR = 15,
    FireC_RES_ACQUISITION_ALREADY_STARTED = 16,
    FireC_RES_ACQUISITION_NOT_STARTED = 17,
    FireC_RES_DATA_PREPARE_ERROR = 18,
    FireC_RES_DATA_TRANSFER_ERROR = 19,
    FireC_RES_UNKNOWN_DATA_ID = 20,
    FireC_RES_FALSE_DATA_LEN = 21,
    FireC_RES_FALSE_SET_NUMBER = 22,
    FireC_RES_COMMAND_RESPONSE_MISMATCH = 23,
    FireC_RES_COMMAND_CODE_INVALID = 24,
    FireC_RES_COMMAND_LINE_BUSY = 25,
    FireC_RES_COMMAND_ILLEGAL_PARAMETER = 26,
    FireC_RES_COMMAND_CODE_DISABLED = 27,
    FireC_RES_COMMAND_GENERAL_ERROR = 28,
    FireC_RES_FRAME_OK = 29,
    FireC_RES_FRAME_INVALID_PARAMS = 30,
    FireC_RES_FRAME_NO_CHANNEL = 31,
    FireC_RES_FRAME_NO_BANDWIDTH = 32,
    FireC_RES_FRAME_SPEED_LIMIT = 33,
    FireC_RES_FRAME_ALREADY_ORDERED = 34,
    FireC_RES_FRAME_CHANNEL_CANCEL_ERROR = 35,
    FireC_RES_FRAME_CHANNEL_CANCELED = 36,
    FireC_RES_FRAME_CHANNEL_ALREADY_CANCELED = 37,
    FireC_RES_FRAME_COURSE_MISMATCHED = 38,
    FireC_RES_FRAME_FEATURE_INTERNAL = 39,
    FireC_RES_FRAME_FEATURE_FALSE_NUMBER = 40,
    FireC_RES_FRAME_FEATURE_CODE_INVALID = 41,
    FireC_RES_FRAME_FEATURE_PARAM_MAX = 42,
    FireC_RES_FRAME_FEATURE_PARAM_MIN = 43,
    FireC_RES_FRAME_FEATURE_PARAM_MISMATCH = 44,
    FireC_RES_FRAME_SEQUENCE_NOT_PREPARED = 45,
    FireC_RES_GUID_UNKNOWN = 46,
    FireC_RES_NO_ISORECOURCES = 47,
    FireC_RES_SEND_ACQ_REQUEST_ERROR = 48,
    FireC_RES_LOCKMEM_ERROR = 49
};

/* The fixed description text of a result code. */
static inline const char* FireC_ResultText(FireC_RES code)
{
    static const char* const texts[] = {
        "OK (operation successful)",
        "general error code (if no other error code suitable)",
        "Initializing failed",
        "Function is not implemented",
        "Low memory on PC",
        "Illegal parameter in function call",
        "Timeout error",
        "Version is incorrect",
        "Camera firmware version not available",
        "Some system property isn't available",
        "appropriate driver isn't istalled",
        "To many connections in use",
        "Camera is alreay connected",
        "Camera is disconnected",
        "Camera not ready",
        "Frame data transfer incomplete",
        "Acquisition already started",
        "Acquisitionnot started",
        "Error while preparing an asychronous data transfer",
        "Error while an asychronous data transfer",
        "Unknown Idetifier for an an asychronous data transfer",
        "False data length for an an asychronous data transfer",
        "False set number for an an asychronous data transfer",
        "Mismatch between command and response",
        "Code of command invalid",
        "Commandline busy",
        "Illegal parameter in command array",
        "Command code disabled",
        "Unspecified command error",
        "Frame operation successful",
        "Frame request with invalid parameters",
        "No isochronous transfer channel available",
        "Available bandwidth to low",
        "Available speed to low",
        "Frames already ordered",
        "Channel cancel error",
        "Channel canceled",
        "Channel already canceled",
        "Something frame operation failed",
        "Framefeature intenal error",
        "False frame number",
        "Invalid feature code",
        "Feature value to large",
        "Feature value to small",
        "Feature value mismatch",
        "Requested Frame sequence not prepared",
        "Unknown camera GUID",
        "Isochronous resources low",
        "Acquisition rejected",
        "lock memory error",
    };
    return code < sizeof texts / sizeof texts[0] ? texts[code] : "unkown error code";
}

/* ---- status values ---- */
typedef fuint FireC_GEN_STATUS;
enum {
    FireC_GEN_STATUS_1394_BUS_RESET = 0,
    FireC_GEN_STATUS_NEW_CAMERA = 2,
    FireC_GEN_STATUS_CAMERA_REMOVED = 3,
    FireC_GEN_STATUS_NEW_DEVICE = 4,
    FireC_GEN_STATUS_DEVICE_REMOVED = 5,
    FireC_GEN_STATUS_ON_USER_ENTRY_GET_ONCONNECT = 6,
    FireC_GEN_STATUS_ON_USER_ENTRY_SET_ONCONNECT = 7,
    FireC_GEN_STATUS_ON_USER_ENTRY_GET_ONDISCONNECT = 8,
    FireC_GEN_STATUS_ON_USER_ENTRY_SET_ONDISCONNECT = 9
};

typedef fuint FireC_DEV_STATUS;
enum {
    FireC_DEV_STATUS_MESSAGE = 0,
    FireC_DEV_STATUS_CONNECTION_LOST = 1,
    FireC_DEV_STATUS_CONNECTION_RESUMED = 2
};

typedef fuint FireC_RESP_STATUS;
enum { FireC_RESP_STATUS_ANSWERED = 0, FireC_RESP_STATUS_TIMEOUT = 1 };

enum {
    FireC_FRAME_STATUS_IDLE = 1,
    FireC_FRAME_STATUS_TRANSFER_ABORTED = 6,
    FireC_FRAME_STATUS_TRANSFER_ERROR = 7,
    FireC_FRAME_STATUS_BLOCK0 = 32,
    FireC_FRAME_STATUS_BLOCK20 = 52
};

typedef fuint FireC_COMP;

/* ---- records ---- */
typedef fuint8 FireC_MSG[128];
typedef FireC_MSG* PFireC_MSG;

typedef struct FireC_REQUEST {
    fuint data[8];   /* the command words; bits 7..0 of word 0 are the command code */
    fuint* answer;   /* 32 words for the 128-byte answer, or null */
    fuint timeout;   /* milliseconds */
    fuint action;    /* bits 7..0 are sent */
} FireC_REQUEST;

typedef struct FireC_VERSION {
    fuint major;
    fuint minor;
    fuint year;
    fuint month;
    fuint day;
    char text[128];
} FireC_VERSION;

typedef struct FireC_BUFFER {
    fuint8* data;
    fuint size;
} FireC_BUFFER, *PFireC_BUFFER;

typedef struct FireC_FRAME_FEATURE {
    fuint id;
    fuint value;
} FireC_FRAME_FEATURE;

typedef struct FireC_FRAME_FEATURES {
    fuint count;
    fuint control;
    FireC_FRAME_FEATURE features[1];
} FireC_FRAME_FEATURES;

typedef struct FireC_FRAME_SEQUENCE_ENTRY {
    fuint index;       /* in */
    fuint repetitions; /* out */
    fuint size;        /* out: bytes of one frame */
} FireC_FRAME_SEQUENCE_ENTRY;

typedef struct FireC_FRAME_SEQUENCE {
    fuint count;
    FireC_FRAME_SEQUENCE_ENTRY frames[1];
} FireC_FRAME_SEQUENCE;

typedef void (*FireC_GENERAL_CALLBACK)(FireC_GEN_STATUS status, fusrval user, fuint nodes, fuint cameras, fuint64 guid);
typedef void (*FireC_DEVICE_CALLBACK)(FireC_DEV_STATUS status, fusrval user, PFireC_MSG message);
typedef void (*FireC_RESPONSE_CALLBACK)(FireC_RESP_STATUS status, fusrval user, FireC_REQUEST* command);
typedef void (*FireC_FRAME_CALLBACK)(fuint status, fusrval user, PFireC_BUFFER buffer);
typedef void (*FireC_TRACE_CALLBACK)(fuint area, fuint level, const signed char* text, void* user);

typedef struct FireC_ACQPARA {
    fuint bufferCount;
    FireC_BUFFER** buffers;
    fint repeat;         /* 0 to 255, or -1 for continuous */
    fuint frameCount;    /* listed frame indices; 0: all ordered frames */
    FireC_FRAME_CALLBACK callback;
    fusrval user;
    fuint frames[1];
} FireC_ACQPARA;

typedef struct FireC_INTERNAL_INFO {
    fint nodes;
    fint nodesPresent;
    fint nodesAbsent;
    fint cards;
    fint cameras;
    fint camerasPresent;
    fint camerasAbsent;
    fint callbacksQueued;
    fint batchPending;
    fint operatePending;
    fint transfersPending;
    fint activations;
} FireC_INTERNAL_INFO;

#ifdef __cplusplus
}
#endif

#endif
