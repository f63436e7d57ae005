// Camera: the device handle of one FireWire back. It holds the back's IsoCam
// connection (connect, disconnect, device and frame callbacks, frame
// transfer and acquisitions into a client buffer), sends the back's operate
// commands, moves its data sets, and on connection reads and caches what the
// back object needs: the frame-feature sets of the three frame slots, board
// and sensor numbers, the blemish list, the linearisation table, the
// data-set directory, the white-reference header, the orientation-sensor
// calibration and the scanner positions.
//
// Every operation that talks to the back answers a FireC_RES; IsoCam's codes
// pass through unchanged. Only the constructor throws.
//
// Locks: stateLock (connection, transfer and acquisition state) before
// featureLock (the frame-feature sets); both recursive. Client callbacks are
// called without either.
#pragma once

#include "FrameFeatureTypes.h"
#include "IsoCamX.h"
#include "TKCriticalSection.h"
#include "TKList.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class TKMemory;
class TKProgressIF;

// A 128-byte message of the back as the device callback delivers it.
struct FireC_MessageWithHeader {
    fuint8 bytes[128];
};
static_assert(sizeof(FireC_MessageWithHeader) == sizeof(FireC_MSG), "a message is 128 bytes");

class Camera {
public:
    // ---- catalogue ----
    struct CameraTableRow {
        const char* modelName;
        std::uint64_t vendorId;
        std::uint64_t modelId;
        const char* familyName;
        const char* fpgaImage2;
        const char* fpgaImage;
        std::uint64_t kind; // 1 to 4; 255 closes the table
        const char* firmwareImage;
        std::uint32_t pixelLayout;
        std::uint32_t secondCode;
        std::uint16_t width;
        std::uint16_t height;
        std::uint16_t thirdCode;
        std::uint16_t bitsPerSample;
        std::uint32_t flags;
        std::uint32_t reserved1;
        std::uint32_t pixelClockKHz;
        std::uint32_t reserved2;
        std::uint32_t value1;
        std::uint32_t value2;
        const char* makerName;
        std::uint64_t index;
        std::uint8_t identifier[16];
        std::uint32_t fourthCode;
        std::uint16_t fullWidth;
        std::uint16_t fullHeight;
    };
    static const CameraTableRow CameraTable[];
    static const std::size_t kCameraTableRows;

    static constexpr std::uint64_t kVendorMaker = 3910;
    static constexpr std::uint64_t kVendorPartner = 1100;

    // ---- records ----
    struct FrameFeature {
        std::uint32_t id;
        std::uint16_t value;
        std::uint16_t min;
        std::uint16_t max;
        std::uint16_t mask;
    };
    struct FrameFeatureSet {
        TKList<FrameFeature> features;
        std::uint32_t frameIndex = 0;
        std::uint32_t frameSize = 0; // set when the frame transfer opens
    };
    struct ScannerPair {
        std::uint32_t column;
        std::uint32_t row;
        std::uint16_t positionX;
        std::uint16_t positionY;
    };
    struct OrientationParam {
        std::int16_t p0;
        std::int16_t p1;
        std::int16_t p2;
        std::int16_t p3;
        std::int16_t g;
    };
    struct DataSetInfoStruct_v2 {
        std::uint8_t dataId;
        std::uint8_t setNumber;
        std::uint16_t blocks;
        std::uint32_t bytesInLastBlock;
        std::uint16_t last;
    };
    // The first 604 bytes of the white-reference flash sets, as stored
    // (little-endian fields).
    struct WhiteRefHeader {
        static constexpr std::uint32_t kMagic = 0x57485445;
        std::uint8_t bytes[604];

