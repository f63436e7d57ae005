#include "TKFourCC.h"
#include "TKIccProfile.h"
#include "TKPath.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <vector>

// Profiles are made here with lcms2, or taken from the free profiles Debian
// ships in /usr/share/color/icc.

namespace {

const std::string kShipped = "/usr/share/color/icc/";

// An open profile that closes itself.
class Profile {
public:
    Profile() = default;
    explicit Profile(const std::vector<std::uint8_t>& bytes) { mStatus = TKOpenIccProfile(bytes.data(), bytes.size(), &mRef); }
    explicit Profile(const std::string& path) { mStatus = TKOpenIccProfile(pathOf(path), &mRef); }
    ~Profile()
    {
        if (mRef != nullptr)
            TKCloseIccProfile(mRef);
    }
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;
    OpaqueCMProfileRef*& ref() { return mRef; }
    int status() const { return mStatus; }

private:
    OpaqueCMProfileRef* mRef = nullptr;
    int mStatus = 0;
};

std::vector<std::uint8_t> save(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// An RGB profile with sRGB primaries, the given green curve and a description.
std::vector<std::uint8_t> rgbProfile(cmsToneCurve* curve, double version = 2.1)
{
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsSetProfileVersion(profile, version);
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", "Test RGB");
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
    cmsMLUfree(description);
    cmsFreeToneCurve(curve);
    return save(profile);
}

// A profile whose 'gTRC' element is the given bytes.
std::vector<std::uint8_t> rawCurveProfile(const std::vector<std::uint8_t>& element)
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetDeviceClass(profile, cmsSigDisplayClass);
    cmsSetColorSpace(profile, cmsSigRgbData);
    cmsSetPCS(profile, cmsSigXYZData);
    cmsWriteRawTag(profile, cmsSigGreenTRCTag, element.data(), cmsUInt32Number(element.size()));
    return save(profile);
}

std::vector<std::uint8_t> curveElement(const char* type, std::uint32_t count, const std::vector<std::uint16_t>& entries)
{
    std::vector<std::uint8_t> element(type, type + 4);
    element.resize(8, 0);
    for (int shift = 24; shift >= 0; shift -= 8)
        element.push_back(std::uint8_t(count >> shift));
    for (std::uint16_t e : entries) {
        element.push_back(std::uint8_t(e >> 8));
        element.push_back(std::uint8_t(e));
    }
    return element;
}

std::vector<std::uint16_t> powerCurve(int n, double gamma)
{
    std::vector<std::uint16_t> entries(std::size_t(n), 0);
    for (int j = 0; j < n; ++j)
        entries[std::size_t(j)] = std::uint16_t(std::lround(65535.0 * std::pow(double(j) / (n - 1), gamma)));
    return entries;
}

bool haveShippedProfiles() { return std::filesystem::exists(kShipped + "sRGB.icc"); }

} // namespace

TEST(TKIccProfile, GammaOfTheGreenToneCurve)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> element;
        int status;
        double gamma;
    };
    const Case cases[] = {
        {"one 8.8 entry", curveElement("curv", 1, {563}), 0, 2.19921875},
        {"256 entries of x^2.2", curveElement("curv", 256, powerCurve(256, 2.2)), 0, 2.2},
        {"parametric curve", curveElement("para", 0, {0, 0, 2, 0x3333}), -108, 0},
        {"no entries", curveElement("curv", 0, {}), -50, 0},
        {"count beyond the data", curveElement("curv", 100, {0, 1, 2}), -50, 0},
        {"all entries zero", curveElement("curv", 3, {0, 0, 0}), -50, 0},
        {"cut before the count", {'c', 'u', 'r', 'v', 0, 0, 0, 0}, -50, 0},
    };
    for (const Case& c : cases) {
        Profile profile(rawCurveProfile(c.element));
        ASSERT_EQ(profile.status(), 0) << c.name;
        double gamma = -1;
        EXPECT_EQ(TKGetIccProfileGammaFromTRC(profile.ref(), &gamma), c.status) << c.name;
        if (c.status == 0) // entries rounded to 16 bits move the fit a little
            EXPECT_NEAR(gamma, c.gamma, 0.01) << c.name;
        else
            EXPECT_EQ(gamma, -1) << c.name;
    }
    // A first entry that is not 0 takes ln 0 into the fit.
    Profile shifted(rawCurveProfile(curveElement("curv", 3, {10, 20, 30})));
    double gamma = 0;
    EXPECT_EQ(TKGetIccProfileGammaFromTRC(shifted.ref(), &gamma), 0);
    EXPECT_TRUE(std::isnan(gamma));
}

