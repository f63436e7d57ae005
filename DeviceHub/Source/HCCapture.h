// The capture object of one camera: the object behind HCCaptureIF. It
// enables, triggers and aborts acquisitions through the camera's acquisition
// part, receives its frame reports, picks the valid black references of each
// exposure, starts one correction job per black reference and per exposure
// on the camera's correction part, passes every report on to the
// application core and hands it the finished image buffer. It also makes
// user shadings from a white exposure.
//
// Each correction it starts holds one reference on it until the job's end
// report, so it outlives its running corrections.
#pragma once

#include "HCCameraState.h"
#include "HCCaptureIF.h"
#include "HCCorrectionIF.h"
#include "HCImageList.h"
#include "HCMemoryIF.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

class HCCamera;

class HC_EXPORT HCCapture final : public HCCaptureIF, public HCCorrectionCallbackIF, public HCCameraState {
public:
    // The correction switches that decide an exposure's sub-actions.
    struct Switches {
        int blemish = 1;
        int shading = 1;
        int stitch = 1;
        int hotSpot = 1;
        int roi = 0;
    };
    // What an exposure's correction job is made of.
    struct ImagePlan {
        std::vector<unsigned int> subActions;
        bool multishot = false;
        int zoomNumerator = 0;
        int zoomDenominator = 0;
        // Two black offsets 0 follow the black references.
        bool zeroBlackOffsets = false;
    };

    // A new object linked with the camera, holding one reference for the caller.
    static HCCapture* Create(HCCamera& camera);

    // The sub-actions of an exposure of a back of that type code; a Vozod
    // back switches blemish, stitch, hot-spot and ROI off in `switches`.
    static ImagePlan PlanImageCorrection(UInt32 backType, Switches& switches, bool hasUserShading,
                                         const HCRawImage_v1& image);
    static bool IsAcquisitionModeSupported(UInt32 mode);
    static bool IsKarstBack(UInt32 backType);
    static bool IsLodenBack(UInt32 backType);
    static bool IsMarloBack(UInt32 backType);
    static bool IsVozodBack(UInt32 backType);
    static UInt32 Type2ImageType(int type);

    // HCCaptureIF
    HCCaptureCallbackIF* GetCallback() override;
    HCCaptureCallbackIF* SetCallback(HCCaptureCallbackIF* callback) override;
    void EnableAcquisition() override;
    void DisableAcquisition() override;
    void Capture() override;
    void AbortAcquisition() override;
    void StopAcquisition() override;
    void RestartAcquisition() override;
    void StopCorrection() override;
    void RestartCorrection() override;
    bool AbortCorrection(const HCImageContext_v1& context) override;
    bool AbortCorrection(bool wait) override;
    void CreateUserShading(HCImageContext_v1& context, HCBuffer& buffer, const TKPath& path) override;
    void AbortUserShading() override;
    TKPath GetUserShading() const override;
    void SetUserShading(TKPath path) override;
    void SetFactoryShading() override;
    int EnableShading() override;
    int DisableShading() override;
    int IsShadingEnabled() const override;
    UInt32 GetAcquisitionMode() const override;
    void SetAcquisitionMode(UInt32 mode) override;
    void GetImageInfoForAcquisitionMode(UInt32 mode, HCImageInfo_v1& info) const override;
    UInt32 GetNumAcquisitionModes() const override;
    UInt32 GetAcquisitionModeByIndex(UInt32 index, TKString& name) const override;
    bool IsVozodBack() const override;

    // A frame or capture report of the acquisition part.
    virtual void ImageReady(std::uint64_t context, HCImage& image, unsigned int status, unsigned int progress,
                            unsigned int total);
    // A report of a correction job this object started; always false.
    bool CorrectionReady(std::uint64_t context, HCImage& image, const HCCorrectionData& data, unsigned int status,
                         unsigned int progress, unsigned int total) override;

    // Chooses the best pair of black references for the exposure among the
    // living ones; the out-slots hold retained images. Answers the back's
    // verdict on the chosen pair (bit 1 long, bit 2 short).
    int GetValidBlackRef(const HCImage& image, HCImage*& shortRef, HCImage*& longRef);
    // The acquisition part gave up the capture in progress.
    void CaptureDropped();

