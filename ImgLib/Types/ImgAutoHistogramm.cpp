#include "ImgAutoHistogramm.h"

#include "ImgImage.h"

ImgAutoHistogramm::ImgAutoHistogramm(std::uint32_t channels, std::uint32_t subsampling)
    : TKLink(1, false), ImgHistogramm(channels), mSubsampling(subsampling)
{
}

ImgAutoHistogramm::ImgAutoHistogramm(ImgImage* image, std::uint32_t subsampling)
    : TKLink(1, false), ImgHistogramm(image->GetChannels()), mSubsampling(subsampling)
{
    SetInputLink(image, 0);
}

ImgAutoHistogramm::~ImgAutoHistogramm() { SetInputLink(nullptr, 0); }

void ImgAutoHistogramm::Resample(ImgImage& image)
{
    Sample(image, mSubsampling);
    SetAltered();
}

void ImgAutoHistogramm::InputChanged(TKLink* input)
{
    if (!mAutoEnabled)
        return;
    if (auto* image = dynamic_cast<ImgImage*>(input))
        Resample(*image);
}

void ImgAutoHistogramm::Enable(bool enable)
{
    if (enable && !mAutoEnabled)
        if (auto* image = dynamic_cast<ImgImage*>(GetInputLink(0)))
            Resample(*image);
    mAutoEnabled = enable;
}
