// A live detail of one camera: the object behind HCDetailIF. It keeps its
// sensor rectangle and its callback and belongs to the live object that made
// it; the detail's own frame loop is not built yet.
#pragma once

#include "HCAcquisitionCallbackIF.h"
#include "HCCameraState.h"
#include "HCCorrectionIF.h"
#include "HCDetailIF.h"

#include <atomic>

class HCLive;

class HC_EXPORT HCDetail final : public HCDetailIF,
                                 public HCAcquisitionCallbackIF,
                                 public HCCorrectionCallbackIF,
                                 public HCCameraState {
public:
    // A new detail of the live object over the rectangle, holding one
    // reference for the caller.
    static HCDetail* Create(HCLive& live, const HCRect& rect);

    void Destroy() override;
    HCDetailCallbackIF* SetCallback(HCDetailCallbackIF* callback) override { return mCallback.exchange(callback); }
    HCDetailCallbackIF* GetCallback() override { return mCallback.load(); }
    const HCImageInfo_v1& GetImageInfo() const override { return mImageInfo; }
    const HCRect& GetAOI() const override { return mAOI; }
    void EnableUpdate() override {}
    void DisableUpdate() override {}
    bool IsUpdateEnabled() const override { return false; }

    void AcquisitionReady(const HCRawImage_v1&, UInt32, UInt32, UInt32) override {}
    bool CorrectionReady(std::uint64_t, HCImage&, const HCCorrectionData&, unsigned int, unsigned int,
                         unsigned int) override
    {
        return false;
    }

    // The bytes one detail frame needs, from the live object.
    void BufferSizeChanged(unsigned long size) { mBufferSize = size; }

private:
    HCDetail(HCLive& live, const HCRect& rect);
    // noexcept: the acquisition callback interface cannot throw from its destructor.
    ~HCDetail() noexcept override;

    HCLive& mLive;
    std::atomic<HCDetailCallbackIF*> mCallback{nullptr};
    HCRect mAOI;
    HCImageInfo_v1 mImageInfo{};
    std::atomic<unsigned long> mBufferSize{0};
};
