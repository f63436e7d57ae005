// Back_Loden: one connected Loden back inside the plug-in. The back manager
// makes one for each Loden GUID on the bus and hands its address to the
// camera core as the back handle. It answers and sets the back's data ids,
// keeps the body I2C channel, polls the input pins, programs the back's
// acquisition sequencer for still, black-reference and live captures,
// turns the device handle's frame statuses into the camera core's status
// codes, completes each image from its frame header and keeps the back's
// camera-data files.
//
// Sources: Back_Loden.cpp (types, life, data ids), Back_LodenImage.cpp
// (frame header, image description, live geometry), Back_LodenPins.cpp
// (pins, shutter, back position, body features), Back_LodenSensor.cpp
// (sensor settings, calibration, back metadata), Back_LodenAcquisition.cpp
// (acquisition control and status), Back_LodenPrograms.cpp (sequencer
// programs), Back_LodenFiles.cpp (camera-data files).
//
// Locks: the acquisition lock (recursive) before the device handle's locks.
// No lock of the back is held while the camera core's status callback runs.
#pragma once

#include "BackIF.h"
#include "CBacK_I2C.h"
#include "Camera.h"
#include "PIRecords.h"
#include "TKCriticalSection.h"
#include "TKPath.h"
#include "TKProgressIF.h"
#include "TKThread.h"
#include "WhiteRef_Loden.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace Loden {
class FrameBlocks;
}

// A pin of the back as the body plug-in names it: pin number (from 1) and
// level (an output's PinActionType or an input's PinEventType).
struct PIBackIOPin {
    std::int32_t pin;
    std::int32_t level;
};
static_assert(sizeof(PIBackIOPin) == 8, "a back pin is 8 bytes");

// The 72-byte header at the start of every Loden frame: 36 little-endian
// 16-bit words, each carrying one byte in its low byte; wider values spread
// over consecutive words, low byte first.
struct HEADER13 {
    std::uint8_t bytes[72];

    // The value of `words` words from byte offset `offset`.
    std::uint32_t Value(std::size_t offset, std::size_t words) const
    {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < words; ++i)
            value |= std::uint32_t(bytes[offset + 2 * i]) << (8 * i);
        return value;
    }
    std::uint8_t Sampling() const { return bytes[8]; }
    std::uint16_t FirstRow() const { return std::uint16_t(Value(12, 2)); }
    std::uint16_t EndRow() const { return std::uint16_t(Value(16, 2)); }
    std::uint16_t FirstColumn() const { return std::uint16_t(Value(20, 2)); }
    std::uint16_t EndColumn() const { return std::uint16_t(Value(24, 2)); }
    std::uint32_t IntegrationTicks() const { return Value(28, 3); }
    // Readings 1 to 4 of the acceleration sensor.
    std::uint16_t Acceleration(int n) const { return std::uint16_t(Value(40 + 4 * std::size_t(n - 1), 2)); }
    std::uint16_t RawTemperature() const { return std::uint16_t(Value(56, 2)); }
};
static_assert(sizeof(HEADER13) == 72, "the frame header is 72 bytes");

// The catalogue's pixel layout code.
using tagCOLOR_TYPE = std::uint32_t;
// Sixteen pins of two bits in one 32-bit word.
using tPinArray = std::uint32_t;

// The overview's region aligned to the two halves of the larger sensors.
void binningregion_loden86(int binX, int binY, int mode, std::uint32_t& x, std::uint32_t& y, std::uint32_t& width,
                           std::uint32_t& height);
// The binned size of an area of the larger sensors (the fifth argument is
// not used).
void binninggroesse_loden86(int binX, int binY, int c, std::uint32_t x0, std::uint32_t, std::uint32_t width,
                            std::uint32_t height, std::uint32_t* outWidth, std::uint32_t* outHeight);

class Back_Loden : public BackIF, public CBacK_I2C {
public:
    static constexpr int kTypeMax = 3;
    enum TypeIndex : int { kL75H = 0, kL86H = 1, kKELD = 2 };
    // Result kinds.
    enum : std::uint32_t { eImageResult = 0, eBlackRefResult = 1, eWhiteRefResult = 2, eMaxMetaData = 4 };

