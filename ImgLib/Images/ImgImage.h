// The abstract node of the image graph: a link whose first inputs are
// images and whose further inputs are resources. Tiles are asked of it:
// the request is clipped to the image, the part outside is filled with the
// fill value, and the rest is assembled from the image's pages, requested
// on the calling thread and copied into the caller's pixmap in parallel
// jobs. While a tile is computed a signal runs down the graph that locks
// every node's parameters; nodes that stage changes take them over when
// the last computation ends.
#pragma once

#include "ImgGeometry.h"
#include "ImgPixel.h"
#include "TKFourCC.h"
#include "TKLink.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class ImgColor;
class ImgPage;
class ImgPixelCopy;
class ImgPixmap;
class ImgTileJobList;
class TKProgressIF;

// The samples of one page's block where an image keeps them, read in place:
// per plane the first row of the block; rows are rowBytes apart, the
// samples of a row adjacent (1 byte each at depths up to 8, else 2).
struct ImgSampleRows {
    static constexpr std::uint32_t kMaxPlanes = 8;
    const std::uint8_t* planes[kMaxPlanes] = {};
    std::uint64_t rowBytes = 0;
    std::uint32_t depth = 0;
};

// Thrown by value when a progress object asks to cancel.
class ImgUserAbort {};

// The margins of a requested tile that lie outside the image, in output
// pixels (left and top: the full-resolution columns and rows before it).
struct ImgFill {
    std::uint32_t noFill = 0; // sides that need no fill, 0 to 4
    std::uint32_t left = 0;
    std::uint32_t top = 0;
    std::uint32_t right = 0;
    std::uint32_t bottom = 0;
};

class ImgImage : public TKLink {
public:
    static constexpr std::uint32_t kBeginTile = tk_fourcc("IGTB");
    static constexpr std::uint32_t kEndTile = tk_fourcc("IGTE");
    static constexpr std::uint32_t kBuildPageList = tk_fourcc("BPLT");

    ImgImage(std::uint32_t imageInputs, std::uint32_t resourceInputs);
    ImgImage(const ImgImage& other);
    ~ImgImage() override;

    void SignalToInput(std::uint32_t signal, void* data) override;
    void WillReplaceInput(TKLink* oldInput, TKLink* newInput, std::uint32_t slot) override;
    void InputChanged(TKLink* input) override;

    virtual void GetDim(ImgDim& dim) const = 0;
    virtual std::uint32_t GetDepth() const = 0;
    virtual std::uint32_t GetImageType();
    // Colour channels share the pages of channel index 0; every further
    // channel has pages of its own.
    virtual std::uint32_t GetColorChannels() const = 0;
    virtual void GetPixel(const ImgPoint& point, ImgPixel& pixel);
    virtual void GetColor(const ImgRect& rect, ImgColor& color);
    virtual void* GetProfile() { return nullptr; }
    // Clips the tile, fills what lies outside the image and assembles the
    // rest into the pixmap at the destination index.
    virtual void GetSubTile(ImgTile tile, ImgPixmap& pixmap, const ImgIndex& destination, TKProgressIF* progress);
    virtual void SeekTile(const ImgTile&) {}
    virtual void PrepareProcessing();
    virtual void FinishProcessing();
    // Installs a non-null engine; answers the previous one.
    virtual ImgPixelCopy* SetCopyEngine(ImgPixelCopy* engine);
    virtual void OnBeginGetTile() {}
    virtual void OnEndGetTile() {}
    // Answers whether the page-list signal goes on to the inputs.
    virtual bool OnGetPageList(ImgTileJobList* list);
    virtual void ImageChanged(ImgImage*, std::uint32_t) {}
    virtual void ResourceChanged(TKLink*, std::uint32_t) {}
    virtual void AssembleTile(const ImgTile& tile, ImgPixmap& pixmap, const ImgIndex& destination,
                              TKProgressIF* progress);
    // The page at an index and subsampling, locked for the caller, or null.
    virtual ImgPage* GetPage(const ImgIndex& index, std::uint32_t subsampling) = 0;
    // When the image keeps the samples of the page at the index in memory
    // exactly as that page of the given size would hold them, calls use
    // with them (kept valid for the call) and answers true; otherwise
    // answers false and the caller asks for the page.
    virtual bool ReadSamplesInPlace(const ImgIndex&, std::uint32_t, const ImgDim&,
                                    const std::function<void(const ImgSampleRows&)>&)
    {
        return false;
    }

    void SetInput(ImgImage* image, std::uint32_t slot);
    void SetInputLink(TKLink* link, std::uint32_t slot);
    ImgImage* GetInput(std::uint32_t slot) const;
    TKLink* CheckInput(std::uint32_t slot) const;
    std::uint32_t GetImageInputs() const { return mImageInputs; }
    std::uint32_t GetChannels() const;
    ImgPixelCopy* GetCopyEngine() const { return mCopyEngine; }
    void SetFillValue(const ImgPixel& pixel);
    // Sets or clears the auto-destroy flag; answers the new flag word.
    std::uint32_t Autodestroy(bool on);
    std::uint32_t GetTileRefCount() const;
    void EnsureParamsLocked() const;
    void EnsureAllParamsLocked() const;
    void GetPageList(ImgTileJobList* list);
    std::unique_ptr<ImgPixel> GetPixel(const ImgPoint& point);
    void GetColor(const ImgPoint& point, ImgColor& color);

    // Calls callback(page, column offset, row offset, channel in page,
    // width, height, data) for every page of a tile inside the image.
    using PageCallback = void (*)(ImgPage*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                  std::uint32_t, void*);
    void IteratePages(ImgTile tile, PageCallback callback, void* data, TKProgressIF* progress);
    // Fills a page of subsampling s from the full-resolution pages.
    void GetSubsampledPage(ImgPage& page);

    bool TestTile(ImgTile& tile, ImgFill& fill) const;
    bool TestPixmapBounds(const ImgTile& tile, const ImgPixmap& pixmap, const ImgIndex& destination,
                          const ImgFill& fill) const;
    // Writes the fill value into the margins around the tile's place at
    // the destination.
    void FillPixmap(ImgPixmap& pixmap, const ImgIndex& destination, const ImgTile& tile, const ImgFill& fill);

protected:
    // The image lock, recursive; held while the tile signals run on.
    std::recursive_mutex& ImageLock() const { return mImageLock; }

private:
    // Walks the page positions and channel groups of a tile in request order.
    template <typename Visit>
    void WalkPages(const ImgTile& tile, TKProgressIF* progress, Visit visit);

    ImgPixelCopy* mCopyEngine;
    ImgPixel mFillValue;
    std::uint32_t mImageInputs;
    mutable std::recursive_mutex mImageLock;
    std::uint32_t mTileRefCount = 0;
};
