// The storage object of one camera: the object behind HCStorageIF. It lists
// the images the back keeps, queues their downloads and deletes on the
// camera's download part, turns every black reference and image that part
// brings into memory into a correction job on the camera's correction part,
// and reports each step to the application core's callback. When an image is
// final its buffer is handed to the application core and the next download
// starts. Linked with its camera both ways.
#pragma once

#include "HCCorrectionIF.h"
#include "HCDebug.h"
#include "HCImageList.h"
#include "HCLink.h"
#include "HCStorageIF.h"
#include "HCThumbnail.h"

#include <atomic>
#include <cstdint>

class HCCamera;
class HCCorrectionData;
class HCImage;

class HC_EXPORT HCStorage final : public HCStorageIF, public HCCorrectionCallbackIF, public HCLink {
public:
    // Which black references GetValidBlackRef found.
    enum : int {
        eCCValidBlackRef_Long = 1,
        eCCValidBlackRef_Short = 2,
    };

    // Made on the free store; the creator holds the first reference.
    explicit HCStorage(HCCamera& camera);

    // HCStorageIF
    HCStorageCallbackIF* GetCallback() override { return mCallback.load(); }
    HCStorageCallbackIF* SetCallback(HCStorageCallbackIF* callback) override;
    void Open() override;
    void Close() override;
    void Refresh() override;
    void StopCorrection() override;
    void RestartCorrection() override;
    void GetImageInfo(unsigned long long imageID, HCImageInfo_v1& info) const override;
    void GetImageMetaData(unsigned long long imageID, HCImageMetaData_v1& meta) override;
    void GetBodyMetaData(unsigned long long imageID, HCBodyMetaData_v1& meta) override;
    void GetImageDisplayName(unsigned long long imageID, TKString& name) override;
    void StartTransfer(unsigned long long imageID) override;
    void AbortTransfer(unsigned long long imageID) override;
    void Halt() override;
    void Continue() override;
    void GetThumbnailInfo(unsigned long long imageID, HCImageInfo_v1& info) const override;
    void GetThumbnailData(unsigned long long imageID, unsigned int planeSize, void* plane0, void* plane1,
                          void* plane2) override;
    void Delete(unsigned long long imageID) override;

    // A download step of the context's job; for the error statuses there is
    // no image.
    virtual void ImageReady(std::uint64_t context, HCImage* image, unsigned int status, unsigned int current,
                            unsigned int total);
    // A correction step of one of this object's jobs; never asks to abort.
    bool CorrectionReady(std::uint64_t context, HCImage& image, const HCCorrectionData& data, unsigned int status,
                         unsigned int current, unsigned int total) override;
    virtual void GetBackMetaData(HCBackMetaData_v1& meta);

    // The console commands: each switches one correction on or off.
    virtual void Shading(const TKList<TKString>& params, int level);
    virtual void Blemish(const TKList<TKString>& params, int level);
    virtual void Stitch(const TKList<TKString>& params, int level);
    virtual void HotSpot(const TKList<TKString>& params, int level);
    void Help(const TKList<TKString>& params, int level) override;
    void Print(const TKList<TKString>& params, int level) override;
    void LinkChanged(HCLinkIF&) override {}
    int DoHandleTSM(const TKList<TKString>& params) override;

    HCCamera& GetCamera() const { return mCamera; }
    HCImageList& GetImageList() { return mImageList; }

    // The download part's notifications, passed to the callback.
    void NewImage(std::uint64_t imageID);
    void ImageChanged(std::uint64_t imageID);
    void ImageRemoved(std::uint64_t imageID);

    // A black reference already in memory under the back's id, long ones
    // first, retained for the caller; null when there is none.
    HCImage* GetValidBlackRef(std::uint64_t context, std::uint64_t blackRefID);
    // Both kinds at once: answers which were found (eCCValidBlackRef_*).
    int GetValidBlackRef(std::uint64_t context, std::uint64_t shortID, std::uint64_t longID, HCImage*& shortRef,
                         HCImage*& longRef);

    // Which of the switchable corrections are on.
    struct Corrections {
        bool blemish;
        bool shading;
        bool stitch;
        bool hotSpot;
    };
    // The sub-actions of a black reference's correction and of an image's
    // (from a back of that type).
    static TKList<unsigned int> BlackRefSubActions(bool blemish);
    static TKList<unsigned int> ImageSubActions(const Corrections& on, unsigned int backType,
                                                const HCRawImage_v1& raw);

    void EnableTransfer();
    void DisableTransfer();
    void AbortCorrection();
    static bool IsKarstBack(unsigned int backType);

private:
    ~HCStorage() noexcept(false) override;

    static const TKList<Command<HCStorage>>& sCommands();
    // One console switch: walks the parameters and logs the result.
    void Switch(const char* name, std::atomic<int>& flag, const TKList<TKString>& params);
    // The retained image of this type and id in the list, or null.
    HCImage* FindBlackRef(int type, std::uint64_t blackRefID);
    void StartBlackRefCorrection(HCImage& image, std::uint64_t context);
    void StartImageCorrection(HCImage& image, std::uint64_t context);
    // Queues a job over the data (whose creation reference it takes over).
    void StartJob(HCCorrectionData* data, const TKList<unsigned int>& subActions, int priority);
    // Hands a final image's buffer over to the application core (0x200).
    void HandOver(std::uint64_t context, HCImage& image, const HCShaderInfo_v1& shader);
    // The job's reference on this object goes; an image's end starts the
    // next download.
    void JobEnded(HCImage& image);
    // The callback's report with the image's memory locked.
    void ReportLocked(const HCImageContext_v1& context, HCImage& image, unsigned int status, unsigned int current,
                      unsigned int total);

    std::atomic<HCStorageCallbackIF*> mCallback{nullptr};
    HCCamera& mCamera;
    HCImageList mImageList;
    // The thumbnails' expansion state and black references, kept between calls.
    HCThumbnail mThumbnails;
    std::atomic<int> mIsBlemishEnabled{1};
    std::atomic<int> mIsShadingEnabled{1};
    std::atomic<int> mIsStitchEnabled{1};
    std::atomic<int> mIsHotSpotEnabled{1};
};
