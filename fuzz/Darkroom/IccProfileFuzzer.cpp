// A profile handed to the ICC-profile transformation interface is outside
// data. The input damages a valid RGB profile (built by lcms2) at positions
// and with bytes it chooses and may cut it short; the damaged profile then
// heads a chain to an intact sRGB profile. Whatever is refused, a prepared
// chain must keep every plane value within 0 ... maxValue.
#include "ICCProfileFarbtransformationsInterface1.h"

#include <lcms2.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<unsigned char> SrgbProfile()
{
    cmsHPROFILE p = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(p, nullptr, &size);
    std::vector<unsigned char> bytes(size);
    cmsSaveProfileToMem(p, bytes.data(), &size);
    cmsCloseProfile(p);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<unsigned char> intact = SrgbProfile();
    std::vector<unsigned char> damaged = intact;
    std::size_t pos = 0;
    if (size > 0) {
        // The first byte keeps all of the profile or cuts it to a share.
        const std::size_t keep = data[0] == 0 ? damaged.size() : damaged.size() * data[0] / 256;
        damaged.resize(keep > 0 ? keep : 1);
        pos = 1;
    }
    for (; pos + 2 < size; pos += 3) {
        const std::size_t at = (static_cast<std::size_t>(data[pos]) | (static_cast<std::size_t>(data[pos + 1]) << 8)) %
                               damaged.size();
        damaged[at] = data[pos + 2];
    }
    std::vector<unsigned char> output = intact;
    ICCProfileFarbtransformationsInterface1 icc;
    icc.AddProfile(damaged.data(), static_cast<unsigned>(damaged.size()), icRelativeColorimetric,
                   icInterpTetrahedral, icXformLutColor, false);
    icc.AddProfile(output.data(), static_cast<unsigned>(output.size()), icPerceptual, icInterpLinear,
                   icXformLutColor, false);
    if (icc.InitTransformation() != 0)
        return 0;
    constexpr int kMax = 4095;
    std::vector<unsigned short> pixels[3];
    CI2Matrix planes[3];
    for (int k = 0; k < 3; ++k) {
        pixels[k].resize(16);
        for (int i = 0; i < 16; ++i)
            pixels[k][static_cast<std::size_t>(i)] = static_cast<unsigned short>((i * 273 + k * 1000) % (kMax + 1));
        planes[k].Init(4, 4, pixels[k].data());
    }
    double o[3] = {};
    icc.Transformation(0.5, 0.25, 0.75, o[0], o[1], o[2]);
    if (icc.Transformation(&planes[0], &planes[1], &planes[2], kMax) != 0)
        __builtin_trap();
    for (const auto& plane : pixels)
        for (unsigned short v : plane)
            if (v > kMax)
                __builtin_trap();
    return 0;
}