        std::uint32_t Field(std::size_t offset) const;
        std::uint32_t Magic() const { return Field(4); }
        std::uint32_t DataOffset() const { return Field(8); } // in 16-bit units
        std::uint32_t Dimension1() const { return Field(16); }
        std::uint32_t Dimension2() const { return Field(20); }
        std::uint32_t BitsPerSample() const { return Field(24); }
        // Bytes of the image the header describes; 0 when it describes none
        // a sensor has (no or more than 32 bits, an empty or oversized image).
        std::uint64_t ImageBytes() const;
    };
    struct BlemishEData {
        static constexpr std::uint16_t kMagic = 0x2345;
        std::uint16_t magic;
        std::uint16_t length;
        std::uint32_t sum;
    };
    struct LinearityEData {
        static constexpr std::uint32_t kMagic = 0x1212;
        static constexpr std::uint32_t kSlots = 76;
        static constexpr std::uint32_t kBytes = 768;
        struct Point {
            std::uint16_t input;
            std::uint16_t output[4];
        };
        std::uint32_t magic;
        std::uint8_t count;
        Point points[kSlots];
    };
    // The partition of data id 84: board, sensor and camera numbers.
    struct PartitionInfo {
        char ctrlBoardNr[17];
        char ccdBoardNr[17];
        std::uint8_t partitionByte;
        char sensorNr[17];
        char cameraNr[17];
        char fifthText[9];
        char remark[216];
    };
    using tPinArray = std::uint8_t[4];
    using FPGACapabilities = std::uint8_t;
    // The two layouts of data set 96.
    static constexpr std::uint16_t kScannerPos8Magic = 0x5213;
    static constexpr std::uint16_t kScannerPos16Magic = 0x5214;
    static constexpr std::uint32_t kScannerDataBytes = 256;
    static constexpr std::uint32_t kImageMetaDataBytes = 480;

    // Data ids.
    enum DataId : fuint {
        kIdFPGA = 2,
        kIdFirmware = 4,
        kIdLogoLanguageLinearization = 5,
        kIdImageList = 32,
        kIdImageMetaData = 33,
        kIdThumbnail = 34,
        kIdAntimoire = 64,
        kIdPartition = 84,
        kIdBlemish = 86,
        kIdLinearity = 88,
        kIdWhiteRef = 90,
        kIdDirectory = 94,
        kIdScanner = 96,
    };

    // ---- lifecycle and connection ----
    // Throws a FireC_RES of 2 when the GUID matches no catalogue row.
    explicit Camera(std::uint64_t guid);
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;
    virtual ~Camera();

    FireC_RES Connect(FireC_DEVICE_CALLBACK callback, fusrval user);
    FireC_RES Disconnect();
    FireC_RES Update();
    bool IsConnected() const { return mConnected.load() != 0; }

    // ---- frame transfer and acquisition ----
    FireC_RES OpenFrameTransfer();
    FireC_RES CloseFrameTransfer();
    FireC_RES StartTethered();
    FireC_RES EndTethered();
    std::uint32_t GetTetheredFlag() const { return mTethered; }
    FireC_RES GetBufLen(std::uint32_t& size, std::uint32_t frame);
    FireC_RES StartAcquisition(std::uint8_t* buffer, std::uint32_t length, FireC_FRAME_CALLBACK callback, fusrval user,
                               std::uint32_t frame);
    FireC_RES AbortAcquisition();
    bool IsTransferOpen() const { return mTransferOpen.load() != 0; }
    bool IsAcquiring() const { return mAcquiring.load() != 0; }
    std::uint32_t GetLastFrameStatus() const { return mLastFrameStatus.load(); }

    // ---- accessors ----
    std::uint64_t GetGUID() const { return mGUID; }
    const CameraTableRow& GetProperties() const { return mProperties; }
    const char* GetCCDBoardNr() const { return mCCDBoardNr; }
    const char* GetCtrlBoardNr() const { return mCtrlBoardNr; }
    const char* GetCameraNr() const { return mCameraNr; }
    const char* GetSensorNr() const { return mSensorNr; }
    double GetTemperatureFactor() const { return mTemperatureFactor; }

    // ---- registry and IsoCam callbacks ----
    static void RegisterInstance(Camera& camera);
    static void UnregisterInstance(Camera& camera);
    static void* FindInstance(void* p);
    static void DeviceCallback(FireC_DEV_STATUS status, fusrval user, PFireC_MSG message);
    static void FrameCallback(fuint status, fusrval user, PFireC_BUFFER buffer);

    // ---- GUID, family and time ----
    static std::uint64_t GetVendorID(std::uint64_t guid) { return guid >> 40; }
    static std::uint64_t GetSubsidaryID(std::uint64_t guid) { return (guid >> 16) & 0xFFFFFF; }
    static std::uint64_t GetDeviceID(std::uint64_t guid) { return guid & 0xFFFF; }
    static bool IsLoden(std::uint64_t guid);
    static bool IsKarst(std::uint64_t guid);
    static bool IsDrovak(std::uint64_t guid);
    // The back counts time in ticks of 250 microseconds.
    static std::uint64_t Ticks2MicroSeconds(std::uint32_t ticks) { return std::uint64_t(ticks) * 250; }
    static std::uint32_t MicroSeconds2Ticks(std::uint64_t microseconds) { return std::uint32_t(microseconds / 250); }
    static double Ticks2Seconds(std::uint32_t ticks) { return ticks * 2.5e-4; }
    static std::uint32_t Seconds2Ticks(double seconds);

