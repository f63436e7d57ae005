// A LUT computed from a colour function (input slot 0; the identity when
// there is none): entry j of channel c is the function's channel c % 3 at
// j / (entries - 1), clamped into 0..1 and scaled to the maximum output.
#pragma once

#include "ImgLutArray.h"

class ImgColor;
class ImgColorFunc;

class ImgLut : public ImgLutArray {
public:
    // Three channels.
    ImgLut(std::uint32_t entries, std::uint32_t outDepth);
    ImgLut(std::uint32_t entries, std::uint32_t outDepth, std::uint32_t channels);
    ImgLut(const ImgLut& other);
    ImgLut& operator=(const ImgLut& other);

    // Connects the function (or none); the table becomes stale.
    void SetColorFunc(ImgColorFunc* function);
    ImgColorFunc* GetColorFunc() const { return mColorFunc; }
    // Applies the function to the colour; takes no lock.
    void ProcessColor(ImgColor& color) const;
    void Restore(char* buffer) const override;

private:
    ImgColorFunc* mColorFunc = nullptr;
};
