#include "HCDownload.h"

#include "HCImage.h"
#include "HCMemoryIF.h"
#include "HCMemoryMgr.h"
#include "HCStorage.h"
#include "HCVirtualMemory.h"
#include "XErr.h"

#include <cstring>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// The back is offered room for this many black-reference hint entries.
constexpr unsigned int kHintEntries = 2;
// The file-format codes whose images come with black references.
constexpr UInt32 kFormatRaw = tk_fourcc("RAW ");

template <class... Parts> void LogDownload(const Parts&... parts)
{
    if (!HCDebugOn(eHCDebugDownload))
        return;
    std::ostringstream line;
    (line << ... << parts);
    HCLogLine(eHCDebugDownload, line.str().c_str());
}

std::uint64_t HintValue(const CCBlackRefHintInfo& entry)
{
    std::uint64_t value = 0;
    std::memcpy(&value, entry.data, sizeof value);
    return value;
}

} // namespace

HCDownload::HCDownload()
    : HCDebug("HCDownload", "")
{
}

HCDownload::~HCDownload() noexcept
{
    try {
        Reset();
    } catch (...) {
        // Reset has logged what failed.
    }
}

// ---- known ids and notifications --------------------------------------------------

HCStorage* HCDownload::SetStorage(HCStorage* storage)
{
    const std::lock_guard<std::recursive_mutex> hold(mIDLock);
    HCStorage* const previous = mStorage.exchange(storage);
    if (storage != nullptr && storage != previous)
        StorageIterate();
    return previous;
}

void HCDownload::StorageIterate()
{
    const std::lock_guard<std::recursive_mutex> hold(mIDLock);
    HCStorage* const storage = mStorage.load();
    if (storage == nullptr)
        HCRaiseAssertion("mStorage", __FILE__, __LINE__);
    for (std::uint64_t i = 0; i < mKnownIDs.Count(); ++i)
        storage->NewImage(*mKnownIDs.Get(i));
}

void HCDownload::StorageNewImage(std::uint64_t imageID)
{
    {
        const std::lock_guard<std::recursive_mutex> hold(mIDLock);
        mKnownIDs.Append(imageID);
    }
    if (HCStorage* const storage = mStorage.load())
        storage->NewImage(imageID);
}

void HCDownload::StorageImageChanged(std::uint64_t imageID)
{
    if (HCStorage* const storage = mStorage.load())
        storage->ImageChanged(imageID);
}

void HCDownload::StorageImageRemoved(std::uint64_t imageID)
{
    {
        const std::lock_guard<std::recursive_mutex> hold(mIDLock);
        for (std::uint64_t i = 0; i < mKnownIDs.Count(); ++i)
            if (*mKnownIDs.Get(i) == imageID) {
                mKnownIDs.Delete(i);
                break;
            }
    }
    if (HCStorage* const storage = mStorage.load())
        storage->ImageRemoved(imageID);
}

// ---- the camera's transfer switch ----------------------------------------------------

void HCDownload::StorageEnableTransfer()
{
    HCCameraBase::StorageEnableTransfer();
    mTransferState = kTransferEnabled;
}

void HCDownload::StorageDisableTransfer()
{
    if (!mStorageRemoved)
        HCCameraBase::StorageDisableTransfer();
    mTransferState = kTransferDisabled;
}

// ---- the queue -------------------------------------------------------------------------

void HCDownload::Report(std::uint64_t context, HCImage* image, unsigned int status, unsigned int current,
                        unsigned int total)
{
    HCStorage* const storage = mStorage.load();
    if (storage == nullptr)
        HCRaiseAssertion("mStorage", __FILE__, __LINE__);
    storage->ImageReady(context, image, status, current, total);
}

