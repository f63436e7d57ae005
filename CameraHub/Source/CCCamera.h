// One camera: a back, known by its GUID and served by a back plug-in, with
// the body mounted on it, served by a body plug-in or the built-in body. The
// camera routes every property to back or body, merges their value lists,
// and turns the plug-ins' status reports and change notifications into
// events of its CCCameraCallbackIF.
//
// The camera manager creates and owns every camera. The camera owns its
// handles (it alone releases them through the plug-in that made them) but not
// its plug-ins, which the plug-in managers keep for longer than any camera.
#pragma once

#include "CCBackPlugIn.h"
#include "CCBodyPlugIn.h"
#include "CCCameraIF.h"
#include "CCExport.h"
#include "CCCameraOps.h"
#include "CCOperation.h"
#include "PluginCallbackIF.h"
#include "TKCriticalSection.h"
#include "TKList.h"

#include <atomic>
#include <memory>
#include <type_traits>

class CC_EXPORT CCCamera : public CCCameraIF {
public:
    // Connects nothing; fills both callback tables with this camera as
    // context.
    CCCamera(UInt64 guid, CCBackPlugIn& backPlugIn);
    CCCamera(const CCCamera&) = delete;
    CCCamera& operator=(const CCCamera&) = delete;

    // Connection and body selection.
    CCCameraCallbackIF* SetCallback(CCCameraCallbackIF* callback) override;
    CCCameraCallbackIF* GetCallback() const override;
    TKStatus AutoDetectBody() override;
    TKStatus SelectBody(TKType bodyType) override;
    bool ConnectCamera() override;
    TKStatus DisconnectCamera() override;

    // Data routing and camera information.
    UInt32 GetSupportedDataVersion(TKType id, TKType subId) const override;
    bool HasData(TKType id, TKType subId) const override;
    int SetData(QVPData* data, QVPProgress* progress, void* user) override;
    int GetData(QVPData* data, QVPProgress* progress, void* user) override;
    int DeleteData(QVPData* data, QVPProgress* progress, void* user) override;
    void GetScannerData(TKType mode, CCScannerData* data) const override;
    void SetScannerData(TKType mode, const CCScannerData* data) override;
    void ResetScannerData(TKType mode) override;
    void SaveScannerData(TKType mode) const override;
    void GetBackMetaData(CCBackMetaData* meta) const override;
    void GetBodyMetaData(CCBodyMetaData* meta) const override;
    TKType GetBackName(TKString& name) const override;
    UInt32 GetBackStatus() const override;
    UInt32 GetBackPositionFeatures() const override;
    UInt32 GetBackPosition() const override;
    TKType GetBodyName(TKString& name) const override;
    void GetThumbnailInfo(CCImageInfo* info) const override;
    void GetThumbnailData(UInt32 planeSize, void* plane0, void* plane1, void* plane2) const override;
    UInt32 GetBlemishDataSize() const override;
    void GetBlemishData(const CCBuffer& buffer) const override;
    void GetLinearizationData(UInt32 count, double* values) const override;

    // Exposure program, exposure time and aperture.
    UInt8 GetExposureProgram() const override;
    void SetExposureProgram(UInt8 program) override;
    UInt32 GetExposureProgramFeatures() const override;
    UInt32 GetNumExposureTimeDescs() const override;
    TKURat32_t GetExposureTimeDescByIndex(UInt32 index, TKString& text) const override;
    TKURat32_t GetExposureTime(UInt32* index) const override;
    void SetExposureTime(TKURat32_t time) override;
    void SetExposureTimeByIndex(UInt32 index) override;
    UInt32 GetExposureTimeGraduation() const override;
    void SetExposureTimeGraduation(UInt32 graduation) override;
    UInt32 GetExposureTimeFeatures() const override;
    UInt32 GetNumApertureDescs() const override;
    TKURat32_t GetApertureDescByIndex(UInt32 index, TKString& text) const override;
    TKURat32_t GetAperture(UInt32* index) const override;
    void SetAperture(TKURat32_t aperture) override;
    void SetApertureByIndex(UInt32 index) override;
    UInt32 GetApertureGraduation() const override;
    void SetApertureGraduation(UInt32 graduation) override;
    UInt32 GetApertureFeatures() const override;
    void SetApertureOpen(bool open) override;
    bool GetApertureOpen() const override;

