#include "ColorTestSupport.h"
#include "ImgICCOp.h"
#include "ImgLibTestSupport.h"
#include "ImgPage.h"
#include "ImgSaturationOp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {

// Worlds between the image profile and an XYZ profile, made and disposed
// here as a colour-world manager would.
class TestSaturationOp : public ImgSaturationOp {
public:
    explicit TestSaturationOp(CMProfileRef xyz) : mXyz(xyz) {}
    ~TestSaturationOp() override { DropColorWorlds(); }
    CMError CreateColorWorld(CMProfileRef profile, CMWorldRef& xyzWorld, CMWorldRef& outputWorld) override
    {
        ++created;
        const CMError status = NCWNewColorWorld(&xyzWorld, profile, mXyz);
        return status != 0 ? status : NCWNewColorWorld(&outputWorld, mXyz, profile);
    }
    void DisposeColorWorld(CMWorldRef xyzWorld, CMWorldRef outputWorld) override
    {
        ++disposed;
        CWDisposeColorWorld(xyzWorld);
        CWDisposeColorWorld(outputWorld);
    }
    int created = 0;
    int disposed = 0;

private:
    CMProfileRef mXyz;
};

class TestIccOp : public ImgICCOp {
public:
    using ImgICCOp::ImgICCOp;
    ~TestIccOp() override { DropColorWorld(); }
    CMError CreateColorWorld(CMProfileRef source, CMProfileRef output, std::uint32_t intent,
                             CMWorldRef& world) override
    {
        intents.push_back(intent);
        NCMConcatProfileSet set{};
        // Room for the second profile follows the record.
        std::vector<unsigned char> storage(NCMConcatProfileSetSize(2));
        auto* profiles = reinterpret_cast<NCMConcatProfileSet*>(storage.data());
        *profiles = set;
        profiles->profileCount = 2;
        profiles->profileSpecs[0] = {intent, 1, source};
        (&profiles->profileSpecs[0])[1] = {intent, 2, output};
        return NCWConcatColorWorld(&world, profiles);
    }
    void DisposeColorWorld(CMWorldRef world) override { CWDisposeColorWorld(world); }
    std::vector<std::uint32_t> intents;
};

std::vector<Rgb> RedBlueRamp()
{
    // Red 200 and blue 220 with every green: one of them has a grey of 150.
    std::vector<Rgb> pixels;
    for (std::uint32_t g = 0; g < 256; ++g)
        pixels.push_back({200, g, 220});
    return pixels;
}

} // namespace

TEST(ImgSaturationOp, ChannelsMoveFromTheGreyOfEqualLuminance)
{
    const TestProfile srgb(SrgbBytes()), xyz(XyzBytes());
    const std::vector<Rgb> pixels = RedBlueRamp();
    std::unique_ptr<ProfiledImage> source(ProfiledImageOf(pixels, 8, srgb.Get()));
    TestSaturationOp op(xyz.Get());
    op.SetInput(source.get(), 0);
    op.SetSaturation(ImgColor(0, 0, 0));
    const ImgPixmap grey = FetchAll(op);

    // The grey is sRGB's green for XYZ (Y, Y, Y) of the pixel, as lcms2
    // computes it in floating point.
    const std::unique_ptr<void, decltype(&cmsCloseProfile)> rgbProfile(
        cmsOpenProfileFromMem(srgb.Bytes().data(), cmsUInt32Number(srgb.Bytes().size())), cmsCloseProfile);
    const std::unique_ptr<void, decltype(&cmsCloseProfile)> xyzProfile(cmsCreateXYZProfile(), cmsCloseProfile);
    const std::unique_ptr<void, decltype(&cmsDeleteTransform)> toXyz(
        cmsCreateTransform(rgbProfile.get(), TYPE_RGB_DBL, xyzProfile.get(), TYPE_XYZ_DBL, 0, 0), cmsDeleteTransform);
    const std::unique_ptr<void, decltype(&cmsDeleteTransform)> back(
        cmsCreateTransform(xyzProfile.get(), TYPE_XYZ_DBL, rgbProfile.get(), TYPE_RGB_DBL, 0, 0),
        cmsDeleteTransform);
    std::size_t withGrey150 = pixels.size();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const double rgb[3] = {pixels[i][0] / 255.0, pixels[i][1] / 255.0, pixels[i][2] / 255.0};
        cmsCIEXYZ v;
        cmsDoTransform(toXyz.get(), rgb, &v, 1);
        v.X = v.Z = v.Y;
        double out[3];
        cmsDoTransform(back.get(), &v, out, 1);
        const std::uint32_t g = GetSample(grey, std::uint32_t(i), 0, 1);
        // The 16-bit grey is shifted down by 8 bits: truncated, over 256.
        EXPECT_NEAR(double(g), out[1] * 255 - 0.5, 1.0) << "pixel " << i;
        EXPECT_EQ(GetSample(grey, std::uint32_t(i), 0, 0), g);
        if (g == 150)
            withGrey150 = i;
    }
    ASSERT_LT(withGrey150, pixels.size());

    op.SetSaturation(ImgColor(2, 2, 2));
    const ImgPixmap doubled = FetchAll(op);
    EXPECT_EQ(GetSample(doubled, std::uint32_t(withGrey150), 0, 0), 250u); // (200 - 150) 2 + 150
    EXPECT_EQ(GetSample(doubled, std::uint32_t(withGrey150), 0, 2), 255u); // 290, clipped
    EXPECT_EQ(op.created, 1); // the worlds outlive saturation changes

    // One colour takes the same route.
    ImgColor color(200 / 255.0, pixels[withGrey150][1] / 255.0, 220 / 255.0);
    op.IterateProcessColor(color);
    EXPECT_NEAR(color[0], 250 / 255.0, 1.5 / 255);
    op.SetInput(nullptr, 0);
}

