// Colour functions: maps of a colour, or of one channel value of it, that
// are nodes of the change graph so that tables computed from them learn of
// every change. The owner changes parameters and calls SetAltered; whoever
// evaluates a function many times brackets the work with Lock and Unlock,
// which hold the parameter lock. The mappings themselves take no lock.
#pragma once

#include "ImgColor.h"
#include "TKCriticalSection.h"
#include "TKLink.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

class ImgCurve;

class ImgColorFunc : public TKLink {
public:
    explicit ImgColorFunc(bool autoDestroy);
    ImgColorFunc(std::uint32_t inputs, bool autoDestroy);
    ~ImgColorFunc() override;

    // When enabled, the one-value form on components 0, 1, 2.
    virtual void operator()(ImgColor& c);
    virtual void operator()(double& v, std::uint32_t channel);
    // A new auto-destroying function of the same kind and parameters.
    virtual ImgColorFunc* Clone();
    virtual void Lock();
    virtual void Unlock();

    void Enable(bool enabled);
    bool IsEnabled() const { return mEnabled; }
    std::int32_t GetLockCount() const;

    static ImgColorFunc unity;

protected:
    bool mEnabled = true;
    std::int32_t mLockCount = 0;
    mutable TKCriticalSection mCountLock;
    mutable TKCriticalSection mParamLock;
};

class ImgInvColorFunc : public ImgColorFunc {
public:
    explicit ImgInvColorFunc(bool autoDestroy);
    ImgInvColorFunc(std::uint32_t inputs, bool autoDestroy);
    ImgColorFunc* Clone() override;
    // The inverse mapping; never tests the enabled flag.
    virtual void Inv(ImgColor& c);
    virtual void Inv(double& v, std::uint32_t channel);

    static ImgInvColorFunc unity;
};

class ImgBalFunc : public ImgInvColorFunc {
public:
    using ImgInvColorFunc::ImgInvColorFunc;
    // Makes the function map c1 to c2 and c3 to c4.
    virtual void SetBalance(const ImgColor& c1, const ImgColor& c2, const ImgColor& c3, const ImgColor& c4) = 0;
};

// offset + gain * v per channel.
class ImgAffineFunc : public ImgBalFunc {
public:
    ImgAffineFunc(const ImgColor& gain, const ImgColor& offset);
    ImgAffineFunc(double gain, double offset);
    ImgAffineFunc(const ImgColor& c1, const ImgColor& c2, const ImgColor& c3, const ImgColor& c4);
    ImgAffineFunc(const ImgAffineFunc& other, bool autoDestroy);
    ImgAffineFunc& operator=(const ImgAffineFunc& other);

    void operator()(ImgColor& c) override;
    void operator()(double& v, std::uint32_t channel) override;
    ImgColorFunc* Clone() override;
    void Inv(ImgColor& c) override;
    void Inv(double& v, std::uint32_t channel) override;
    void SetBalance(const ImgColor& c1, const ImgColor& c2, const ImgColor& c3, const ImgColor& c4) override;

    ImgColor GetGain() const;
    ImgColor GetOffset() const;

private:
    ImgColor mGain;
    ImgColor mOffset;
};

// v^gamma per channel; 0 for v <= 0.
class ImgGammaFunc : public ImgInvColorFunc {
public:
    explicit ImgGammaFunc(const ImgColor& gamma);
    explicit ImgGammaFunc(double gamma);
    ImgGammaFunc(const ImgGammaFunc& other, bool autoDestroy);
    ImgGammaFunc& operator=(const ImgGammaFunc& other);

    void operator()(ImgColor& c) override;
    void operator()(double& v, std::uint32_t channel) override;
    ImgColorFunc* Clone() override;
    void Inv(ImgColor& c) override;
    void Inv(double& v, std::uint32_t channel) override;
    virtual void SetGamma(const ImgColor& gamma);
    virtual void SetGamma(double gamma, std::uint32_t channel);

private:
    ImgColor mGamma;
};