    // Shared enumerated properties.
    UInt32 GetNumExposureCompensationDescs() const override;
    UInt32 GetExposureCompensationDescByIndex(UInt32 index, TKString& text) const override;
    UInt32 GetExposureCompensation(UInt32* index) const override;
    void SetExposureCompensation(UInt32 value) override;
    void SetExposureCompensationByIndex(UInt32 index) override;
    UInt32 GetExposureCompensationFeatures() const override;
    UInt32 GetNumExposureMeteringDescs() const override;
    UInt32 GetExposureMeteringDescByIndex(UInt32 index, TKString& text) const override;
    UInt32 GetExposureMetering(UInt32* index) const override;
    void SetExposureMetering(UInt32 value) override;
    void SetExposureMeteringByIndex(UInt32 index) override;
    UInt32 GetExposureMeteringFeatures() const override;
    bool GetMirrorUpMode() const override;
    void SetMirrorUpMode(bool on) override;
    UInt32 GetMirrorUpModeFeatures() const override;
    UInt32 GetNumDriveModeDescs() const override;
    UInt32 GetDriveModeDescByIndex(UInt32 index, TKString& text) const override;
    UInt32 GetDriveMode(UInt32* index) const override;
    void SetDriveMode(UInt32 value) override;
    void SetDriveModeByIndex(UInt32 index) override;
    UInt32 GetDriveModeFeatures() const override;
    UInt32 GetNumBracketImgNumsDescs() const override;
    UInt32 GetBracketImgNumsDescByIndex(UInt32 index, TKString& text) const override;
    UInt32 GetBracketImgNums(UInt32* index) const override;
    void SetBracketImgNums(UInt32 value) override;
    void SetBracketImgNumsByIndex(UInt32 index) override;
    UInt32 GetBracketImgNumsFeatures() const override;
    UInt32 GetNumBracketDeltaEVDescs() const override;
    UInt32 GetBracketDeltaEVDescByIndex(UInt32 index, TKString& text) const override;
    UInt32 GetBracketDeltaEV(UInt32* index) const override;
    void SetBracketDeltaEV(UInt32 value) override;
    void SetBracketDeltaEVByIndex(UInt32 index) override;
    UInt32 GetBracketDeltaEVFeatures() const override;
    UInt32 GetMinIntervalFrames() const override;
    UInt32 GetMaxIntervalFrames() const override;
    UInt32 GetIntervalFrames() const override;
    void SetIntervalFrames(UInt32 frames) override;
    UInt32 GetIntervalFramesFeatures() const override;
    UInt32 GetMinIntervalTime() const override;
    UInt32 GetMaxIntervalTime() const override;
    UInt32 GetIntervalTime() const override;
    void SetIntervalTime(UInt32 time) override;
    UInt32 GetIntervalTimeFeatures() const override;
    UInt32 GetNumSensitivityDescs() const override;
    UInt32 GetSensitivityDescByIndex(UInt32 index, TKString& text) const override;
    UInt32 GetSensitivity(UInt32* index) const override;
    void SetSensitivity(UInt32 value) override;
    void SetSensitivityByIndex(UInt32 index) override;
    UInt32 GetSensitivityGraduation() const override;
    void SetSensitivityGraduation(UInt32 graduation) override;
    UInt32 GetSensitivityFeatures() const override;

