#include "FarbTransformation000.h"
#include "FarbTransformationFloat.h"
#include "FarbTransformationInt.h"
#include "LookUpTabellen.h"
#include "TestImages.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using darkroom_test::ColourImage;
using darkroom_test::Plane;

namespace {

// The fixed-point pass in doubles: truncated coefficients, inputs less the
// offset capped per channel, the sum clamped to [0, C x 1024] and floored.
std::vector<int> FixedPointModel(const double* m, const int* limits, int offset, const int* x)
{
    const int ceiling = std::max({limits[0], limits[1], limits[2]});
    std::vector<int> levels;
    for (int i = 0; i < 3; ++i) {
        double sum = 0;
        for (int c = 0; c < 3; ++c)
            sum += std::trunc(m[3 * i + c] * 1024.0) * std::min(x[c] - offset, limits[c]);
        levels.push_back(static_cast<int>(std::floor(std::clamp(sum, 0.0, ceiling * 1024.0) / 1024.0)));
    }
    return levels;
}

std::vector<unsigned short> Lut(int ceiling)
{
    std::vector<unsigned short> lut(static_cast<std::size_t>(ceiling) + 1);
    for (std::size_t i = 0; i < lut.size(); ++i)
        lut[i] = static_cast<unsigned short>((i * 5 + 1) % 256);
    return lut;
}

} // namespace

TEST(PlaneTransforms, OffsetFormsMatchTheFixedPointModel)
{
    double m[9] = {1.2, -0.1, -0.1, -0.2, 1.4, -0.2, 0.05, -0.3, 1.25};
    const int perChannel[3] = {3000, 1000, 2000};
    for (const int offset : {0, 128, 900}) {
        for (const bool mG : {false, true}) {
            for (const bool withLut : {false, true}) {
                int limits[3] = {2500, 2500, 2500};
                if (mG)
                    std::copy(perChannel, perChannel + 3, limits);
                std::vector<unsigned short> lut = Lut(std::max({limits[0], limits[1], limits[2]}));
                ColourImage image(12, 10);
                image.red().randomise(1, 3500);
                image.green().randomise(2, 3500);
                image.blue().randomise(3, 3500);
                ColourImage source(12, 10);
                source.red().pixels() = image.red().pixels();
                source.green().pixels() = image.green().pixels();
                source.blue().pixels() = image.blue().pixels();
                unsigned short* p[3] = {image.red().pixels().data(), image.green().pixels().data(),
                                        image.blue().pixels().data()};
                int result = 0;
                if (mG)
                    result = withLut ? FarbTransformationIntLut_3x3mOmG(offset, limits, m, 10, 12, p[0], p[1], p[2],
                                                                        lut.data())
                                     : FarbTransformationInt_3x3mOmG(offset, limits, m, 10, 12, p[0], p[1], p[2]);
                else
                    result = withLut ? FarbTransformationIntLut_3x3mO(offset, 2500, m, 10, 12, p[0], p[1], p[2],
                                                                      lut.data())
                                     : FarbTransformationInt_3x3mO(offset, 2500, m, 10, 12, p[0], p[1], p[2]);
                ASSERT_EQ(result, 0);
                for (int k = 0; k < 120; ++k) {
                    const int x[3] = {source.red().pixels()[k], source.green().pixels()[k], source.blue().pixels()[k]};
                    std::vector<int> expected = FixedPointModel(m, limits, offset, x);
                    if (withLut)
                        for (int& v : expected)
                            v = lut[static_cast<std::size_t>(v)];
                    ASSERT_EQ((std::vector<int>{p[0][k], p[1][k], p[2][k]}), expected)
                        << "offset " << offset << (mG ? " mG" : "") << (withLut ? " lut" : "") << " pixel " << k;
                }
            }
        }
    }
    // Identity: a sample below the offset ends at 0.
    double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    unsigned short a = 100, b = 300, c = 5000;
    EXPECT_EQ(FarbTransformationInt_3x3mO(128, 4095, identity, 1, 1, &a, &b, &c), 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 172);
    EXPECT_EQ(c, 4095);
    EXPECT_EQ(FarbTransformationInt_3x3mO(70000, 4095, identity, 1, 1, &a, &b, &c), -1);
}

