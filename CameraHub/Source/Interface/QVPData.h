// The record of every camera plug-in data call, the counted string and the
// description records that travel in it, the data ids and sub-ids the host
// sends, and the status codes every plug-in entry point answers.
//
// This header belongs to the plug-in boundary: back and body plug-ins include
// it without linking the camera core. All records are laid out as a 64-bit
// little-endian process lays them out naturally; the static_asserts pin every
// size and offset that crosses the boundary.
#pragma once

#include "TKFourCC.h"
#include "TKRational.h"
#include "TKTypes.h"

#include <cstddef>
#include <cstdint>

static_assert(sizeof(void*) == 8, "the plug-in records are those of a 64-bit process");

using UInt8 = std::uint8_t;
using UInt16 = std::uint16_t;
using UInt32 = std::uint32_t;
using SInt32 = std::int32_t;
using UInt64 = std::uint64_t;

// 0 for success, else one of the codes below.
using TKStatus = int;

// One back or body inside its plug-in; null addresses the plug-in itself.
using QVPHandle = void*;

// Progress of a long data call; answering true asks the plug-in to stop.
typedef bool QVPProgress(UInt32 done, UInt32 total, void* user);

struct QVPData {
    TKType tagID;        // data id
    TKType subTagID;     // sub-id or 0
    UInt32 version;      // layout version; the host always sends 1
    UInt32 reserved;     // 0
    UInt64 index;        // list index, acquisition mode, plug-in type or image id
    UInt64 length;       // byte count at pData; 0 when nothing travels
    void* pData;         // the caller's buffer
    UInt8 reply;         // written by some file plug-ins; the camera host sends 0
    UInt8 padding[7];
};
static_assert(sizeof(QVPData) == 48, "QVPData is 48 bytes");
static_assert(offsetof(QVPData, subTagID) == 4 && offsetof(QVPData, version) == 8, "QVPData header layout");
static_assert(offsetof(QVPData, index) == 16 && offsetof(QVPData, length) == 24, "QVPData index and length");
static_assert(offsetof(QVPData, pData) == 32 && offsetof(QVPData, reply) == 40, "QVPData pointer and reply flag");

constexpr UInt32 kQVPDataVersion = 1;

// A record of the host's layout version for `length` bytes at `data`.
inline QVPData QVPRecord(TKType tag, TKType subtag, void* data = nullptr, UInt64 length = 0, UInt64 index = 0)
{
    QVPData record{};
    record.tagID = tag;
    record.subTagID = subtag;
    record.version = kQVPDataVersion;
    record.index = index;
    record.length = length;
    record.pData = data;
    return record;
}
constexpr std::size_t kPIStringCapacity = 255;

// A counted UTF-16 string; units past the count are zero.
struct PIString {
    UInt16 count;
    UInt16 units[kPIStringCapacity];

    // Sets the text from UTF-16 units, keeping at most 255 of them.
    void Assign(const UInt16* text, std::size_t length)
    {
        *this = PIString{};
        count = static_cast<UInt16>(length < kPIStringCapacity ? length : kPIStringCapacity);
        for (std::size_t i = 0; i < count; ++i)
            units[i] = text[i];
    }
    // Sets the text from 7-bit characters (names and test texts).
    void AssignASCII(const char* text)
    {
        *this = PIString{};
        std::size_t n = 0;
        while (text[n] != '\0' && n < kPIStringCapacity) {
            units[n] = static_cast<unsigned char>(text[n]);
            ++n;
        }
        count = static_cast<UInt16>(n);
    }
    // The number of valid units, never more than the record holds.
    std::size_t Length() const { return count < kPIStringCapacity ? count : kPIStringCapacity; }
};
static_assert(sizeof(PIString) == 512, "PIString is 512 bytes");

// The value of a description: a fraction for exposure time and aperture, a
// 32-bit value in the first four bytes for every other property.
union PIDescValue {
    TKURat32_t rational;
    UInt32 number;
};
static_assert(sizeof(PIDescValue) == 8, "a description value is 8 bytes");

// Sub-ids 'DESC' and 'DEVA'.
struct PIDescription {
    UInt32 index;       // as the plug-in reports it; the host sends 0 and ignores it
    PIDescValue value;
    PIString text;
};
static_assert(sizeof(PIDescription) == 524, "the description record is 524 bytes");
static_assert(offsetof(PIDescription, value) == 4 && offsetof(PIDescription, text) == 12, "description layout");

// Id 'INAC'.
struct PIAcquisitionModeInfo {
    UInt32 index;       // echoed
    TKType mode;
    PIString name;
};
static_assert(sizeof(PIAcquisitionModeInfo) == 520, "the acquisition-mode record is 520 bytes");