    // Lens, focus and accessories.
    TKURat32_t GetMinDistance() const override;
    TKURat32_t GetMaxDistance() const override;
    TKURat32_t GetDistance() const override;
    void SetDistance(TKURat32_t distance) override;
    void SetDistanceMove(SInt32 direction) override;
    void SetDistanceSteps(UInt32 step) override;
    UInt32 GetDistanceFeatures() const override;
    UInt32 GetDistanceMoveFeatures() const override;
    UInt32 GetDistanceStepFeatures() const override;
    TKURat32_t GetMinFocalLength() const override;
    TKURat32_t GetMaxFocalLength() const override;
    TKURat32_t GetFocalLength() const override;
    void SetFocalLength(TKURat32_t length) override;
    UInt32 GetFocalLengthFeatures() const override;
    UInt32 GetFocusMode() const override;
    void SetFocusMode(UInt32 mode) override;
    UInt32 GetFocusStatus() const override;
    void AutoFocus() override;
    UInt32 GetFocusFeatures() const override;
    UInt32 GetAllFocusModes() const override;
    UInt32 GetShutterFeatures() const override;
    UInt32 GetApertureOpenFeatures() const override;
    bool GetUseShutterInLive() const override;
    void SetUseShutterInLive(bool use) override;
    void GetShutterCounter(UInt32* released, UInt32* serviceAt, UInt32* rated) const override;
    bool GetBackReadyBuzzerEnabled() const override;
    void SetBackReadyBuzzerEnabled(bool enabled) override;
    void GetSensorRegion(CCRect& region) const override;
    void SetSensorRegion(const CCRect& region) override;
    UInt32 GetBinningFactor() const override;
    void SetBinningFactor(UInt32 factor) override;
    UInt32 GetFlashFeatures() const override;
    UInt32 GetAllFlashModes() const override;
    UInt32 GetFlashMode() const override;
    void SetFlashMode(UInt32 mode) override;
    UInt32 GetOrientationFeatures() const override;
    UInt32 GetOrientation() const override;
    void SetOrientation(UInt32 orientation) override;
    UInt32 GetOrientationSensorFeatures() const override;
    bool GetOrientationSensorActiv() const override;
    void SetOrientationSensorActiv(bool active) override;
    UInt32 GetCoolingFeatures() const override;
    void SetCooling(double level) override;
    UInt32 GetLCShutterFeatures() const override;
    void SetLCShutter(bool on) override;
    bool GetLCShutter() const override;
    UInt32 GetFilterSliderFeatures() const override;
    void SetFilterSlider(bool on) override;
    bool GetFilterSlider() const override;
    bool CanSoftwareTrigger() const override;

    // Acquisition modes, references and camera data.
    TKType GetAcquisitionMode() const override;
    void SetAcquisitionMode(TKType mode) override;
    UInt32 GetNumAcquisitionModes() const override;
    TKType GetAcquisitionModeByIndex(UInt32 index, TKString& name) const override;
    void GetImageInfoForAcquisitionMode(TKType mode, CCImageInfo* info) const override;
    void GetBlackRefInfoForAcquisitionMode(TKType mode, CCImageInfo* info) const override;
    void GetBlackRef(const CCBuffer& buffer, double integrationTime) override;
    int IsBlackRefValid(const CCMetaData& image, const CCMetaData* first, const CCMetaData* second) const override;
    void GetWhiteRefInfo(CCImageInfo* info) const override;
    void GetWhiteRef(CCRawImage& image) override;
    void LoadWhiteRef(CCRawImage& image, const TKPath& file) override;
    void SaveWhiteRef(const CCRawImage& image, const TKPath& file) override;
    TKStatus SetCameraDataPath(const TKPath& folder, QVProgressIF& progress) override;
    TKStatus CopyCameraData(const TKPath& folder, QVProgressIF& progress) override;

    // Acquisition and capture.
    void PrepareAcquisition() override;
    // The buffer size the back wants for the next image.
    void EnableAcquisition(std::size_t* bufferSize) override;
    void DisableAcquisition() override;
    void StartAcquisition(const CCBuffer& buffer, HCAcquisitionCallbackIF* callback, UInt32 multiShotIndex) override;
    void AbortAcquisition() override;
    void Capture(UInt32 value) override;
    UInt64 GetGUID() const override;
    bool GetConnected() const override;