TEST(PlaneTransforms, ByteFormsMatchThePlaneForms)
{
    double m[9] = {0.9, 0.2, -0.1, 0.1, 0.8, 0.1, -0.2, 0.3, 1.1};
    int limits[3] = {255, 200, 230};
    std::vector<unsigned short> lut16 = Lut(255);
    std::vector<unsigned char> lut8(lut16.begin(), lut16.end());
    for (int form = 0; form < 8; ++form) {
        const bool withLut = form >= 4;
        const int variant = form % 4;  // plain, mO, mG, mOmG
        ColourImage planes(6, 5);
        planes.red().randomise(4, 255);
        planes.green().randomise(5, 255);
        planes.blue().randomise(6, 255);
        std::vector<unsigned char> rgb;
        for (int k = 0; k < 30; ++k) {
            rgb.push_back(static_cast<unsigned char>(planes.red().pixels()[k]));
            rgb.push_back(static_cast<unsigned char>(planes.green().pixels()[k]));
            rgb.push_back(static_cast<unsigned char>(planes.blue().pixels()[k]));
        }
        unsigned short* p[3] = {planes.red().pixels().data(), planes.green().pixels().data(),
                                planes.blue().pixels().data()};
        const int offset = 20;
        int r16 = 0, r8 = 0;
        // The byte LUT forms count bytes: 5 x 18 bytes are the same 30 pixels.
        switch (variant) {
        case 0:
            r16 = withLut ? FarbTransformationIntLut_3x3(255, m, 5, 6, p[0], p[1], p[2], lut16.data())
                          : FarbTransformationInt_3x3(255, m, 5, 6, p[0], p[1], p[2]);
            r8 = withLut ? FarbTransformationIntLut_3x3(255, m, 5, 18, rgb.data(), lut8.data())
                         : FarbTransformationInt_3x3(255, m, 5, 6, rgb.data());
            break;
        case 1:
            r16 = withLut ? FarbTransformationIntLut_3x3mO(offset, 255, m, 5, 6, p[0], p[1], p[2], lut16.data())
                          : FarbTransformationInt_3x3mO(offset, 255, m, 5, 6, p[0], p[1], p[2]);
            r8 = withLut ? FarbTransformationIntLut_3x3mO(offset, 255, m, 5, 18, rgb.data(), lut8.data())
                         : FarbTransformationInt_3x3mO(offset, 255, m, 5, 6, rgb.data());
            break;
        case 2:
            r16 = withLut ? FarbTransformationIntLut_3x3mG(limits, m, 5, 6, p[0], p[1], p[2], lut16.data())
                          : FarbTransformationInt_3x3mG(limits, m, 5, 6, p[0], p[1], p[2]);
            r8 = withLut ? FarbTransformationIntLut_3x3mG(limits, m, 5, 18, rgb.data(), lut8.data())
                         : FarbTransformationInt_3x3mG(limits, m, 5, 6, rgb.data());
            break;
        default:
            r16 = withLut ? FarbTransformationIntLut_3x3mOmG(offset, limits, m, 5, 6, p[0], p[1], p[2], lut16.data())
                          : FarbTransformationInt_3x3mOmG(offset, limits, m, 5, 6, p[0], p[1], p[2]);
            r8 = withLut ? FarbTransformationIntLut_3x3mOmG(offset, limits, m, 5, 18, rgb.data(), lut8.data())
                         : FarbTransformationInt_3x3mOmG(offset, limits, m, 5, 6, rgb.data());
        }
        ASSERT_EQ(r16, 0);
        ASSERT_EQ(r8, 0);
        for (int k = 0; k < 30; ++k)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(rgb[3 * k + c], p[c][k]) << "form " << form << " pixel " << k;
    }
    // Three by two bytes are two pixels; the bytes after them stay.
    std::vector<unsigned char> bytes(9, 40);
    double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(FarbTransformationIntLut_3x3(255, identity, 3, 2, bytes.data(), lut8.data()), 0);
    EXPECT_EQ(bytes[5], lut8[40]);
    EXPECT_EQ(bytes[6], 40);
    EXPECT_EQ(FarbTransformationInt_3x3(256, identity, 1, 1, bytes.data()), -1);
}

