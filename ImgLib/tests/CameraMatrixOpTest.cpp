#include "ColorTestSupport.h"
#include "DMatrizen000.h"
#include "FarbWerte.h"
#include "HalmoFarbmanagementInterface.h"
#include "ImgCameraMatrixOp.h"
#include "ImgLibTestSupport.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>

namespace {

std::vector<Rgb> RandomPixels(std::size_t n, std::uint32_t depth, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<Rgb> pixels(n);
    for (Rgb& p : pixels)
        for (std::uint32_t& v : p)
            v = random() & ((1u << depth) - 1u);
    return pixels;
}

Rgb PixelAt(const ImgPixmap& p, std::size_t i)
{
    const auto x = std::uint32_t(i % p.GetDim().nx), y = std::uint32_t(i / p.GetDim().nx);
    return {GetSample(p, x, y, 0), GetSample(p, x, y, 1), GetSample(p, x, y, 2)};
}

// Restores the process-wide matrix switch.
struct MatrixSwitch {
    explicit MatrixSwitch(bool on) { ImgCameraMatrixOp::EnableMatrix(on); }
    ~MatrixSwitch() { ImgCameraMatrixOp::EnableMatrix(true); }
};

const ImgColorMatrix kRotate(0, 1, 0, 0, 0, 1, 1, 0, 0); // (r, g, b) -> (g, b, r)

// A 3 x 6 matrix near the identity with cross terms.
ImgCameraMatrix NearIdentity()
{
    return ImgCameraMatrix(0.9, 0.05, 0.02, 0.04, 0.92, 0.03, 0.01, 0.06, 0.88, 0.05, 0.02, -0.03, 0.04, 0.01,
                           0.02, -0.02, 0.03, 0.05);
}

// A model-3 matrix (six terms): rows the terms, columns the outputs.
ImgCameraMatrix ModelMatrix()
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> u(-0.1, 0.1);
    double c[18];
    for (int i = 0; i < 18; ++i)
        c[i] = u(random) + (i % 7 == 0 ? 0.8 : 0.0);
    ImgCameraMatrixParam p;
    p.model = 3;
    p.rows = 6;
    p.columns = 3;
    p.whiteXYZ = ImgColor(0.9642, 1, 0.8249);
    p.sensorRGB = ImgColor(0.8, 1, 0.7);
    return ImgCameraMatrix(p, c);
}

std::vector<double> Numbers(const std::string& text)
{
    std::istringstream in(text);
    std::vector<double> v;
    for (double d; in >> d;)
        v.push_back(d);
    return v;
}

} // namespace