    // ---- frame-feature sets ----
    FireC_RES UpdateFrameFeatures();
    FireC_RES ConfigureFrames();
    FireC_RES GetFrameFeatures(TKList<FrameFeature>& list, std::uint32_t frame);
    FireC_RES SetFrameFeatures(TKList<FrameFeature>& list, std::uint32_t frame);
    std::uint32_t GetFrameSetCount();

    // ---- data sets ----
    FireC_RES SendFPGA(std::uint8_t* data, std::uint32_t length);
    FireC_RES SendFirmware(std::uint8_t* data, std::uint32_t length);
    FireC_RES SendLogo(std::uint8_t* data, std::uint32_t length);
    FireC_RES SendLanguage(std::uint8_t* data, std::uint32_t length);
    FireC_RES SendAntimoireData(std::uint8_t* data, std::uint32_t length);
    FireC_RES ReceiveLinearizationData(std::uint8_t* data, std::uint32_t length);
    FireC_RES ReceiveImageList(std::uint8_t* data, std::uint32_t length);
    FireC_RES ReceiveImageMetaData(std::uint8_t* data, std::uint32_t length, std::uint64_t imageId);
    FireC_RES ReceiveThumbnail(std::uint64_t imageId, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b,
                               std::uint32_t n);
    FireC_RES ReceivePartition(std::uint32_t dataId, std::uint8_t* data, std::uint32_t length, std::uint32_t parameter);
    FireC_RES ReceiveWhiteRef(void* data, std::uint64_t length, std::int32_t set);
    FireC_RES ReceiveScannerPos(std::uint8_t* data, std::uint32_t length);
    FireC_RES ReceiveLinearityEData(std::uint8_t* data, std::uint32_t length);

    FireC_RES UpdatePartitionData();
    FireC_RES UpdateBlemishData();
    void ResetBlemishData();
    std::uint32_t GetBlemishSize() const;
    const std::uint8_t* GetBlemishData() const;
    FireC_RES UpdateFlashInfo();
    void ResetFlashInfo();
    std::uint32_t GetFlashSize(std::uint32_t dataId, std::uint16_t set) const;
    const std::uint8_t* GetDataSetInfoHeader() const { return mDataSetInfoHeader; }
    const TKList<DataSetInfoStruct_v2>& GetDataSetInfo() const { return mDataSetInfo; }
    const TKList<unsigned char>& GetDataSetInfoBytes() const { return mDataSetInfoBytes; }
    FireC_RES ReadWhiteRefHeader(WhiteRefHeader& header);
    FireC_RES UpdateWhiteRefInfo();
    const WhiteRefHeader& GetWhiteRefHeader() const { return mWhiteRefHeader; }
    FireC_RES ReadWhiteRef(TKMemory& image, TKProgressIF* progress);
    FireC_RES ReadWhiteRefData(void* data, std::uint64_t length, std::uint64_t offset, TKProgressIF* progress);
    using ChunkHook = void (Camera::*)(void* chunk, std::uint64_t chunkLength, std::uint64_t doneSoFar);
    FireC_RES ReadWhiteRefPart(void* data, std::uint64_t length, std::uint64_t offset, ChunkHook hook,
                               TKProgressIF* progress);
    void ProcessWhiteRefHeader(void* chunk, std::uint64_t chunkLength, std::uint64_t doneSoFar);
    void ProcessWhiteRefData(void* chunk, std::uint64_t chunkLength, std::uint64_t doneSoFar);
    static const std::uint8_t* GetPartitionHALMOParameter(const std::uint8_t* block, std::uint64_t blockLength,
                                                          std::int32_t id);
    static std::uint32_t ControlSum(const void* p, std::uint64_t n);
    static std::uint32_t UpdateThumbnailData(const std::uint8_t* source, std::uint64_t n, std::uint8_t* r,
                                             std::uint8_t* g, std::uint8_t* b);
    // Brings one 480-byte metadata record forward; 1 when it is refused.
    static std::uint32_t UpdateMetaData(std::uint8_t* record);

