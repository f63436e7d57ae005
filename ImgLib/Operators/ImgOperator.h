// The base of every image operator: a cached image whose pages are computed
// on demand from its inputs. Three switches make an operator transparent
// (its pages are its input's pages): its own enable switch, its stop switch
// (set when its parameters make it an identity) and the process-wide one.
#pragma once

#include "ImgCacheImage.h"
#include "ImgPage.h"

#include <atomic>

class ImgColor;

class ImgOperator : public ImgCacheImage {
public:
    void InputChanged(TKLink* input) override;
    void GetDim(ImgDim& dim) const override { dim = mDimension; }
    std::uint32_t GetDepth() const override { return mBitDepth; }
    std::uint32_t GetColorChannels() const override { return mColorChannels; }

    // A change of the switch calls the hook and discards the pages.
    void Enable(bool enable);
    void StopProcessing(bool stop) { mProcessing = !stop; }
    static void EnableProcessing(bool enable) { mDoProcessing.store(enable); }
    bool IsActive() const { return mEnabled && mProcessing && mDoProcessing.load(); }

    // Passes one colour through the chain that ends here; a failure inside
    // is swallowed and the colour keeps what came before it.
    void ProcessColor(ImgColor& color);
    void IterateProcessColor(ImgColor& color);

    virtual void DisableOp() {}
    virtual void EnableOp() {}
    virtual void DoProcessColor(ImgColor& color);

    static std::atomic<bool> mDoProcessing;

protected:
    ImgOperator(std::uint32_t imageInputs, std::uint32_t resourceInputs);

    // Computes a new page with its fill mutex held: on success the mutex is
    // released; on failure the page is dropped and the exception goes on.
    template <typename Compute>
    ImgPage* FillNewPage(ImgCachePage* page, Compute compute);

    ImgDim mDimension;
    std::uint32_t mBitDepth = 0;
    std::uint32_t mColorChannels = 0;
    bool mAllChannels = false;
    bool mEnabled = true;
    bool mProcessing = true;
};

template <typename Compute>
ImgPage* ImgOperator::FillNewPage(ImgCachePage* page, Compute compute)
{
    try {
        compute();
    } catch (...) {
        AbandonPage(page);
        throw;
    }
    page->FillMutex().Unlock();
    return page;
}