template <class Match> void HCDownload::DropWaiting(Match&& match, unsigned int status, const char* why)
{
    const std::lock_guard<std::recursive_mutex> hold(mTransferLock);
    for (std::uint64_t i = 0; i < mTransferQueue.Count();) {
        const downloadJob job = *mTransferQueue.Get(i);
        if (job.started || !match(job)) {
            ++i;
            continue;
        }
        LogDownload(why, job.imageID);
        mTransferQueue.Delete(i);
        Report(job.imageID, nullptr, status, 100, 100);
    }
}

void HCDownload::StorageEnqueue(std::uint64_t imageID, jobType type)
{
    const std::lock_guard<std::recursive_mutex> hold(mTransferLock);
    mTransferQueue.Append(downloadJob{imageID, type, false});
    LogDownload("Storage new download for id: ", imageID, " queued downloads: ", mTransferQueue.Count());
    // A job queued into an empty queue starts at once, halted or not.
    if (mTransferQueue.Count() == 1) {
        try {
            StorageEnableTransfer();
        } catch (...) {
            // Left at the head without starting, the job would stop the
            // queue for good: it is not queued, and the caller hears why.
            mTransferQueue.Delete(0);
            throw;
        }
        StorageStartTransfer(*mTransferQueue.First());
    }
}

void HCDownload::StorageHaltTransfers()
{
    const std::lock_guard<std::recursive_mutex> hold(mTransferLock);
    mHalted = true;
}

void HCDownload::StorageContinueTransfers()
{
    const std::lock_guard<std::recursive_mutex> hold(mTransferLock);
    if (!mHalted)
        return;
    mHalted = false;
    if (!mTransferRunning)
        StorageStartNextTransfer();
}

void HCDownload::StorageStartNextTransfer()
{
    const std::lock_guard<std::recursive_mutex> hold(mTransferLock);
    downloadJob* const head = mTransferQueue.First();
    // A head job that has started is running already (it was queued into an
    // empty queue while an earlier image was still being corrected): it is
    // not started a second time.
    if (head != nullptr && head->started)
        return;
    mTransferRunning = false;
    if (mHalted || head == nullptr)
        return;
    StorageStartTransfer(*head);
}

void HCDownload::StorageAbortTransfer(std::uint64_t imageID)
{
    const std::lock_guard<std::recursive_mutex> hold(mTransferLock);
    if (imageID == 0) {
        DropWaiting([](const downloadJob&) { return true; }, kStatusAborted,
                    "Storage Download send abort status for ID: ");
        return;
    }
    for (std::uint64_t i = 0; i < mTransferQueue.Count(); ++i) {
        const downloadJob job = *mTransferQueue.Get(i);
        if (job.imageID != imageID)
            continue;
        if (!job.started) {
            LogDownload("Storage Download send abort status for ID: ", imageID);
            mTransferQueue.Delete(i);
            Report(imageID, nullptr, kStatusAborted, 100, 100);
        }
        return;
    }
}

HCDownload::downloadJob* HCDownload::Head(std::uint64_t imageID)
{
    downloadJob* const head = mTransferQueue.First();
    return head != nullptr && head->imageID == imageID ? head : nullptr;
}

void HCDownload::StorageDequeue(std::uint64_t imageID)
{
    const std::lock_guard<std::recursive_mutex> hold(mTransferLock);
    if (Head(imageID) != nullptr) {
        mTransferQueue.Delete(0);
        LogDownload("Storage download ready, with id: ", imageID, " queued downloads: ", mTransferQueue.Count());
    }
    if (mTransferQueue.Count() != 0 || mStorageRemoved)
        return;
    try {
        StorageDisableTransfer();
    } catch (...) {
        LogDownload("Exception catched in StorageDisableTransfer().");
    }
}