    // ---- operate commands ----
    FireC_RES GetVersion(std::uint8_t& major, std::uint8_t& minor, std::uint8_t& day, std::uint8_t& month,
                         std::uint16_t& year, char* text, std::uint64_t& number, std::uint16_t& w6,
                         std::uint8_t& v2major, std::uint16_t& v2minor);
    FireC_RES GetFirmwareVersion(std::uint8_t& major, std::uint8_t& minor, std::uint8_t& day, std::uint8_t& month,
                                 std::uint16_t& year, char* text, std::uint64_t& number, std::uint16_t& w6,
                                 std::uint8_t& v2major, std::uint16_t& v2minor);
    FireC_RES GetFPGAVersion(std::uint8_t& major, std::uint8_t& minor, std::uint8_t& day, std::uint8_t& month,
                             std::uint16_t& year, char* text, std::uint8_t& state);
    FireC_RES GetLoaderVersion(std::uint8_t& major, std::uint8_t& minor, std::uint8_t& day, std::uint8_t& month,
                               std::uint16_t& year, char* text, std::uint16_t& w6);
    FireC_RES GetHWSupProp(std::uint32_t& f1, std::int32_t& f2, std::int32_t& f3, std::int32_t& f4);
    FireC_RES GetCameraState(std::uint8_t& s1, std::uint16_t& s2, std::uint16_t& s3, std::uint16_t& s4,
                             std::uint32_t& s5, std::uint32_t& s6, FPGACapabilities& caps);
    FireC_RES GetDataRequestInfo(std::uint8_t dataId, std::uint32_t& a, std::uint32_t& b, std::uint32_t& size);
    FireC_RES GetNumberOfImages(std::uint32_t& n);
    FireC_RES GetImageMetaDataInfo(std::uint8_t& a, std::uint8_t& b, std::uint16_t& c);
    FireC_RES SetDeleteImage(std::uint64_t imageId);
    FireC_RES SetDownloadFlag(std::uint64_t imageId);
    FireC_RES SetResetImageCounter();
    FireC_RES SetReleased();
    FireC_RES SetTime(std::uint16_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d, std::uint8_t e, std::uint8_t f);
    FireC_RES SetupFlash(std::uint8_t a, std::uint16_t b, std::uint32_t timeoutMs, std::uint16_t* out);
    FireC_RES GetGainOffset(std::uint8_t channel, std::uint16_t& gain, std::uint16_t& offset);
    FireC_RES SetGainOffset(std::uint8_t channel, std::uint16_t gain, std::uint16_t offset);
    FireC_RES GetBody(std::uint16_t& body);
    FireC_RES SetBody(std::uint16_t body);
    FireC_RES GetSensorStatus(std::uint8_t (&status)[14]);
    FireC_RES SetSensorStatus(const std::uint8_t (&status)[14]);
    void SetBuzzer(std::uint16_t value);
    FireC_RES GetFan(std::uint16_t& fan);
    FireC_RES SetFan(std::uint16_t fan);
    FireC_RES SetPeltier(std::uint16_t value);
    FireC_RES GetScanner(std::uint16_t& x, std::uint16_t& y, std::int32_t& flag);
    FireC_RES SetScanner(std::uint16_t x, std::uint16_t y, std::int32_t flag);
    FireC_RES GetInputPins(tPinArray (&pins)[16]);
    FireC_RES GetOutputPins(tPinArray (&pins)[16]);
    void SetOutputPins(const tPinArray (&pins)[7]);
    FireC_RES GetPower(std::uint16_t line, std::int32_t& state);
    FireC_RES SetPower(std::uint16_t line, std::int32_t on);
    FireC_RES GetOrientationParam(std::int16_t& p0, std::int16_t& p1, std::int16_t& p2, std::int16_t& p3,
                                  std::int16_t& g);
    FireC_RES GetOrientation(double& ratioA, double& ratioB);
    FireC_RES GetTemperatureParams(std::uint32_t& a, double& factor);
    FireC_RES GetTemperature(double& t);
    FireC_RES UpdateTemperatureParam();
    FireC_RES UpdateOrientationParam();
    const OrientationParam& GetOrientationParam() const { return mOrientation; }
    static double Acceleration2Orientation(const OrientationParam& p, std::uint16_t a, std::uint16_t b,
                                           std::uint16_t c, std::uint16_t d, double& rotation, double& tilt);