TEST(ImgCameraMatrixOp, PixelPathCases)
{
    const auto identity = [](const Rgb& v) { return v; };
    // Dark desaturation with thresholds (0.1, 0.2) at 16 bits.
    const auto desaturated = [](const Rgb& v) {
        const double c = 65535;
        const double Y = 0.299 * v[0] + 0.587 * v[1] + 0.114 * v[2];
        const double y = Y / c;
        const double u = y < 0.1 ? 1 : y < 0.2 ? 1 - (y - 0.1) / 0.1 : 0;
        Rgb out;
        for (int p = 0; p < 3; ++p)
            out[std::size_t(p)] = std::uint32_t(v[std::size_t(p)] + (Y - v[std::size_t(p)]) * u);
        return out;
    };
    const std::vector<Rgb> lumas = {{4000, 3000, 3000}, {12000, 9000, 9000}, {18000, 16000, 16000}};
    const struct {
        const char* name;
        std::uint32_t depth;
        std::vector<Rgb> pixels;
        std::function<void(ImgCameraMatrixOp&)> setup;
        std::function<Rgb(const Rgb&)> expect;
        bool matrixOff;
    } cases[] = {
        {"identity chain at 8 bits", 8, RandomPixels(20000, 8, 1), nullptr, identity, false},
        {"identity chain at 14 bits", 14, RandomPixels(20000, 14, 2), nullptr, identity, false},
        {"identity chain at 16 bits", 16, RandomPixels(20000, 16, 3), nullptr, identity, false},
        {"matrix switched off", 16, RandomPixels(2000, 16, 4),
         [](ImgCameraMatrixOp& op) {
             op.SetOutputMatrix(kRotate);
             op.SetDarkDesaturationThreshold(0.1, 0.2);
         },
         identity, true},
        {"black stays black", 16, {{0, 0, 0}},
         [](ImgCameraMatrixOp& op) {
             op.SetCameraMatrix(ImgCameraMatrix(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1));
         },
         identity, false},
        {"luma 0.05 grey, 0.15 halfway, 0.25 untouched", 16, lumas,
         [](ImgCameraMatrixOp& op) { op.SetDarkDesaturationThreshold(0.1, 0.2); }, desaturated, false},
        {"thresholds (0, 0) leave colours", 16, lumas,
         [](ImgCameraMatrixOp& op) { op.SetDarkDesaturationThreshold(0, 0); }, identity, false},
        {"output matrix after a 3x6 matrix without world", 16, RandomPixels(2000, 16, 5),
         [](ImgCameraMatrixOp& op) {
             op.SetCameraMatrix(ImgCameraMatrix(0.5, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0));
             op.SetOutputMatrix(kRotate);
         },
         [](const Rgb& v) { return Rgb{v[1], v[2], std::uint32_t(0.5 * v[0])}; }, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<ImgMemImage> source(ImageOf(k.pixels, k.depth, 150));
        {
            ImgCameraMatrixOp op;
            op.SetOutDepth(k.depth);
            op.SetInput(source.get(), 0);
            if (k.setup)
                k.setup(op);
            const MatrixSwitch matrix(!k.matrixOff);
            const ImgPixmap out = FetchAll(op);
            ASSERT_EQ(out.GetDepth(), k.depth);
            std::size_t wrong = 0;
            for (std::size_t i = 0; i < k.pixels.size(); ++i)
                if (PixelAt(out, i) != k.expect(k.pixels[i]) && ++wrong < 5)
                    ADD_FAILURE() << "pixel " << i << ": " << PixelAt(out, i)[0] << "," << PixelAt(out, i)[1] << ","
                                  << PixelAt(out, i)[2];
            op.SetInput(nullptr, 0);
        }
    }
}

TEST(ImgCameraMatrixOp, TablesFollowTheDepths)
{
    const struct {
        std::uint32_t inDepth, outDepth;
        std::uint32_t lutDepth, inEntries, inMax, outEntries, outMax, operatorDepth;
    } cases[] = {
        {16, 14, 16, 65536, 65535, 65536, 16383, 14},
        {8, 8, 11, 256, 2047, 2048, 255, 8},
        {12, 0, 11, 4096, 2047, 2048, 4095, 12},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.inDepth) + " -> " + std::to_string(k.outDepth));
        std::unique_ptr<ImgMemImage> source(ImageOf({{1, 2, 3}}, k.inDepth));
        ImgCameraMatrixOp op;
        op.SetOutDepth(k.outDepth);
        op.SetInput(source.get(), 0);
        EXPECT_EQ(op.GetLutDepth(), k.lutDepth);
        EXPECT_EQ(op.GetInLut().GetDim(), k.inEntries);
        EXPECT_EQ(op.GetInLut().GetMaxValue(), k.inMax);
        EXPECT_EQ(op.GetOutLut().GetDim(), k.outEntries);
        EXPECT_EQ(op.GetOutLut().GetMaxValue(), k.outMax);
        EXPECT_EQ(op.GetDepth(), k.operatorDepth);
        EXPECT_EQ(op.GetColorChannels(), 3u);
        op.SetInput(nullptr, 0);
    }
}

TEST(ImgCameraMatrixOp, InputsOfOneOrTwoChannelsAreRefused)
{
    for (std::uint32_t channels : {1u, 2u, 4u}) {
        SCOPED_TRACE(channels);
        std::unique_ptr<ImgMemImage> source(ImageOf({{1, 2, 3}}, 8, 0, channels));
        ImgCameraMatrixOp op;
        if (channels == 4) {
            op.SetInput(source.get(), 0);
        } else {
            try {
                op.SetInput(source.get(), 0);
                ADD_FAILURE() << "accepted";
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "ImgCameraMatrixOp: input image channel mismatch");
            }
        }
        op.SetInput(nullptr, 0);
    }
}

