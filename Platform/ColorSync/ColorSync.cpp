#include "ColorSync.h"

#include <UTF.h>

#include <lcms2.h>
#include <lcms2_plugin.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <vector>

// A profile keeps lcms2's handle and its own copy of the 128-byte header, so
// that every header field (also those lcms2 does not hand out) reads back as
// stored.
struct OpaqueCMProfileRef {
    cmsHPROFILE profile;
    std::array<std::uint8_t, 128> header;
};

struct OpaqueCMWorldRef {
    cmsHTRANSFORM transform;
};

namespace {

constexpr std::size_t kHeaderSize = 128;
// Larger profiles than this are not read: real ones stay far below.
constexpr std::uint64_t kMaxProfileBytes = 256u << 20;
constexpr std::uint32_t kQualityMask = 0x30000;
constexpr CMOSType kLabSpace = 0x4C616220; // 'Lab '

std::uint32_t be32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
std::uint16_t be16(const std::uint8_t* p) { return std::uint16_t(p[0] << 8 | p[1]); }

void putBe32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}
void putBe16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v >> 8);
    p[1] = std::uint8_t(v);
}

// The header fields at their ICC offsets, in one table for both directions.
struct Field32 {
    std::size_t offset;
    std::uint32_t CM2Header::*member;
};
const Field32 kFields32[] = {
    {0, &CM2Header::size},           {4, &CM2Header::CMMType},
    {8, &CM2Header::profileVersion}, {12, &CM2Header::profileClass},
    {16, &CM2Header::dataColorSpace}, {20, &CM2Header::profileConnectionSpace},
    {36, &CM2Header::CS2profileSignature}, {40, &CM2Header::platform},
    {44, &CM2Header::flags},         {48, &CM2Header::deviceManufacturer},
    {52, &CM2Header::deviceModel},   {64, &CM2Header::renderingIntent},
    {80, &CM2Header::creator},
};

void decodeHeader(const std::uint8_t* raw, CM2Header& h)
{
    std::memset(&h, 0, sizeof h);
    for (const Field32& f : kFields32)
        h.*f.member = be32(raw + f.offset);
    std::uint16_t* const date[] = {&h.dateTime.year,  &h.dateTime.month,   &h.dateTime.dayOfTheMonth,
                                   &h.dateTime.hours, &h.dateTime.minutes, &h.dateTime.seconds};
    for (std::size_t i = 0; i < 6; ++i)
        *date[i] = be16(raw + 24 + 2 * i);
    h.deviceAttributes[0] = be32(raw + 56);
    h.deviceAttributes[1] = be32(raw + 60);
    h.white.X = std::int32_t(be32(raw + 68));
    h.white.Y = std::int32_t(be32(raw + 72));
    h.white.Z = std::int32_t(be32(raw + 76));
    std::memcpy(h.profileID, raw + 84, sizeof h.profileID);
    std::memcpy(h.reserved, raw + 100, sizeof h.reserved);
}

void encodeHeader(const CM2Header& h, std::uint8_t* raw)
{
    for (const Field32& f : kFields32)
        putBe32(raw + f.offset, h.*f.member);
    const std::uint16_t date[] = {h.dateTime.year,  h.dateTime.month,   h.dateTime.dayOfTheMonth,
                                  h.dateTime.hours, h.dateTime.minutes, h.dateTime.seconds};
    for (std::size_t i = 0; i < 6; ++i)
        putBe16(raw + 24 + 2 * i, date[i]);
    putBe32(raw + 56, h.deviceAttributes[0]);
    putBe32(raw + 60, h.deviceAttributes[1]);
    putBe32(raw + 68, std::uint32_t(h.white.X));
    putBe32(raw + 72, std::uint32_t(h.white.Y));
    putBe32(raw + 76, std::uint32_t(h.white.Z));
    std::memcpy(raw + 84, h.profileID, sizeof h.profileID);
    std::memcpy(raw + 100, h.reserved, sizeof h.reserved);
}

// lcms2 sizes some blocks by counts read from the profile before it checks
// them against the tag's size: a 'mluc' tag of a few hundred bytes that claims
// 16 million records asks for 192 MB. Profiles are therefore read in a context
// whose allocator refuses any single block above what real profiles and their
// transforms ever need; the read then fails as for any damaged tag.
constexpr cmsUInt32Number kMaxBlock = 64u << 20;

