// An image over pixmaps in memory: one main pixmap per image plus up to 16
// one-channel pixmaps for further channels, shown through an orientation
// (quarter turns and a mirror). Pages are made on demand as temporary
// pages; tiles are copied straight from the pixmaps. An orientation change
// asked for while tiles are computed waits until the last one has ended.
#pragma once

#include "ImgSelection.h"
#include "ImgTransformCopy.h"

#include <array>
#include <vector>

class ImgPixmap;

class ImgMemImage : public ImgSelection {
public:
    static constexpr std::uint32_t kMaxExtraChannels = 16;

    ImgMemImage(ImgPixmap* pixmap, bool owns);
    ImgMemImage(std::uint32_t count, ImgPixmap* const* pixmaps, bool owns);
    // Owns its pixmaps, made through the prototype's Make or as plain ones.
    ImgMemImage(const ImgDim& dim, std::uint32_t depth, const ImgPixmap* prototype);
    ImgMemImage(const ImgMemImage&) = delete;
    ImgMemImage& operator=(const ImgMemImage&) = delete;
    ~ImgMemImage() override;

    // With nx and ny exchanged under a sideways orientation.
    void GetDim(ImgDim& dim) const override;
    std::uint32_t GetDepth() const override;
    void GetPixel(const ImgPoint& point, ImgPixel& pixel) override;
    void GetColor(const ImgRect& rect, ImgColor& color) override;
    ImgPixelCopy* SetCopyEngine(ImgPixelCopy* engine) override;
    void OnEndGetTile() override;
    void AssembleTile(const ImgTile& tile, ImgPixmap& pixmap, const ImgIndex& destination,
                      TKProgressIF* progress) override;
    ImgPage* GetPage(const ImgIndex& index, std::uint32_t subsampling) override;
    // Full resolution, unturned, through the image's own engine, and all
    // channels of the page in the main pixmap, rows of adjacent samples.
    bool ReadSamplesInPlace(const ImgIndex& index, std::uint32_t subsampling, const ImgDim& size,
                            const std::function<void(const ImgSampleRows&)>& use) override;

    // A further one-channel pixmap per image; more than 16 throw
    // std::out_of_range and change nothing.
    void AddChannel();
    void DeleteChannel();
    // The pixmap that holds a channel of an image, and the channel in it.
    ImgPixmap* GetPixmap(std::uint32_t image, std::uint32_t channel, std::uint32_t* channelInPixmap) const;

    void SetImageOrientation(ImgRotation rotation, bool flip);
    void GetImageOrientation(ImgRotation& rotation, bool& flip) const;
    ImgRotation GetImageRotation() const;

    // Map a block of the oriented image to its place in the pixmap (before
    // the selection origin); nothing without an active orientation.
    void Rotate(std::uint32_t& column, std::uint32_t& row, std::uint32_t width, std::uint32_t height) const;
    void Rotate(ImgIndex& index, std::uint32_t width, std::uint32_t height) const;
    void Rotate(ImgPoint& point) const;
    void Rotate(ImgRect& rect) const;

private:
    void Setup();

    std::vector<std::array<ImgPixmap*, kMaxExtraChannels + 1>> mPixmaps;
    std::uint32_t mExtraChannels = 0;
    bool mOwnsPixmaps;
    ImgTransformCopy mOrientation{kImgRotation0, false};
    ImgTransformCopy* mActive = nullptr;
    bool mStaged = false;
    ImgRotation mStagedRotation = kImgRotation0;
    bool mStagedFlip = false;
};