TEST(PlaneTransforms, TwoMatrixFormsChooseByTheComparedChannels)
{
    double first[9] = {0.5, 0, 0, 0, 0.5, 0, 0, 0, 0.5};
    double second[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    using Form = int (*)(int, double*, double*, int, int, unsigned short*, unsigned short*, unsigned short*);
    struct Case
    {
        const char* name;
        Form form;
        unsigned short x[3];
        bool firstMatrix;
    };
    const Case cases[] = {{"RG below", FarbTransformationIntRG_3x3, {100, 200, 0}, true},
                          {"RG tie", FarbTransformationIntRG_3x3, {200, 200, 0}, false},
                          {"BG below", FarbTransformationIntBG_3x3, {0, 200, 100}, true},
                          {"BG above", FarbTransformationIntBG_3x3, {0, 200, 300}, false},
                          {"RB below", FarbTransformationIntRB_3x3, {100, 0, 200}, true},
                          {"RB capped tie", FarbTransformationIntRB_3x3, {5000, 0, 6000}, false}};
    for (const Case& c : cases) {
        unsigned short p0 = c.x[0], p1 = c.x[1], p2 = c.x[2];
        ASSERT_EQ(c.form(4095, first, second, 1, 1, &p0, &p1, &p2), 0);
        const double f = c.firstMatrix ? 0.5 : 1.0;
        EXPECT_EQ(p0, static_cast<int>(std::min<int>(c.x[0], 4095) * f)) << c.name;
        EXPECT_EQ(p2, static_cast<int>(std::min<int>(c.x[2], 4095) * f)) << c.name;
    }
}

TEST(PlaneTransforms, FloatingAndTableFormsAgreeAndClamp)
{
    // Binary fractions: every form computes exactly the same sums.
    double m[9] = {0.75, 0.25, -0.5, 0.125, 1.5, 0, -0.25, 0.5, 2.0};
    using Form = int (*)(int, double*, int, int, unsigned short*, unsigned short*, unsigned short*);
    const Form forms[] = {FarbTransformationFloat_3x3, FarbTransformationDouble_3x3, FarbTransformationEinfach_3x3};
    std::vector<std::vector<unsigned short>> results;
    for (Form form : forms) {
        ColourImage image(8, 8);
        image.red().randomise(7, 5000);
        image.green().randomise(8, 5000);
        image.blue().randomise(9, 5000);
        ASSERT_EQ(form(4095, m, 8, 8, image.red().pixels().data(), image.green().pixels().data(),
                       image.blue().pixels().data()),
                  0);
        std::vector<unsigned short> all = image.red().pixels();
        all.insert(all.end(), image.blue().pixels().begin(), image.blue().pixels().end());
        results.push_back(all);
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[1], results[2]);

    unsigned short a = 1000, b = 4000, c = 100;
    ASSERT_EQ(FarbTransformationDouble_3x3(4095, m, 1, 1, &a, &b, &c), 0);
    EXPECT_EQ(a, 1700);  // 750 + 1000 - 50
    EXPECT_EQ(b, 4095);  // 6125 clamped
    EXPECT_EQ(c, 1950);  // -250 + 2000 + 200

    EXPECT_EQ(FarbTransformationEinfach_3x3(65526, m, 1, 1, &a, &b, &c), -1);
    EXPECT_EQ(a, 1700);
    EXPECT_EQ(FarbTransformationEinfach_3x3(65525, m, 1, 1, &a, &b, &c), 0);
}

TEST(PlaneTransforms, SingleColourTransformationsOverPlanes)
{
    RGBErweiterung003 set;
    DMatrix matrix(3, 6);
    const double values[18] = {1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 1, 0, 0, -1};
    std::copy(values, values + 18, matrix.Elements);
    FarbTransformation000 t(&matrix, &set);
    double x = 0, y = 0, z = 0;
    EXPECT_EQ(t.Transformation(10, 20, 30, x, y, z), 1);
    EXPECT_EQ(y, 40.0);
    EXPECT_EQ(z, 30.0 - 20.0 * 30.0 / 60.0);

    Plane p0(1, 2), p1(1, 2, 3000), p2(1, 2, 0);
    p0.pixels()[0] = 20000;  // stays 20000 > 16383: the written value
    p0.pixels()[1] = 10000;  // stays 10000
    EXPECT_EQ(Farbe_Trf2(&t, p0.view(), p1.view(), p2.view(), 8191), 1);
    EXPECT_EQ(p0.pixels()[0], 8191);
    EXPECT_EQ(p0.pixels()[1], 10000);
    EXPECT_EQ(p1.pixels()[0], 6000);

    DMatrix wrong(3, 5);
    EXPECT_EQ(t.Init(&wrong, &set), -1);
    EXPECT_EQ(FarbTransformation000().Transformation(1, 2, 3, x, y, z), -1);

    // Chromaticity planes against the term object's own conversion.
    RGBrgbErweiterung001 e;
    DMatrix a(3, 3);
    const double chroma[9] = {0.6, 0.2, 0.1, 0.2, 0.7, 0.1, 0.3, 0.5, 0.1};
    std::copy(chroma, chroma + 9, a.Elements);
    DMatrix b(3, 3);
    const double toRGB[9] = {3.24, -1.54, -0.5, -0.97, 1.88, 0.04, 0.06, -0.2, 1.06};
    std::copy(toRGB, toRGB + 9, b.Elements);
    for (const bool intensity : {false, true}) {
        Plane q0(1, 1, 3000), q1(1, 1, 4000), q2(1, 1, 2000);
        double X = 0, Y = 0, Z = 0;
        if (intensity)
            e.ComputeXYZ1(3000, 4000, 2000, &a, X, Y, Z);
        else
            e.ComputeXYZ(3000, 4000, 2000, &a, X, Y, Z);
        EXPECT_EQ((intensity ? Farbe_Trf4 : Farbe_Trf3)(&a, &b, &e, q0.view(), q1.view(), q2.view()), 1);
        const double g = -0.97 * X + 1.88 * Y + 0.04 * Z;
        EXPECT_EQ(q1.pixels()[0], static_cast<int>(std::clamp(g, 0.0, 16383.0))) << intensity;
    }
}

TEST(PlaneTransforms, SRGBToXYZChainAgreesWithLcms)
{
    // 16-bit sRGB samples, decoded by the inverse sRGB table, then the sRGB
    // to XYZ matrix adapted to D50 (the connection space of the ICC tools).
    const double toXYZ[9] = {0.4360747, 0.3850649, 0.1430804, 0.2225045, 0.7168786,
                             0.0606169, 0.0139322, 0.0971045, 0.7141733};
    std::vector<unsigned short> decode(65536);
    ASSERT_EQ(CreateInversesRGBGammaLut(65535, decode.data()), 0);
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE xyz = cmsCreateXYZProfile();
    cmsHTRANSFORM transform =
        cmsCreateTransform(srgb, TYPE_RGB_16, xyz, TYPE_XYZ_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    ASSERT_NE(transform, nullptr);
    ColourImage image(16, 16);
    image.red().randomise(11, 65535);
    image.green().randomise(12, 65535);
    image.blue().randomise(13, 65535);
    std::vector<unsigned short> rgb;
    for (int k = 0; k < 256; ++k) {
        rgb.push_back(image.red().pixels()[k]);
        rgb.push_back(image.green().pixels()[k]);
        rgb.push_back(image.blue().pixels()[k]);
    }
    std::vector<cmsCIEXYZ> reference(256);
    cmsDoTransform(transform, rgb.data(), reference.data(), 256);
    cmsDeleteTransform(transform);
    cmsCloseProfile(xyz);
    cmsCloseProfile(srgb);

    unsigned short* p[3] = {image.red().pixels().data(), image.green().pixels().data(),
                            image.blue().pixels().data()};
    ASSERT_EQ(LookUpTransformation(16, 16, p[0], p[1], p[2], 65535, decode.data()), 0);
    double m[9];
    std::copy(toXYZ, toXYZ + 9, m);
    ASSERT_EQ(FarbTransformationDouble_3x3(65535, m, 16, 16, p[0], p[1], p[2]), 0);
    for (int k = 0; k < 256; ++k) {
        EXPECT_NEAR(p[0][k] / 65535.0, reference[k].X, 2e-3) << k;
        EXPECT_NEAR(p[1][k] / 65535.0, reference[k].Y, 2e-3) << k;
        EXPECT_NEAR(p[2][k] / 65535.0, reference[k].Z, 2e-3) << k;
    }
}
