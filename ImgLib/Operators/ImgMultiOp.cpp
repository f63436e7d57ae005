#include "ImgMultiOp.h"

#include "ImgPage.h"

#include <stdexcept>
#include <vector>

ImgMultiOp::ImgMultiOp(std::uint32_t imageInputs, std::uint32_t resourceInputs)
    : ImgOperator(imageInputs, resourceInputs)
{
}

void ImgMultiOp::ImageChanged(ImgImage* image, std::uint32_t slot)
{
    if (image == nullptr || slot != 0)
        return;
    image->GetDim(mDimension);
    mBitDepth = image->GetDepth();
    mColorChannels = image->GetColorChannels();
}

int ImgMultiOp::FindInput(ImgImage* image) const
{
    for (std::uint32_t slot = 0; slot < GetImageInputs(); ++slot)
        if (GetInput(slot) == image)
            return int(slot);
    return -1;
}

int ImgMultiOp::AddInput(ImgImage* image, int slot)
{
    if (slot >= 0) {
        SetInput(image, std::uint32_t(slot));
        return slot;
    }
    for (std::uint32_t free = 0; free < GetImageInputs(); ++free)
        if (GetInput(free) == nullptr) {
            SetInput(image, free);
            return int(free);
        }
    return slot;
}

bool ImgMultiOp::RemoveInput(ImgImage* image)
{
    const int slot = FindInput(image);
    if (slot < 0)
        return false;
    SetInput(nullptr, std::uint32_t(slot));
    return true;
}

std::uint32_t ImgMultiOp::GetCount() const
{
    std::uint32_t count = 0;
    for (std::uint32_t slot = 0; slot < GetImageInputs(); ++slot)
        if (GetInput(slot) != nullptr)
            ++count;
    return count;
}

ImgPage* ImgMultiOp::GetPage(const ImgIndex& index, std::uint32_t subsampling)
{
    if (!IsActive())
        return static_cast<ImgImage*>(CheckInput(0))->GetPage(index, subsampling);
    bool created = false;
    ImgCachePage* page = GetOrAddPage(index, subsampling, created);
    if (page == nullptr || !created)
        return page;
    return FillNewPage(page, [&] {
        const std::uint32_t n = GetImageInputs();
        std::vector<ImgPage*> inputs(n, nullptr);
        struct UnlockAll {
            std::vector<ImgPage*>& pages;
            ~UnlockAll()
            {
                for (ImgPage* p : pages)
                    if (p != nullptr)
                        p->Unlock();
            }
        } unlock{inputs};
        for (std::uint32_t slot = 0; slot < n; ++slot) {
            ImgImage* input = GetInput(slot);
            if (input == nullptr)
                continue;
            ImgIndex at = index;
            std::uint32_t s = subsampling;
            if (slot > 0) {
                at.x *= std::int32_t(mInputScale);
                at.y *= std::int32_t(mInputScale);
                s *= mInputScale;
            }
            inputs[slot] = input->GetPage(at, s);
            if (inputs[slot] == nullptr)
                throw std::logic_error("page is null");
        }
        ProcessPage(inputs.data(), *page);
    });
}