// An S-curve around 0.5 per channel.
class ImgContrastFunc : public ImgInvColorFunc {
public:
    explicit ImgContrastFunc(const ImgColor& contrast);
    explicit ImgContrastFunc(double contrast);
    ImgContrastFunc(const ImgContrastFunc& other, bool autoDestroy);
    ImgContrastFunc& operator=(const ImgContrastFunc& other);

    void operator()(ImgColor& c) override;
    void operator()(double& v, std::uint32_t channel) override;
    ImgColorFunc* Clone() override;
    void Inv(ImgColor& c) override;
    void Inv(double& v, std::uint32_t channel) override;
    void SetContrast(const ImgColor& contrast);

    static double Contrast(double v, double k);

private:
    ImgColor mContrast;
};

// A film-type exponential curve: 0 to 0, 1 to 1, slope gamma^-3 at 0.
class ImgExpFunc : public ImgInvColorFunc {
public:
    explicit ImgExpFunc(const ImgColor& gamma);
    explicit ImgExpFunc(double gamma);
    ImgExpFunc(const ImgExpFunc& other, bool autoDestroy);
    ImgExpFunc& operator=(const ImgExpFunc& other);
    static ImgExpFunc* Create(double gamma);

    void operator()(double& v, std::uint32_t channel) override;
    ImgColorFunc* Clone() override;
    void Inv(double& v, std::uint32_t channel) override;
    void SetGamma(const ImgColor& gamma);
    // A channel above 2 raises the assertion "channel < 3".
    void SetGamma(double gamma, std::uint32_t channel);

private:
    void CalcParam(double gamma, int channel);

    ImgColor mInScale;
    ImgColor mNorm;
    ImgColor mExponent;
};

// What both products share: mf1(mf2(v)), the factors held through input
// slots 0 and 1 (not connected while they are the unity defaults). Locking
// a product locks it and then mf1 and mf2.
template <typename Base, typename Factor>
class ImgProductOf : public Base {
public:
    void operator()(ImgColor& c) override;
    void operator()(double& v, std::uint32_t channel) override;
    void Lock() override;
    void Unlock() override;

protected:
    ImgProductOf(Factor* unity, bool autoDestroy);
    // Both factors are required.
    ImgProductOf(Factor* f1, Factor* f2, bool autoDestroy);
    // Not auto-destroying; the same factors and inputs.
    ImgProductOf(const ImgProductOf& other);
    void Assign(const ImgProductOf& other);
    void Connect(Factor* f1, Factor* f2);

    Factor* mf1;
    Factor* mf2;
};

class ImgFuncProduct : public ImgProductOf<ImgColorFunc, ImgColorFunc> {
public:
    explicit ImgFuncProduct(bool autoDestroy);
    ImgFuncProduct(ImgColorFunc* f1, ImgColorFunc* f2, bool autoDestroy);
    ImgFuncProduct(const ImgFuncProduct& other);
    explicit ImgFuncProduct(const ImgFuncProduct* other);
    ImgFuncProduct& operator=(const ImgFuncProduct& other);
    static ImgFuncProduct* Create(bool autoDestroy);

    ImgColorFunc* Clone() override;
};

// A product of invertible functions; its inverse is mf2^-1(mf1^-1(v)).
class ImgInvFuncProduct : public ImgProductOf<ImgInvColorFunc, ImgInvColorFunc> {
public:
    explicit ImgInvFuncProduct(bool autoDestroy);
    ImgInvFuncProduct(ImgInvColorFunc* f1, ImgInvColorFunc* f2, bool autoDestroy);
    ImgInvFuncProduct(const ImgInvFuncProduct& other);
    explicit ImgInvFuncProduct(const ImgInvFuncProduct* other);
    ImgInvFuncProduct& operator=(const ImgInvFuncProduct& other);
    static ImgInvFuncProduct* Create(bool autoDestroy);

    ImgColorFunc* Clone() override;
    void Inv(ImgColor& c) override;
    void Inv(double& v, std::uint32_t channel) override;
};

