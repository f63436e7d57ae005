#include "ICCProfileFarbtransformationsInterface1.h"
#include "IccProfileChain.h"
#include "TestImages.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using darkroom_test::Plane;

namespace {

const char* const kSrgb = "/usr/share/color/icc/sRGB.icc";
const char* const kWide = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc";
const char* const kGrey = "/usr/share/color/icc/Gray.icc";

bool Exists(const char* path)
{
    return access(path, R_OK) == 0;
}

// Runs the program with the fixed arguments (no shell), feeds it the text
// and returns what it printed; empty when it could not run.
std::string RunTool(const std::vector<std::string>& arguments, const std::string& input)
{
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0)
        return {};
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::vector<char*> argv;
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    std::string output;
    if (spawned == 0) {
        // The inputs are a few lines, far below a pipe's buffer.
        (void)!write(toChild[1], input.data(), input.size());
    }
    close(toChild[1]);
    char buffer[4096];
    ssize_t n = 0;
    while (spawned == 0 && (n = read(fromChild[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(n));
    close(fromChild[0]);
    int status = 0;
    if (spawned == 0)
        waitpid(pid, &status, 0);
    return spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : std::string();
}

std::vector<double> Numbers(const std::string& text)
{
    std::istringstream in(text);
    std::vector<double> v;
    double d = 0;
    while (in >> d)
        v.push_back(d);
    return v;
}

// A profile built by lcms2, as the bytes of an ICC file.
std::vector<unsigned char> Saved(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<unsigned char> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

std::unique_ptr<ICCProfileFarbtransformationsInterface1> Chain(const std::vector<const char*>& paths)
{
    auto icc = std::make_unique<ICCProfileFarbtransformationsInterface1>();
    for (const char* p : paths)
        EXPECT_EQ(icc->AddProfile(p, icRelativeColorimetric, icInterpTetrahedral, icXformLutColor, false), 0) << p;
    EXPECT_EQ(icc->InitTransformation(), 0);
    return icc;
}

constexpr int kMax = 4095;
// Colours of a 12-bit image: primaries, secondaries, greys, skin, sky, foliage.
const int kColours[][3] = {{4095, 0, 0},     {0, 4095, 0},       {0, 0, 4095},      {4095, 4095, 0},
                           {0, 4095, 4095},  {4095, 0, 4095},    {4095, 4095, 4095}, {2048, 2048, 2048},
                           {100, 100, 100},  {0, 0, 0},          {3100, 2300, 1900}, {1500, 2400, 3700},
                           {900, 1700, 400}, {2600, 1000, 3300}, {37, 4000, 1234},   {4000, 4000, 3990}};

}  // namespace

TEST(IccProfileTransform, SrgbToWideGamutAgreesWithTwoIndependentTools)
{
    for (const char* p : {kSrgb, kWide})
        if (!Exists(p))
            GTEST_SKIP() << p << " is missing (package icc-profiles-free)";
    const int n = static_cast<int>(std::size(kColours));
    Plane r(1, n), g(1, n), b(1, n);
    std::ostringstream byte, unit;
    byte.precision(10);
    unit.precision(10);
    for (int i = 0; i < n; ++i) {
        r.at(0, i) = static_cast<unsigned short>(kColours[i][0]);
        g.at(0, i) = static_cast<unsigned short>(kColours[i][1]);
        b.at(0, i) = static_cast<unsigned short>(kColours[i][2]);
        for (int k = 0; k < 3; ++k) {
            byte << kColours[i][k] * 255.0 / kMax << (k < 2 ? " " : "\n");
            unit << kColours[i][k] / double(kMax) << (k < 2 ? " " : "\n");
        }
    }
    auto icc = Chain({kSrgb, kWide});
    ASSERT_EQ(icc->Transformation(r.view(), g.view(), b.view(), kMax), 0);

    // transicc takes and gives RGB in 0 ... 255.
    const auto lcms = Numbers(RunTool({"transicc", "-t1", "-n", std::string("-i") + kSrgb, std::string("-o") + kWide},
                                  byte.str()));
    // Argyll: forward through the source profile to Lab, backward through
    // the destination profile, RGB in 0 ... 1.
    const auto lab = RunTool({"xicclu", "-v0", "-ff", "-ir", "-pl", kSrgb}, unit.str());
    const auto argyll = Numbers(RunTool({"xicclu", "-v0", "-fb", "-ir", "-pl", kWide}, lab));
    if (lcms.empty() || argyll.empty())
        GTEST_SKIP() << "transicc (liblcms2-utils) or xicclu (argyll) did not run";
    ASSERT_EQ(lcms.size(), 3u * n);
    ASSERT_EQ(argyll.size(), 3u * n);
    Plane* planes[3] = {&r, &g, &b};
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k) {
            const double ours = planes[k]->at(0, i);
            const auto clamp = [](double v) { return std::min<double>(kMax, std::max(0.0, v)); };
            EXPECT_NEAR(ours, clamp(lcms[3 * i + k] * kMax / 255.0), 1.0) << "transicc, colour " << i << " channel " << k;
            EXPECT_NEAR(ours, clamp(argyll[3 * i + k] * kMax), 1.0) << "xicclu, colour " << i << " channel " << k;
        }
    // The wide gamut holds sRGB's red with less red.
    EXPECT_LT(r.at(0, 0), 3600);
}

TEST(IccProfileTransform, LabAndXyzOutputsFollowTheDocumentedEncoding)
{
    auto srgb = Saved(cmsCreate_sRGBProfile());
    struct Case
    {
        const char* name;
        std::vector<unsigned char> pcs;
        double white[3];  // of sRGB's white (1, 1, 1), encoded
    };
    const Case cases[] = {
        {"Lab", Saved(cmsCreateLab4Profile(nullptr)), {1.0, 128.0 / 255.0, 128.0 / 255.0}},
        {"XYZ", Saved(cmsCreateXYZProfile()), {0.9642 * 32768 / 65535, 1.0 * 32768 / 65535, 0.8249 * 32768 / 65535}},
    };
    for (auto c : cases) {
        ICCProfileFarbtransformationsInterface1 icc;
        auto source = srgb;
        ASSERT_EQ(icc.AddProfile(source.data(), static_cast<unsigned>(source.size()), icRelativeColorimetric,
                                 icInterpLinear, icXformLutColor, true),
                  0)
            << c.name;
        ASSERT_EQ(icc.AddProfile(c.pcs.data(), static_cast<unsigned>(c.pcs.size()), icRelativeColorimetric,
                                 icInterpLinear, icXformLutColor, true),
                  0)
            << c.name;
        // The blocks were read at once.
        std::fill(source.begin(), source.end(), 0);
        std::fill(c.pcs.begin(), c.pcs.end(), 0);
        ASSERT_EQ(icc.InitTransformation(), 0) << c.name;
        double o[3] = {};
        ASSERT_EQ(icc.Transformation(1.0, 1.0, 1.0, o[0], o[1], o[2]), 0) << c.name;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(o[k], c.white[k], 2e-3) << c.name << " " << k;

        Plane r(1, 1, 65535), g(1, 1, 65535), b(1, 1, 65535);
        ASSERT_EQ(icc.Transformation(r.view(), g.view(), b.view(), 65535), 0) << c.name;
        EXPECT_NEAR(r.at(0, 0), c.white[0] * 65535, 100) << c.name;
        EXPECT_NEAR(g.at(0, 0), c.white[1] * 65535, 100) << c.name;
        EXPECT_NEAR(b.at(0, 0), c.white[2] * 65535, 100) << c.name;
    }
    // A mid grey's a* and b* are 0 in Lab, its L* near 53.4.
    ICCProfileFarbtransformationsInterface1 icc;
    auto lab = Saved(cmsCreateLab4Profile(nullptr));
    icc.AddProfile(srgb.data(), static_cast<unsigned>(srgb.size()), icPerceptual, icInterpLinear, icXformLutColor,
                   false);
    icc.AddProfile(lab.data(), static_cast<unsigned>(lab.size()), icPerceptual, icInterpLinear, icXformLutColor,
                   false);
    icc.InitTransformation();
    double o[3] = {};
    icc.Transformation(0.5, 0.5, 0.5, o[0], o[1], o[2]);
    EXPECT_NEAR(o[0] * 100, 53.39, 0.05);
    EXPECT_NEAR(o[1] * 255 - 128, 0.0, 0.01);
    EXPECT_NEAR(o[2] * 255 - 128, 0.0, 0.01);
}

TEST(IccProfileTransform, ChainStatesAndRefusals)
{
    ICCProfileFarbtransformationsInterface1 icc;
    int major = 0, minor = 0, revision = 0;
    EXPECT_EQ(icc.GetVersion(major, minor, revision), 0);
    EXPECT_EQ(revision, 2);
    EXPECT_EQ(icc.ResetProfile(), 0);
    EXPECT_EQ(icc.cmm, nullptr);

    // Nothing to convert with: no chain, then a chain without a profile.
    double o[3] = {7, 7, 7};
    Plane r(2, 2, 100), g(2, 2, 100), b(2, 2, 100);
    EXPECT_EQ(icc.Transformation(0.5, 0.5, 0.5, o[0], o[1], o[2]), -1);
    EXPECT_EQ(icc.InitTransformation(), -1);
    EXPECT_EQ(icc.AddProfile("/nonexistent/profile.icc", icPerceptual, icInterpLinear, icXformLutColor, false),
              kIccCantOpenProfile);
    ASSERT_NE(icc.cmm, nullptr);
    EXPECT_EQ(icc.cmm->ProfileCount(), 0u);
    EXPECT_EQ(icc.InitTransformation(), -1);
    EXPECT_EQ(icc.Transformation(r.view(), g.view(), b.view(), 255), -1);
    EXPECT_EQ(o[0], 7);
    EXPECT_EQ(r.at(0, 0), 100);

    auto srgb = Saved(cmsCreate_sRGBProfile());
    unsigned char junk[200] = {};
    EXPECT_EQ(icc.AddProfile(junk, sizeof junk, icPerceptual, icInterpLinear, icXformLutColor, false),
              kIccCantOpenProfile);
    EXPECT_EQ(icc.AddProfile(srgb.data(), static_cast<unsigned>(srgb.size()), static_cast<icRenderingIntent>(7),
                             icInterpLinear, icXformLutColor, false),
              kIccBadArgument);
    EXPECT_EQ(icc.AddProfile(srgb.data(), static_cast<unsigned>(srgb.size()), icPerceptual, icInterpLinear,
                             icXformLutGamut, false),
              kIccBadArgument);
    // A header naming a colour space no profile has (bytes 16 to 19).
    auto unknownSpace = srgb;
    const unsigned char odd[4] = {0xca, 0x47, 0x3b, 0xbb};
    std::copy(odd, odd + 4, unknownSpace.begin() + 16);
    EXPECT_EQ(icc.AddProfile(unknownSpace.data(), static_cast<unsigned>(unknownSpace.size()), icPerceptual,
                             icInterpLinear, icXformLutColor, false),
              kIccCantOpenProfile);
    EXPECT_EQ(icc.cmm->ProfileCount(), 0u);

    // sRGB to its connection space, then back to sRGB: the chain ends in RGB,
    // where a grey profile cannot continue.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(icc.AddProfile(srgb.data(), static_cast<unsigned>(srgb.size()), icPerceptual, icInterpLinear,
                                 icXformLutColor, false),
                  kIccOk);
    if (Exists(kGrey)) {
        EXPECT_EQ(icc.AddProfile(kGrey, icPerceptual, icInterpLinear, icXformLutColor, false), kIccBadSpaceLink);
    }
    EXPECT_EQ(icc.cmm->ProfileCount(), 2u);
    ASSERT_EQ(icc.InitTransformation(), 0);
    EXPECT_EQ(icc.Transformation(0.25, 0.5, 0.75, o[0], o[1], o[2]), 0);
    EXPECT_NEAR(o[0], 0.25, 1e-3);
    EXPECT_NEAR(o[2], 0.75, 1e-3);

