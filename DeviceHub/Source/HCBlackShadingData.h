// One datum that the shading step subtracts: a black offset value or a black
// reference image. An image datum holds its own reference to the image, and
// so does every copy of it.
#pragma once

#include "HCExport.h"

#include <cstdint>

class HCImage;

class HC_EXPORT HCBlackShadingData {
public:
    enum Type : std::int32_t {
        kBST_BlackOffsetValue = 0,
        kBST_BlackRefImage = 1,
    };

    explicit HCBlackShadingData(std::uint16_t offset = 0);
    // Retains the image.
    explicit HCBlackShadingData(HCImage& image);
    HCBlackShadingData(const HCBlackShadingData& other);
    HCBlackShadingData& operator=(const HCBlackShadingData& other);
    // Assignment; answers the target.
    HCBlackShadingData& operator()(const HCBlackShadingData& other);
    virtual ~HCBlackShadingData();

    // Back to an offset datum with offset 0; an image is let go.
    void Reset();

    std::int32_t GetType() const { return type; }
    HCImage* GetImage() const { return type == kBST_BlackRefImage ? value.image : nullptr; }
    std::uint16_t GetOffset() const { return type == kBST_BlackOffsetValue ? value.offset : 0; }
    // Holds the image; an image of the same id as the one held changes nothing.
    void SetImage(HCImage& image);
    void SetOffset(std::uint16_t offset);

    bool IsEqual(const HCBlackShadingData& other) const;
    bool operator==(const HCBlackShadingData& other) const { return IsEqual(other); }
    bool operator!=(const HCBlackShadingData& other) const { return !IsEqual(other); }

    std::int32_t type;
    union {
        std::uint16_t offset;
        HCImage* image;
    } value;
};
