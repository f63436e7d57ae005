#include "ImgMonadicOp.h"

#include "ImgPage.h"

#include <stdexcept>

ImgMonadicOp::ImgMonadicOp(std::uint32_t resourceInputs) : ImgOperator(1, resourceInputs) {}

void ImgMonadicOp::ImageChanged(ImgImage* image, std::uint32_t)
{
    if (image == nullptr)
        return;
    image->GetDim(mDimension);
    mBitDepth = image->GetDepth();
    mColorChannels = image->GetColorChannels();
}

ImgPage* ImgMonadicOp::GetPage(const ImgIndex& index, std::uint32_t subsampling)
{
    auto* input = static_cast<ImgImage*>(CheckInput(0));
    if (!IsActive() || (!mAllChannels && index.channel >= mColorChannels))
        return input->GetPage(index, subsampling);
    bool created = false;
    ImgCachePage* page = GetOrAddPage(index, subsampling, created);
    if (page == nullptr || !created)
        return page;
    return FillNewPage(page, [&] {
        ImgPage* inputPage = input->GetPage(index, subsampling);
        // A connected input that yields no page fails the request, as tile
        // assembly does.
        if (inputPage == nullptr)
            throw std::logic_error("page is null");
        struct Unlock {
            ImgPage* page;
            ~Unlock() { page->Unlock(); }
        } unlock{inputPage};
        ProcessPage(*inputPage, *page);
    });
}