void* cappedMalloc(cmsContext, cmsUInt32Number size)
{
    return size > kMaxBlock ? nullptr : std::malloc(size);
}

void cappedFree(cmsContext, void* block)
{
    std::free(block);
}

void* cappedRealloc(cmsContext, void* block, cmsUInt32Number size)
{
    return size > kMaxBlock ? nullptr : std::realloc(block, size);
}

cmsContext profileContext()
{
    static cmsPluginMemHandler handler = {
        {cmsPluginMagicNumber, LCMS_VERSION, cmsPluginMemHandlerSig, nullptr},
        cappedMalloc, cappedFree, cappedRealloc, nullptr, nullptr, nullptr};
    static const cmsContext context = cmsCreateContext(&handler, nullptr);
    return context;
}

// Wraps an lcms2 profile whose bytes are given; takes the handle over.
CMError wrap(cmsHPROFILE handle, const std::uint8_t* bytes, CMProfileRef* profile)
{
    if (handle == nullptr)
        return cmProfileError;
    auto* ref = new (std::nothrow) OpaqueCMProfileRef{handle, {}};
    if (ref == nullptr) {
        cmsCloseProfile(handle);
        return cmMemFullErr;
    }
    std::memcpy(ref->header.data(), bytes, kHeaderSize);
    *profile = ref;
    return 0;
}

CMError openBytes(const void* data, std::uint64_t size, CMProfileRef* profile)
{
    if (size < kHeaderSize || size > kMaxProfileBytes)
        return cmProfileError;
    return wrap(cmsOpenProfileFromMemTHR(profileContext(), data, std::uint32_t(size)), static_cast<const std::uint8_t*>(data), profile);
}

CMError openFile(const char* path, CMProfileRef* profile)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return cmFileNotFoundErr;
    const std::streamoff size = in.tellg();
    if (size < std::streamoff(kHeaderSize) || std::uint64_t(size) > kMaxProfileBytes)
        return cmProfileError;
    std::vector<char> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(bytes.data(), size))
        return cmProfileError;
    return openBytes(bytes.data(), bytes.size(), profile);
}

// The 16-bit pixel format of an 8-byte colour entry of the colour space a
// profile's header states, or 0 when the space has more components than an
// entry holds or is none the engine knows. The signature is the file's: one
// past the range of the engine's colour-space type (its four-character codes
// all lie below bit 31) is refused before it is taken as that type.
cmsUInt32Number entryFormat(std::uint32_t signature)
{
    if (signature >= 0x80000000u)
        return 0;
    const auto space = cmsColorSpaceSignature(signature);
    const cmsInt32Number channels = cmsChannelsOfColorSpace(space);
    const int colorSpace = _cmsLCMScolorSpace(space);
    if (channels < 1 || channels > 4 || colorSpace == 0)
        return 0;
    return COLORSPACE_SH(cmsUInt32Number(colorSpace)) | CHANNELS_SH(cmsUInt32Number(channels)) | BYTES_SH(2) |
           EXTRA_SH(cmsUInt32Number(4 - channels));
}

// Engine flags for a quality (0 normal, 1 draft, 2 best). Worlds keep no
// one-colour cache, so that several threads may use one world at once.
cmsUInt32Number qualityFlags(std::uint32_t quality)
{
    const cmsUInt32Number precalc =
        quality == 1 ? cmsFLAGS_LOWRESPRECALC : (quality == 2 ? cmsFLAGS_HIGHRESPRECALC : 0);
    return precalc | cmsFLAGS_NOCACHE;
}

} // namespace

CMError CMOpenProfile(CMProfileRef* profile, const CMProfileLocation* location)
{
    if (profile == nullptr || location == nullptr)
        return cmParamErr;
    switch (location->locType) {
    case cmPathBasedProfile: {
        const char* const path = location->u.pathLoc.path;
        if (std::memchr(path, 0, kCMPathLocationSize) == nullptr)
            return cmInvalidProfileLocation;
        return openFile(path, profile);
    }
    case cmBufferBasedProfile:
        if (location->u.bufferLoc.buffer == nullptr)
            return cmInvalidProfileLocation;
        return openBytes(location->u.bufferLoc.buffer, location->u.bufferLoc.size, profile);
    default:
        return cmInvalidProfileLocation;
    }
}

CMError CMCloseProfile(CMProfileRef profile)
{
    if (profile == nullptr)
        return cmParamErr;
    cmsCloseProfile(profile->profile);
    delete profile;
    return 0;
}

