// A raw histogram that follows its input image through the graph: every
// change that reaches it samples the image again while it is enabled.
#pragma once

#include "ImgHistogramm.h"
#include "TKLink.h"

class ImgAutoHistogramm : public TKLink, public ImgHistogramm {
public:
    ImgAutoHistogramm(std::uint32_t channels, std::uint32_t subsampling);
    // Connects the image, which samples it at once.
    ImgAutoHistogramm(ImgImage* image, std::uint32_t subsampling);
    ~ImgAutoHistogramm() override;

    void InputChanged(TKLink* input) override;
    // Switching on samples the input at once; switching off freezes the counts.
    void Enable(bool enable);

private:
    void Resample(ImgImage& image);

    std::uint32_t mSubsampling;
    bool mAutoEnabled = true;
};