TEST(TKIccProfile, CurvesWrittenByTheEngineAreReadBack)
{
    // Version 2 profiles carry a gamma as a one-entry 'curv'; version 4 ones
    // write it as 'para', which is not read.
    Profile v2(rgbProfile(cmsBuildGamma(nullptr, 2.19921875)));
    double gamma = 0;
    EXPECT_EQ(TKGetIccProfileGammaFromTRC(v2.ref(), &gamma), 0);
    EXPECT_DOUBLE_EQ(gamma, 2.19921875);
    Profile v4(rgbProfile(cmsBuildGamma(nullptr, 2.2), 4.3));
    EXPECT_EQ(TKGetIccProfileGammaFromTRC(v4.ref(), &gamma), -108);
    Profile tabulated(rgbProfile(cmsBuildTabulatedToneCurve16(nullptr, 256, powerCurve(256, 1.8).data())));
    EXPECT_EQ(TKGetIccProfileGammaFromTRC(tabulated.ref(), &gamma), 0);
    EXPECT_NEAR(gamma, 1.8, 0.005);
}

TEST(TKIccProfile, HeaderFactsWithTheirFallBacks)
{
    Profile rgb(rgbProfile(cmsBuildGamma(nullptr, 2.2)));
    EXPECT_EQ(TKGetIccProfileDeviceColorSpace(rgb.ref()), tk_fourcc("RGB "));
    EXPECT_EQ(TKGetIccProfileNumDeviceColorChannels(rgb.ref()), 3U);
    EXPECT_EQ(TKSetIccProfileProperties(rgb.ref(), 2, 1), 0);
    EXPECT_EQ(TKGetIccProfileRenderingIntent(rgb.ref()), 1U);
    CMAppleProfileHeader header;
    ASSERT_EQ(CMGetProfileHeader(rgb.ref(), &header), 0);
    EXPECT_EQ(header.cm2.flags & 0x30000, 0x20000U);
    EXPECT_EQ(header.cm2.CS2profileSignature, tk_fourcc("acsp"));

    OpaqueCMProfileRef* lab = nullptr;
    ASSERT_EQ(TKGetLabProfileRef(&lab), 0);
    EXPECT_EQ(TKGetIccProfileDeviceColorSpace(lab), tk_fourcc("Lab "));
    EXPECT_EQ(TKGetIccProfileNumDeviceColorChannels(lab), 3U);
    TKCloseIccProfile(lab);

    cmsHPROFILE cmyk = cmsCreateInkLimitingDeviceLink(cmsSigCmykData, 300);
    Profile ink(save(cmyk));
    EXPECT_EQ(TKGetIccProfileNumDeviceColorChannels(ink.ref()), 4U);

    OpaqueCMProfileRef* none = nullptr;
    EXPECT_EQ(TKGetIccProfileDeviceColorSpace(none), tk_fourcc("????"));
    EXPECT_EQ(TKGetIccProfileNumDeviceColorChannels(none), 3U);
    EXPECT_EQ(TKGetIccProfileRenderingIntent(none), 0U);
}

// A file's colour space is any 32-bit word: one the engine does not know,
// also one past the range of its colour-space type, makes no world.
TEST(TKIccProfile, AColourSpaceTheEngineDoesNotKnowMakesNoWorld)
{
    OpaqueCMProfileRef* lab = nullptr;
    ASSERT_EQ(TKGetLabProfileRef(&lab), 0);
    for (const std::uint32_t space : {0xB9B4C359u, tk_fourcc("abcd")}) {
        std::vector<std::uint8_t> bytes = rgbProfile(cmsBuildGamma(nullptr, 2.2));
        for (int i = 0; i < 4; ++i)
            bytes[16 + std::size_t(i)] = std::uint8_t(space >> (24 - 8 * i));
        Profile odd(bytes);
        ASSERT_EQ(odd.status(), 0) << std::hex << space;
        OpaqueCMWorldRef* world = nullptr;
        EXPECT_EQ(TKConcatIccColorWorld(&world, odd.ref(), lab, 0, 0), cmCantConcatenateError) << std::hex << space;
        EXPECT_EQ(TKConcatIccColorWorld(&world, lab, odd.ref(), 0, 0), cmCantConcatenateError) << std::hex << space;
    }
    TKCloseIccProfile(lab);
}

TEST(TKIccProfile, ColorantsFormTheMatrixByColumns)
{
    Profile rgb(rgbProfile(cmsBuildGamma(nullptr, 2.2)));
    double matrix[3][3] = {};
    ASSERT_EQ(TKGetIccProfileColorantsMatrix(rgb.ref(), matrix), 0);
    double red[3];
    ASSERT_EQ(TKGetIccProfileColorant(rgb.ref(), tk_fourcc("rXYZ"), red), 0);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(matrix[row][0], red[row]);
    EXPECT_NEAR(matrix[1][0] + matrix[1][1] + matrix[1][2], 1.0, 0.002);
    EXPECT_GT(matrix[0][0], matrix[0][2]); // red carries more X than blue
    double unused[3] = {};
    EXPECT_EQ(TKGetIccProfileColorant(rgb.ref(), tk_fourcc("kXYZ"), unused), cmElementTagNotFound);
}

