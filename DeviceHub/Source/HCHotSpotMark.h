// The worker of type 'HSMk': compares a long exposure with the camera's black
// reference and records its hot spots in a mark buffer of one bit a pixel
// (rows of width / 32 + 1 words), which travels in the correction data to
// the worker of type 'HSpt' that repairs them. Works in place.
//
// The black reference is the last one of type black reference in the job's
// black-shading list; it is held from job to job until a job brings another.
#pragma once

#include "HCInPlaceWorker.h"

#include <cstdint>
#include <memory>
#include <mutex>

class CCAP_Blemishes;

class HC_EXPORT HCHotSpotMark : public HCInPlaceWorker, public virtual HCDebug {
public:
    HCHotSpotMark(HCJobQueue& queue, HCCorrectionIF& correction);
    ~HCHotSpotMark() noexcept(false) override;

    unsigned int GetType() const override { return eHCWorkerHotSpotMark; }
    int Work(unsigned int threadIndex) override;

    // Holds the black reference (retained) unless one of the same image id
    // is held already.
    void SetBlackRef(HCImage& blackRef);
    HCImage& GetBlackRef() const;

    // The words of one mark row for an image of that width: always at least
    // one spare bit.
    static std::uint64_t MarkWordsPerRow(std::uint32_t width) { return std::uint64_t(width) / 32 + 1; }
    // Whether the memory holds the bytes a step reads from it; a memory
    // that does not is logged on "Allways" with the worker's name.
    static bool Holds(const char* worker, const char* what, const HCMemoryIF& memory, std::uint64_t bytes);

private:
    std::unique_ptr<CCAP_Blemishes> mFacade;
    mutable std::mutex mBlackRefLock;
    HCImage* mBlackRef = nullptr;
};
