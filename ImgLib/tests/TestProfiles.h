// ICC profiles made with lcms2 for the colour tests and benchmarks: sRGB, a
// wide-gamut linear RGB space, XYZ and a small CMYK space, as their bytes.
#pragma once

#include <lcms2.h>

#include <vector>

// A profile's bytes, written by lcms2.
inline std::vector<unsigned char> Saved(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<unsigned char> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// Best quality in the header (bits 16 and 17): worlds from it use the
// platform's finest precalculated grid.
inline cmsHPROFILE Best(cmsHPROFILE profile)
{
    cmsSetHeaderFlags(profile, 2u << 16);
    return profile;
}

inline std::vector<unsigned char> SrgbBytes() { return Saved(Best(cmsCreate_sRGBProfile())); }

// Wide primaries on a D50 white, linear: a working space for camera data.
inline std::vector<unsigned char> WideBytes()
{
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 5003);
    const cmsCIExyYTRIPLE primaries = {{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 1.0);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    return Saved(profile);
}

inline std::vector<unsigned char> XyzBytes() { return Saved(Best(cmsCreateXYZProfile())); }

// An output-class CMYK space over Lab, each way a 2-point grid: enough for
// a world that writes four components.
inline std::vector<unsigned char> CmykBytes()
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 2.1); // saved as 16-bit LUTs, which take a bare grid
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    // Lab to CMYK: lightness removes black, a and b shift cyan and yellow.
    std::vector<cmsUInt16Number> toCmyk;
    for (int l = 0; l < 2; ++l)
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b)
                for (int k : {a * 0x4000, b * 0x6000, 0x2000, (1 - l) * 0xFFFF})
                    toCmyk.push_back(cmsUInt16Number(k));
    cmsPipeline* bToA = cmsPipelineAlloc(nullptr, 3, 4);
    cmsPipelineInsertStage(bToA, cmsAT_END, cmsStageAllocCLut16bit(nullptr, 2, 3, 4, toCmyk.data()));
    cmsWriteTag(profile, cmsSigBToA0Tag, bToA);
    cmsPipelineFree(bToA);
    std::vector<cmsUInt16Number> toLab;
    for (int n = 0; n < 16; ++n) {
        const int black = n & 1;
        toLab.push_back(cmsUInt16Number(black ? 0 : 0xFFFF));
        toLab.push_back(0x8080);
        toLab.push_back(0x8080);
    }
    cmsPipeline* aToB = cmsPipelineAlloc(nullptr, 4, 3);
    cmsPipelineInsertStage(aToB, cmsAT_END, cmsStageAllocCLut16bit(nullptr, 2, 4, 3, toLab.data()));
    cmsWriteTag(profile, cmsSigAToB0Tag, aToB);
    cmsPipelineFree(aToB);
    return Saved(profile);
}