    struct NamedType {
        TKType code;
        const char* name;
    };
    // One supported back type.
    struct SupportedData {
        std::uint32_t vendor;
        std::uint32_t model;
        TKType backType;
        const char* backName;
        const TKType* modes;
        std::size_t modeCount;
        double pixelSize; // metres
        double sensorA;
        std::uint32_t sensorASA;
        std::uint32_t defaultSensitivity;
        std::uint32_t sensitivityLimit;
        TKType sensorCode;
        double sensorB;
        double sensorC;
        TKType pixelOrder;
        double scannerConstant;
        std::uint32_t scannerNumber;
        double bodyPreDelay;
        double bodyPostDelay;
        double scannerSettleTime;
        double minExposureTime;
        double maxExposureTime;
    };
    static const SupportedData sSupportedData[kTypeMax];
    // The ten acquisition modes of the family with their names.
    static const NamedType hNamedType[10];
    static constexpr std::size_t kSensitivities = 13;
    static const std::uint32_t SensitivityValues[kSensitivities];
    static const char* const SensitivityDescName[kSensitivities];

    // ---- GUIDs and types ----
    static std::uint64_t GetVendorID(std::uint64_t guid) { return Camera::GetVendorID(guid); }
    static std::uint64_t GetSubsidaryID(std::uint64_t guid) { return Camera::GetSubsidaryID(guid); }
    static std::uint64_t GetDeviceID(std::uint64_t guid) { return Camera::GetDeviceID(guid); }
    static bool IsValidGUID(std::uint64_t guid);
    // The back-type index; the assertion "i < kTypeMax" for another GUID.
    static int GetType(std::uint64_t guid);
    static const char* ModeName(TKType mode);
    static TKPath GetWhiteRefPath(const TKPath& folder, const TKString& name);
    // A file name made from text the back sends: 1 to 7 of the characters
    // A-Z, a-z, 0-9, '_' and '-'. Anything else is refused.
    static bool IsSafeFileNameText(const char* text);

    // ---- modes and image description ----
    static bool IsMultishotMode(std::uint32_t mode);
    static bool IsLiveMode(std::uint32_t mode);
    static std::uint32_t GetNumShots(std::uint32_t mode);
    static std::uint32_t GetIndex(std::uint32_t mode);
    static std::uint16_t GetBitsPerPixel(std::uint32_t mode, std::uint16_t bits);
    static std::uint32_t GetCompression(std::uint32_t mode);
    static std::uint32_t GetImageType(tagCOLOR_TYPE colourType);
    // False when the header's area does not lie inside a sensor of width x
    // height (then nothing is written).
    static bool Header2ImageInfo(const HEADER13& header, std::uint32_t mode, std::uint16_t bitsPerPixel,
                                 tagCOLOR_TYPE colourType, std::uint32_t binning, int typeIndex,
                                 std::uint32_t sensorWidth, std::uint32_t sensorHeight, PIImageInfo& out);
    static void Header2MetaData(const HEADER13& header, const Camera::OrientationParam& orientation,
                                double temperatureFactor, std::uint64_t imageCounter, int sensorASA, int sensitivity,
                                std::uint32_t multiShotIndex, std::uint32_t shots, const Camera::ScannerPair& pair,
                                bool lcShutter, std::uint32_t mode, double exposureTime, PIMetaData& out);
    static std::uint32_t IsBlackRefValid(const PIMetaData& image, const PIMetaData* blackRef);
    // The image description a mode gives on a sensor of the type.
    static void GetImageInfo(std::uint32_t mode, int typeIndex, std::uint32_t width, std::uint32_t height,
                             std::uint16_t bits, tagCOLOR_TYPE colourType, std::uint32_t binning,
                             const PIRect& region, PIImageInfo& info);
    // The overview's area of interest.
    static void OverviewRegion(std::uint32_t width, std::uint32_t height, std::uint32_t binning, int typeIndex,
                               std::uint32_t& x, std::uint32_t& y, std::uint32_t& w, std::uint32_t& h);

