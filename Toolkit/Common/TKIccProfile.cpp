#include "TKIccProfile.h"

#include "TKFourCC.h"
#include "TKPath.h"
#include "TKSwap.h"

#include <MemoryManager.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr int kParamErr = -50;
constexpr int kMemFullErr = -108;
constexpr std::uint32_t kQualityBits = 0x30000;
constexpr std::uint32_t kBestQuality = 0x20000;
constexpr std::uint32_t kXYZElementSize = 20;
constexpr std::uint32_t kCurveHeaderSize = 12;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "profile data is turned around on a little-endian host");

struct PtrDeleter {
    void operator()(char* block) const { DisposePtr(block); }
};
using Block = std::unique_ptr<char, PtrDeleter>;

std::uint32_t hostWord(const char* data)
{
    int word;
    std::memcpy(&word, data, sizeof word);
    TKSwap(&word, 1);
    return std::uint32_t(word);
}

double fixed16(const char* data) { return double(std::int32_t(hostWord(data))) / 65536.0; }

} // namespace

int TKOpenIccProfile(const TKPath& path, OpaqueCMProfileRef** profile)
{
    CMProfileLocation location{};
    location.locType = cmPathBasedProfile;
    const int err =
        path.GetFilePath(reinterpret_cast<unsigned char*>(location.u.pathLoc.path), kCMPathLocationSize);
    if (err != 0)
        return err;
    return CMOpenProfile(profile, &location);
}

int TKOpenIccProfile(const void* data, unsigned long size, OpaqueCMProfileRef** profile)
{
    if (size > 0xFFFFFFFFUL)
        return kParamErr;
    CMProfileLocation location{};
    location.locType = cmBufferBasedProfile;
    location.u.bufferLoc.buffer = data;
    location.u.bufferLoc.size = std::uint32_t(size);
    return CMOpenProfile(profile, &location);
}

int TKCloseIccProfile(OpaqueCMProfileRef* const& profile) { return CMCloseProfile(profile); }

int TKGetLabProfileRef(OpaqueCMProfileRef** profile)
{
    return CMGetDefaultProfileBySpace(tk_fourcc("Lab "), profile);
}

int TKSetIccProfileProperties(OpaqueCMProfileRef* profile, unsigned int quality, unsigned int intent)
{
    CMAppleProfileHeader header;
    int err = CMGetProfileHeader(profile, &header);
    if (err != 0)
        return err;
    header.cm2.flags = (header.cm2.flags & ~kQualityBits) | ((quality << 16) & kQualityBits);
    header.cm2.renderingIntent = intent;
    return CMSetProfileHeader(profile, &header);
}

int TKGetIccProfileDescriptions(OpaqueCMProfileRef* const& profile, char* asciiName, unsigned int* asciiCount,
                                unsigned char* macName, short* macScript, unsigned short* unicodeName,
                                unsigned long* unicodeCount)
{
    return CMGetProfileDescriptions(profile, asciiName, asciiCount, macName, macScript, unicodeName, unicodeCount);
}

unsigned int TKGetIccProfileDeviceColorSpace(OpaqueCMProfileRef* const& profile)
{
    CMAppleProfileHeader header;
    return CMGetProfileHeader(profile, &header) == 0 ? header.cm2.dataColorSpace : tk_fourcc("????");
}

unsigned int TKGetIccProfileNumDeviceColorChannels(OpaqueCMProfileRef* const& profile)
{
    const unsigned int space = TKGetIccProfileDeviceColorSpace(profile);
    return space == tk_fourcc("GRAY") ? 1 : (space == tk_fourcc("CMYK") ? 4 : 3);
}

unsigned int TKGetIccProfileRenderingIntent(OpaqueCMProfileRef* const& profile)
{
    CMAppleProfileHeader header;
    return CMGetProfileHeader(profile, &header) == 0 ? header.cm2.renderingIntent : 0;
}