    // The back's own storage.
    QVStorageType StorageGetType() const override;
    void StorageOpen() override;
    void StorageClose() override;
    void StorageIterate() override;
    void StorageEnableTransfer() override;
    void StorageDisableTransfer() override;
    void StorageGetImageMetaData(UInt64 imageID, CCMetaData* meta) override;
    void StorageGetThumbnailInfo(UInt64 imageID, CCImageInfo* info) const override;
    void StorageGetThumbnailData(UInt64 imageID, UInt32 planeSize, void* plane0, void* plane1, void* plane2) const override;
    void StorageGetThumbnailBlackRefHint(UInt64 imageID, CCBlackRefHint* hint) const override;
    void StorageGetThumbnailBlackRefInfo(UInt64 imageID, CCImageInfo* info) const override;
    void StorageGetThumbnailBlackRefData(UInt64 imageID, UInt32 planeSize, void* plane0, void* plane1, void* plane2) const override;
    void StorageGetImageInfo(UInt64 imageID, CCImageInfo* info) const override;
    void StorageGetBlackRefHint(UInt64 imageID, CCBlackRefHint* hint) const override;
    void StorageGetBlackRefInfo(UInt64 imageID, CCImageInfo* info) const override;
    void StorageGetBlackRef(UInt64 imageID, const CCBuffer& buffer) override;
    void StorageGetImageBufferSize(UInt64 imageID, UInt32* size) override;
    void StorageGetImage(UInt64 imageID, const CCBuffer& buffer) override;
    void StorageGetBodyMetaData(UInt64 imageID, CCBodyMetaData* meta) const override;
    void StorageDeleteImage(UInt64 imageID) override;
    void StorageGetImageDisplayName(UInt64 imageID, TKString& name) const override;

    ~CCCamera() override;

    void GetBackPlugInType(TKType* type, UInt32 index) override;
    void GetBackPlugInName(TKString& name, UInt32 index) override;

    // The back's integration time in seconds ('ITIM'/'VALU').
    double GetIntegrationTime() const;
    void SetIntegrationTime(double seconds);
    // The body's exposure times that the back can time, in the body's order,
    // with the body's texts; appended to the lists.
    void GetSharedExposureTimeValueRange(TKList<TKURat32_t>& values, TKList<TKString>& texts) const;
    // The values of a list property that both sides offer, in the back's
    // order, with the body's texts; appended to the lists.
    void GetSharedValueRange(const CCListProperty<UInt32>& property, TKList<UInt32>& values,
                             TKList<TKString>& texts) const;

