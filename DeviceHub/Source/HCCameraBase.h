// The hardware layer's camera: one object per camera-core camera. Almost every
// operation is forwarded to the camera-core camera under one rule (Forward);
// the object also keeps the status bits that watchers follow, a message queue
// on whose thread captures run, and receives the camera core's reports.
//
// The camera-core camera is held for the length of each forwarded call: the
// camera core frees its camera right after it announced its end, so
// DestroyCamera (and ResetCamera) wait until calls in flight on other threads
// have left before they return.
//
// The status word is changed under a lock; the hooks and the change signal run
// after it, one change at a time and in the order of the changes.
#pragma once

#include "CCCameraIF.h"
#include "HCCameraCallbackIF.h"
#include "HCCameraIF.h"
#include "HCBufferIF.h"
#include "HCLink.h"
#include "TKMessageQueue.h"
#include "TKTimeKeeper.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

// The status bits of a camera.
enum HCCameraStatusBit : int {
    eHCStatusConnected = 0x1,
    eHCStatusReady = 0x2,
    eHCStatusCameraDataValid = 0x8,
    eHCStatusAcquisitionPrepared = 0x10,
    eHCStatusAcquisitionEnabled = 0x20,
    eHCStatusStartWaiting = 0x40,
    eHCStatusAcquiring = 0x80,
    eHCStatusIntegrating = 0x100,
    eHCStatusStorageOpen = 0x200,
    eHCStatusStorageTransfer = 0x400,
    eHCStatusStorageDownload = 0x800,
    eHCStatusImageTransfer = 0x1000,
    eHCStatusCorrectionRunning = 0x2000
};

#define HC_BASE_DECLARE(Result, Name, Params, Qualifier) Result Name Params Qualifier override;
#define HC_BASE_DECLARE_FORWARD(Result, Name, Params, Args, Qualifier) HC_BASE_DECLARE(Result, Name, Params, Qualifier)
#define HC_BASE_SKIP(Result, Name, Params, Qualifier)
#define HC_BASE_DECLARE_HANDLER(Name, CoreParams, ...) void Name(CCCameraIF* ipCamera, HC_UNPAREN CoreParams) override;

class HC_EXPORT HCCameraBase : public HCCameraIF, public CCCameraCallbackIF, public HCLink, public virtual HCDebug {
public:
    HC_CAMERA_OPERATIONS(HC_BASE_DECLARE_FORWARD, HC_BASE_DECLARE, HC_BASE_SKIP)

    // Acquisition control and references (used by the layer's own parts).
    virtual void PrepareAcquisition();
    // Needs valid camera data; receives the bytes one image needs.
    virtual void EnableAcquisition(size_t& bufferSize);
    virtual void DisableAcquisition();
    virtual void StartAcquisition(const HCBufferIF* iBufferIF, HCAcquisitionCallbackIF& callback, UInt32 shotIndex);
    // Clears the acquisition bits also when the camera core fails.
    virtual void AbortAcquisition();
    // Posts a capture to the queue's thread and returns at once.
    virtual void Capture();
    virtual void GetBlackRef(const HCBufferIF* iBufferIF, double integrationTime);
    virtual int IsBlackRefValid(const HCImageMetaData_v1& image, const HCImageMetaData_v1* first,
                                const HCImageMetaData_v1* second) const;
    virtual void GetWhiteRefInfo(HCImageInfo_v1& info) const;
    virtual void GetWhiteRef(const HCRawImage_v1& image);
    virtual size_t GetBlemishDataSize() const;
    virtual void GetBlemishData(const HCBuffer& buffer) const;
    virtual void GetLinearizationData(UInt32 count, double* values) const;
    virtual void SetBinningFactor(UInt32 factor);
    virtual UInt32 GetBinningFactor() const;
    virtual void SetSensorRegion(const HCRect& region);
    virtual void GetSensorRegion(HCRect& region) const;
    virtual void StorageIterate();
    virtual size_t StorageGetImageBufferSize(UInt64 imageId);
    virtual void StorageGetThumbnailBlackRefHint(UInt64 imageId, CCBlackRefHint& hint) const;
    // Starts a download; bit 0x800 stays set until its last report.
    virtual void StorageGetImage(UInt64 imageId, const HCBufferIF* buffer);
    virtual void StorageGetBlackRefHint(UInt64 imageId, CCBlackRefHint& hint) const;
    virtual void StorageGetBlackRef(UInt64 imageId, const HCBufferIF* buffer);
    virtual void StorageGetBodyMetaData(UInt64 imageId, HCBodyMetaData_v1& meta);
    virtual void LoadWhiteRef(const HCRawImage_v1& image, const TKPath& file);
    virtual void SaveWhiteRef(const HCRawImage_v1& image, const TKPath& file);
    virtual void StorageGetImageDisplayName(UInt64 imageId, TKString& name);
    virtual void GetScannerData(TKType mode, HCScannerData_v1& data);
    virtual void SetScannerData(TKType mode, const HCScannerData_v1& data);
    virtual void SaveScannerData(TKType mode) const;
    virtual void ResetScannerData(TKType mode) const;