TEST(ImgCameraMatrixOp, ModelMatrixPathEqualsTheColourManagementEvaluation)
{
    const ImgCameraMatrix model = ModelMatrix();
    std::unique_ptr<HalmoFarbmanagementInterface> reference(CreateHalmoFarbmanagementInterface(65535));
    DMatrix matrix(1, 1);
    model.ToDMatrix(matrix);
    CIE_XYZ white(0.9642, 1, 0.8249);
    Sensor_RGB sensor(0.8, 1, 0.7);
    ASSERT_EQ(reference->SetTransformationsMatrix(3, &matrix, &white, &sensor), 0);

    const std::vector<Rgb> pixels = RandomPixels(200, 16, 9);
    std::unique_ptr<ImgMemImage> source(ImageOf(pixels, 16));
    ImgCameraMatrixOp op;
    op.SetOutDepth(16);
    op.SetInput(source.get(), 0);
    op.SetOutputMatrix(kRotate); // not used with a model matrix
    op.SetCameraMatrix(model);
    const ImgPixmap out = FetchAll(op);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        double xyz[3];
        reference->TransformationXYZ(pixels[i][0] / 65535.0, pixels[i][1] / 65535.0, pixels[i][2] / 65535.0, xyz[0],
                                     xyz[1], xyz[2]);
        for (std::size_t p = 0; p < 3; ++p)
            ASSERT_EQ(PixelAt(out, i)[p], std::uint32_t(std::min(std::max(xyz[p], 0.0), 1.0) * 65535))
                << "pixel " << i << " channel " << p;
    }
    // One colour: no clamp at 1, relative to D50 without a world.
    ImgColor v(0.3, 0.6, 0.2);
    op.ProcessColor(v, false);
    double xyz[3];
    reference->TransformationXYZ(0.3, 0.6, 0.2, xyz[0], xyz[1], xyz[2]);
    for (int p = 0; p < 3; ++p)
        EXPECT_DOUBLE_EQ(v[p], std::max(xyz[p], 0.0) / ImgCameraMatrixOp::D50[p]);
    EXPECT_THROW(op.ProcessColor(v, true), XAssertion);
    op.SetInput(nullptr, 0);
}

TEST(ImgCameraMatrixOp, InverseFindsTheColourThatProcessColorGives)
{
    ImgCameraMatrixOp op;
    op.SetCameraMatrix(NearIdentity());
    std::mt19937 random(21);
    std::uniform_real_distribution<double> inner(0.1, 0.8);
    for (int n = 0; n < 200; ++n) {
        const ImgColor x(inner(random), inner(random), inner(random));
        ImgColor y = x;
        op.ProcessColor(y, false);
        ImgColor found = y;
        ASSERT_TRUE(op.InvProcessColor(found)) << n;
        op.ProcessColor(found, false);
        const ImgColor e = found - y;
        EXPECT_LE(std::sqrt(Dot(e, e)), 2e-4) << n;
    }
    LogCapture log;
    ImgColor unreachable(1.5, 0.5, 0.5);
    EXPECT_FALSE(op.InvProcessColor(unreachable));
    EXPECT_EQ(log.Count("InvProcessColor() failed, dist="), 1);
}

TEST(ImgCameraMatrixOp, ParametersSetDuringTilesApplyAfterTheLastEnd)
{
    const std::vector<Rgb> pixels = RandomPixels(500, 16, 12);
    std::unique_ptr<ImgMemImage> source(ImageOf(pixels, 16, 25));
    ImgCameraMatrixOp op;
    op.SetOutDepth(16);
    op.SetInput(source.get(), 0);
    LogCapture log;
    const ParameterLog channel;
    op.PrepareProcessing();
    op.SetOutputMatrix(kRotate);
    op.SetOutDepth(8);
    EXPECT_EQ(log.Count(": image parameters are locked!"), 2);
    const ImgPixmap during = FetchAll(op);
    op.FinishProcessing();
    EXPECT_EQ(log.Count(": accept new output matrix"), 1);
    EXPECT_EQ(log.Count(": accept new output depth matrix"), 1);
    EXPECT_EQ(op.GetDepth(), 8u);
    const ImgPixmap after = FetchAll(op);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        ASSERT_EQ(PixelAt(during, i), pixels[i]);
        // The output table keeps its 16-bit intermediate entries.
        ASSERT_EQ(PixelAt(after, i)[0], std::uint32_t(std::lround(pixels[i][1] * 255.0 / 65535))) << i;
    }
    op.SetInput(nullptr, 0);
}