// Data ids.
enum : TKType {
    ePlugInTypeTag = tk_fourcc("PTYP"),
    eNumPlugInTypesTag = tk_fourcc("NTYP"),
    ePlugInNameTag = tk_fourcc("PNAM"),
    eExposureProgramTag = tk_fourcc("EPGM"),
    eExposureTimeTag = tk_fourcc("EXPO"),
    eApertureTag = tk_fourcc("APER"),
    eApertureOpenTag = tk_fourcc("OPAP"),
    eExposureCompensationTag = tk_fourcc("ECPS"),
    eExposureMeteringTag = tk_fourcc("EMTR"),
    eDriveModeTag = tk_fourcc("DRVM"),
    eBracketImgNumsTag = tk_fourcc("BRAN"),
    eBracketDeltaEVTag = tk_fourcc("BRAD"),
    eSensitivityTag = tk_fourcc("SENS"),
    eMirrorUpModeTag = tk_fourcc("MIUM"),
    eIntervalFramesTag = tk_fourcc("INTF"),
    eIntervalTimeTag = tk_fourcc("INTT"),
    eDistanceTag = tk_fourcc("DIST"),
    eDistanceMoveTag = tk_fourcc("DITM"),
    eDistanceStepTag = tk_fourcc("DITS"),
    eFocalLengthTag = tk_fourcc("FOLE"),
    eFocusTag = tk_fourcc("FOCU"),
    eShutterTag = tk_fourcc("SHUT"),
    eFlashTag = tk_fourcc("FLAS"),
    eCoolingTag = tk_fourcc("COOL"),
    eLCShutterTag = tk_fourcc("LCSH"),
    eFilterSliderTag = tk_fourcc("FSLD"),
    eOrientationTag = tk_fourcc("ORIE"),
    eOrientationSensorTag = tk_fourcc("ORSE"),
    eAcquisitionModeTag = tk_fourcc("ACMO"),
    eImageMetaDataTag = tk_fourcc("IMET"),
    eNumAcquisitionModesTag = tk_fourcc("NUAC"),
    eAcquisitionModeInfoTag = tk_fourcc("INAC"),
    eImageInfoForAcquisitionModeTag = tk_fourcc("IINA"),
    eBlackRefInfoForAcquisitionModeTag = tk_fourcc("BINA"),
    eImageInfoTag = tk_fourcc("IINF"),
    eBlackRefInfoTag = tk_fourcc("BINF"),
    eWhiteRefInfoTag = tk_fourcc("WINF"),
    eBlackRefMetaDataTag = tk_fourcc("BMET"),
    eWhiteRefMetaDataTag = tk_fourcc("WMET"),
    eBlackRefValidTag = tk_fourcc("BRVA"),
    eScannerDataTag = tk_fourcc("SCDA"),
    eBackMetaDataTag = tk_fourcc("MTBA"),
    eBackNameTag = tk_fourcc("BANA"),
    eBackStatusTag = tk_fourcc("BAST"),
    eBackPositionTag = tk_fourcc("BAPO"),
    eIntegrationTimeTag = tk_fourcc("ITIM"),
    eBackHandleShutter = tk_fourcc("BHSH"),
    eSensorRegion = tk_fourcc("DAOI"),
    eBackReadyBuzzerEnabled = tk_fourcc("BRBZ"),
    eBinningFactor = tk_fourcc("OBIN"),
    eBlemishDataSizeTag = tk_fourcc("BLSI"),
    eBlemishDataTag = tk_fourcc("BLDA"),
    eLinearizationDataTag = tk_fourcc("LIDA"),
    eThumbnailInfoTag = tk_fourcc("THIN"),
    eThumbnailBlackRefInfoTag = tk_fourcc("BTIN"),
    eThumbnailDataTag = tk_fourcc("THDA"),
    eThumbnailBlackRefDataTag = tk_fourcc("BTDA"),
    eStorageTag = tk_fourcc("STOR"),
    eStorageDeleteImageTag = tk_fourcc("SDLI"),
    eImageDisplayNameTag = tk_fourcc("IDNA"),
    eBodyMetaDataTag = tk_fourcc("MTBO"),
    eBodyNameTag = tk_fourcc("BONA"),
    eBodyTypeTag = tk_fourcc("BOTY"),
    eBodyFeatureTag = tk_fourcc("BOFE"),
    eBodyHasInterfaceTag = tk_fourcc("BOHI"),
    eBackHasInterfaceTag = tk_fourcc("BHIF"),
};

