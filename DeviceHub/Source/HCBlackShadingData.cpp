#include "HCBlackShadingData.h"

#include "HCDebug.h"
#include "HCImage.h"

HCBlackShadingData::HCBlackShadingData(std::uint16_t offset)
    : type(kBST_BlackOffsetValue)
{
    value.image = nullptr;
    value.offset = offset;
}

HCBlackShadingData::HCBlackShadingData(HCImage& image)
    : type(kBST_BlackRefImage)
{
    image.Retain();
    value.image = &image;
}

HCBlackShadingData::HCBlackShadingData(const HCBlackShadingData& other)
    : HCBlackShadingData(std::uint16_t(0))
{
    (*this)(other);
}

HCBlackShadingData& HCBlackShadingData::operator=(const HCBlackShadingData& other) { return (*this)(other); }

HCBlackShadingData& HCBlackShadingData::operator()(const HCBlackShadingData& other)
{
    if (this == &other || IsEqual(other))
        return *this;
    if (other.type == kBST_BlackRefImage && other.value.image == nullptr)
        HCRaiseAssertion("iBlackShadingData.value.image", __FILE__, __LINE__);
    if (other.type != kBST_BlackOffsetValue && other.type != kBST_BlackRefImage)
        HCRaiseAssertion("kBST_BlackOffsetValue == type", __FILE__, __LINE__);
    Reset();
    type = other.type;
    if (type == kBST_BlackOffsetValue) {
        value.offset = other.value.offset;
    } else {
        other.value.image->Retain();
        value.image = other.value.image;
    }
    return *this;
}

HCBlackShadingData::~HCBlackShadingData()
{
    try {
        Reset();
    } catch (...) {
        HCLogAssertion("image released", __FILE__, __LINE__);
    }
}

void HCBlackShadingData::Reset()
{
    if (type == kBST_BlackRefImage) {
        HCImage* const image = value.image;
        value.image = nullptr;
        type = kBST_BlackOffsetValue;
        if (image != nullptr)
            image->Release();
    }
    type = kBST_BlackOffsetValue;
    value.image = nullptr;
    value.offset = 0;
}

void HCBlackShadingData::SetImage(HCImage& image)
{
    if (type == kBST_BlackRefImage && value.image != nullptr && value.image->GetImageID() == image.GetImageID())
        return;
    image.Retain();
    Reset();
    type = kBST_BlackRefImage;
    value.image = &image;
}

void HCBlackShadingData::SetOffset(std::uint16_t offset)
{
    Reset();
    value.offset = offset;
}

bool HCBlackShadingData::IsEqual(const HCBlackShadingData& other) const
{
    if (type != other.type)
        return false;
    if (type == kBST_BlackOffsetValue)
        return value.offset == other.value.offset;
    if (type != kBST_BlackRefImage)
        HCRaiseAssertion("kBST_BlackOffsetValue == type", __FILE__, __LINE__);
    if (other.value.image == nullptr || value.image == nullptr)
        HCRaiseAssertion("iBlackShadingData.value.image && value.image", __FILE__, __LINE__);
    return value.image->GetImageID() == other.value.image->GetImageID();
}