TEST(ImgCameraMatrixOp, WorldFromSrgbToAWideSpaceMatchesTransicc)
{
    if (!OnPath("transicc"))
        GTEST_SKIP() << "transicc is missing (package liblcms2-utils)";
    const TestProfile srgb(SrgbBytes()), wide(WideBytes());
    const TempFile srgbFile(srgb.Bytes()), wideFile(wide.Bytes());
    const std::vector<Rgb> pixels = RandomPixels(200, 16, 33);
    std::ostringstream input;
    input.precision(12);
    for (const Rgb& p : pixels)
        input << p[0] / 257.0 << " " << p[1] / 257.0 << " " << p[2] / 257.0 << "\n";
    const std::vector<double> lcms = Numbers(
        RunProgram({"transicc", "-t0", "-n", "-i" + srgbFile.Path(), "-o" + wideFile.Path()}, input.str()));
    ASSERT_EQ(lcms.size(), 3 * pixels.size());

    std::unique_ptr<ImgMemImage> source(ImageOf(pixels, 16));
    ImgCameraMatrixOp op;
    op.SetOutDepth(16);
    op.SetInput(source.get(), 0);
    op.SetOutputMatrix(kRotate); // ignored with a world
    op.SetColorWorkSpace(srgb.Get(), wide.Get(), false);
    EXPECT_EQ(op.GetProfile(), wide.Get());
    const ImgPixmap out = FetchAll(op);
    // The platform's worlds run 16-bit colours through a precalculated
    // grid, which lies up to about 0.02% of full scale from the exact
    // conversion that transicc computes (about 12 LSB at best quality over
    // a million colours). Finer grids or linearised grids still miss 2 LSB;
    // only an unoptimised pipeline reaches it, at several times the cost
    // of the conversion.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        for (std::size_t p = 0; p < 3; ++p)
            ASSERT_NEAR(double(PixelAt(out, i)[p]), lcms[3 * i + p] * 257.0, 16.0) << "pixel " << i << " channel " << p;
    op.SetInput(nullptr, 0);
}

TEST(ImgCameraMatrixOp, XyzModeHandsTheWorldFixedPointXyzRelativeToD50)
{
    const TestProfile xyz(XyzBytes()), wide(WideBytes());
    const std::unique_ptr<void, decltype(&cmsCloseProfile)> from(cmsCreateXYZProfile(), cmsCloseProfile);
    const std::unique_ptr<void, decltype(&cmsCloseProfile)> to(
        cmsOpenProfileFromMem(wide.Bytes().data(), cmsUInt32Number(wide.Bytes().size())), cmsCloseProfile);
    const std::unique_ptr<void, decltype(&cmsDeleteTransform)> reference(
        cmsCreateTransform(from.get(), TYPE_XYZ_DBL, to.get(), TYPE_RGB_16, INTENT_RELATIVE_COLORIMETRIC, 0),
        cmsDeleteTransform);
    // Near-neutral colours, well inside the wide space.
    std::mt19937 random(44);
    std::uniform_int_distribution<std::uint32_t> level(15000, 60000), tint(0, 6000);
    std::vector<Rgb> pixels(200);
    for (Rgb& p : pixels) {
        const std::uint32_t grey = level(random);
        p = {grey - tint(random) / 2, grey - tint(random) / 2, grey - tint(random) / 2};
    }
    std::unique_ptr<ImgMemImage> source(ImageOf(pixels, 16));
    ImgCameraMatrixOp op;
    op.SetOutDepth(16);
    op.SetInput(source.get(), 0);
    op.SetColorWorkSpace(xyz.Get(), wide.Get(), true);
    const ImgPixmap out = FetchAll(op);
    op.SetInput(nullptr, 0);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The identity matrix gives camera RGB over 65536 as a fraction of
        // the D50 white.
        cmsCIEXYZ in = {pixels[i][0] / 65536.0 * 0.9642, pixels[i][1] / 65536.0, pixels[i][2] / 65536.0 * 0.8249};
        cmsUInt16Number rgb[3];
        cmsDoTransform(reference.get(), &in, rgb, 1);
        for (std::size_t p = 0; p < 3; ++p)
            ASSERT_NEAR(double(PixelAt(out, i)[p]), rgb[p], 24.0) << "pixel " << i << " channel " << p;
    }
}