    // ---- scanner positions ----
    FireC_RES UpdateScannerParam();
    const TKList<ScannerPair>& GetScannerPositions(std::uint32_t n) const;
    // Replaces the stored pattern of n pairs (adds it when there is none).
    void SetScannerPositions(const TKList<ScannerPair>& list, std::uint32_t n);
    static std::int32_t ScannerArray2ScannerPos(std::int32_t type, const std::uint8_t (*pairs)[2], std::uint32_t n,
                                                TKList<ScannerPair>& out);
    static std::int32_t ScannerArray2ScannerPos(std::int32_t type, const std::int16_t (*pairs)[2], std::uint32_t n,
                                                TKList<ScannerPair>& out);
    static std::uint32_t ArrayPos2ScannerPos(std::int32_t type, std::int32_t& a, std::int32_t& b, std::int32_t& c,
                                             std::int32_t& d, std::int32_t*& first, std::int32_t*& second);
    void CreateScannerFile(std::int32_t fd) const;
    void SetScannerFile(std::int32_t fd);
    std::uint32_t GetScannerPatternCount() const;

    // ---- linearisation ----
    FireC_RES UpdateLinearizationData();
    void ResetLinearizationData();
    std::uint64_t GetLinearizationSize() const { return mLinearizationLength; }
    const double* GetLinearizationData() const { return mLinearization.get(); }
    static std::uint32_t NormalizeLinearityEData(const LinearityEData& points, std::uint32_t bits, double* table,
                                                 std::uint64_t tableLength);
    static std::uint64_t ValidateX(std::uint16_t* x, std::uint16_t* y, std::uint64_t& n);
    static std::uint64_t ValidateY(std::uint16_t* x, std::uint16_t* y, std::uint64_t& n, std::uint16_t lo,
                                   std::uint16_t hi);
    static void LeastSquare(const std::uint16_t* x, const std::uint16_t* y, std::uint64_t n, std::uint16_t lo,
                            std::uint16_t hi, double& slope, double& offset);

    // ---- parsers of the back's data sets (no traffic) ----
    // Partition 84; bytes beyond length read as zero.
    static void ParsePartition(const std::uint8_t* data, std::size_t length, PartitionInfo& out);
    // Blemish list 86: 7 for a wrong magic, 1 for a wrong sum or a list
    // longer than the data read, 0 with the list copied.
    static FireC_RES ParseBlemish(const std::uint8_t* data, std::size_t length, BlemishEData& header,
                                  std::vector<std::uint8_t>& list);
    // Linearity points 88: 5 when short, 1 for a wrong magic or count.
    static FireC_RES ParseLinearityEData(const std::uint8_t* data, std::size_t length, LinearityEData& out);
    static std::uint32_t UpdateLinearityEData(const LinearityEData& record);
    // Directory 94 (header and the rest, as read): the entries and trailing bytes.
    static FireC_RES ParseDirectory(const std::uint8_t* data, std::size_t length,
                                    TKList<DataSetInfoStruct_v2>& entries, TKList<unsigned char>& trailing);
    // The bytes the directory holds in all, from its first 28 bytes (24 for
    // version 1); 0 when that is not known yet.
    static std::size_t DirectoryLength(const std::uint8_t* data, std::size_t length);
    // Scanner positions 96: 7 for an unknown magic, 1 for a wrong sum.
    static FireC_RES ParseScannerPositions(const std::uint8_t* data, std::size_t length,
                                           TKList<TKList<ScannerPair>>& patterns);

    // Scanner-position file.
    static constexpr std::uint32_t kScannerFileMagic = 0x5346444C; // "LDFS" as stored little-endian
    static constexpr std::uint32_t kScannerFileHeaderBytes = 512;
    static constexpr std::uint32_t kScannerRecordBytes = 12;

protected:
    virtual void DoDeviceCallback(FireC_DEV_STATUS status, PFireC_MSG message);
    virtual void DoConnectionLost();
    virtual void DoConnectionResumed();
    virtual void DoFrameCallback(fuint status, PFireC_BUFFER buffer);
    virtual void DoStatusMessageCallback(FireC_MessageWithHeader* message);
    virtual void DoStorageChangedCallback();

private:
    struct Command;
    struct Answer;