TEST(TKIccProfile, DescriptionsInThreeForms)
{
    Profile rgb(rgbProfile(cmsBuildGamma(nullptr, 2.2)));
    char ascii[256];
    unsigned int asciiCount = sizeof ascii;
    unsigned char mac[256];
    short script = -1;
    unsigned short unicode[256];
    unsigned long unicodeCount = 256;
    ASSERT_EQ(TKGetIccProfileDescriptions(rgb.ref(), ascii, &asciiCount, mac, &script, unicode, &unicodeCount), 0);
    EXPECT_STREQ(ascii, "Test RGB");
    EXPECT_EQ(asciiCount, 9U);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(mac + 1), mac[0]), "Test RGB");
    EXPECT_EQ(script, 0);
    EXPECT_EQ(unicodeCount, 9UL);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(unicode)), u"Test RGB");
    unsigned int small = 5;
    ASSERT_EQ(TKGetIccProfileDescriptions(rgb.ref(), ascii, &small, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_STREQ(ascii, "Test");
}

TEST(TKIccProfile, ShippedProfiles)
{
    if (!haveShippedProfiles())
        GTEST_SKIP() << "icc-profiles-free is not installed";
    Profile adobe(kShipped + "compatibleWithAdobeRGB1998.icc");
    ASSERT_EQ(adobe.status(), 0);
    double gamma = 0;
    EXPECT_EQ(TKGetIccProfileGammaFromTRC(adobe.ref(), &gamma), 0);
    EXPECT_DOUBLE_EQ(gamma, 2.19921875);
    Profile srgb(kShipped + "sRGB.icc");
    EXPECT_EQ(TKGetIccProfileGammaFromTRC(srgb.ref(), &gamma), 0);
    // The curve's linear toe pulls the fitted slope below the 2.4 of its power part.
    EXPECT_GT(gamma, 1.5);
    EXPECT_LT(gamma, 2.4);
    double matrix[3][3];
    ASSERT_EQ(TKGetIccProfileColorantsMatrix(srgb.ref(), matrix), 0);
    EXPECT_NEAR(matrix[1][0] + matrix[1][1] + matrix[1][2], 1.0, 0.002);
    Profile gray(kShipped + "Gray.icc");
    EXPECT_EQ(TKGetIccProfileNumDeviceColorChannels(gray.ref()), 1U);
    Profile lab(kShipped + "ITULab.icc");
    EXPECT_EQ(TKGetIccProfileNumDeviceColorChannels(lab.ref()), 3U);
    Profile missing(kShipped + "no-such-profile.icc");
    EXPECT_EQ(missing.status(), -43);
}

TEST(TKIccProfile, ColorWorldAgreesWithTheEnginesOwnCalculator)
{
    if (!haveShippedProfiles())
        GTEST_SKIP() << "icc-profiles-free is not installed";
    if (std::system("command -v transicc >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "transicc (liblcms2-utils) is not installed";
    const std::string source = kShipped + "sRGB.icc";
    const std::string target = kShipped + "compatibleWithAdobeRGB1998.icc";
    std::mt19937 random(1234);
    std::vector<std::array<int, 3>> samples = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 128, 255}};
    for (int i = 0; i < 20; ++i)
        samples.push_back({int(random() % 256), int(random() % 256), int(random() % 256)});

    TempFolder tmp;
    std::ostringstream input;
    for (const auto& s : samples)
        input << s[0] << " " << s[1] << " " << s[2] << "\n";
    writeFile(tmp / "in.txt", input.str());
    const std::string command = "transicc -n -t1 -i " + source + " -o " + target + " < " + (tmp / "in.txt") +
                                " > " + (tmp / "out.txt") + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::istringstream expected(readFile(tmp / "out.txt"));

    Profile from(source);
    Profile to(target);
    OpaqueCMWorldRef* world = nullptr;
    ASSERT_EQ(TKConcatIccColorWorld(&world, from.ref(), to.ref(), 1, 0), 0);
    std::vector<CMColor> colors(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        colors[i].rgb = {std::uint16_t(samples[i][0] * 257), std::uint16_t(samples[i][1] * 257),
                         std::uint16_t(samples[i][2] * 257)};
    ASSERT_EQ(CWMatchColors(world, colors.data(), std::uint32_t(colors.size())), 0);
    CWDisposeColorWorld(world);
    // The calculator computes in floating point; the world uses the engine's
    // 16-bit tables, whose steep start of an output curve leaves a few steps
    // of difference in the deepest shadows.
    const auto tolerance = [](double value) { return value < 16.0 ? 4.0 : 1.0; };
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double expectedRGB[3];
        ASSERT_TRUE(expected >> expectedRGB[0] >> expectedRGB[1] >> expectedRGB[2]) << i;
        const std::uint16_t got[3] = {colors[i].rgb.red, colors[i].rgb.green, colors[i].rgb.blue};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[k] / 257.0, expectedRGB[k], tolerance(expectedRGB[k])) << i << " " << k;
    }

    // The world from the header's own intent, to Lab.
    OpaqueCMProfileRef* lab = nullptr;
    ASSERT_EQ(TKGetLabProfileRef(&lab), 0);
    ASSERT_EQ(NCWNewColorWorld(&world, from.ref(), lab), 0);
    CMColor white{};
    white.rgb = {65535, 65535, 65535};
    ASSERT_EQ(CWMatchColors(world, &white, 1), 0);
    EXPECT_NEAR(white.Lab.L / 65535.0 * 100.0, 100.0, 0.5);
    CWDisposeColorWorld(world);
    TKCloseIccProfile(lab);
}