void HCDownload::StorageStartTransfer(downloadJob& job)
{
    const std::lock_guard<std::recursive_mutex> hold(mTransferLock);
    job.started = true;
    mTransferRunning = true;
    const std::uint64_t id = job.imageID;
    if (job.type == kJobDelete) {
        try {
            StorageDeleteImage(id);
        } catch (...) {
            // The delete failed: the caller hears of it, and the queue moves
            // on instead of keeping the job at its head for ever.
            LogDownload("Storage delete failed for ID: ", id);
            Report(id, nullptr, kStatusStartFailed, 100, 100);
        }
        StorageDequeue(id);
        StorageStartNextTransfer();
        return;
    }
    ResetImages();
    mContext = id;
    mImageInfo.id = id;
    // A storage that went fails every download at its start.
    bool started = false;
    if (!mStorageRemoved) {
        try {
            ReadBlackShadingInfos(id);
            StartNextPart();
            started = true;
        } catch (...) {
            // Reported below.
        }
    }
    if (started)
        return;
    LogDownload(__func__, " ERROR: downloading image -> send error and start next transfer. ");
    UnlockPart();
    Report(mContext, nullptr, kStatusStartFailed, 100, 100);
    ResetImages();
    StorageDequeue(id);
    MoveOnAfterFailure(id);
}

void HCDownload::MoveOnAfterFailure(std::uint64_t id)
{
    // The back's only copy is not deleted when it could not be read.
    DropWaiting([id](const downloadJob& waiting) { return waiting.type == kJobDelete && waiting.imageID == id; },
                kStatusAborted, "Storage delete dropped behind failed download of ID: ");
    StorageStartNextTransfer();
}

void HCDownload::ReadBlackShadingInfos(std::uint64_t id)
{
    HCImageInfo_v1 info{};
    StorageGetImageInfo(id, info);
    if (info.ImageFormat == kFormatRaw || info.ImageFormat == 0) {
        CCBlackRefHintInfo entries[kHintEntries]{};
        CCBlackRefHint hint{1, kHintEntries, entries};
        StorageGetBlackRefHint(id, hint);
        if (hint.num > kHintEntries)
            HCRaiseAssertion("theNumberOfBlackRefs >= theBlackRefHint.num", __FILE__, __LINE__);
        for (unsigned int i = 0; i < hint.num; ++i) {
            BlackShadingInfo entry;
            const std::uint64_t value = HintValue(entries[i]);
            if (entries[i].blackRefType == eCCBlackRefType_Offset) {
                entry.data.SetOffset(static_cast<std::uint16_t>(value & 0xFFFF));
            } else if (entries[i].blackRefType == eCCBlackRefType_ImageID) {
                entry.blackRefID = value;
                if (HCImage* const known = GetStorage()->GetValidBlackRef(id, value)) {
                    entry.data.SetImage(*known);
                    known->Release();
                }
            } else {
                HCRaiseAssertion("eCCBlackRefType_ImageID == theBlackRefHint.blackRefHintInfo[ i ].blackRefType "
                                 "|| eCCBlackRefType_Offset == theBlackRefHint.blackRefHintInfo[ i ].blackRefType",
                                 __FILE__, __LINE__);
            }
            mBlackShadingInfos.Append(entry);
        }
    }
}

// ---- parts ------------------------------------------------------------------------------

HCImage* HCDownload::GetTransferImage(std::uint64_t imageID, unsigned long size, int type, int severity, int retained)
{
    HCMemoryIF* memory = nullptr;
    {
        // A swap-backed buffer of this size that nothing else holds is
        // taken again.
        TKCriticalSectionAutoBlock block(GraphLock());
        const TKList<HCLinkIF*>& partners = Partners();
        for (std::uint64_t i = 0; i < partners.Count() && memory == nullptr; ++i) {
            HCLinkIF* const* link = partners.Get(i);
            if (link == nullptr || *link == nullptr)
                HCRaiseAssertion("*l", __FILE__, __LINE__);
            auto* const candidate = dynamic_cast<HCVirtualMemory*>(*link);
            if (candidate == nullptr || candidate->GetRetainCount() != 1)
                continue;
            std::uint32_t locked = 0;
            try {
                locked = candidate->Lock(1);
            } catch (...) {
                // Purged: not taken.
            }
            if (locked == 0)
                continue;
            if (candidate->GetSize() == size) {
                candidate->Retain();
                memory = candidate;
            } else {
                candidate->Unlock();
            }
        }
    }
    if (memory == nullptr)
        memory = HCMemoryMgr::GetInstance().Get(size, HCMemoryMgr::eVirtualMemory, severity, retained, nullptr);
    HCImage* image = nullptr;
    try {
        image = new HCImage(imageID, *memory, type);
    } catch (...) {
        memory->Unlock();
        memory->Release();
        throw;
    }
    memory->Release();
    return image;
}

