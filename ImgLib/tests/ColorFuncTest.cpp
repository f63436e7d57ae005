#include "ImgColorFunc.h"
#include "ImgCurve.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

double Apply(ImgColorFunc& f, double v, std::uint32_t channel = 0)
{
    f(v, channel);
    return v;
}

double Invert(ImgInvColorFunc& f, double v, std::uint32_t channel = 0)
{
    f.Inv(v, channel);
    return v;
}

} // namespace

TEST(ImgColorFunc, ProductAppliesTheSecondFactorFirst)
{
    ImgFuncProduct identity(false);
    EXPECT_EQ(Apply(identity, 0.3), 0.3);

    ImgAffineFunc gain(2.0, 0.0);
    ImgGammaFunc gamma(2.0);
    ImgFuncProduct product(&gain, &gamma, false);
    EXPECT_DOUBLE_EQ(Apply(product, 0.5), 0.5);
    EXPECT_STREQ(product.GetDiagnosticName(), "ImgFuncProduct");
    EXPECT_EQ(gamma.GetHoldCount(), 1u);

    gamma.Enable(false);
    EXPECT_DOUBLE_EQ(Apply(product, 0.5), 1.0);
    gamma.Enable(true);
    product.Enable(false); // products always apply their factors
    EXPECT_DOUBLE_EQ(Apply(product, 0.5), 0.5);
    ImgColor c(0.5, 0.25, 0.1);
    product(c);
    EXPECT_DOUBLE_EQ(c[1], 0.125);

    // Locking a product locks its factors; a copy shares them.
    product.Lock();
    EXPECT_EQ(gain.GetLockCount(), 1);
    EXPECT_EQ(gamma.GetLockCount(), 1);
    product.Unlock();
    EXPECT_EQ(gamma.GetLockCount(), 0);
    ImgFuncProduct copy(product);
    EXPECT_DOUBLE_EQ(Apply(copy, 0.5), 0.5);
    EXPECT_EQ(gamma.GetHoldCount(), 2u);

    EXPECT_THROW(ImgFuncProduct(nullptr, &gamma, false), XAssertion);
    EXPECT_THROW(ImgFuncProduct(&gain, nullptr, false), XAssertion);
}

TEST(ImgColorFunc, ClonesAreAutoDestroyingAndDieWithTheirHolder)
{
    ImgGammaFunc gamma(2.0);
    ImgAffineFunc gain(3.0, 0.0);
    ImgInvFuncProduct product(&gain, &gamma, false);
    ImgColorFunc* clone = product.Clone();
    EXPECT_TRUE(clone->IsAutoDestroy());
    EXPECT_DOUBLE_EQ(Apply(*clone, 0.5), 0.75);
    gamma.SetGamma(1.0);
    EXPECT_DOUBLE_EQ(Apply(*clone, 0.5), 0.75); // its own copies of the factors
    clone->Hold();
    clone->Release(); // the clone and its cloned factors go; the leak checker watches

    ImgBrightnessCurveFunc brightness(ImgColor(1.5), false);
    ImgColorFunc* identity = brightness.Clone();
    EXPECT_EQ(Apply(*identity, 0.3), 0.3);
    identity->Hold();
    identity->Release();
}

TEST(ImgColorFunc, InversesIgnoreTheEnabledFlag)
{
    ImgGammaFunc gamma(2.0);
    gamma.Enable(false);
    EXPECT_EQ(Apply(gamma, 0.25), 0.25);
    EXPECT_DOUBLE_EQ(Invert(gamma, 0.25), 0.5);
    gamma.Enable(true);
    ImgColor c(0.25, -0.5, 0.0);
    gamma.Inv(c);
    EXPECT_DOUBLE_EQ(c[0], 0.5);
    EXPECT_EQ(c[1], 0);
    EXPECT_EQ(c[2], 0);

    ImgInverseFunc inverse(&gamma);
    EXPECT_DOUBLE_EQ(Apply(inverse, 0.25), 0.5);
    ImgColorFunc* inverseClone = inverse.Clone();
    EXPECT_DOUBLE_EQ(Apply(*inverseClone, 0.25), 0.5);
    inverseClone->Hold();
    inverseClone->Release();
    EXPECT_THROW(ImgInverseFunc(static_cast<ImgInvColorFunc*>(nullptr)), XAssertion);

    // The inverse of a product undoes mf1 first.
    ImgAffineFunc gain(2.0, 0.0);
    ImgInvFuncProduct product(&gain, &gamma, false);
    EXPECT_DOUBLE_EQ(Invert(product, Apply(product, 0.3)), 0.3);
    EXPECT_DOUBLE_EQ(Invert(product, 0.5), 0.5);

    EXPECT_THROW(Apply(gamma, 0.5, 3), std::out_of_range);
}