int TKGetIccProfileColorant(OpaqueCMProfileRef* const& profile, unsigned int tag, double* xyz)
{
    char element[kXYZElementSize];
    std::uint32_t size = kXYZElementSize;
    const int err = CMGetProfileElement(profile, tag, &size, element);
    if (err != 0)
        return err;
    if (size < kXYZElementSize)
        return cmProfileError;
    for (int i = 0; i < 3; ++i)
        xyz[i] = fixed16(element + 8 + 4 * i);
    return 0;
}

int TKGetIccProfileColorantsMatrix(OpaqueCMProfileRef* const& profile, double (*matrix)[3])
{
    const unsigned int tags[3] = {tk_fourcc("rXYZ"), tk_fourcc("gXYZ"), tk_fourcc("bXYZ")};
    double columns[3][3];
    for (int c = 0; c < 3; ++c) {
        const int err = TKGetIccProfileColorant(profile, tags[c], columns[c]);
        if (err != 0)
            return err;
    }
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c)
            matrix[row][c] = columns[c][row];
    return 0;
}

int TKGetIccProfileGammaFromTRC(OpaqueCMProfileRef* const& profile, double* gamma)
{
    const unsigned int tag = tk_fourcc("gTRC");
    std::uint32_t size = 0;
    int err = CMGetProfileElement(profile, tag, &size, nullptr);
    if (err != 0)
        return err;
    const Block element(NewPtr(Size(size)));
    if (!element)
        return kMemFullErr;
    err = CMGetProfileElement(profile, tag, &size, element.get());
    if (err != 0)
        return err;
    // The type and the count must be there, and the count must fit the data.
    if (size < kCurveHeaderSize)
        return kParamErr;
    if (hostWord(element.get()) != tk_fourcc("curv"))
        return kMemFullErr;
    const std::uint32_t count = hostWord(element.get() + 8);
    if (count > (size - kCurveHeaderSize) / 2)
        return kParamErr;
    auto* entries = reinterpret_cast<short*>(element.get() + kCurveHeaderSize);
    TKSwap(entries, count);
    const auto entry = [&](std::uint32_t j) {
        unsigned short value;
        std::memcpy(&value, element.get() + kCurveHeaderSize + 2 * j, sizeof value);
        return double(value);
    };
    if (count == 0)
        return kParamErr;
    if (count == 1) {
        if (gamma != nullptr)
            *gamma = entry(0) / 256.0;
        return 0;
    }
    // Least-squares slope of ln y over ln x through the non-zero entries. A
    // first entry that is not 0 brings in ln 0 and a result that is no number.
    const double last = entry(count - 1);
    double sumX = 0, sumY = 0, sumXY = 0, sumXX = 0;
    std::uint32_t k = 0;
    for (std::uint32_t j = 0; j < count; ++j) {
        const double e = entry(j);
        if (e == 0)
            continue;
        const double lx = std::log(double(j) / double(count - 1));
        const double ly = std::log(e / last);
        sumX += lx;
        sumY += ly;
        sumXY += lx * ly;
        sumXX += lx * lx;
        ++k;
    }
    const double denominator = double(k) * sumXX - sumX * sumX;
    if (k == 0 || denominator == 0)
        return kParamErr;
    if (gamma != nullptr)
        *gamma = (double(k) * sumXY - sumY * sumX) / denominator;
    return 0;
}

int TKConcatIccColorWorld(OpaqueCMWorldRef** world, OpaqueCMProfileRef* const& source,
                          OpaqueCMProfileRef* const& destination, unsigned int intent, unsigned int cmm)
{
    const Block block(NewPtrClear(Size(NCMConcatProfileSetSize(2))));
    if (!block)
        return kMemFullErr;
    auto* set = reinterpret_cast<NCMConcatProfileSet*>(block.get());
    set->cmm = cmm;
    set->flags = kBestQuality;
    set->flagsMask = kQualityBits;
    set->profileCount = 2;
    NCMConcatProfileSpec* const specs = set->profileSpecs;
    specs[0] = {intent, 1, source};
    specs[1] = {intent, 2, destination};
    return NCWConcatColorWorld(world, set);
}