    // ---- pin encodings ----
    static std::uint16_t GetOutPinLevel(std::int32_t level, bool active);
    static std::uint16_t GetOutPin(const PIBackIOPin& pin, bool active);
    static std::uint16_t GetInPinLevel(std::int32_t level, bool active);
    static std::uint16_t GetInPin(const PIBackIOPin& pin, bool active);
    static void IOPin2PinArray(const PIBackIOPin& pin, bool active, tPinArray (&pins)[7]);
    // The level of input pin 1 in the back's input pins.
    static std::uint32_t InputPin1(const Camera::tPinArray (&pins)[16]);

    // ---- life ----
    explicit Back_Loden(std::uint64_t guid);
    Back_Loden(const Back_Loden&) = delete;
    Back_Loden& operator=(const Back_Loden&) = delete;
    ~Back_Loden() noexcept override;

    // ---- BackIF ----
    bool IsValid() const override;
    UInt64 GetGUID() const override { return mGUID; }
    UInt32 GetSupportedDataVersion(TKType tag, TKType subtag) const override;
    bool HasData(TKType tag, TKType subtag) const override;
    TKStatus SetData(QVPData* data, QVPProgress* progress, void* user) override;
    TKStatus GetData(QVPData* data, QVPProgress* progress, void* user) override;
    void* Connect(PluginCallbackIF* callbacks) override;
    TKStatus Disconnect() override;
    TKStatus GetWhiteRef(void* buffer, UInt32 size) override;
    TKStatus LoadWhiteRef(void* buffer, UInt32 size, const TKPath& file) override;
    TKStatus SaveWhiteRef(const void* buffer, UInt32 size, const PIImageInfo& info, const PIMetaData& meta,
                          const TKPath& file) override;
    TKStatus SetCameraDataPath(const TKPath& folder, QVPProgress* progress, void* user) override;
    TKStatus CopyCameraData(const TKPath& folder, QVPProgress* progress, void* user) override;
    TKStatus AutoDetectBody(UInt32& bodyType) override;
    TKStatus PrepareAcquisition() override;
    TKStatus EnableAcquisition(UInt32& value) override;
    TKStatus DisableAcquisition() override;
    TKStatus StartAcquisition(void* buffer, UInt32 size, UInt32 multiShotIndex, CAMBACKAcquisitionStatus status,
                              void* user) override;
    TKStatus GetBlackRef(void* buffer, UInt32 size, double integrationTime, CAMBACKAcquisitionStatus status,
                         void* user) override;
    TKStatus AbortAcquisition() override;
    TKStatus Capture() override;
    int TsmHandler(const TKList<TKString>& parameters) override;

    // ---- device-handle hooks ----
    virtual void DoDeviceCallback(FireC_DEV_STATUS status, PFireC_MSG message);
    virtual void DoMessageReceived(const FireC_MessageWithHeader& message);
    virtual void DoConnectionLost();
    virtual void DoConnectionResumed();
    virtual void DoFrameCallback(std::uint32_t state, FireC_BUFFER* buffer);
    virtual void DoAcquisitionState(std::uint32_t state);

    static void DeviceCallback(FireC_DEV_STATUS status, fusrval user, PFireC_MSG message);
    static void FrameCallback(fuint state, fusrval user, PFireC_BUFFER buffer);

    // ---- for the manager and tests ----
    Camera& GetCamera() { return *mCamera; }
    bool IsConnected() const { return mConnected.load() != 0; }
    bool IsAcquiring() const { return mAcquiring.load() != 0; }
    std::uint64_t GetMinimumSize() const { return mMinimumSize.load(); }
    int TypeIndex() const { return mType; }

    // Turns the progress of several parts of one job into one progress for
    // the camera core.
    class Progress : public TKProgressIF {
    public:
        Progress(QVPProgress* callback, void* user);
        void ShowProgressIndicator(unsigned int, bool, unsigned long) override {}
        bool UpdateProgressIndicator(long position, long total) override;
        void SetAction(unsigned long) override {}
        void CloseProgressIndicator() override {}
        void Push() override {}
        void Pop() override {}
        void Reset() override {}
        void Error(TKError) override {}