    // Planes of different sizes and a maximum below 1 are refused.
    Plane small(1, 2, 100);
    EXPECT_EQ(icc.Transformation(r.view(), small.view(), b.view(), 255), -1);
    EXPECT_EQ(icc.Transformation(r.view(), g.view(), b.view(), 0), -1);
    EXPECT_EQ(r.at(0, 0), 100);

    EXPECT_EQ(icc.ResetProfile(), 0);
    EXPECT_EQ(icc.cmm, nullptr);
}

TEST(IccProfileTransform, ResultsOutsideTheRangeAreStoredAtItsEnds)
{
    // A wide-gamut profile with unbounded curves, built in code; its green
    // lies outside sRGB: red and blue below 0 there.
    const cmsCIExyY d65{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    const cmsFloat64Number gamma[1] = {2.2};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 1, gamma);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    auto wide = Saved(cmsCreateRGBProfile(&d65, &primaries, curves));
    cmsFreeToneCurve(curve);
    auto srgb = Saved(cmsCreate_sRGBProfile());
    ICCProfileFarbtransformationsInterface1 icc;
    for (auto* p : {&wide, &srgb})
        ASSERT_EQ(icc.AddProfile(p->data(), static_cast<unsigned>(p->size()), icRelativeColorimetric,
                                 icInterpTetrahedral, icXformLutColor, false),
                  0);
    ASSERT_EQ(icc.InitTransformation(), 0);
    double o[3] = {};
    ASSERT_EQ(icc.Transformation(0.0, 1.0, 0.0, o[0], o[1], o[2]), 0);
    EXPECT_LT(o[0], 0.0);
    EXPECT_LT(o[2], 0.0);
    Plane r(1, 2), g(1, 2, 1000), b(1, 2);
    g.at(0, 1) = 500;
    ASSERT_EQ(icc.Transformation(r.view(), g.view(), b.view(), 1000), 0);
    EXPECT_EQ(r.at(0, 0), 0);
    EXPECT_GE(g.at(0, 0), 999);
    EXPECT_EQ(b.at(0, 0), 0);
    EXPECT_EQ(r.at(0, 1), 0);
    EXPECT_GT(g.at(0, 1), 500);
}