    // Writes the line of a status report: statuses 1 to 5 on channel 6, the
    // others on channel 0.
    static void LogCallbackStatus(UInt32 status, const char* callbackName);
    // Every value other than 0 to 5 and 65537 to 65539 becomes 0.
    static UInt32 MapCallbackStatus(UInt32 status);

private:
    // The host functions of the two callback tables; a plug-in sees only the
    // tables. Each one finds its camera through the camera manager (a call for
    // a destroyed camera answers the neutral value) and lets no exception
    // travel back into the plug-in.
    void FillCallbackTables();
    static UInt32 BackPlugIn_GetSupportedDataVersion(void* context, TKType id, TKType subId);
    static bool BackPlugIn_HasData(void* context, TKType id, TKType subId);
    static TKStatus BackPlugIn_SetData(void* context, QVPData* data, QVPProgress* progress, void* user);
    static TKStatus BackPlugIn_GetData(void* context, QVPData* data, QVPProgress* progress, void* user);
    static UInt32 BodyPlugIn_GetSupportedDataVersion(void* context, TKType id, TKType subId);
    static bool BodyPlugIn_HasData(void* context, TKType id, TKType subId);
    static TKStatus BodyPlugIn_SetData(void* context, QVPData* data, QVPProgress* progress, void* user);
    static TKStatus BodyPlugIn_GetData(void* context, QVPData* data, QVPProgress* progress, void* user);
    // The notifications that pass their arguments on unchanged, and those that
    // are followed by DataChanged records of their value.
    template <auto Notify, class... Args>
    static void PlugIn_Notify(void* context, Args... args);
    template <auto Notify, TKType Id, TKType SubId, class Arg>
    static void PlugIn_NotifyWithData(void* context, Arg value);
    static void PlugIn_ApertureChanged(void* context, TKURat32_t value, UInt32 index);
    static void PlugIn_ExposureTimeChanged(void* context, TKURat32_t value, UInt32 index);
    static void PlugIn_BackSensitivityChanged(void* context, UInt32 value, UInt32 index);
    static void PlugIn_BodySensitivityChanged(void* context, UInt32 value, UInt32 index);
    static void PlugIn_BodyChanged(void* context, UInt32 bodyType);
    // The data functions: the back's table reaches the body plug-in with the
    // body's handle, the body's table the back plug-in with the back's
    // current handle (null while the back is not connected).
    template <class R, class Call>
    static R ReachBody(void* context, const char* function, R neutral, Call&& call);
    template <class R, class Call>
    static R ReachBack(void* context, const char* function, R neutral, Call&& call);
    // A sensitivity one side reported: given to `other` first when it serves
    // the list, then announced at its place in the shared list.
    void NotifySensitivity(const CCPlugIn& other, QVPHandle otherHandle, UInt32 value, UInt32 index);
    // Sends DataChanged with a record of (id, sub-id) around a copy of a value.
    void SendDataChanged(TKType id, TKType subId, const void* value, UInt64 length);

    // Body selection.
    bool ProbeBodys(TKType* bodyType);
    TKStatus DisconnectBody();
    TKStatus DisconnectBack();
    TKStatus DestroyBody();

    // The sides, each checked when an operation first needs it: a missing
    // plug-in raises the side's not-available error.
    CCBackPlugIn& RequireBack(const CCOp& op, unsigned int channel = 0) const;
    CCBodyPlugIn& RequireBody(const CCOp& op, unsigned int channel = 0) const;
    QVPHandle BackHandle() const { return mBackHandle.load(); }
    QVPHandle BodyHandle() const { return mBodyHandle.load(); }

    // Call a side through `call` (plug-in, handle) -> status.
    template <class Call>
    TKStatus AskBack(const CCOp& op, Call&& call) const
    {
        CCBackPlugIn& back = RequireBack(op);
        return call(back, BackHandle());
    }
    template <class Call>
    TKStatus AskBody(const CCOp& op, Call&& call) const
    {
        CCBodyPlugIn& body = RequireBody(op);
        return call(body, BodyHandle());
    }
    // The back alone; a non-zero status is mapped.
    template <class Call>
    void BackOnly(const CCOp& op, Call&& call) const
    {
        if (const TKStatus status = AskBack(op, call))
            CCRaiseStatus(op, status);
    }
    // The body alone; a non-zero status is mapped.
    template <class Call>
    void BodyOnly(const CCOp& op, Call&& call) const
    {
        if (const TKStatus status = AskBody(op, call))
            CCRaiseStatus(op, status);
    }
    // The back first; when it fails, the body with the same arguments; the
    // status of the last side asked is the answer, nothing is mapped.
    template <class Call>
    TKStatus BackThenBodyStatus(const CCOp& op, Call&& call) const
    {
        const TKStatus status = AskBack(op, call);
        return status == eQVP_NoError ? status : AskBody(op, call);
    }
    // The back first; when it fails, the body with the same arguments, whose
    // non-zero status is mapped (the back's is dropped).
    template <class Call>
    void BackThenBody(const CCOp& op, Call&& call) const
    {
        if (const TKStatus status = BackThenBodyStatus(op, call))
            CCRaiseStatus(op, status);
    }
    // The same, but no status is looked at.
    template <class Call>
    void BackThenBodyIgnored(const CCOp& op, Call&& call) const
    {
        BackThenBodyStatus(op, call);
    }

