// The camera's download part: the images a back keeps on its own storage.
// It keeps the ids the camera core reports as stored, passes the storage
// notifications on to the storage object, and runs one first-in, first-out
// queue of downloads and deletes. A download asks the back which black
// references belong to the image, brings those not yet in memory over one
// after the other, then the image itself, and reports every step to the
// storage object. While further jobs wait, the next one starts only when the
// storage object says the previous image's correction is complete, so
// downloads never run ahead of the corrections.
//
// The transfer lock guards the queue, its flags and the running download's
// state; it is held while a job starts and while a part report is handled,
// so that the next job cannot start while the previous one is being wound
// up. The id lock guards the known ids and the storage pointer.
#pragma once

#include "HCBlackShadingData.h"
#include "HCCameraBase.h"
#include "TKList.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class HCImage;
class HCMemoryIF;
class HCStorage;

class HC_EXPORT HCDownload : public virtual HCCameraBase {
public:
    enum jobType : std::int32_t {
        kJobDownload = 0,
        kJobDelete = 1,
    };

    struct downloadJob {
        std::uint64_t imageID = 0;
        jobType type = kJobDownload;
        bool started = false;
    };

    struct BlackShadingInfo {
        // The back's id of the black reference image; 0 for an offset entry.
        std::uint64_t blackRefID = 0;
        HCBlackShadingData data;
    };

    // Status words the download part reports to the storage object.
    enum : unsigned int {
        kStatusImageMark = 0x20,
        kStatusLongBlackRefMark = 0x10,
        kStatusAllInMemory = 0xFF,
        kStatusStartFailed = 0x10002,
        kStatusBlackRefFailed = 0x10012,
        kStatusImageFailed = 0x10022,
        kStatusAborted = 0x10021,
        kStatusPartComplete = 5,
        kStatusError = 0x10000,
    };

    using HCCameraBase::StorageBlackRefReady;
    using HCCameraBase::StorageGetBlackRef;
    using HCCameraBase::StorageGetImage;
    using HCCameraBase::StorageImageChanged;
    using HCCameraBase::StorageImageReady;
    using HCCameraBase::StorageImageRemoved;
    using HCCameraBase::StorageNewImage;

    // Replays every known id to the storage object.
    void StorageIterate() override;
    // The back's storage went: every waiting job fails, the running one
    // once at its next report.
    void StorageRemovedHandling() override;
    void StorageEnableTransfer() override;
    void StorageDisableTransfer() override;
    virtual void StorageHaltTransfers();
    virtual void StorageContinueTransfers();
    // Starts the head job unless halted or it runs already.
    virtual void StorageStartNextTransfer();
    virtual void StorageStartTransfer(downloadJob& job);
    virtual void StorageGetImage(std::uint64_t imageID);
    virtual void StorageGetBlackRef(std::uint64_t imageID, unsigned int index);
    virtual void StorageNewImage(std::uint64_t imageID);
    virtual void StorageImageChanged(std::uint64_t imageID);
    virtual void StorageImageRemoved(std::uint64_t imageID);
    virtual void StorageImageReady(std::uint64_t imageID, const HCRawImage_v1& image, unsigned int status,
                                   unsigned int current, unsigned int total);
    virtual void StorageBlackRefReady(std::uint64_t imageID, const HCRawImage_v1& image, unsigned int status,
                                      unsigned int current, unsigned int total);

    HCStorage* GetStorage() const { return mStorage.load(); }
    // Answers the previous storage object; a new one hears of every known id.
    HCStorage* SetStorage(HCStorage* storage);
    void StorageEnqueue(std::uint64_t imageID, jobType type);
    // Drops the waiting jobs of the id (0: every waiting job) with 0x10021.
    void StorageAbortTransfer(std::uint64_t imageID);
    // Removes the head job when it has this id.
    void StorageDequeue(std::uint64_t imageID);
    // The image being downloaded, retained for the caller.
    HCImage* GetImage();
    unsigned int GetBlackShadingDataCount() const;
    HCBlackShadingData GetBlackShadingData(unsigned int index) const;

protected:
    HCDownload();
    ~HCDownload() noexcept override;

    // A new image of a part on a locked memory object of `size` bytes.
    HCImage* GetTransferImage(std::uint64_t imageID, unsigned long size, int type, int severity, int retained);
    // The first entry naming a black reference not yet in memory, and its
    // index; null when there is none.
    BlackShadingInfo* GetInvalidBlackShadingInfo(unsigned int& index);
    void TransfersDone();
    void ResetImages();
    void Reset();

private:
    // The state of the transfer, as the camera sees it.
    enum : std::int32_t {
        kTransferDisabled = 0,
        kTransferEnabled = 1,
        kTransferRunning = 2,
        kTransferPartDone = 4,
        kTransferPartFailed = 5,
    };

    // Reports to the storage object (when one is attached).
    void Report(std::uint64_t context, HCImage* image, unsigned int status, unsigned int current,
                unsigned int total);
    // Reads the image's information and black-reference hint into the
    // entries of the running download.
    void ReadBlackShadingInfos(std::uint64_t id);
    // After a failed download: drops the deletes of its image that wait
    // behind it (0x10021) and starts the next job.
    void MoveOnAfterFailure(std::uint64_t id);
    // The next black reference not yet in memory, else the image.
    void StartNextPart();
    // The common handling of a part's report; `blackRef` for a black reference.
    void PartReady(bool blackRef, std::uint64_t imageID, const HCRawImage_v1& raw, unsigned int status,
                   unsigned int current, unsigned int total);
    // The part failed: reports it, removes the job and starts the next.
    void PartFailed(bool blackRef);
    // Removes the waiting jobs that match, each reported with `status`.
    template <class Match> void DropWaiting(Match&& match, unsigned int status, const char* why);
    // Holds the running part's memory (locked since it was made).
    void HoldPart(HCMemoryIF& memory);
    // Unlocks the running part's memory once.
    void UnlockPart();
    // Lets go of the part the back was still writing when its storage went.
    void ReleaseDraining();
    // The head job when it has this id.
    downloadJob* Head(std::uint64_t imageID);

    std::atomic<HCStorage*> mStorage{nullptr};
    TKList<std::uint64_t> mKnownIDs;
    mutable std::recursive_mutex mIDLock;

    std::atomic<std::int32_t> mTransferState{kTransferDisabled};
    std::uint64_t mContext = 0;
    struct {
        std::uint64_t id = 0;
        HCImage* image = nullptr;
    } mImageInfo;
    TKList<BlackShadingInfo> mBlackShadingInfos;
    BlackShadingInfo* mCurrentBlackShadingInfo = nullptr;
    // The memory the back writes the running part into, held and locked
    // until the part's last report: its image may move to another memory
    // (the correction starts from the completion report) before then.
    HCMemoryIF* mLockedMemory = nullptr;
    // A part that failed with the storage's removal while the back was still
    // writing it, held (and locked) until the back's last report for it.
    HCMemoryIF* mDrainingMemory = nullptr;
    TKList<downloadJob> mTransferQueue;
    mutable std::recursive_mutex mTransferLock;
    std::atomic<bool> mStorageRemoved{false};
    std::atomic<bool> mErrorSent{false};
    bool mTransferRunning = false;
    bool mHalted = false;
};