TEST(ImgSaturationOp, NeutralSaturationAndMissingProfilesPassTheInput)
{
    const TestProfile srgb(SrgbBytes()), xyz(XyzBytes());
    const std::vector<Rgb> pixels = RedBlueRamp();
    std::unique_ptr<ProfiledImage> source(ProfiledImageOf(pixels, 8, srgb.Get()));
    TestSaturationOp op(xyz.Get());
    EXPECT_FALSE(op.IsActive());
    op.SetInput(source.get(), 0);
    op.SetSaturation(ImgColor(0.5, 0.5, 0.5));
    EXPECT_TRUE(op.IsActive());
    op.SetSaturation(ImgColor(1, 1, 1));
    EXPECT_FALSE(op.IsActive());
    ImgPage* page = op.GetPage(ImgIndex(0, 0, 0, 0), 1);
    EXPECT_EQ(op.GetPageTable().GetCount(), 0u); // the input's own page
    page->Unlock();

    // No profile: no worlds, and the colours pass unchanged.
    op.SetSaturation(ImgColor(2, 2, 2));
    source->profile = nullptr;
    op.SetInput(nullptr, 0);
    op.SetInput(source.get(), 0);
    const ImgPixmap out = FetchAll(op);
    for (std::uint32_t i = 0; i < pixels.size(); ++i)
        for (std::uint32_t c = 0; c < 3; ++c)
            ASSERT_EQ(GetSample(out, i, 0, c), pixels[i][c]);
    op.SetInput(nullptr, 0);
}

TEST(ImgSaturationOp, AChangedInputProfileRenewsTheWorlds)
{
    const TestProfile srgb(SrgbBytes()), wide(WideBytes()), xyz(XyzBytes());
    std::unique_ptr<ProfiledImage> first(ProfiledImageOf(RedBlueRamp(), 8, srgb.Get()));
    std::unique_ptr<ProfiledImage> second(ProfiledImageOf(RedBlueRamp(), 8, wide.Get()));
    TestSaturationOp op(xyz.Get());
    op.SetSaturation(ImgColor(0.5, 0.5, 0.5));
    op.SetInput(first.get(), 0);
    FetchAll(op);
    EXPECT_EQ(op.created, 1);
    // While tiles run the old worlds stay; they go at the end.
    op.PrepareProcessing();
    op.SetInput(second.get(), 0);
    EXPECT_EQ(op.disposed, 0);
    op.FinishProcessing();
    EXPECT_EQ(op.disposed, 1);
    FetchAll(op);
    EXPECT_EQ(op.created, 2);
    op.SetInput(nullptr, 0);
}

TEST(ImgColourOperators, InputsOfOneOrTwoChannelsAreRefused)
{
    const TestProfile srgb(SrgbBytes()), xyz(XyzBytes());
    for (std::uint32_t channels : {1u, 2u}) {
        SCOPED_TRACE(channels);
        std::unique_ptr<ImgMemImage> source(ImageOf({{1, 2, 3}}, 8, 0, channels));
        TestSaturationOp saturation(xyz.Get());
        EXPECT_THROW(saturation.SetInput(source.get(), 0), std::invalid_argument);
        saturation.SetInput(nullptr, 0);
        TestIccOp icc(srgb.Get());
        EXPECT_THROW(icc.SetInput(source.get(), 0), std::invalid_argument);
        icc.SetInput(nullptr, 0);
    }
}