    // Status bits.
    virtual int SetStatus(int status);
    virtual int GetStatus() const;
    virtual int EnableStatus(int bits);
    virtual int DisableStatus(int bits);
    virtual bool IsStatusEnabled(int bits) const;
    virtual int SetCameraDataValid(int valid);
    virtual bool IsCameraDataValid() const;
    // Maps the status word of a finished acquisition step onto the bits.
    virtual void SetXferStatus(UInt32 status);

    // What the camera offers, asked through its own interface.
    bool IsAcquisitionModeSupported(TKType mode);
    bool IsLiveOverviewSupported();
    bool IsLiveDetailSupported();
    bool IsOneShotSupported();
    bool IsMultiShotSupported();
    bool IsStorageSupported();

    static void MessageCallback(unsigned long message, void* context);
    void DoMessageCallback(unsigned long message);

    size_t GetImageBufferSize() const;

    CCCameraIF* GetCameraIF() const;
    // Replaces the camera-core camera without registering; answers the previous one.
    CCCameraIF* SetCameraIF(CCCameraIF* camera);
    bool operator==(const CCCameraIF& camera) const { return IsEqual(camera); }
    bool operator!=(const CCCameraIF& camera) const { return !IsEqual(camera); }
    bool IsEqual(const CCCameraIF& camera) const;
    // Unregisters from the camera-core camera and forgets it.
    void ResetCamera();
    // ResetCamera, then forgets the callback, the capture delay and the status.
    void Reset();

    static HCCameraBase& GetCameraBase(HCCameraIF& camera);

    // Gives up the reference the camera was created with, unless that
    // happened already; answers whether this call gave it up.
    bool ReleaseCreationReference();

    // The camera core's reports.
    void StorageImageReady(UInt64 imageID, const CCRawImage& image, UInt32 status, UInt32 done,
                           UInt32 total) override;
    void StorageBlackRefReady(UInt64 imageID, const CCRawImage& image, UInt32 status, UInt32 done,
                              UInt32 total) override;
    void StorageNewImage(CCCameraIF* camera, UInt64 imageID) override;
    void StorageImageChanged(CCCameraIF* camera, UInt64 imageID) override;
    void StorageImageRemoved(CCCameraIF* camera, UInt64 imageID) override;
    void ImageReady(const CCRawImage& image, UInt32 status, UInt32 done, UInt32 total,
                    HCAcquisitionCallbackIF* callback) override;
    void BlackRefReady(const CCRawImage& image, UInt32 status, UInt32 done, UInt32 total) override;
    HC_CAMERA_NOTIFICATIONS(HC_BASE_DECLARE_HANDLER, HC_BASE_DECLARE_HANDLER)
    void ImageBufferSizeChanged(CCCameraIF* camera, UInt32 size) override;
    void DestroyCamera(CCCameraIF* camera) override;

    void LinkChanged(HCLinkIF& partner) override;

protected:
    HCCameraBase();
    explicit HCCameraBase(CCCameraIF& camera);
    // noexcept: the camera core's callback interface cannot throw from its destructor.
    ~HCCameraBase() noexcept override;

    // The status hooks, called after each change of their bit.
    virtual void OnAcquisitionEnable() {}
    virtual void OnAcquisitionDisable() {}
    virtual void OnStorageEnable() {}
    virtual void OnStorageDisable() {}
    virtual void OnReady() {}
    virtual void OnBusy() {}
    // Takes one shot; runs on the queue's thread.
    virtual void DoCapture() = 0;