CMError CMGetDefaultProfileBySpace(CMOSType space, CMProfileRef* profile)
{
    if (profile == nullptr || space != kLabSpace)
        return cmParamErr;
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsUInt32Number size = 0;
    if (lab == nullptr || !cmsSaveProfileToMem(lab, nullptr, &size) || size < kHeaderSize) {
        if (lab != nullptr)
            cmsCloseProfile(lab);
        return cmProfileError;
    }
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(lab, bytes.data(), &size);
    return wrap(lab, bytes.data(), profile);
}

CMError CMGetProfileHeader(CMProfileRef profile, CMAppleProfileHeader* header)
{
    if (profile == nullptr || header == nullptr)
        return cmParamErr;
    decodeHeader(profile->header.data(), header->cm2);
    return 0;
}

CMError CMSetProfileHeader(CMProfileRef profile, const CMAppleProfileHeader* header)
{
    if (profile == nullptr || header == nullptr)
        return cmParamErr;
    const CM2Header& h = header->cm2;
    encodeHeader(h, profile->header.data());
    cmsHPROFILE p = profile->profile;
    cmsSetHeaderFlags(p, h.flags);
    cmsSetHeaderRenderingIntent(p, h.renderingIntent);
    cmsSetHeaderManufacturer(p, h.deviceManufacturer);
    cmsSetHeaderModel(p, h.deviceModel);
    cmsSetHeaderAttributes(p, cmsUInt64Number(h.deviceAttributes[0]) << 32 | h.deviceAttributes[1]);
    cmsSetDeviceClass(p, cmsProfileClassSignature(h.profileClass));
    cmsSetColorSpace(p, cmsColorSpaceSignature(h.dataColorSpace));
    cmsSetPCS(p, cmsColorSpaceSignature(h.profileConnectionSpace));
    cmsSetEncodedICCversion(p, h.profileVersion);
    return 0;
}

CMError CMGetProfileElement(CMProfileRef profile, CMOSType tag, std::uint32_t* elementSize, void* elementData)
{
    if (profile == nullptr || elementSize == nullptr)
        return cmParamErr;
    const auto signature = cmsTagSignature(tag);
    if (!cmsIsTag(profile->profile, signature))
        return cmElementTagNotFound;
    const cmsUInt32Number size = cmsReadRawTag(profile->profile, signature, nullptr, 0);
    if (size == 0)
        return cmProfileError;
    if (elementData == nullptr) {
        *elementSize = size;
        return 0;
    }
    if (*elementSize >= size) {
        *elementSize = cmsReadRawTag(profile->profile, signature, elementData, size);
        return *elementSize == size ? 0 : cmProfileError;
    }
    // A shorter buffer gets the element's first bytes.
    std::vector<std::uint8_t> whole(size);
    if (cmsReadRawTag(profile->profile, signature, whole.data(), size) != size)
        return cmProfileError;
    std::memcpy(elementData, whole.data(), *elementSize);
    return 0;
}

CMError CMGetProfileDescriptions(CMProfileRef profile, char* aName, std::uint32_t* aCount, unsigned char* mName,
                                 short* mCode, std::uint16_t* uName, unsigned long* uCount)
{
    if (profile == nullptr)
        return cmParamErr;
    const cmsUInt32Number needed = cmsGetProfileInfoASCII(profile->profile, cmsInfoDescription, "en", "US", nullptr, 0);
    if (needed == 0)
        return cmElementTagNotFound;
    std::vector<char> ascii(needed);
    cmsGetProfileInfoASCII(profile->profile, cmsInfoDescription, "en", "US", ascii.data(), needed);
    ascii.back() = '\0';
    const std::size_t length = std::strlen(ascii.data());
    if (aName != nullptr && aCount != nullptr && *aCount > 0) {
        const std::size_t n = std::min<std::size_t>(length, *aCount - 1);
        std::memcpy(aName, ascii.data(), n);
        aName[n] = '\0';
        *aCount = std::uint32_t(n + 1);
    }
    if (mName != nullptr) {
        const std::size_t n = std::min<std::size_t>(length, 255);
        mName[0] = static_cast<unsigned char>(n);
        std::memcpy(mName + 1, ascii.data(), n);
    }
    if (mCode != nullptr)
        *mCode = 0; // Roman
    if (uName != nullptr && uCount != nullptr && *uCount > 0) {
        const cmsUInt32Number bytes = cmsGetProfileInfo(profile->profile, cmsInfoDescription, "en", "US", nullptr, 0);
        std::vector<wchar_t> wide(bytes / sizeof(wchar_t) + 1, L'\0');
        cmsGetProfileInfo(profile->profile, cmsInfoDescription, "en", "US", wide.data(),
                          cmsUInt32Number(wide.size() * sizeof(wchar_t)));
        wide.back() = L'\0';
        std::u16string units;
        for (const wchar_t* c = wide.data(); *c != L'\0'; ++c)
            tarvik::utf::appendUTF16(units, char32_t(*c));
        const std::size_t n = std::min<std::size_t>(units.size(), *uCount - 1);
        std::memcpy(uName, units.data(), n * sizeof(char16_t));
        uName[n] = 0;
        *uCount = n + 1;
    }
    return 0;
}

