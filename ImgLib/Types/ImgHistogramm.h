// Raw histograms: per channel, one count per possible sample value
// (2^depth bins), over a whole image, memory image or pixmap or over a
// region of interest given in unit-square coordinates.
#pragma once

#include "ImgGeometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class ImgImage;
class ImgMemImage;
class ImgPage;
class ImgPixmap;

class ImgHistogramm {
public:
    explicit ImgHistogramm(std::uint32_t channels);
    // May pass on what a graph node deriving from it reports when it dies.
    virtual ~ImgHistogramm() noexcept(false) = default;

    // 2^depth bins per channel, all 0.
    void Reset(std::uint32_t depth);
    // A copy of the bounds, or none for the whole image.
    void SetRoi(const ImgBounds* bounds);
    void Scale(const ImgTile& tile);
    // The region of interest on an image of these dimensions; throws
    // std::out_of_range when it is empty.
    ImgTile GetTile(const ImgDim& dim, std::uint32_t subsampling) const;

    void Sample(ImgImage& image, std::uint32_t subsampling);
    void Sample(ImgImage& image, const ImgTile& tile);
    // Counts the part of the tile inside the pixmap.
    void Sample(const ImgPixmap& pixmap, std::uint32_t subsampling);
    void Sample(const ImgPixmap& pixmap, const ImgTile& tile);
    void Sample(ImgMemImage& image, std::uint32_t subsampling);
    void Sample(ImgMemImage& image, const ImgTile& tile);

    std::uint32_t GetSample(std::uint32_t channel, std::uint32_t bin) const;
    const std::uint32_t* GetHisto(std::uint32_t channel) const;
    std::uint32_t GetChannels() const { return mChannels; }
    std::uint32_t GetBins() const { return mBins; }
    double GetScale() const { return mScale; }

private:
    // Counts width x height samples of one pixmap channel from (x, y).
    void CountPixmap(const ImgPixmap& pixmap, std::uint32_t channel, std::uint32_t x, std::uint32_t y,
                     std::uint32_t width, std::uint32_t height, std::uint32_t into);
    static void CountPage(ImgPage* page, std::uint32_t x, std::uint32_t y, std::uint32_t channel,
                          std::uint32_t width, std::uint32_t height, void* self);
    void CheckChannel(std::uint32_t channel) const;

    std::uint32_t mChannels;
    std::unique_ptr<ImgBounds> mRoi;
    std::vector<std::vector<std::uint32_t>> mHisto;
    double mScale = 0;
    std::uint32_t mBins = 0;
    std::uint32_t mChannelCursor = 0;
};