        std::uint32_t SetMaximum(std::uint32_t maximum);
        std::uint32_t SetOffset(std::uint32_t offset);
        std::uint32_t GetMaximum() const { return mMaximum; }
        std::uint32_t GetOffset() const { return mOffset; }
        // Steps to the next part: the current part's total joins the offset.
        void SetOffset();

    private:
        QVPProgress* mCallback;
        void* mUser;
        std::uint32_t mOffset = 0;
        std::uint32_t mMaximum = 0;
        std::uint32_t mLastPosition = 0;
        std::uint32_t mLastTotal = 0;
    };

private:
    struct Result {
        void* buffer = nullptr;
        std::uint64_t length = 0;
        PIImageInfo info{};
        PIMetaData meta{};
    };

    // ---- construction and connection (Back_Loden.cpp) ----
    void ResetCurrentData();
    void SetMaxISO(int index);
    void StartInputPolling();
    void StopInputPolling();
    static int PollingLoop(void* self);
    static int CancelPolling(void* self);
    void PollInputs();
    PluginCallbackIF Host() const;
    const SupportedData& Type() const { return sSupportedData[mType]; }
    bool HasMode(TKType mode) const;

    // ---- data ids (Back_Loden.cpp and the other Back_Loden sources) ----
    struct DataTag;
    // The row of the data-id table that serves a tag and subtag, or null.
    static const DataTag* FindDataTag(TKType tag, TKType subtag);
    TKStatus SetAcquisitionMode(QVPData& data);
    TKStatus SetBinningFactor(QVPData& data);
    TKStatus SetSensorRegion(QVPData& data);
    TKStatus GetHasInterfaceI2C(QVPData& data);
    TKStatus GetAcquisitionModeInfo(QVPData& data);
    TKStatus GetImageInfoForMode(QVPData& data);
    TKStatus GetResult(QVPData& data, std::uint32_t kind, bool meta);
    TKStatus GetBlackRefValid(QVPData& data);
    TKStatus GetWhiteRefInfo(QVPData& data);
    TKStatus GetWhiteRefMetaData(QVPData& data);
    TKStatus GetSensitivity(QVPData& data);
    TKStatus SetSensitivity(QVPData& data);
    TKStatus GetSensorStatus(QVPData& data);
    TKStatus SetSensorStatus(QVPData& data);
    TKStatus SetCooling(QVPData& data);
    TKStatus GetScannerData(QVPData& data);
    TKStatus SetScannerData(QVPData& data);
    TKStatus ResetScannerData(QVPData& data);
    TKStatus GetLinearizationData(QVPData& data);
    TKStatus GetBlemishData(QVPData& data, bool sizeOnly);
    TKStatus GetBackMetaData(QVPData& data);
    TKStatus SetShutter(QVPData& data);
    TKStatus GetBackPositionData(QVPData& data);
    TKStatus GetIntegrationTime(QVPData& data);
    TKStatus SetIntegrationTime(QVPData& data);
    TKStatus SetBodyMessageI2C(QVPData& data);
    void GetImageInfo(std::uint32_t mode, PIImageInfo& info) const;