namespace {

// A world through the profiles, each at its intent.
CMError makeWorld(CMWorldRef* world, const CMProfileRef* refs, const std::uint32_t* intents, std::uint32_t n,
                  std::uint32_t quality)
{
    std::vector<cmsHPROFILE> profiles(n);
    std::vector<cmsUInt32Number> engineIntents(intents, intents + n);
    std::vector<cmsBool> blackPoint(n, FALSE);
    std::vector<cmsFloat64Number> adaptation(n, 1.0);
    for (std::uint32_t i = 0; i < n; ++i) {
        if (refs[i] == nullptr)
            return cmParamErr;
        profiles[i] = refs[i]->profile;
    }
    CMAppleProfileHeader first;
    CMAppleProfileHeader last;
    CMGetProfileHeader(refs[0], &first);
    CMGetProfileHeader(refs[n - 1], &last);
    const cmsUInt32Number in = entryFormat(first.cm2.dataColorSpace);
    const cmsUInt32Number out = entryFormat(last.cm2.dataColorSpace);
    if (in == 0 || out == 0)
        return cmCantConcatenateError;
    cmsHTRANSFORM transform =
        cmsCreateExtendedTransform(nullptr, n, profiles.data(), blackPoint.data(), engineIntents.data(),
                                   adaptation.data(), nullptr, 0, in, out, qualityFlags(quality));
    if (transform == nullptr)
        return cmCantConcatenateError;
    auto* ref = new (std::nothrow) OpaqueCMWorldRef{transform};
    if (ref == nullptr) {
        cmsDeleteTransform(transform);
        return cmMemFullErr;
    }
    *world = ref;
    return 0;
}

} // namespace

CMError NCWConcatColorWorld(CMWorldRef* world, const NCMConcatProfileSet* set)
{
    if (world == nullptr || set == nullptr || set->profileCount == 0)
        return cmParamErr;
    const std::uint32_t n = set->profileCount;
    std::vector<CMProfileRef> profiles(n);
    std::vector<std::uint32_t> intents(n);
    const NCMConcatProfileSpec* const specs = set->profileSpecs;
    for (std::uint32_t i = 0; i < n; ++i) {
        profiles[i] = specs[i].profile;
        intents[i] = specs[i].renderingIntent;
    }
    const std::uint32_t quality = ((set->flags & set->flagsMask) & kQualityMask) >> 16;
    return makeWorld(world, profiles.data(), intents.data(), n, quality);
}

CMError NCWNewColorWorld(CMWorldRef* world, CMProfileRef source, CMProfileRef destination)
{
    if (world == nullptr || source == nullptr || destination == nullptr)
        return cmParamErr;
    CMAppleProfileHeader header;
    CMGetProfileHeader(source, &header);
    const CMProfileRef profiles[] = {source, destination};
    const std::uint32_t intents[] = {header.cm2.renderingIntent, header.cm2.renderingIntent};
    return makeWorld(world, profiles, intents, 2, (header.cm2.flags & kQualityMask) >> 16);
}

CMError CWMatchColors(CMWorldRef world, CMColor* colors, std::uint32_t count)
{
    if (world == nullptr || (colors == nullptr && count > 0))
        return cmParamErr;
    if (count > 0)
        cmsDoTransform(world->transform, colors, colors, count);
    return 0;
}

void CWDisposeColorWorld(CMWorldRef world)
{
    if (world == nullptr)
        return;
    cmsDeleteTransform(world->transform);
    delete world;
}