    // One operate command: 0 and the answer, or IsoCam's code, or 1 when
    // the echo test fails.
    FireC_RES Operate(Command& command, Answer& answer, bool echoTest, fuint timeout = 1000);
    FireC_RES Ask(std::uint8_t code, std::uint8_t s1, std::uint8_t s2, std::uint8_t s3, Answer& answer,
                  bool echoTest = false);
    // A command whose arguments are count bytes from byte `at` on.
    FireC_RES Tell(std::uint8_t code, std::uint8_t s1, std::uint8_t s2, std::uint8_t s3, std::size_t at,
                   std::size_t count, const void* bytes, bool echoTest = false);
    // A command without arguments answering a 16-bit value at byte `at`.
    FireC_RES AskU16(std::uint8_t code, std::uint8_t s1, std::uint8_t s2, std::uint8_t s3, std::size_t at,
                     std::uint16_t& value);
    FireC_RES GetPins(std::uint8_t which, tPinArray (&pins)[16]);
    FireC_RES OperateVersion(std::uint8_t code, std::size_t textBytes, std::uint8_t& major,
                             std::uint8_t& minor, std::uint8_t& day, std::uint8_t& month, std::uint16_t& year,
                             char* text, std::uint64_t& number, std::uint16_t& w6, std::uint8_t& v2major,
                             std::uint16_t& v2minor);
    FireC_RES ReadData(fuint dataId, fuint set, std::uint8_t* data, fuint length, std::uint64_t parameter,
                       fuint timeout);
    // 5 without traffic for a null block or a length of 0 or above maximum.
    FireC_RES WriteData(fuint dataId, fuint set, std::uint8_t* data, fuint length, fuint maximum, fuint timeout);
    // A data set whose size the back announces: the size padded to 4.
    FireC_RES AnnouncedSize(std::uint8_t dataId, std::uint32_t& padded);
    void Reset();
    void ClearClientFrame();
    // Aborts a running acquisition and closes the frame transfer (unless tethered).
    void StopTransfer();
    // Ends IsoCam's side of an acquisition whose frame failed (status).
    void EndFailedAcquisition(fuint status);
    // The registered Camera of an IsoCam user value, marked as running a
    // callback (under the registry's lock), or null.
    static Camera* BeginDispatch(void* user);
    template <class F>
    static void Dispatch(void* user, int line, const char* signature, F&& handler);

    static TKCriticalSection& InstancesLock();
    static TKList<Camera*>& Instances();

    std::uint64_t mGUID = 0;
    CameraTableRow mProperties{};
    char mCCDBoardNr[17] = {};
    char mCtrlBoardNr[17] = {};
    char mCameraNr[17] = {};
    char mSensorNr[17] = {};
    char mFifthText[9] = {};
    char mRemark[216] = {};
    std::uint8_t mPartitionByte = 0;
    FireC_DEVICE_CALLBACK mClientDeviceCallback = nullptr;
    fusrval mClientDeviceUser = nullptr;
    std::atomic<std::uint32_t> mConnected{0};
    std::atomic<std::uint32_t> mTransferOpen{0};
    std::atomic<std::uint32_t> mAcquiring{0};
    TKCriticalSection stateLock;
    TKList<FrameFeatureSet> frameSets;
    TKCriticalSection featureLock;
    FireC_FRAME_CALLBACK mClientFrameCallback = nullptr;
    fusrval mClientFrameUser = nullptr;
    FireC_BUFFER mAcquisitionBuffer{};
    std::atomic<std::uint32_t> mLastFrameStatus{0};
    std::uint32_t mTethered = 0;
    std::uint8_t mDataSetInfoHeader[24] = {};
    TKList<DataSetInfoStruct_v2> mDataSetInfo;
    TKList<unsigned char> mDataSetInfoBytes;
    WhiteRefHeader mWhiteRefHeader{};
    std::unique_ptr<std::uint8_t[]> mBlemish; // header (8 bytes) and list
    std::unique_ptr<double[]> mLinearization;
    std::uint64_t mLinearizationLength = 0;
    OrientationParam mOrientation{};
    double mTemperatureFactor = 1.0;
    TKList<TKList<ScannerPair>> scannerPatterns;
    // Guards the client callbacks and their users, which the IsoCam
    // callback thread reads.
    mutable std::mutex mClientLock;
    // IsoCam callbacks running on this object; the destructor waits for them.
    std::atomic<int> mDispatching{0};
};

static_assert(sizeof(Camera::FrameFeature) == 12, "a frame feature is 12 bytes");
static_assert(sizeof(Camera::ScannerPair) == 12, "a scanner pair is 12 bytes");
static_assert(sizeof(Camera::WhiteRefHeader) == 604, "the white-reference header is 604 bytes");
static_assert(sizeof(Camera::OrientationParam) == 10, "five 16-bit values");
