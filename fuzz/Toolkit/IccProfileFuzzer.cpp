// ICC profiles opened from arbitrary bytes, as a raw file's embedded profile
// or a profile file is: the header facts, the descriptions, the colorant and
// tone-curve tags, and a colour world to and from Lab that converts a few
// colours.
//
// Input: one shaping byte, then the profile. Bit 0 of the shaping byte makes
// the header's size field and signature right, so that the tag readers are
// reached; bits 1 and 2 pick the rendering intent, bits 3 and 4 the quality.
#include "TKIccProfile.h"

#include "TKFourCC.h"

#include <cstring>
#include <vector>

namespace {

void PutBE32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = std::uint8_t(value >> (24 - 8 * i));
}

OpaqueCMProfileRef* Lab()
{
    static OpaqueCMProfileRef* const lab = [] {
        OpaqueCMProfileRef* made = nullptr;
        TKGetLabProfileRef(&made);
        return made;
    }();
    return lab;
}

void Convert(OpaqueCMProfileRef* from, OpaqueCMProfileRef* to, unsigned int intent)
{
    OpaqueCMWorldRef* world = nullptr;
    if (TKConcatIccColorWorld(&world, from, to, intent, 0) != 0)
        return;
    CMColor colours[4] = {};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 4; ++c)
            colours[i].component[c] = std::uint16_t(0x5555 * i);
    CWMatchColors(world, colours, 4);
    CWDisposeColorWorld(world);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t shape = data[0];
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    if ((shape & 1) && bytes.size() >= 128) {
        PutBE32(bytes, 0, std::uint32_t(bytes.size()));
        PutBE32(bytes, 36, tk_fourcc("acsp"));
    }
    OpaqueCMProfileRef* profile = nullptr;
    if (TKOpenIccProfile(bytes.data(), bytes.size(), &profile) != 0)
        return 0;

    char ascii[64];
    unsigned int asciiCount = sizeof ascii;
    unsigned char mac[256];
    short script = 0;
    unsigned short unicode[64];
    unsigned long unicodeCount = 64;
    TKGetIccProfileDescriptions(profile, ascii, &asciiCount, mac, &script, unicode, &unicodeCount);
    TKGetIccProfileNumDeviceColorChannels(profile);
    TKGetIccProfileRenderingIntent(profile);
    double xyz[3];
    TKGetIccProfileColorant(profile, tk_fourcc("wtpt"), xyz);
    double matrix[3][3];
    TKGetIccProfileColorantsMatrix(profile, matrix);
    double gamma = 0;
    TKGetIccProfileGammaFromTRC(profile, &gamma);

    const unsigned int intent = (shape >> 1) & 3;
    TKSetIccProfileProperties(profile, (shape >> 3) & 3, intent);
    if (OpaqueCMProfileRef* lab = Lab()) {
        Convert(profile, lab, intent);
        Convert(lab, profile, intent);
    }
    TKCloseIccProfile(profile);
    return 0;
}