    HCImageList& GetImageList() { return mImageList; }
    HCCamera& GetCamera() const { return mCamera; }
    int GetState() const { return mState; }
    bool IsEnabled() const { return mIsEnabled != 0; }
    int SetShadingEnabled(int enabled);
    static void ImageContextFrom(HCImageContext_v1& record, std::uint64_t context, const HCImage& image,
                                 const HCCorrectionData* data);
    // The context's data, made when there is none (retained by the list).
    HCCorrectionData& GetCorrectionData(std::uint64_t context);
    void DeleteCorrectionData(std::uint64_t context);
    bool HasCorrectionData(std::uint64_t context);
    void ResetUserShading();
    // Subtracts the black reference from the white exposure of the context.
    static void CorrectUserShading(HCImage& blackRef, HCImageContext_v1& context);

    void OnConnect() override;
    void OnDisconnect() override;
    void LinkChanged(HCLinkIF&) override {}

    void Help(const TKList<TKString>& params, int level) override;
    void Print(const TKList<TKString>& params, int level) override;
    int DoHandleTSM(const TKList<TKString>& params) override;

private:
    struct CorrectionDataItem {
        std::uint64_t context;
        HCCorrectionData* data;
    };
    struct AcqMode {
        UInt32 index;
        UInt32 mode;
    };
    struct UserShading {
        HCImageContext_v1 mImageContext;
        HCBufferIF* mCallerData = nullptr;
        TKPath mPath;
        int mIsAbort = 0;
    };

    // The shot of a multi-shot series whose correction job runs, from its
    // start until its end report (or until this goes).
    class ShotInCorrection {
    public:
        ShotInCorrection(HCCapture& capture, std::uint64_t context);
        ~ShotInCorrection();
        ShotInCorrection(const ShotInCorrection&) = delete;
        ShotInCorrection& operator=(const ShotInCorrection&) = delete;
        // Waits until the job's end report has been handled.
        void WaitForEnd() const;

    private:
        HCCapture& mCapture;
        std::uint64_t mContext;
    };
    // The shot of that context is no longer in correction: its waiter wakes.
    void EndShot(std::uint64_t context);

    explicit HCCapture(HCCamera& camera);
    ~HCCapture() noexcept(false) override;

    void StartAcquisition();
    void HandleCorrectionReport(std::uint64_t context, HCImage& image, const HCCorrectionData& data,
                                unsigned int status, unsigned int progress, unsigned int total);
    void StartBlackRefCorrection(HCImage& image, std::uint64_t context);
    void StartImageCorrection(HCImage& image, std::uint64_t context);
    // Gives the data the exposure, its black references and, for a series'
    // first shot, the series' buffers.
    void PrepareImageData(HCCorrectionData& data, HCImage& image, const ImagePlan& plan);
    void Report(const HCImageContext_v1& record, HCImage& image, unsigned int status, unsigned int progress,
                unsigned int total);
    // Ends a running user shading with `success` and resets it.
    void EndUserShading(int success);
    UInt32 BackType() const;

    void Switch(int& value, const char* name, const TKList<TKString>& params);
    void Shading(const TKList<TKString>& params, int level);
    void Blemish(const TKList<TKString>& params, int level);
    void Stitch(const TKList<TKString>& params, int level);
    void HotSpot(const TKList<TKString>& params, int level);
    void ROI(const TKList<TKString>& params, int level);
    static const TKList<Command<HCCapture>>& sCommands();

    HCCamera& mCamera;
    std::atomic<HCCaptureCallbackIF*> mCallback{nullptr};
    HCImageList mImageList;
    std::vector<CorrectionDataItem> mCorrectionDatas;
    std::mutex mCorrectionDataLock;
    std::atomic<int> mState{0};
    Switches mSwitches;
    std::vector<AcqMode> mAcquisitionModes;
    mutable std::mutex mModesLock;
    std::atomic<UInt32> mAcquisitionMode{0};
    std::atomic<UInt32> mIsEnabled{0};
    std::atomic<UInt32> mBackType{0};
    // The user shading in progress; guarded by mUserShadingLock.
    mutable std::recursive_mutex mUserShadingLock;
    UserShading mUserShading;
    int mIsUserShading = 0;
    HCMemoryIF* mUserShadingMemory = nullptr;
    // Contexts of series whose current shot is being corrected.
    std::mutex mShotLock;
    std::condition_variable mShotEnded;
    std::vector<std::uint64_t> mShotsInCorrection;
};
