#include "ImgMonadicOp.h"

#include "ImgPage.h"

#include <stdexcept>

ImgMonadicOp::ImgMonadicOp(std::uint32_t resourceInputs) : ImgOperator(1, resourceInputs) {}

void ImgMonadicOp::ImageChanged(ImgImage* image, std::uint32_t) { TakeOverFormat(image); }

ImgPage* ImgMonadicOp::GetPage(const ImgIndex& index, std::uint32_t subsampling)
{
    return ServePage(index, subsampling, false, [&](ImgImage& input, ImgCachePage* page) {
        if (ReadsInPlace() &&
            input.ReadSamplesInPlace(index, subsampling, page->GetDim(),
                                     [&](const ImgSampleRows& rows) { ProcessRows(rows, *page); }))
            return;
        ImgPage* inputPage = input.GetPage(index, subsampling);
        // A connected input that yields no page fails the request, as tile
        // assembly does.
        if (inputPage == nullptr)
            throw std::logic_error("page is null");
        const ImgPageUnlock unlock(inputPage);
        ProcessPage(*inputPage, *page);
    });
}