TEST(ImgColorFunc, BalanceMapsTheTwoColourPairs)
{
    ImgAffineFunc f(ImgColor(1, 1, 1), ImgColor(0.8, 0.9, 1), ImgColor(0, 0, 0), ImgColor(0.1, 0.1, 0.1));
    for (int ch = 0; ch < 3; ++ch) {
        EXPECT_NEAR(f.GetGain()[ch], 0.7 + 0.1 * ch, 1e-15);
        EXPECT_NEAR(f.GetOffset()[ch], 0.1, 1e-15);
    }
    ImgColor c(1, 1, 1);
    f(c);
    EXPECT_NEAR(c[1], 0.9, 1e-15);
    f.Inv(c);
    EXPECT_NEAR(c[1], 1, 1e-15);

    f.SetBalance(ImgColor(1, 0.5, 1), ImgColor(1.0), ImgColor(0, 0.5, 0), ImgColor(0.0));
    EXPECT_TRUE(std::isnan(f.GetGain()[1]));
    EXPECT_TRUE(std::isnan(f.GetOffset()[1]));
    EXPECT_EQ(f.GetGain()[0], 1);
}

TEST(ImgColorFunc, FilmCurveMapsTheEndsAndInverts)
{
    ImgExpFunc unit(1.0);
    EXPECT_DOUBLE_EQ(Apply(unit, 0.37), 0.37);
    for (const double g : {2.2, 0.45}) {
        ImgExpFunc f(g);
        EXPECT_EQ(Apply(f, 0.0), 0.0);
        EXPECT_NEAR(Apply(f, 1.0), 1.0, 1e-9) << g;
        for (const double v : {0.01, 0.2, 0.7})
            EXPECT_NEAR(Invert(f, Apply(f, v)), v, 1e-12) << g;
    }
    // The slope at black is g^-3.
    ImgExpFunc f(2.2);
    const double h = 1e-7;
    EXPECT_NEAR(Apply(f, h) / h, std::pow(2.2, -3), 1e-4);

    f.SetGamma(ImgColor(1, 2.2, 1));
    EXPECT_DOUBLE_EQ(Apply(f, 0.3, 0), 0.3);
    EXPECT_NE(Apply(f, 0.3, 1), 0.3);
    EXPECT_THROW(f.SetGamma(2.0, 3), XAssertion);
    EXPECT_DOUBLE_EQ(Apply(f, 0.3, 0), 0.3);
}

TEST(ImgColorFunc, ContrastFunctionsKeepTheirEnds)
{
    ImgContrastFunc unit(1.0);
    ImgContrastFunc strong(3.0);
    for (const double v : {0.0, 0.2, 0.5, 0.9, 1.0})
        EXPECT_DOUBLE_EQ(Apply(unit, v), v);
    EXPECT_EQ(Apply(strong, -0.5), 0);
    EXPECT_EQ(Apply(strong, 1.5), 1);
    EXPECT_DOUBLE_EQ(Invert(strong, Apply(strong, 0.3)), 0.3);

    ImgContrastLinFunc flat(ImgColor(0.0), false);
    ImgContrastLinFunc steepest(ImgColor(2.0), false);
    ImgContrastLinFunc linUnit(ImgColor(1.0), false);
    ImgContrastCurveFunc curveUnit(ImgColor(1.0), false);
    ImgBrightnessCurveFunc brightUnit(ImgColor(1.0), false);
    for (const double v : {0.1, 0.5, 0.8}) {
        EXPECT_DOUBLE_EQ(Apply(flat, v), 0.5);
        EXPECT_EQ(Apply(steepest, v), 0.0);
        EXPECT_NEAR(Apply(linUnit, v), v, 1e-15);
        EXPECT_NEAR(Apply(curveUnit, v, 1), v, 1e-15);
        EXPECT_NEAR(Apply(brightUnit, v, 2), v, 1e-15);
    }
    EXPECT_EQ(Apply(steepest, 0.0), 0.0);
    EXPECT_EQ(Apply(steepest, 1.0), 1.0);

    ImgBrightnessCurveFunc brighter(ImgColor(1.0), false);
    brighter.SetBrightness(1.5, 0);
    EXPECT_DOUBLE_EQ(Apply(brighter, 0.5, 0), 0.75);
    EXPECT_NEAR(Apply(brighter, 0.5, 1), 0.5, 1e-15);
}

TEST(ImgColorFunc, CurveFunctionReadsSnapshotsTakenAtTheOutermostLock)
{
    ImgCurve grey(4, ImgCurve::eLinear, false);
    ImgCurve red(4, ImgCurve::eLinear, false);
    ImgCurveFunc f(&grey, &red, nullptr, nullptr, false);
    grey.SetPt(1, 1, 0.5);
    EXPECT_EQ(Apply(f, 0.6), 0.6); // no snapshot before the first lock

    f.Lock();
    EXPECT_DOUBLE_EQ(Apply(f, 0.6, 0), 0.3);
    red.SetPt(1, 1, 0.5); // edited during the evaluation
    f.Lock();
    EXPECT_DOUBLE_EQ(Apply(f, 0.6, 0), 0.3);
    f.Unlock();
    f.Unlock();
    f.Lock();
    EXPECT_DOUBLE_EQ(Apply(f, 0.6, 0), 0.15);
    EXPECT_DOUBLE_EQ(Apply(f, 0.6, 1), 0.3);
    f.Unlock();

    ImgColorFunc* clone = f.Clone();
    clone->Lock();
    EXPECT_DOUBLE_EQ(Apply(*clone, 0.6, 0), 0.15);
    clone->Unlock();
    clone->Hold();
    clone->Release();

    EXPECT_THROW(ImgCurveFunc(nullptr, &red, nullptr, nullptr, false), XAssertion);
}
