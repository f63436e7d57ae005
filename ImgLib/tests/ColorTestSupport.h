// What the colour operators' tests share: three-channel images made from
// given pixels, an image that reports an ICC profile, profiles made with
// lcms2 (sRGB, a wide-gamut RGB space, XYZ and a small CMYK space) opened as
// platform profiles, and lcms2's transicc run on a fixed argument vector.
#pragma once

#include "ColorSync.h"
#include "ImgLibDebug.h"
#include "ImgMemImage.h"
#include "ImgPixmap.h"
#include "PixmapTestSupport.h"

#include <lcms2.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using Rgb = std::array<std::uint32_t, 3>;

// An image of the pixels in one row (or a block of nx columns), any depth.
inline ImgMemImage* ImageOf(const std::vector<Rgb>& pixels, std::uint32_t depth, std::uint32_t nx = 0,
                            std::uint32_t channels = 3)
{
    if (nx == 0)
        nx = std::uint32_t(pixels.size());
    const auto ny = std::uint32_t((pixels.size() + nx - 1) / nx);
    auto* p = new ImgPixmap(nx, ny, channels, depth, kPixOrderPlanar, nullptr);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        for (std::uint32_t c = 0; c < channels && c < 3; ++c)
            SetSample(*p, std::uint32_t(i % nx), std::uint32_t(i / nx), c, pixels[i][c]);
    return new ImgMemImage(p, true);
}

// An image in memory that reports a profile.
class ProfiledImage : public ImgMemImage {
public:
    ProfiledImage(ImgPixmap* pixmap, CMProfileRef profile) : ImgMemImage(pixmap, true), profile(profile) {}
    void* GetProfile() override { return profile; }
    CMProfileRef profile;
};

inline ProfiledImage* ProfiledImageOf(const std::vector<Rgb>& pixels, std::uint32_t depth, CMProfileRef profile)
{
    const auto n = std::uint32_t(pixels.size());
    auto* p = new ImgPixmap(n, 1, 3, depth, kPixOrderPlanar, nullptr);
    for (std::uint32_t i = 0; i < n; ++i)
        for (std::uint32_t c = 0; c < 3; ++c)
            SetSample(*p, i, 0, c, pixels[i][c]);
    return new ProfiledImage(p, profile);
}

// Every pixel of a whole-image tile, three or more channels.
inline ImgPixmap FetchAll(ImgImage& image)
{
    ImgDim dim;
    image.GetDim(dim);
    const std::uint32_t channels = std::max(image.GetColorChannels(), 3u);
    ImgPixmap pixmap(dim.nx, dim.ny, channels, image.GetDepth(), kPixOrderPlanar, nullptr);
    image.GetSubTile(ImgTile(0, 0, 0, dim.nx, dim.ny, channels, 0), pixmap, ImgIndex::zero, nullptr);
    return pixmap;
}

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

// Best quality in the header (bits 16 and 17), so that worlds from it
// keep 16-bit colours within a unit or two of an exact conversion.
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

// A platform profile over bytes that it keeps.
class TestProfile {
public:
    explicit TestProfile(std::vector<unsigned char> bytes) : mBytes(std::move(bytes))
    {
        CMProfileLocation location{};
        location.locType = cmBufferBasedProfile;
        location.u.bufferLoc.buffer = mBytes.data();
        location.u.bufferLoc.size = std::uint32_t(mBytes.size());
        if (CMOpenProfile(&mProfile, &location) != 0)
            mProfile = nullptr;
    }
    ~TestProfile()
    {
        if (mProfile != nullptr)
            CMCloseProfile(mProfile);
    }
    TestProfile(const TestProfile&) = delete;
    TestProfile& operator=(const TestProfile&) = delete;
    CMProfileRef Get() const { return mProfile; }
    const std::vector<unsigned char>& Bytes() const { return mBytes; }

private:
    std::vector<unsigned char> mBytes;
    CMProfileRef mProfile = nullptr;
};

// A file that is removed with the object.
class TempFile {
public:
    explicit TempFile(const std::vector<unsigned char>& bytes)
    {
        char name[] = "/tmp/imgcolourXXXXXX";
        const int fd = mkstemp(name);
        mPath = name;
        if (fd >= 0 && bytes.empty()) {
            close(fd);
        } else if (fd >= 0) {
            FILE* f = fdopen(fd, "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    ~TempFile() { std::remove(mPath.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

// Turns on the library's channel of parameter and staging messages.
class ParameterLog {
public:
    ParameterLog() { SetDebugChannel(gImgLibDC, 6, 1); }
    ~ParameterLog() { SetDebugChannel(gImgLibDC, 6, 0); }
    ParameterLog(const ParameterLog&) = delete;
    ParameterLog& operator=(const ParameterLog&) = delete;
};

// Whether a program is on the search path.
bool OnPath(const char* program);
// Runs the program with these arguments and no shell, the input on its
// standard input; its standard output, or nothing when it failed.
std::string RunProgram(const std::vector<std::string>& arguments, const std::string& input);