// Sub-ids.
enum : TKType {
    eValueSubTag = tk_fourcc("VALU"),
    eIndexSubTag = tk_fourcc("INDX"),
    eNumDescSubTag = tk_fourcc("NUMB"),
    eDescSubTag = tk_fourcc("DESC"),
    eDescByValueSubTag = tk_fourcc("DEVA"),
    eGraduationSubTag = tk_fourcc("GRAD"),
    eFeatureSubTag = tk_fourcc("FEAT"),
    eMinValueSubTag = tk_fourcc("MIN_"),
    eMaxValueSubTag = tk_fourcc("MAX_"),
    eCurrentValueSubTag = tk_fourcc("CUR_"),
    eOpenSubTag = tk_fourcc("OPEN"),
    eFocusModeSubTag = tk_fourcc("FOMO"),
    eFocusStatusSubTag = tk_fourcc("FOST"),
    eAutoFocusSubTag = tk_fourcc("AUFO"),
    eAllModesSubTag = tk_fourcc("ALMO"),
    eUseShutterInLiveSubTag = tk_fourcc("USWL"),
    eShutterCounterSubTag = tk_fourcc("SHCO"),
    eResetScannerDataSubTag = tk_fourcc("RSSD"),
    eSaveScannerDataSubTag = tk_fourcc("SSD_"),
    eOpenShutterSubTag = tk_fourcc("OSHU"),
    eCloseShutterSubTag = tk_fourcc("CSHU"),
    eStorageTypeSubTag = tk_fourcc("STRT"),
    eStorageOpenSubTag = tk_fourcc("OSTR"),
    eStorageCloseSubTag = tk_fourcc("CSTR"),
    eStorageIterateSubTag = tk_fourcc("ISTR"),
    eBlackRefHintSubTag = tk_fourcc("BRHI"),
    eThumbnailBlackRefHintSubTag = tk_fourcc("BRTH"),
};

// Status codes.
enum : TKStatus {
    eQVP_NoError = 0,
    eQVP_BadParameter = -50,
    eQVP_FileExists = -48,
    eQVP_FileNotFound = -43,
    eQVP_UnknownTag = 1000,
    eQVP_InvalidHandle = 1001,
    eQVP_UnknownSubTag = 1002,
    eQVP_UnsupportedVersion = 1003,
    eQVP_InvalidSize = 1004,
    eQVP_ReadOnly = 1005,
    eQVP_OutOfRange = 1006,
    eQVP_OutOfMemory = 1007,
    eQVP_UnableToGet = 1008,
    eQVP_UnableToSet = 1009,
    eQVP_InvalidValue = 1010,
    eQVP_UserAbort = 1011,
    eQVP_Timeout = 1012,
    eQVP_NotImplemented = 1013,
    eQVP_UnableToDelete = 1014,
    eQVP_UnknownError = 1015,
    eQVP_WriteOnly = 1016,
    eQVP_CameraNotReady = 1017,
    eQVP_BodyAlreadyConnected = 2000,
    eQVP_NoBodyPlugins = 2001,
    eQVP_BodyPluginNotFound = 2002,
    eQVP_UnableToCreateBody = 2003,
    eQVP_UnableToConnectBody = 2004,
};

// The text of a status for debug output; "unknown-error" for codes not in
// the table.
constexpr const char* QVPStatusText(TKStatus status)
{
    struct Row {
        TKStatus code;
        const char* text;
    };
    constexpr Row kRows[] = {
        {eQVP_NoError, "no error"},
        {eQVP_BadParameter, "bad parameter"},
        {eQVP_FileExists, "file already exists"},
        {eQVP_FileNotFound, "file not found"},
        {eQVP_UnknownTag, "unknown data tag"},
        {eQVP_InvalidHandle, "invalid handle"},
        {eQVP_UnknownSubTag, "unknown data subtag"},
        {eQVP_UnsupportedVersion, "unsupported data version"},
        {eQVP_InvalidSize, "invalid size"},
        {eQVP_ReadOnly, "read only data"},
        {eQVP_OutOfRange, "out of range"},
        {eQVP_OutOfMemory, "out of memory"},
        {eQVP_UnableToGet, "unable to get"},
        {eQVP_UnableToSet, "unable to set"},
        {eQVP_InvalidValue, "invalid value"},
        {eQVP_UserAbort, "user abort"},
        {eQVP_Timeout, "timeout"},
        {eQVP_NotImplemented, "not implemented"},
        {eQVP_UnableToDelete, "unable to delete"},
        {eQVP_UnknownError, "unknown error"},
        {eQVP_WriteOnly, "write only data"},
        {eQVP_CameraNotReady, "camera busy"},
        {eQVP_BodyAlreadyConnected, "body already connected"},
        {eQVP_NoBodyPlugins, "no body-plugins available"},
        {eQVP_BodyPluginNotFound, "body-plugin not found"},
        {eQVP_UnableToCreateBody, "unable to create body"},
        {eQVP_UnableToConnectBody, "unable to connect body"},
    };
    for (const Row& row : kRows)
        if (row.code == status)
            return row.text;
    return "unknown-error";
}
