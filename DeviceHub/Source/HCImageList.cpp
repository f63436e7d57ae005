#include "HCImageList.h"

HCImageList::HCImageList()
    : HCDebug("HCImageList", "")
{
    Register(*this);
}

HCImageList::~HCImageList() noexcept(false)
{
    Unregister(*this);
    TKCriticalSectionAutoBlock block(GraphLock());
    mCounts.fill(0);
}

HCImageList& HCImageList::Append(HCImage& image)
{
    TKCriticalSectionAutoBlock block(GraphLock());
    const int type = image.GetType();
    if (type < 0 || type >= HCImage::kMaxTypes)
        HCRaiseAssertion("iImage.GetType() < HCImage::kMaxTypes", __FILE__, __LINE__);
    ++mCounts[static_cast<std::size_t>(type)];
    Link(image);
    image.Link(*this);
    return *this;
}

HCImageList& HCImageList::Delete(HCImage& image)
{
    TKCriticalSectionAutoBlock block(GraphLock());
    Unlink(image);
    image.Unlink(*this);
    return *this;
}

std::vector<HCImage*> HCImageList::retainImages() const
{
    std::vector<HCImage*> images;
    TKCriticalSectionAutoBlock block(GraphLock());
    const TKList<HCLinkIF*>& partners = Partners();
    for (std::uint64_t i = 0; i < partners.Count(); ++i) {
        HCLinkIF* const* partner = partners.Get(i);
        HCImage* const theHCImage = partner != nullptr ? dynamic_cast<HCImage*>(*partner) : nullptr;
        HC_ASSERT(theHCImage);
        // An image whose last reference went is being destroyed: skipped.
        if (theHCImage->Retain() != 0)
            images.push_back(theHCImage);
    }
    return images;
}

HCImage* HCImageList::Get(std::uint64_t imageID)
{
    // The others are let go after the walk, outside the link lock: a
    // release may be the last one and unlink its image from this list.
    HCImage* theHCImage = nullptr;
    for (HCImage* image : retainImages()) {
        if (theHCImage == nullptr && image->GetImageID() == imageID)
            theHCImage = image;
        else
            image->Release();
    }
    HC_ASSERT(theHCImage);
    return theHCImage;
}

HCImage* HCImageList::GetElementByIndex(unsigned int index, int type)
{
    if (!(-1 == type || (type >= 0 && type < HCImage::kMaxTypes)))
        HCRaiseAssertion("-1 == iType || iType < HCImage::kMaxTypes", __FILE__, __LINE__);
    HCImage* theHCImage = nullptr;
    unsigned int seen = 0;
    for (HCImage* image : retainImages()) {
        if (theHCImage == nullptr && (type == -1 || image->GetType() == type) && seen++ == index)
            theHCImage = image;
        else
            image->Release();
    }
    HC_ASSERT(theHCImage);
    return theHCImage;
}

std::uint32_t HCImageList::counter(int type) const
{
    TKCriticalSectionAutoBlock block(GraphLock());
    return mCounts[static_cast<std::size_t>(type)];
}

std::uint32_t HCImageList::ImageCount() const { return counter(HCImage::kTypeImage); }
std::uint32_t HCImageList::BlackRefCount() const { return counter(HCImage::kTypeBlackRef); }
std::uint32_t HCImageList::BlackRef0Count() const { return counter(HCImage::kTypeBlackRef0); }

std::uint32_t HCImageList::Count() const
{
    TKCriticalSectionAutoBlock block(GraphLock());
    return static_cast<std::uint32_t>(Partners().Count());
}

void HCImageList::Unlink(HCLinkIF& partner)
{
    TKCriticalSectionAutoBlock block(GraphLock());
    HCLink::Unlink(partner);
    Update();
}

void HCImageList::Update()
{
    TKCriticalSectionAutoBlock block(GraphLock());
    mCounts.fill(0);
    const TKList<HCLinkIF*>& partners = Partners();
    for (std::uint64_t i = 0; i < partners.Count(); ++i) {
        HCLinkIF* const* theHCLink = partners.Get(i);
        HCImage* theHCImage = nullptr;
        if (!(theHCLink != nullptr && *theHCLink && (theHCImage = dynamic_cast<HCImage*>(*theHCLink))))
            HCRaiseAssertion("*theHCLink && ( theHCImage = dynamic_cast<HCImage*>( *theHCLink ) )", __FILE__,
                             __LINE__);
        const int type = theHCImage->GetType();
        if (type < 0 || type >= HCImage::kMaxTypes)
            HCRaiseAssertion("theHCImage->GetType() < HCImage::kMaxTypes", __FILE__, __LINE__);
        ++mCounts[static_cast<std::size_t>(type)];
    }
}

void HCImageList::Reset()
{
    TKCriticalSectionAutoBlock block(GraphLock());
    mCounts.fill(0);
}