namespace {

// Unlocks a part's memory and lets go of the hold on it.
void LetGo(HCMemoryIF*& memory)
{
    if (HCMemoryIF* const held = std::exchange(memory, nullptr)) {
        held->Unlock();
        held->Release();
    }
}

} // namespace

void HCDownload::HoldPart(HCMemoryIF& memory)
{
    UnlockPart();
    memory.Retain();
    mLockedMemory = &memory;
}

void HCDownload::ReleaseDraining()
{
    LetGo(mDrainingMemory);
}

void HCDownload::UnlockPart()
{
    LetGo(mLockedMemory);
}

void HCDownload::StorageGetImage(std::uint64_t imageID)
{
    const std::lock_guard<std::recursive_mutex> hold(mTransferLock);
    HCImage* const image = GetTransferImage(imageID, StorageGetImageBufferSize(imageID), HCImage::kTypeImage, 0, 0);
    mImageInfo.image = image;
    HoldPart(image->GetMemory());
    HCStorage* const storage = mStorage.load();
    if (storage == nullptr)
        HCRaiseAssertion("mStorage", __FILE__, __LINE__);
    storage->GetImageList().Append(*image);
    HCBodyMetaData_v1 body{};
    StorageGetBodyMetaData(imageID, body);
    image->SetBodyMetaData(body);
    mTransferState = kTransferRunning;
    StorageGetImage(imageID, &image->GetMemory());
}

void HCDownload::StorageGetBlackRef(std::uint64_t imageID, unsigned int index)
{
    const std::lock_guard<std::recursive_mutex> hold(mTransferLock);
    const int type = index == 0 ? HCImage::kTypeBlackRef0 : HCImage::kTypeBlackRef;
    HCImage* const image = GetTransferImage(imageID, StorageGetImageBufferSize(imageID), type, 1, 1);
    // The entry holds the image from here on; this reference goes below.
    const HCRetainCountAutoRetain creation(*image);
    image->Release();
    HoldPart(image->GetMemory());
    HCStorage* const storage = mStorage.load();
    if (storage == nullptr)
        HCRaiseAssertion("mStorage", __FILE__, __LINE__);
    storage->GetImageList().Append(*image);
    mCurrentBlackShadingInfo = mBlackShadingInfos.Get(index);
    if (mCurrentBlackShadingInfo == nullptr)
        HCRaiseAssertion("mCurrentBlackShadingInfo", __FILE__, __LINE__);
    mCurrentBlackShadingInfo->data.SetImage(*image);
    HCBodyMetaData_v1 body{};
    StorageGetBodyMetaData(imageID, body);
    image->SetBodyMetaData(body);
    mTransferState = kTransferRunning;
    StorageGetBlackRef(imageID, &image->GetMemory());
}

void HCDownload::StartNextPart()
{
    unsigned int index = 0;
    if (BlackShadingInfo* const missing = GetInvalidBlackShadingInfo(index))
        StorageGetBlackRef(missing->blackRefID, index);
    else
        StorageGetImage(mImageInfo.id);
}