    // A value at a row, read or written through one of the patterns above.
    template <class T>
    T GetBackThenBody(const CCOp& op, CCDataItem<T> item, T value = T{}) const
    {
        BackThenBody(op, [&](const CCPlugIn& side, QVPHandle handle) { return side.Get(handle, item, &value); });
        return value;
    }
    template <class T>
    void SetBackThenBody(const CCOp& op, CCDataItem<T> item, T value) const
    {
        BackThenBody(op, [&](const CCPlugIn& side, QVPHandle handle) { return side.Set(handle, item, value); });
    }
    // Feature words and the like: no status is looked at, the value starts
    // at 0 and is what the answering side wrote.
    template <class T>
    T GetBackThenBodyIgnored(const CCOp& op, CCDataItem<T> item) const
    {
        T value{};
        BackThenBodyIgnored(op, [&](const CCPlugIn& side, QVPHandle handle) { return side.Get(handle, item, &value); });
        return value;
    }
    enum class StatusUse { kMapped, kIgnored };
    template <class T>
    T GetFromBack(const CCOp& op, CCDataItem<T> item, StatusUse use, T value = T{}) const
    {
        const TKStatus status =
            AskBack(op, [&](const CCPlugIn& side, QVPHandle handle) { return side.Get(handle, item, &value); });
        if (use == StatusUse::kMapped && status != eQVP_NoError)
            CCRaiseStatus(op, status);
        return value;
    }
    template <class T>
    void SetOnBack(const CCOp& op, CCDataItem<T> item, T value, StatusUse use) const
    {
        const TKStatus status =
            AskBack(op, [&](const CCPlugIn& side, QVPHandle handle) { return side.Set(handle, item, value); });
        if (use == StatusUse::kMapped && status != eQVP_NoError)
            CCRaiseStatus(op, status);
    }
    template <class T>
    T GetFromBody(const CCOp& op, CCDataItem<T> item, StatusUse use) const
    {
        T value{};
        const TKStatus status =
            AskBody(op, [&](const CCPlugIn& side, QVPHandle handle) { return side.Get(handle, item, &value); });
        if (use == StatusUse::kMapped && status != eQVP_NoError)
            CCRaiseStatus(op, status);
        return value;
    }
    template <class T>
    void SetOnBody(const CCOp& op, CCDataItem<T> item, T value) const
    {
        BodyOnly(op, [&](const CCPlugIn& side, QVPHandle handle) { return side.Set(handle, item, value); });
    }

    // The minimum, maximum or current value of a range property, and setting
    // its current value: the back first, then the body.
    enum class RangePart { kMinimum, kMaximum, kCurrent };
    template <class V>
    V GetRange(const CCRangeProperty<V>& property, RangePart part) const
    {
        constexpr bool kRational = std::is_same_v<V, TKURat32_t>;
        switch (part) {
        case RangePart::kMinimum:
            return GetBackThenBody(
                CCPropertyOp(kRational ? CCOps::kGetMinRational : CCOps::kGetMinCount, property.namePart),
                property.Minimum());
        case RangePart::kMaximum:
            return GetBackThenBody(
                CCPropertyOp(kRational ? CCOps::kGetMaxRational : CCOps::kGetMaxCount, property.namePart),
                property.Maximum());
        case RangePart::kCurrent:
            break;
        }
        return GetBackThenBody(CCPropertyOp(kRational ? CCOps::kGetRational : CCOps::kGetCount, property.namePart),
                               property.Current());
    }
    template <class V>
    void SetRange(const CCRangeProperty<V>& property, V value) const
    {
        constexpr bool kRational = std::is_same_v<V, TKURat32_t>;
        SetBackThenBody(CCPropertyOp(kRational ? CCOps::kSetRational : CCOps::kSetCount, property.namePart),
                        property.Current(), value);
    }

