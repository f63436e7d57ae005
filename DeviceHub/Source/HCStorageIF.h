// The application core's handle on the images a back keeps on its own
// storage (HCStorageIF), and the callback through which the storage object
// tells the application core about them (HCStorageCallbackIF). The order of
// the operations is binding.
#pragma once

#include "HCExport.h"
#include "HCRecords.h"
#include "TKString.h"

class HCStorageCallbackIF;

class HC_EXPORT HCStorageIF {
public:
    virtual HCStorageCallbackIF* GetCallback() = 0;
    // Attaches a callback and answers the previous one; a new callback hears
    // of every image already known.
    virtual HCStorageCallbackIF* SetCallback(HCStorageCallbackIF* callback) = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    // Reports every known image again through NewImage.
    virtual void Refresh() = 0;
    virtual void StopCorrection() = 0;
    virtual void RestartCorrection() = 0;
    virtual void GetImageInfo(unsigned long long imageID, HCImageInfo_v1& info) const = 0;
    virtual void GetImageMetaData(unsigned long long imageID, HCImageMetaData_v1& meta) = 0;
    virtual void GetBodyMetaData(unsigned long long imageID, HCBodyMetaData_v1& meta) = 0;
    virtual void GetImageDisplayName(unsigned long long imageID, TKString& name) = 0;
    // Queues a download of the image.
    virtual void StartTransfer(unsigned long long imageID) = 0;
    // Drops the image's waiting jobs; 0 drops every waiting job.
    virtual void AbortTransfer(unsigned long long imageID) = 0;
    virtual void Halt() = 0;
    virtual void Continue() = 0;
    virtual void GetThumbnailInfo(unsigned long long imageID, HCImageInfo_v1& info) const = 0;
    virtual void GetThumbnailData(unsigned long long imageID, unsigned int planeSize, void* plane0, void* plane1,
                                  void* plane2) = 0;
    // Queues a delete of the image on the back.
    virtual void Delete(unsigned long long imageID) = 0;
    virtual ~HCStorageIF() noexcept(false);
};

class HC_EXPORT HCStorageCallbackIF {
public:
    // The storage object goes; it forgets the callback right after.
    virtual void StorageDestroyed() = 0;
    virtual void NewImage(unsigned long long imageID) = 0;
    virtual void ImageChanged(unsigned long long imageID) = 0;
    virtual void ImageRemoved(unsigned long long imageID) = 0;
    // One step of a download or correction: the context, the status word,
    // the steps done and the steps in all.
    virtual void ImageReady(const HCImageContext_v1& context, unsigned int status, unsigned int current,
                            unsigned int total) = 0;
    virtual ~HCStorageCallbackIF();
};
