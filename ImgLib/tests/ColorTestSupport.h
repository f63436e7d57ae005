// What the colour operators' tests share: three-channel images made from
// given pixels, an image that reports an ICC profile, profiles opened as
// platform profiles, and lcms2's transicc run on a fixed argument vector.
#pragma once

#include "ColorSync.h"
#include "ImgLibDebug.h"
#include "ImgMemImage.h"
#include "ImgPixmap.h"
#include "PixmapTestSupport.h"
#include "TestProfiles.h"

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