HCDownload::BlackShadingInfo* HCDownload::GetInvalidBlackShadingInfo(unsigned int& index)
{
    for (std::uint64_t i = 0; i < mBlackShadingInfos.Count(); ++i) {
        BlackShadingInfo* const entry = mBlackShadingInfos.Get(i);
        if (entry->blackRefID != 0 && entry->data.GetImage() == nullptr) {
            index = static_cast<unsigned int>(i);
            return entry;
        }
    }
    return nullptr;
}

// ---- part reports -------------------------------------------------------------------------

void HCDownload::StorageImageReady(std::uint64_t imageID, const HCRawImage_v1& image, unsigned int status,
                                   unsigned int current, unsigned int total)
{
    PartReady(false, imageID, image, status, current, total);
}

void HCDownload::StorageBlackRefReady(std::uint64_t imageID, const HCRawImage_v1& image, unsigned int status,
                                      unsigned int current, unsigned int total)
{
    PartReady(true, imageID, image, status, current, total);
}

void HCDownload::PartReady(bool blackRef, std::uint64_t imageID, const HCRawImage_v1& raw, unsigned int status,
                           unsigned int current, unsigned int total)
{
    const std::lock_guard<std::recursive_mutex> hold(mTransferLock);
    const char* const what = blackRef ? "BlackRefReadyCallback" : "ImageReadyCallback";
    if (mStorageRemoved) {
        const bool partEnded = status == kStatusPartComplete || status >= kStatusError;
        if (mErrorSent.exchange(true)) {
            LogDownload("Handle storage remove for ", what, " it was allready a transfer error sendet:",
                        " ImageID is: ", imageID, " context is: ", mContext);
            if (partEnded)
                ReleaseDraining();
            return;
        }
        LogDownload("Handle storage remove for ", what, " -> send transfer error for ID: ", mContext);
        // The running job fails once and the queue moves on; every job after
        // it fails at its start. The back may still be writing the part into
        // its buffer: the buffer is kept until the part's last report.
        const std::uint64_t context = mContext;
        if (partEnded) {
            UnlockPart();
        } else {
            ReleaseDraining();
            mDrainingMemory = std::exchange(mLockedMemory, nullptr);
        }
        Report(context, nullptr, kStatusStartFailed, 100, 100);
        ResetImages();
        StorageDequeue(context);
        StorageStartNextTransfer();
        return;
    }
    HCImage* const theImage = blackRef ? (mCurrentBlackShadingInfo != nullptr
                                              ? mCurrentBlackShadingInfo->data.GetImage()
                                              : nullptr)
                                       : mImageInfo.image;
    if (theImage == nullptr)
        HCRaiseAssertion(blackRef ? "mCurrentBlackShadingInfo && mCurrentBlackShadingInfo->data.GetImage()"
                                  : "mImageInfo.image",
                         __FILE__, __LINE__);
    if (theImage->GetImageID() != imageID)
        HCRaiseAssertion("theImage.GetImageID() == iImageID", __FILE__, __LINE__);
    theImage->SetRawImage(raw);
    if (status == kStatusPartComplete)
        theImage->GetMemory().SetValid();
    unsigned int marked = status;
    if (!blackRef) {
        if (mContext != theImage->GetImageID())
            HCRaiseAssertion("mContext == theImage.GetImageID()", __FILE__, __LINE__);
        marked += kStatusImageMark;
    } else if (theImage->GetType() == HCImage::kTypeBlackRef) {
        marked += kStatusLongBlackRefMark;
    }
    Report(mContext, theImage, marked, current, total);

    if (status == kStatusPartComplete) {
        UnlockPart();
        mTransferState = kTransferPartDone;
        if (!blackRef) {
            TransfersDone();
            return;
        }
        try {
            StartNextPart();
        } catch (...) {
            // The next part did not start: the black reference counts as
            // failed.
            const unsigned int failed = kStatusError + (marked - status);
            Report(mContext, nullptr, failed, 100, 100);
            PartFailed(true);
        }
        return;
    }
    if (status < kStatusError)
        return;
    PartFailed(blackRef);
}