    // ---- pins, shutter, position and body features (Back_LodenPins.cpp) ----
    TKStatus SetBodyApertureOpen(bool open);
    TKStatus SetBodyShutterOpen(bool open);
    std::uint32_t GetBackPosition();
    TKStatus GetBodySupportedModes(int& modes);
    // Asks the body for a value of `length` bytes, the default left in
    // place when it does not answer: the body's status, or 1008.
    TKStatus AskBody(TKType tag, TKType subtag, void* value, std::uint64_t length);
    TKStatus AskBodyPin(TKType subtag, PIBackIOPin& pin, PIBackIOPin fallback);
    // HasData of the body; 1008 without the host's HasData.
    int BodyHas(TKType tag, TKType subtag);
    bool BodyFeature(std::uint32_t feature);
    TKStatus GetBodyFeatureOpenShutterPin(PIBackIOPin& pin);
    TKStatus GetBodyFeatureStartAcqPin(PIBackIOPin& pin, bool flag);
    TKStatus GetBodyFeatureEndAcqPin(PIBackIOPin& pin, bool flag);
    TKStatus GetBodyFeaturePrepAcqPin(PIBackIOPin& pin);
    TKStatus GetBodyFeaturePrepReleasePin(PIBackIOPin& pin);
    TKStatus GetBodyFeatureAdapterReleasePin(PIBackIOPin& pin);
    TKStatus GetBodyFeatureEnableLCShutterPin(PIBackIOPin& pin);
    TKStatus GetBodyFeatureLCShutterPin(PIBackIOPin& pin);
    TKStatus GetBodyFeatureFlashPin(PIBackIOPin& pin);
    int GetBodyFeatureNoAutoShutterClose();
    int GetBodyNoExposureTimeEndSignal();
    int GetBodyFeatureAdapterRelease();
    int GetBodyFeatureLCShutter();
    int GetBodyFeatureEnableLCShutter();
    TKStatus GetBodyPreDelay(double& seconds);
    TKStatus GetBodyPostDelay(double& seconds);
    TKStatus GetBodyFeatureUseLCShutter(bool& use);
    TKStatus SetBodyEnableLCShutter(bool on);
    TKStatus SetBodySensorMode(std::uint32_t mode);
    void PrepareOutPins(int level);
    void EnableLCShutter(bool on);

    // ---- acquisition (Back_LodenAcquisition.cpp) ----
    // The guards of every host operation: valid, connected.
    void Guard(int line) const;
    void RequirePrepared(int line) const;
    TKStatus StartImageAcq(void* image, std::uint32_t length, std::uint32_t shotIndex,
                           CAMBACKAcquisitionStatus callback, void* user, int isBodyMaster);
    // Keeps the status callback, prepares result `kind` for the host's
    // buffer and starts the frame of `frameSet`; a failed start forgets the
    // callback again and throws.
    void StartFrame(std::uint32_t kind, void* buffer, std::uint32_t length, std::uint32_t shotIndex,
                    CAMBACKAcquisitionStatus callback, void* user, std::uint32_t frameSet);
    void Modify4Acq(TKType mode, double integrationTime, std::uint32_t shotIndex, std::uint32_t binning,
                    const PIRect& region, int isBodyMaster);
    TKStatus ApplyAcquisitionMode(TKType mode);
    TKStatus ApplyBinningFactor(std::uint32_t factor);
    TKStatus ApplySensorRegion(const PIRect& region);
    void SetMinimumSize(std::uint64_t size);
    // Completes the result of a frame with what the body said; false when
    // its header is refused.
    bool PrepareImageInfo(std::uint32_t kind, bool lcShutter, double exposureTime);
    void ClearResult(std::uint32_t kind);

