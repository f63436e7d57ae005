// Stand-in for the platform's colour-management service, over lcms2: ICC
// profiles opened from a file or from memory, their header and raw tag data,
// their descriptions, and colour worlds that convert buffers of 8-byte colour
// entries in place from one profile to another.
//
// Statuses are 0 for success or one of the negative codes below. Headers are
// handed out in host byte order; tag data is the profile's raw bytes (ICC
// byte order, big-endian). Colour entries hold three (RGB, XYZ, Lab and other
// three-channel spaces), four (CMYK) or one (grey) unsigned 16-bit component
// at full scale; the rest of the 8 bytes is left as it is. XYZ components
// are 1.15 fixed point (0x8000 is 1.0), Lab components L 0..100 and a, b
// -128..127 over 0..0xFFFF.
//
// A colour world may be used from several threads at once; a profile is used
// by one thread at a time.
#pragma once

#include <cstdint>

struct OpaqueCMProfileRef;
struct OpaqueCMWorldRef;
using CMProfileRef = OpaqueCMProfileRef*;
using CMWorldRef = OpaqueCMWorldRef*;
using CMError = std::int32_t;
using CMOSType = std::uint32_t;

constexpr CMError cmParamErr = -50;
constexpr CMError cmMemFullErr = -108;
constexpr CMError cmFileNotFoundErr = -43;
// The profile's bytes are not a profile the engine can use.
constexpr CMError cmProfileError = -170;
// The profiles cannot be joined into a colour world.
constexpr CMError cmCantConcatenateError = -182;
constexpr CMError cmElementTagNotFound = -4200;
constexpr CMError cmInvalidProfileLocation = -4205;

// Profile locations.
constexpr short cmPathBasedProfile = 5;
constexpr short cmBufferBasedProfile = 6;
constexpr unsigned kCMPathLocationSize = 1024;

struct CMPathLocation {
    char path[kCMPathLocationSize]; // zero-terminated UTF-8
};

struct CMBufferLocation {
    const void* buffer;
    std::uint32_t size;
};

struct CMProfileLocation {
    short locType;
    union {
        CMPathLocation pathLoc;
        CMBufferLocation bufferLoc;
    } u;
};

struct CMDateTime {
    std::uint16_t year;
    std::uint16_t month;
    std::uint16_t dayOfTheMonth;
    std::uint16_t hours;
    std::uint16_t minutes;
    std::uint16_t seconds;
};

struct CMFixedXYZColor {
    std::int32_t X; // s15.16
    std::int32_t Y;
    std::int32_t Z;
};

// The 128-byte ICC profile header, field by field in host order.
struct CM2Header {
    std::uint32_t size;
    CMOSType CMMType;
    std::uint32_t profileVersion;
    CMOSType profileClass;
    CMOSType dataColorSpace;
    CMOSType profileConnectionSpace;
    CMDateTime dateTime;
    CMOSType CS2profileSignature;
    CMOSType platform;
    std::uint32_t flags; // bits 16 and 17: quality (0 normal, 1 draft, 2 best)
    CMOSType deviceManufacturer;
    std::uint32_t deviceModel;
    std::uint32_t deviceAttributes[2];
    std::uint32_t renderingIntent;
    CMFixedXYZColor white;
    CMOSType creator;
    std::uint8_t profileID[16];
    std::uint8_t reserved[28];
};

struct CMAppleProfileHeader {
    CM2Header cm2;
};

struct CMRGBColor {
    std::uint16_t red;
    std::uint16_t green;
    std::uint16_t blue;
};

struct CMCMYKColor {
    std::uint16_t cyan;
    std::uint16_t magenta;
    std::uint16_t yellow;
    std::uint16_t black;
};

struct CMXYZColor {
    std::uint16_t X;
    std::uint16_t Y;
    std::uint16_t Z;
};

struct CMLabColor {
    std::uint16_t L;
    std::uint16_t a;
    std::uint16_t b;
};

struct CMGrayColor {
    std::uint16_t gray;
};

union CMColor {
    CMRGBColor rgb;
    CMCMYKColor cmyk;
    CMXYZColor XYZ;
    CMLabColor Lab;
    CMGrayColor gray;
    std::uint16_t component[4];
};
static_assert(sizeof(CMColor) == 8, "a colour entry is 8 bytes");

// One profile of a concatenated world, with the intent it is used at.
struct NCMConcatProfileSpec {
    std::uint32_t renderingIntent;
    std::uint32_t transformTag; // 1 device to connection space, 2 the way back
    CMProfileRef profile;
};

// A chain of profiles; profileSpecs holds profileCount entries (the record is
// allocated with room for them).
struct NCMConcatProfileSet {
    CMOSType cmm;     // 0: any
    std::uint32_t flags; // quality in bits 16 and 17, under the mask
    std::uint32_t flagsMask;
    std::uint32_t profileCount;
    NCMConcatProfileSpec profileSpecs[1];
};

// The bytes a profile set of n profiles needs.
constexpr unsigned long NCMConcatProfileSetSize(std::uint32_t n)
{
    return sizeof(NCMConcatProfileSet) + (n > 1 ? n - 1 : 0) * sizeof(NCMConcatProfileSpec);
}

CMError CMOpenProfile(CMProfileRef* profile, const CMProfileLocation* location);
CMError CMCloseProfile(CMProfileRef profile);
// The system's profile for a colour space; 'Lab ' only.
CMError CMGetDefaultProfileBySpace(CMOSType space, CMProfileRef* profile);
CMError CMGetProfileHeader(CMProfileRef profile, CMAppleProfileHeader* header);
CMError CMSetProfileHeader(CMProfileRef profile, const CMAppleProfileHeader* header);
// With null data, answers the element's size; otherwise copies at most the
// given size and answers the count copied.
CMError CMGetProfileElement(CMProfileRef profile, CMOSType tag, std::uint32_t* elementSize, void* elementData);
// The description as ASCII (zero-terminated, the count in: capacity, out:
// bytes stored with the zero), as a length-prefixed Mac Roman name with its
// script code, and as UTF-16 (count in units, the same way). Any output may
// be null.
CMError CMGetProfileDescriptions(CMProfileRef profile, char* aName, std::uint32_t* aCount, unsigned char* mName,
                                 short* mCode, std::uint16_t* uName, unsigned long* uCount);

// A world from the source to the destination profile, at the source header's
// rendering intent and quality.
CMError NCWNewColorWorld(CMWorldRef* world, CMProfileRef source, CMProfileRef destination);
CMError NCWConcatColorWorld(CMWorldRef* world, const NCMConcatProfileSet* profileSet);
// Converts count entries in place.
CMError CWMatchColors(CMWorldRef world, CMColor* colors, std::uint32_t count);
void CWDisposeColorWorld(CMWorldRef world);