void HCDownload::PartFailed(bool blackRef)
{
    const std::uint64_t context = mContext;
    Report(context, nullptr, blackRef ? kStatusBlackRefFailed : kStatusImageFailed, 100, 100);
    LogDownload("Storage Download send Transfer Error for ID: ", context);
    UnlockPart();
    mTransferState = kTransferPartFailed;
    StorageDequeue(context);
    ResetImages();
    MoveOnAfterFailure(context);
}

void HCDownload::TransfersDone()
{
    const std::lock_guard<std::recursive_mutex> hold(mTransferLock);
    HCImage* const image = mImageInfo.image;
    if (image == nullptr)
        HCRaiseAssertion("mImageInfo.image", __FILE__, __LINE__);
    const std::uint64_t theImageID = image->GetImageID();
    if (mStorage.load() == nullptr || mContext != theImageID)
        HCRaiseAssertion("mStorage && mContext == theImageID", __FILE__, __LINE__);
    Report(mContext, image, kStatusAllInMemory, 255, 255);
    ResetImages();
    StorageDequeue(theImageID);
}

// ---- the running download's state ------------------------------------------------------------

HCImage* HCDownload::GetImage()
{
    const std::lock_guard<std::recursive_mutex> hold(mTransferLock);
    if (mImageInfo.image == nullptr)
        HCRaiseAssertion("mImageInfo.image", __FILE__, __LINE__);
    mImageInfo.image->Retain();
    return mImageInfo.image;
}

unsigned int HCDownload::GetBlackShadingDataCount() const
{
    const std::lock_guard<std::recursive_mutex> hold(mTransferLock);
    return static_cast<unsigned int>(mBlackShadingInfos.Count());
}

HCBlackShadingData HCDownload::GetBlackShadingData(unsigned int index) const
{
    const std::lock_guard<std::recursive_mutex> hold(mTransferLock);
    if (index >= mBlackShadingInfos.Count())
        HCRaiseAssertion("iIndex < mBlackShadingInfos.Count()", __FILE__, __LINE__);
    return mBlackShadingInfos.Get(index)->data;
}

void HCDownload::ResetImages()
{
    const std::lock_guard<std::recursive_mutex> hold(mTransferLock);
    mContext = 0;
    mImageInfo.id = 0;
    mCurrentBlackShadingInfo = nullptr;
    UnlockPart();
    if (HCImage* const image = std::exchange(mImageInfo.image, nullptr))
        image->Release();
    mBlackShadingInfos.Reset();
}

// ---- storage removal and reset -------------------------------------------------------------------

void HCDownload::StorageRemovedHandling()
{
    mStorageRemoved = true;
    const std::lock_guard<std::recursive_mutex> hold(mTransferLock);
    LogDownload("Storage removed handling started.", mTransferQueue.Count(), "downloads in queue");
    for (std::uint64_t i = 0; i < mTransferQueue.Count(); ++i)
        if (mTransferQueue.Get(i)->started)
            LogDownload("Storage removed handling running job with ID: ", mTransferQueue.Get(i)->imageID);
    DropWaiting([](const downloadJob&) { return true; }, kStatusStartFailed,
                "Storage removed handling send transfer error for ID: ");
    LogDownload("Storage has queued downloads: ", mTransferQueue.Count());
}

void HCDownload::Reset()
{
    const std::lock_guard<std::recursive_mutex> hold(mTransferLock);
    const std::int32_t state = mTransferState;
    if (state == kTransferRunning) {
        try {
            if (mStorage.load() != nullptr)
                StorageAbortTransfer(0);
        } catch (...) {
        }
    }
    if (state == kTransferEnabled || state == kTransferPartDone) {
        try {
            StorageDisableTransfer();
        } catch (...) {
        }
    }
    UnlockPart();
    ReleaseDraining();
    ResetImages();
    mStorage = nullptr;
    mTransferState = kTransferDisabled;
}