    // Stops the queue's thread; the most derived class calls it first in its
    // destructor, so that no capture reaches a camera being destroyed.
    void StopMessageQueue();

    // The forwarding rule: the camera-core call, with the camera held and its
    // exceptions translated. `signature` names the operation in log lines.
    template <class Call>
    auto Forward(const char* signature, int line, Call&& call) const -> decltype(call(std::declval<CCCameraIF&>()))
    {
        const CameraUse use(*this, line);
        try {
            return call(use.Camera());
        } catch (const std::exception& exception) {
            Translate(&exception, signature, line);
            throw;
        } catch (...) {
            Translate(nullptr, signature, line);
            throw;
        }
    }

    // The forwarding rule without translation.
    template <class Call>
    auto ForwardPlain(int line, Call&& call) const -> decltype(call(std::declval<CCCameraIF&>()))
    {
        const CameraUse use(*this, line);
        return call(use.Camera());
    }

    std::atomic<size_t> mImageBufferSize{0};
    TKTimeKeeper mLastShot;

private:
    // Holds the camera-core camera for one call.
    class CameraUse {
    public:
        CameraUse(const HCCameraBase& owner, int line);
        ~CameraUse();
        CameraUse(const CameraUse&) = delete;
        CameraUse& operator=(const CameraUse&) = delete;
        CCCameraIF& Camera() const { return *mCamera; }

    private:
        const HCCameraBase& mOwner;
        CCCameraIF* mCamera;
    };

    // Throws the layer's own error for a missing back or body; logs any other
    // exception on the camera channel and returns, so that it is rethrown.
    static void Translate(const std::exception* exception, const char* signature, int line);
    // Forgets the camera-core camera once no other thread is calling it.
    CCCameraIF* DetachCamera();
    // One change of the status word, then its hooks and signal.
    template <class Change> int ChangeStatus(Change&& change);
    HCCameraCallbackIF* Callback(CCCameraIF* ipCamera) const;
    // Starts an exposure with bit 0x80 set before the camera core is called
    // (its reports may end the exposure before the call returns); the bit
    // goes back to its former state when the call throws.
    template <class Start> void StartExposure(const char* signature, int line, Start&& start);
    // Starts a transfer with `bit` set before the camera core is called: the
    // back may report the transfer's end on its own thread before the call
    // returns. When the call throws, the bit goes back to its former state.
    template <class Start> void StartWithBit(int bit, const char* signature, int line, Start&& start)
    {
        const int before = EnableStatus(bit);
        try {
            Forward(signature, line, std::forward<Start>(start));
        } catch (...) {
            if (before == 0)
                DisableStatus(bit);
            throw;
        }
    }

    CCCameraIF* mCamera = nullptr;
    // The camera-core camera that ResetCamera took away, and whether it is
    // still telling it to stop calling. The camera core may be ending that
    // camera on its own thread and have read the callback just before: its
    // DestroyCamera for it is accepted once and waits for the unbinding,
    // because the camera core frees its camera once DestroyCamera returns.
    // Guarded by mCameraLock; the unbinding's end is signalled by mCallsLeft.
    CCCameraIF* mUnbound = nullptr;
    bool mUnbinding = false;
    // The thread in the camera core's DestroyCamera: a call of its own further
    // up its stack cannot leave before that returns, so ResetCamera on another
    // thread does not wait for it.
    std::thread::id mEnding;
    mutable std::mutex mCameraLock;
    mutable std::condition_variable mCallsLeft;
    mutable std::vector<std::thread::id> mCallers;

    std::atomic<HCCameraCallbackIF*> mCallback{nullptr};
    std::atomic<double> mCaptureDelay{0.0};

    mutable std::mutex mStatusLock;
    std::recursive_mutex mNotifyLock;
    int mStatus = 0;

    TKThreadedMessageQueue mMessageQueue;
    // Set once the creation reference is given up: by the camera core's
    // DestroyCamera or by the manager's destruction, whichever comes first.
    std::atomic<bool> mCameraDestroyed{false};
};

#undef HC_BASE_DECLARE_HANDLER
#undef HC_BASE_SKIP
#undef HC_BASE_DECLARE_FORWARD
#undef HC_BASE_DECLARE