// The inverse of an invertible function, held through input slot 0.
class ImgInverseFunc : public ImgColorFunc {
public:
    explicit ImgInverseFunc(bool autoDestroy);
    explicit ImgInverseFunc(ImgInvColorFunc* f1);
    explicit ImgInverseFunc(ImgInvColorFunc& f1);
    ImgInverseFunc(const ImgInverseFunc& other, bool autoDestroy);
    ImgInverseFunc(const ImgInverseFunc* other, bool autoDestroy);
    ImgInverseFunc& operator=(const ImgInverseFunc& other);

    void operator()(ImgColor& c) override;
    void operator()(double& v, std::uint32_t channel) override;
    ImgColorFunc* Clone() override;

private:
    ImgInvColorFunc* mf1;
};

// Gradation curves: slots 0 to 2 the channel curves (each may be null),
// slot 3 the grey curve. Evaluation reads snapshots taken at the outermost
// Lock, so a curve edited meanwhile takes effect at the next one.
class ImgCurveFunc : public ImgColorFunc {
public:
    static constexpr std::uint32_t kGreySlot = 3;

    ImgCurveFunc(ImgCurve* grey, ImgCurve* c0, ImgCurve* c1, ImgCurve* c2, bool autoDestroy);
    ~ImgCurveFunc() override;
    static ImgCurveFunc* Create(ImgCurve* grey, ImgCurve* c0, ImgCurve* c1, ImgCurve* c2, bool autoDestroy);

    void operator()(double& v, std::uint32_t channel) override;
    ImgColorFunc* Clone() override;
    void Lock() override;

private:
    ImgCurve* InputCurve(std::uint32_t slot) const;

    std::unique_ptr<ImgCurve> mSnapshot[4];
};

// The base of the functions built from three owned spline curves.
class ImgCurveSetFunc : public ImgColorFunc {
public:
    void operator()(double& v, std::uint32_t channel) override;

protected:
    // Three spline curves of the capacity; extra points (x = y) at index 1
    // and on.
    ImgCurveSetFunc(const ImgColor& parameter, std::int32_t capacity, std::initializer_list<double> extra,
                    bool autoDestroy);
    ~ImgCurveSetFunc() override;
    void SetParameter(const ImgColor& parameter);
    void SetParameter(double value, std::uint32_t channel);
    ImgColor GetParameter() const;
    // Moves the points of curve ch for parameter p.
    virtual void Rebuild(ImgCurve& curve, double p) = 0;
    void RebuildAll();

private:
    ImgColor mParameter;
    std::unique_ptr<ImgCurve> mCurves[3];
};

// Point 1 at (0.5, 0.5 * brightness).
class ImgBrightnessCurveFunc : public ImgCurveSetFunc {
public:
    ImgBrightnessCurveFunc(const ImgColor& brightness, bool autoDestroy);
    void SetBrightness(const ImgColor& brightness) { SetParameter(brightness); }
    void SetBrightness(double brightness, std::uint32_t channel) { SetParameter(brightness, channel); }

private:
    void Rebuild(ImgCurve& curve, double p) override;
};

// Points at 0.25 and 0.75 pulled apart by the contrast.
class ImgContrastCurveFunc : public ImgCurveSetFunc {
public:
    ImgContrastCurveFunc(const ImgColor& contrast, bool autoDestroy);
    void SetContrast(const ImgColor& contrast) { SetParameter(contrast); }
    void SetContrast(double contrast, std::uint32_t channel) { SetParameter(contrast, channel); }

private:
    void Rebuild(ImgCurve& curve, double p) override;
};

// Two points: a straight line through (0.5, 0.5) whose slope is the
// contrast (0 to 2).
class ImgContrastLinFunc : public ImgCurveSetFunc {
public:
    ImgContrastLinFunc(const ImgColor& contrast, bool autoDestroy);
    void SetContrast(const ImgColor& contrast) { SetParameter(contrast); }
    void SetContrast(double contrast, std::uint32_t channel) { SetParameter(contrast, channel); }

private:
    void Rebuild(ImgCurve& curve, double p) override;
};
