// An image that presents a part of a larger one (columns, rows, images and
// channels) as its whole.
#pragma once

#include "ImgImage.h"

class ImgSelection : public ImgImage {
public:
    ImgSelection(std::uint32_t imageInputs, std::uint32_t resourceInputs);

    void GetDim(ImgDim& dim) const override;
    std::uint32_t GetColorChannels() const override;
    // The whole underlying image.
    virtual void ResetSelection(bool signal);

    // Refused, with a log line, while a tile is being computed.
    void SetSelection(const ImgIndex& origin, const ImgDim& dim, bool signal);
    void SetBounds(std::uint32_t column, std::uint32_t row, std::uint32_t width, std::uint32_t height, bool signal);
    void SetBounds(const ImgRect& rect, bool signal);
    void SetChannels(std::uint32_t first, std::uint32_t count, bool signal);
    void SetImages(std::uint32_t first, std::uint32_t count, bool signal);
    void SetColorChannels(std::uint32_t count, bool signal);
    void GetSelection(ImgIndex& origin, ImgDim& dim) const;
    bool IsWhole() const { return mWhole; }

protected:
    ImgDim mFullDim;
    ImgIndex mOrigin;
    std::uint32_t mFullColorChannels = 0;
    std::uint32_t mColorChannels = 0x7FFFFFFFu;
    bool mWhole = false;
    ImgDim mDim;
};
