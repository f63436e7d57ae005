// The images of one capture or download, in the order appended, counted by
// type. The list and its images are linked both ways without retaining each
// other; an image that goes unlinks itself and the list counts again.
#pragma once

#include "HCImage.h"

#include <array>
#include <vector>

class HC_EXPORT HCImageList final : public HCLink {
public:
    HCImageList();
    ~HCImageList() noexcept(false) override;

    HCImageList& Append(HCImage& image);
    HCImageList& operator+=(HCImage& image) { return Append(image); }
    HCImageList& Delete(HCImage& image);
    HCImageList& operator-=(HCImage& image) { return Delete(image); }

    // The image with this id, retained for the caller; none is refused.
    HCImage* Get(std::uint64_t imageID);
    HCImage* operator[](std::uint64_t imageID) { return Get(imageID); }
    // The index-th image of the type (-1: any), retained for the caller;
    // none is refused. Images being destroyed are skipped.
    HCImage* GetElementByIndex(unsigned int index, int type);
    HCImage* GetImage(unsigned int index) { return GetElementByIndex(index, HCImage::kTypeImage); }
    HCImage* GetBlackRef(unsigned int index) { return GetElementByIndex(index, HCImage::kTypeBlackRef); }
    HCImage* GetBlackRef0(unsigned int index) { return GetElementByIndex(index, HCImage::kTypeBlackRef0); }
    HCImage* GetWhiteRef() { return GetElementByIndex(0, HCImage::kTypeWhiteRef); }

    std::uint32_t ImageCount() const;
    std::uint32_t BlackRefCount() const;
    std::uint32_t BlackRef0Count() const;
    std::uint32_t Count() const;

    void Unlink(HCLinkIF& partner) override;
    void LinkChanged(HCLinkIF&) override {}
    // Counts the linked images by type again.
    void Update();
    // Sets the counters to 0; the links stay.
    void Reset();

private:
    // Retains every living image in order, under the link lock; the caller
    // releases them.
    std::vector<HCImage*> retainImages() const;
    std::uint32_t counter(int type) const;

    std::array<std::uint32_t, HCImage::kMaxTypes> mCounts{};
};