TEST(ImgICCOp, WithoutAnInputProfilePagesAreCopiedByteForByte)
{
    const TestProfile wide(WideBytes());
    std::vector<Rgb> pixels;
    for (std::uint32_t i = 0; i < 300; ++i)
        pixels.push_back({i * 211 % 65536, i * 4099 % 65536, 65535 - i});
    std::unique_ptr<ImgMemImage> source(ImageOf(pixels, 16, 20));
    TestIccOp op;
    op.SetInput(source.get(), 0);
    op.SetOutputProfile(wide.Get());
    EXPECT_TRUE(op.IsActive());
    EXPECT_EQ(op.GetProfile(), wide.Get());
    const ImgPixmap in = FetchAll(*source), out = FetchAll(op);
    EXPECT_TRUE(op.intents.empty());
    for (std::uint32_t i = 0; i < pixels.size(); ++i)
        for (std::uint32_t c = 0; c < 3; ++c)
            ASSERT_EQ(GetSample(out, i % 20, i / 20, c), GetSample(in, i % 20, i / 20, c));
    op.SetInput(nullptr, 0);
}

TEST(ImgICCOp, CmykOutputProfileWritesFourPlanes)
{
    const TestProfile srgb(SrgbBytes()), cmyk(CmykBytes());
    ASSERT_NE(cmyk.Get(), nullptr);
    std::vector<Rgb> pixels;
    for (std::uint32_t i = 0; i < 64; ++i)
        pixels.push_back({i * 4, 255 - i * 3, (i * 37) % 256});
    std::unique_ptr<ProfiledImage> source(ProfiledImageOf(pixels, 8, srgb.Get()));
    TestIccOp op;
    op.SetInput(source.get(), 0);
    EXPECT_EQ(op.GetImageType(), 1u); // inactive
    op.SetOutputProfile(cmyk.Get());
    EXPECT_EQ(op.GetColorChannels(), 4u);
    EXPECT_EQ(op.GetImageType(), 2u);
    const ImgPixmap out = FetchAll(op);
    ASSERT_EQ(op.intents.size(), 1u);

    const std::unique_ptr<void, decltype(&cmsCloseProfile)> from(
        cmsOpenProfileFromMem(srgb.Bytes().data(), cmsUInt32Number(srgb.Bytes().size())), cmsCloseProfile);
    const std::unique_ptr<void, decltype(&cmsCloseProfile)> to(
        cmsOpenProfileFromMem(cmyk.Bytes().data(), cmsUInt32Number(cmyk.Bytes().size())), cmsCloseProfile);
    const std::unique_ptr<void, decltype(&cmsDeleteTransform)> reference(
        cmsCreateTransform(from.get(), TYPE_RGB_DBL, to.get(), TYPE_CMYK_DBL, 0, 0), cmsDeleteTransform);
    bool someBlack = false;
    for (std::uint32_t i = 0; i < pixels.size(); ++i) {
        const double rgb[3] = {pixels[i][0] / 255.0, pixels[i][1] / 255.0, pixels[i][2] / 255.0};
        double ink[4];
        cmsDoTransform(reference.get(), rgb, ink, 1);
        for (std::uint32_t c = 0; c < 4; ++c)
            EXPECT_NEAR(double(GetSample(out, i, 0, c)), ink[c] * 255 / 100, 2.0) << "pixel " << i << " ink " << c;
        someBlack = someBlack || GetSample(out, i, 0, 3) > 20;
    }
    EXPECT_TRUE(someBlack);
    op.Enable(false);
    EXPECT_EQ(op.GetImageType(), 1u);
    op.SetInput(nullptr, 0);
}

TEST(ImgICCOp, AnIntentSetDuringTilesAppliesAfterTheLastEnd)
{
    const TestProfile srgb(SrgbBytes()), wide(WideBytes());
    std::unique_ptr<ProfiledImage> source(ProfiledImageOf(RedBlueRamp(), 8, srgb.Get()));
    TestIccOp op(wide.Get(), source.get());
    FetchAll(op);
    ASSERT_EQ(op.intents, std::vector<std::uint32_t>{0});
    op.SetOutputProfile(wide.Get()); // the same profile: nothing happens
    FetchAll(op);
    EXPECT_EQ(op.intents.size(), 1u);

    LogCapture log;
    const ParameterLog channel;
    op.PrepareProcessing();
    op.PrepareProcessing();
    op.SetRenderingIntent(3);
    EXPECT_EQ(log.Count("void ImgICCOp::SetRenderingIntent(const UInt32): image parameters are locked!"), 1);
    op.FinishProcessing();
    EXPECT_EQ(op.GetRenderingIntent(), 0u); // one request still running
    op.FinishProcessing();
    EXPECT_EQ(log.Count(": accept new parameter rendering intent"), 1);
    EXPECT_EQ(op.GetRenderingIntent(), 3u);
    FetchAll(op);
    EXPECT_EQ(op.intents, (std::vector<std::uint32_t>{0, 3}));
    op.SetInput(nullptr, 0);
}