    // The operations of the list properties shared by back and body.
    UInt32 ListCount(const CCListProperty<UInt32>& property) const;
    UInt32 ListDescription(const CCListProperty<UInt32>& property, UInt32 index, TKString& text) const;
    UInt32 ListValue(const CCListProperty<UInt32>& property, UInt32* index) const;
    void ListSet(const CCListProperty<UInt32>& property, UInt32 value) const;
    void ListSetByIndex(const CCListProperty<UInt32>& property, UInt32 index) const;
    // The feature word of a shared property: the back's, else the body's,
    // which the one back plug-in that drives its bodies itself never takes.
    UInt32 SharedFeatures(TKType id, std::string_view namePart) const;
    // A mode mask: the back's, else the body's; a body that does not know
    // the mask answers 0 with the note `none`.
    UInt32 ModeMask(const CCOp& op, CCDataItem<UInt32> item, const char* none) const;

    // Acquisition status callbacks, with the camera as user pointer.
    static bool AcquisitionStatusCallback(UInt32 status, UInt32 done, UInt32 total, void* user);
    static bool BlackRefStatusCallback(UInt32 status, UInt32 done, UInt32 total, void* user);
    static bool StorageAcquisitionStatusCallback(UInt64 imageID, UInt32 status, UInt32 done, UInt32 total,
                                                 void* user);
    static bool StorageBlackRefStatusCallback(UInt64 imageID, UInt32 status, UInt32 done, UInt32 total, void* user);
    static bool ProgressCallback(UInt32 done, UInt32 total, void* user);
    // The camera-data operations: a failure goes to the progress object too.
    template <class Call>
    TKStatus CameraData(const CCOp& op, QVProgressIF& progress, Call&& call);
    // A black-reference or download report: logged, the record filled from
    // the back at status 5, then handed to `ready` (camera callback, mapped
    // status) without a lock.
    template <class Ready>
    static bool ReportReference(void* user, const char* callbackName, UInt32 status, CCRawImage CCCamera::*record,
                                TKType infoId, TKType metaId, UInt64 imageID, Ready&& ready);
    // At status 5 of a download or black reference: the back's image
    // information and metadata of `infoId` and `metaId` into `image`.
    void FetchFromBack(const char* callbackName, CCRawImage& image, TKType infoId, TKType metaId, UInt64 imageID);
    // Whether the back times exposures within a range ('EXPO' 'MIN_' and
    // 'MAX_'), and whether the body describes exposure times ('EXPO'
    // 'DESC'); each raises when its side is missing.
    bool BackOffersExposureRange(const CCOp& op) const;
    bool BodyOffersExposureTimes(const CCOp& op) const;
    // Stores a caller's buffer after checking it: a null pointer or a size
    // whose low 32 bits are zero raise XTKError ('CAPL', -50).
    void CheckBuffer(const CCOp& op, const CCBuffer& buffer) const;

    std::atomic<CCCameraCallbackIF*> mCameraCallback{nullptr};
    CCBackPlugIn* const mBackPlugIn;
    std::atomic<CCBodyPlugIn*> mBodyPlugIn{nullptr};
    std::atomic<QVPHandle> mBackHandle{nullptr};
    std::atomic<QVPHandle> mBodyHandle{nullptr};
    CCRawImage mImage;
    CCRawImage mBlackRef;
    const UInt64 mGUID;
    std::atomic<bool> mLiveMode{false};
    std::atomic<bool> mLiveExposureByBack{false};
    std::atomic<double> mLiveIntegrationTime{1.0};
    std::atomic<UInt32> mLiveExposureTimeIndex{0};
    std::atomic<bool> mLiveIntegrationTimeSeeded{false};
    std::atomic<TKType> mBodyType{0};
    std::atomic<bool> mBodyConnected{false};
    PluginCallbackIF mBodyCallbackTable;
    PluginCallbackIF mBackCallbackTable;
    // Held by pointer: the lock's destructor may throw, the camera's may not.
    const std::unique_ptr<TKCriticalSection> mAcquisitionLock;
    HCAcquisitionCallbackIF* mAcquisitionCallback = nullptr;
};