    // ---- sequencer programs (Back_LodenPrograms.cpp) ----
    template <class Steps>
    void RunProgram(const char* name, std::uint32_t frameSet, const std::uint32_t* ids, std::size_t count,
                    Steps&& steps);
    void Prepare4ImageAcq(double integrationTime);
    void Modify4ImageAcq(double integrationTime, int isBodyMaster, int antimoire);
    void Modify4MultishotAcq(double integrationTime, int isBodyMaster, TKType mode, std::uint32_t shotIndex);
    void Modify4BlackRefAcq(double integrationTime);
    void Prepare4OverviewAcq(double integrationTime, std::uint32_t binning);
    void Prepare4DetailAcq(double integrationTime, const PIRect& region);
    void Modify4OverviewAcq(double integrationTime, std::uint32_t binning);
    void Modify4DetailAcq(double integrationTime, const PIRect& region);
    // The shared frame of the live programs: transfer check, write, reopen.
    template <class Steps>
    void RunLiveProgram(const char* name, std::uint32_t frameSet, const std::uint32_t* ids, std::size_t count,
                        bool detail, std::uint32_t binning, const PIRect& region, Steps&& steps);
    void ModifyBlock6ForImageAcquisition(Loden::FrameBlocks& blocks, bool master, PIBackIOPin prepareAcquisition,
                                         PIBackIOPin prepareRelease);
    void ModifyBlock7ForImageAcquisition(Loden::FrameBlocks& blocks, bool master);
    void SetPredelayBlock(Loden::FrameBlocks& blocks, double seconds);
    // What the one-shot and multi-shot programs share: the release blocks
    // (0 to 3, 6 to 8), the end of the exposure (11, 12) and the closing
    // blocks (14, 15).
    struct ReleasePins {
        PIBackIOPin prepare;
        PIBackIOPin release;
        bool adapterRelease;
        bool master;
    };
    ReleasePins ModifyReleaseBlocks(Loden::FrameBlocks& blocks, int isBodyMaster);
    void ModifyExposureEnd(TKList<Camera::FrameFeature>& list, Loden::FrameBlocks& blocks, bool timed, bool master,
                           double integrationTime);
    void ModifyClosingBlocks(TKList<Camera::FrameFeature>& list, Loden::FrameBlocks& blocks,
                             const PIBackIOPin& prepare);
    [[noreturn]] void ProgramFailed(const char* step, const char* program, const char* function, FireC_RES code,
                                    int line);

    // ---- camera-data files (Back_LodenFiles.cpp) ----
    std::uint32_t GetWhiteRefFileSize();
    int ReadWhiteRefFile(Progress* progress);
    int CreateScannerFile(bool onlyIfMissing);
    int ReadScannerData();
    // The file of the folder named by a text of the back and an extension;
    // false when the text is not fit for a file name.
    bool FileOfBack(const TKPath& folder, const char* text, const char* extension, TKPath& file) const;
    std::uint32_t CameraModelOfType() const;
    int BuildWhiteRefFromBack(Progress& progress);

    std::uint64_t mGUID;
    int mType;
    // Destroyed first, so that no IsoCam callback is still running into the
    // back while it goes.
    std::unique_ptr<Camera> mCamera;
    std::atomic<std::uint32_t> mConnected{0};
    mutable std::mutex mCallbacksLock;
    PluginCallbackIF mCallbacks{};

    // Acquisition state, guarded by the acquisition lock.
    mutable TKCriticalSection mAcqLock;
    std::atomic<std::uint32_t> mPrepared{0};
    std::atomic<std::uint32_t> mTransferOpen{0};
    std::atomic<std::uint32_t> mAcquiring{0};
    std::uint32_t mResultKind = 0;
    CAMBACKAcquisitionStatus mStatusCallback = nullptr;
    void* mStatusUser = nullptr;
    std::uint32_t mLastStatus = 0;
    std::atomic<std::uint64_t> mMinimumSize{0};
    std::uint32_t mShotIndex = 0;

    TKList<Camera::ScannerPair> mDefault16Positions;
    TKList<Camera::ScannerPair> mDefault4Positions;

    TKThread_t mPollingThread{};
    bool mPolling = false;
    std::atomic<bool> mPollingStop{false};

    std::atomic<std::uint32_t> mResultValid[eMaxMetaData] = {};
    Result mResults[eMaxMetaData];

    // Settings the data ids set; read by the acquisition on other threads.
    std::atomic<std::uint32_t> mAcquisitionMode{0};
    std::atomic<double> mIntegrationTime{1.0};
    std::atomic<std::uint8_t> mBuzzerEnabled{1};
    std::atomic<std::uint32_t> mBinningFactor{5};
    mutable std::mutex mRegionLock;
    PIRect mSensorRegion{};
    std::atomic<std::uint32_t> mSensitivity{50};
    std::atomic<double> mFrameIntegrationTime{0.0};

    TKPath mCameraDataFolder;
    TKPath mWhiteRefFile;
    WhiteRef_Loden mWhiteRef;
    std::uint64_t mImageCounter = 0;

    PIRect SensorRegion() const;
};
