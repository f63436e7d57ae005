#include "ImgColorFunc.h"

#include "ImgCurve.h"
#include "ImgLibDebug.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kSource = "ImgLib/Types/ImgColorFunc";
constexpr int kExpIterations = 10;

// Powers of the gamma and exponential functions.
double Power(double x, double y) { return std::exp(std::log(x) * y); }

// Applies a one-value form to the three components.
template <typename Map>
void EachChannel(ImgColor& c, Map map)
{
    for (std::uint32_t ch = 0; ch < 3; ++ch) {
        double v = c[int(ch)];
        map(v, ch);
        c[int(ch)] = v;
    }
}

} // namespace

ImgColorFunc ImgColorFunc::unity(false);
ImgInvColorFunc ImgInvColorFunc::unity(false);

// ---- ImgColorFunc

ImgColorFunc::ImgColorFunc(bool autoDestroy) : ImgColorFunc(0, autoDestroy) {}

ImgColorFunc::ImgColorFunc(std::uint32_t inputs, bool autoDestroy) : TKLink(inputs, autoDestroy)
{
    SetDiagnosticName("ImgColorFunc");
}

ImgColorFunc::~ImgColorFunc() = default;

void ImgColorFunc::operator()(ImgColor& c)
{
    if (mEnabled)
        EachChannel(c, [this](double& v, std::uint32_t ch) { (*this)(v, ch); });
}

void ImgColorFunc::operator()(double&, std::uint32_t) {}

ImgColorFunc* ImgColorFunc::Clone() { return new ImgColorFunc(true); }

void ImgColorFunc::Lock()
{
    mParamLock.Enter();
    TKCriticalSectionAutoBlock guard(mCountLock);
    ++mLockCount;
}

void ImgColorFunc::Unlock()
{
    {
        TKCriticalSectionAutoBlock guard(mCountLock);
        --mLockCount;
    }
    mParamLock.Leave();
}

void ImgColorFunc::Enable(bool enabled)
{
    TKCriticalSectionAutoBlock guard(mParamLock);
    mEnabled = enabled;
}

std::int32_t ImgColorFunc::GetLockCount() const
{
    TKCriticalSectionAutoBlock guard(mCountLock);
    return mLockCount;
}

// ---- ImgInvColorFunc

ImgInvColorFunc::ImgInvColorFunc(bool autoDestroy) : ImgInvColorFunc(0, autoDestroy) {}

ImgInvColorFunc::ImgInvColorFunc(std::uint32_t inputs, bool autoDestroy) : ImgColorFunc(inputs, autoDestroy)
{
    SetDiagnosticName("ImgInvColorFunc");
}

ImgColorFunc* ImgInvColorFunc::Clone() { return new ImgInvColorFunc(true); }

void ImgInvColorFunc::Inv(ImgColor& c)
{
    EachChannel(c, [this](double& v, std::uint32_t ch) { Inv(v, ch); });
}

void ImgInvColorFunc::Inv(double&, std::uint32_t) {}

// ---- ImgAffineFunc

ImgAffineFunc::ImgAffineFunc(const ImgColor& gain, const ImgColor& offset)
    : ImgBalFunc(false), mGain(gain), mOffset(offset)
{
    SetDiagnosticName("ImgAffineFunc");
}

ImgAffineFunc::ImgAffineFunc(double gain, double offset) : ImgAffineFunc(ImgColor(gain), ImgColor(offset)) {}

ImgAffineFunc::ImgAffineFunc(const ImgColor& c1, const ImgColor& c2, const ImgColor& c3, const ImgColor& c4)
    : ImgAffineFunc(1.0, 0.0)
{
    SetBalance(c1, c2, c3, c4);
}

ImgAffineFunc::ImgAffineFunc(const ImgAffineFunc& other, bool autoDestroy)
    : ImgBalFunc(autoDestroy), mGain(other.GetGain()), mOffset(other.GetOffset())
{
    SetDiagnosticName("ImgAffineFunc");
}

ImgAffineFunc& ImgAffineFunc::operator=(const ImgAffineFunc& other)
{
    const ImgColor gain = other.GetGain();
    const ImgColor offset = other.GetOffset();
    TKCriticalSectionAutoBlock guard(mParamLock);
    mGain = gain;
    mOffset = offset;
    return *this;
}

void ImgAffineFunc::operator()(ImgColor& c)
{
    if (mEnabled)
        c = mOffset + mGain * c;
}

void ImgAffineFunc::operator()(double& v, std::uint32_t channel)
{
    if (mEnabled)
        v = mOffset[int(channel)] + mGain[int(channel)] * v;
}

ImgColorFunc* ImgAffineFunc::Clone()
{
    TKCriticalSectionAutoBlock guard(mParamLock);
    return new ImgAffineFunc(*this, true);
}

void ImgAffineFunc::Inv(ImgColor& c) { c = (c - mOffset) / mGain; }

void ImgAffineFunc::Inv(double& v, std::uint32_t channel) { v = (v - mOffset[int(channel)]) / mGain[int(channel)]; }

void ImgAffineFunc::SetBalance(const ImgColor& c1, const ImgColor& c2, const ImgColor& c3, const ImgColor& c4)
{
    TKCriticalSectionAutoBlock guard(mParamLock);
    mGain = (c2 - c4) / (c1 - c3);
    mOffset = c4 - mGain * c3;
}

ImgColor ImgAffineFunc::GetGain() const
{
    TKCriticalSectionAutoBlock guard(mParamLock);
    return mGain;
}

ImgColor ImgAffineFunc::GetOffset() const
{
    TKCriticalSectionAutoBlock guard(mParamLock);
    return mOffset;
}

// ---- ImgGammaFunc

ImgGammaFunc::ImgGammaFunc(const ImgColor& gamma) : ImgInvColorFunc(false), mGamma(gamma)
{
    SetDiagnosticName("ImgGammaFunc");
}

ImgGammaFunc::ImgGammaFunc(double gamma) : ImgGammaFunc(ImgColor(gamma)) {}

ImgGammaFunc::ImgGammaFunc(const ImgGammaFunc& other, bool autoDestroy) : ImgInvColorFunc(autoDestroy)
{
    SetDiagnosticName("ImgGammaFunc");
    TKCriticalSectionAutoBlock guard(other.mParamLock);
    mGamma = other.mGamma;
}

ImgGammaFunc& ImgGammaFunc::operator=(const ImgGammaFunc& other)
{
    ImgColor gamma;
    {
        TKCriticalSectionAutoBlock otherGuard(other.mParamLock);
        gamma = other.mGamma;
    }
    SetGamma(gamma);
    return *this;
}

void ImgGammaFunc::operator()(ImgColor& c)
{
    if (mEnabled)
        for (int ch = 0; ch < 3; ++ch)
            c[ch] = c[ch] > 0 ? Power(c[ch], mGamma[ch]) : 0;
}

void ImgGammaFunc::operator()(double& v, std::uint32_t channel)
{
    if (mEnabled)
        v = v > 0 ? Power(v, mGamma[int(channel)]) : 0;
}

ImgColorFunc* ImgGammaFunc::Clone() { return new ImgGammaFunc(*this, true); }

void ImgGammaFunc::Inv(ImgColor& c)
{
    for (int ch = 0; ch < 3; ++ch)
        c[ch] = c[ch] > 0 ? Power(c[ch], 1 / mGamma[ch]) : 0;
}

void ImgGammaFunc::Inv(double& v, std::uint32_t channel)
{
    v = v > 0 ? Power(v, 1 / mGamma[int(channel)]) : 0;
}

void ImgGammaFunc::SetGamma(const ImgColor& gamma)
{
    TKCriticalSectionAutoBlock guard(mParamLock);
    mGamma = gamma;
}

void ImgGammaFunc::SetGamma(double gamma, std::uint32_t channel)
{
    TKCriticalSectionAutoBlock guard(mParamLock);
    mGamma[int(channel)] = gamma;
}

// ---- ImgContrastFunc

ImgContrastFunc::ImgContrastFunc(const ImgColor& contrast) : ImgInvColorFunc(false), mContrast(contrast)
{
    SetDiagnosticName("ImgContrastFunc");
}

ImgContrastFunc::ImgContrastFunc(double contrast) : ImgContrastFunc(ImgColor(contrast)) {}

ImgContrastFunc::ImgContrastFunc(const ImgContrastFunc& other, bool autoDestroy) : ImgInvColorFunc(autoDestroy)
{
    SetDiagnosticName("ImgContrastFunc");
    TKCriticalSectionAutoBlock guard(other.mParamLock);
    mContrast = other.mContrast;
}

ImgContrastFunc& ImgContrastFunc::operator=(const ImgContrastFunc& other)
{
    ImgColor contrast;
    {
        TKCriticalSectionAutoBlock otherGuard(other.mParamLock);
        contrast = other.mContrast;
    }
    SetContrast(contrast);
    return *this;
}

double ImgContrastFunc::Contrast(double v, double k)
{
    if (v < 0)
        return 0;
    if (v > 1)
        return 1;
    if (v < 0.5)
        return 0.5 * std::pow(2 * v, k);
    return 1 - 0.5 * std::pow(2 - 2 * v, k);
}

void ImgContrastFunc::operator()(ImgColor& c)
{
    if (mEnabled)
        for (int ch = 0; ch < 3; ++ch)
            c[ch] = Contrast(c[ch], mContrast[ch]);
}

void ImgContrastFunc::operator()(double& v, std::uint32_t channel)
{
    if (mEnabled)
        v = Contrast(v, mContrast[int(channel)]);
}

ImgColorFunc* ImgContrastFunc::Clone() { return new ImgContrastFunc(*this, true); }

void ImgContrastFunc::Inv(ImgColor& c)
{
    for (int ch = 0; ch < 3; ++ch)
        c[ch] = Contrast(c[ch], 1 / mContrast[ch]);
}

void ImgContrastFunc::Inv(double& v, std::uint32_t channel) { v = Contrast(v, 1 / mContrast[int(channel)]); }

void ImgContrastFunc::SetContrast(const ImgColor& contrast)
{
    TKCriticalSectionAutoBlock guard(mParamLock);
    mContrast = contrast;
}

// ---- ImgExpFunc

ImgExpFunc::ImgExpFunc(const ImgColor& gamma) : ImgInvColorFunc(false)
{
    SetDiagnosticName("ImgExpFunc");
    for (int ch = 0; ch < 3; ++ch)
        CalcParam(gamma[ch], ch);
}

ImgExpFunc::ImgExpFunc(double gamma) : ImgInvColorFunc(false)
{
    SetDiagnosticName("ImgExpFunc");
    CalcParam(gamma, 0);
    for (int ch = 1; ch < 3; ++ch) {
        mInScale[ch] = mInScale[0];
        mNorm[ch] = mNorm[0];
        mExponent[ch] = mExponent[0];
    }
}

ImgExpFunc::ImgExpFunc(const ImgExpFunc& other, bool autoDestroy) : ImgInvColorFunc(autoDestroy)
{
    SetDiagnosticName("ImgExpFunc");
    TKCriticalSectionAutoBlock guard(other.mParamLock);
    mInScale = other.mInScale;
    mNorm = other.mNorm;
    mExponent = other.mExponent;
}

ImgExpFunc& ImgExpFunc::operator=(const ImgExpFunc& other)
{
    if (this == &other)
        return *this;
    TKCriticalSectionAutoBlock otherGuard(other.mParamLock);
    TKCriticalSectionAutoBlock guard(mParamLock);
    mInScale = other.mInScale;
    mNorm = other.mNorm;
    mExponent = other.mExponent;
    return *this;
}

ImgExpFunc* ImgExpFunc::Create(double gamma) { return new ImgExpFunc(gamma); }

void ImgExpFunc::CalcParam(double g, int ch)
{
    if (g == 1) {
        mInScale[ch] = mNorm[ch] = mExponent[ch] = 1;
        return;
    }
    const double a = g < 1 ? g : 1 / g;
    const double d = a * a * a * a;
    const double c = 1 / (1 - a);
    const double b = std::pow(a, 4 / (a - 1));
    double e = (a - 1 / d) * c + b;
    double f = std::pow(1 + e, a) - 1;
    // Iterates towards the fixed point (1 + e)^a - 1 = a^4 e.
    for (int i = 0; i < kExpIterations; ++i) {
        e = (f / d - e) * c + e;
        f = std::pow(1 + e, a) - 1;
    }
    mInScale[ch] = g > 1 ? f : e;
    mNorm[ch] = g > 1 ? e : f;
    mExponent[ch] = g;
}

void ImgExpFunc::operator()(double& v, std::uint32_t channel)
{
    if (!mEnabled)
        return;
    const int ch = int(channel);
    v = v > 0 ? (Power(mInScale[ch] * v + 1, mExponent[ch]) - 1) / mNorm[ch] : 0;
}

ImgColorFunc* ImgExpFunc::Clone() { return new ImgExpFunc(*this, true); }

void ImgExpFunc::Inv(double& v, std::uint32_t channel)
{
    const int ch = int(channel);
    v = v > 0 ? (Power(mNorm[ch] * v + 1, 1 / mExponent[ch]) - 1) / mInScale[ch] : 0;
}

void ImgExpFunc::SetGamma(const ImgColor& gamma)
{
    TKCriticalSectionAutoBlock guard(mParamLock);
    for (int ch = 0; ch < 3; ++ch)
        CalcParam(gamma[ch], ch);
}

void ImgExpFunc::SetGamma(double gamma, std::uint32_t channel)
{
    ImgAssert(channel < 3, "channel < 3", kSource, __LINE__);
    TKCriticalSectionAutoBlock guard(mParamLock);
    CalcParam(gamma, int(channel));
}

// ---- Products

template <typename Base, typename Factor>
ImgProductOf<Base, Factor>::ImgProductOf(Factor* unity, bool autoDestroy)
    : Base(2, autoDestroy), mf1(unity), mf2(unity)
{
}

template <typename Base, typename Factor>
ImgProductOf<Base, Factor>::ImgProductOf(Factor* f1, Factor* f2, bool autoDestroy)
    : Base(2, autoDestroy), mf1(f1), mf2(f2)
{
    ImgAssert(f1 != nullptr, "mf1", kSource, __LINE__);
    ImgAssert(f2 != nullptr, "mf2", kSource, __LINE__);
    Connect(f1, f2);
}

template <typename Base, typename Factor>
ImgProductOf<Base, Factor>::ImgProductOf(const ImgProductOf& other)
    : Base(2, false), mf1(other.mf1), mf2(other.mf2)
{
    this->CopyInputs(other);
}

template <typename Base, typename Factor>
void ImgProductOf<Base, Factor>::Assign(const ImgProductOf& other)
{
    if (this == &other)
        return;
    TKCriticalSectionAutoBlock guard(this->mParamLock);
    Connect(other.mf1, other.mf2);
}

template <typename Base, typename Factor>
void ImgProductOf<Base, Factor>::Connect(Factor* f1, Factor* f2)
{
    mf1 = f1;
    mf2 = f2;
    this->SetInputLink(f1, 0);
    this->SetInputLink(f2, 1);
}

template <typename Base, typename Factor>
void ImgProductOf<Base, Factor>::operator()(ImgColor& c)
{
    (*mf2)(c);
    (*mf1)(c);
}

template <typename Base, typename Factor>
void ImgProductOf<Base, Factor>::operator()(double& v, std::uint32_t channel)
{
    (*mf2)(v, channel);
    (*mf1)(v, channel);
}

template <typename Base, typename Factor>
void ImgProductOf<Base, Factor>::Lock()
{
    ImgColorFunc::Lock();
    mf1->Lock();
    mf2->Lock();
}

template <typename Base, typename Factor>
void ImgProductOf<Base, Factor>::Unlock()
{
    ImgColorFunc::Unlock();
    mf1->Unlock();
    mf2->Unlock();
}

template class ImgProductOf<ImgColorFunc, ImgColorFunc>;
template class ImgProductOf<ImgInvColorFunc, ImgInvColorFunc>;

ImgFuncProduct::ImgFuncProduct(bool autoDestroy) : ImgProductOf(&ImgColorFunc::unity, autoDestroy)
{
    SetDiagnosticName("ImgFuncProduct");
}

ImgFuncProduct::ImgFuncProduct(ImgColorFunc* f1, ImgColorFunc* f2, bool autoDestroy)
    : ImgProductOf(f1, f2, autoDestroy)
{
    SetDiagnosticName("ImgFuncProduct");
}

ImgFuncProduct::ImgFuncProduct(const ImgFuncProduct& other) : ImgProductOf(other)
{
    SetDiagnosticName("ImgFuncProduct");
}

ImgFuncProduct::ImgFuncProduct(const ImgFuncProduct* other) : ImgFuncProduct(*other) {}

ImgFuncProduct& ImgFuncProduct::operator=(const ImgFuncProduct& other)
{
    Assign(other);
    return *this;
}

ImgFuncProduct* ImgFuncProduct::Create(bool autoDestroy) { return new ImgFuncProduct(autoDestroy); }

ImgColorFunc* ImgFuncProduct::Clone()
{
    TKCriticalSectionAutoBlock guard(mParamLock);
    return new ImgFuncProduct(mf1->Clone(), mf2->Clone(), true);
}

ImgInvFuncProduct::ImgInvFuncProduct(bool autoDestroy) : ImgProductOf(&ImgInvColorFunc::unity, autoDestroy)
{
    SetDiagnosticName("ImgInvFuncProduct");
}

ImgInvFuncProduct::ImgInvFuncProduct(ImgInvColorFunc* f1, ImgInvColorFunc* f2, bool autoDestroy)
    : ImgProductOf(f1, f2, autoDestroy)
{
    SetDiagnosticName("ImgInvFuncProduct");
}

ImgInvFuncProduct::ImgInvFuncProduct(const ImgInvFuncProduct& other) : ImgProductOf(other)
{
    SetDiagnosticName("ImgInvFuncProduct");
}

ImgInvFuncProduct::ImgInvFuncProduct(const ImgInvFuncProduct* other) : ImgInvFuncProduct(*other) {}

ImgInvFuncProduct& ImgInvFuncProduct::operator=(const ImgInvFuncProduct& other)
{
    Assign(other);
    return *this;
}

ImgInvFuncProduct* ImgInvFuncProduct::Create(bool autoDestroy) { return new ImgInvFuncProduct(autoDestroy); }

ImgColorFunc* ImgInvFuncProduct::Clone()
{
    TKCriticalSectionAutoBlock guard(mParamLock);
    return new ImgInvFuncProduct(static_cast<ImgInvColorFunc*>(mf1->Clone()),
                                 static_cast<ImgInvColorFunc*>(mf2->Clone()), true);
}

void ImgInvFuncProduct::Inv(ImgColor& c)
{
    mf1->Inv(c);
    mf2->Inv(c);
}

void ImgInvFuncProduct::Inv(double& v, std::uint32_t channel)
{
    mf1->Inv(v, channel);
    mf2->Inv(v, channel);
}

// ---- ImgInverseFunc

ImgInverseFunc::ImgInverseFunc(bool autoDestroy) : ImgColorFunc(1, autoDestroy), mf1(&ImgInvColorFunc::unity)
{
    SetDiagnosticName("ImgInverseFunc");
}

ImgInverseFunc::ImgInverseFunc(ImgInvColorFunc* f1) : ImgColorFunc(1, false), mf1(f1)
{
    SetDiagnosticName("ImgInverseFunc");
    ImgAssert(f1 != nullptr, "mf1", kSource, __LINE__);
    SetInputLink(f1, 0);
}

ImgInverseFunc::ImgInverseFunc(ImgInvColorFunc& f1) : ImgInverseFunc(&f1) {}

ImgInverseFunc::ImgInverseFunc(const ImgInverseFunc& other, bool autoDestroy)
    : ImgColorFunc(1, autoDestroy), mf1(other.mf1)
{
    SetDiagnosticName("ImgInverseFunc");
    CopyInputs(other);
}

ImgInverseFunc::ImgInverseFunc(const ImgInverseFunc* other, bool autoDestroy) : ImgInverseFunc(*other, autoDestroy)
{
}

ImgInverseFunc& ImgInverseFunc::operator=(const ImgInverseFunc& other)
{
    if (this != &other) {
        TKCriticalSectionAutoBlock guard(mParamLock);
        mf1 = other.mf1;
        SetInputLink(mf1, 0);
    }
    return *this;
}

void ImgInverseFunc::operator()(ImgColor& c) { mf1->Inv(c); }

void ImgInverseFunc::operator()(double& v, std::uint32_t channel) { mf1->Inv(v, channel); }

ImgColorFunc* ImgInverseFunc::Clone()
{
    TKCriticalSectionAutoBlock guard(mParamLock);
    auto* clone = new ImgInverseFunc(true);
    clone->mf1 = static_cast<ImgInvColorFunc*>(mf1->Clone());
    clone->SetInputLink(clone->mf1, 0);
    return clone;
}

// ---- ImgCurveFunc

ImgCurveFunc::ImgCurveFunc(ImgCurve* grey, ImgCurve* c0, ImgCurve* c1, ImgCurve* c2, bool autoDestroy)
    : ImgColorFunc(4, autoDestroy)
{
    SetDiagnosticName("ImgCurveFunc");
    ImgAssert(grey != nullptr, "gray != NULL", kSource, __LINE__);
    SetInputLink(c0, 0);
    SetInputLink(c1, 1);
    SetInputLink(c2, 2);
    SetInputLink(grey, kGreySlot);
}

ImgCurveFunc::~ImgCurveFunc() = default;

ImgCurveFunc* ImgCurveFunc::Create(ImgCurve* grey, ImgCurve* c0, ImgCurve* c1, ImgCurve* c2, bool autoDestroy)
{
    return new ImgCurveFunc(grey, c0, c1, c2, autoDestroy);
}

ImgCurve* ImgCurveFunc::InputCurve(std::uint32_t slot) const { return static_cast<ImgCurve*>(GetInputLink(slot)); }

void ImgCurveFunc::Lock()
{
    ImgColorFunc::Lock();
    if (GetLockCount() != 1)
        return;
    for (std::uint32_t slot = 0; slot <= kGreySlot; ++slot) {
        ImgCurve* const curve = InputCurve(slot);
        mSnapshot[slot].reset(curve != nullptr ? curve->Clone() : nullptr);
    }
}

void ImgCurveFunc::operator()(double& v, std::uint32_t channel)
{
    if (!mEnabled)
        return;
    if (ImgCurve* const curve = mSnapshot[channel].get())
        v = (*curve)(v);
    if (ImgCurve* const grey = mSnapshot[kGreySlot].get())
        v = (*grey)(v);
}

ImgColorFunc* ImgCurveFunc::Clone()
{
    TKCriticalSectionAutoBlock guard(mParamLock);
    const auto clone = [this](std::uint32_t slot) {
        ImgCurve* const curve = InputCurve(slot);
        return curve != nullptr ? curve->Clone() : nullptr;
    };
    return new ImgCurveFunc(clone(kGreySlot), clone(0), clone(1), clone(2), true);
}

// ---- Functions built from three curves

ImgCurveSetFunc::ImgCurveSetFunc(const ImgColor& parameter, std::int32_t capacity,
                                 std::initializer_list<double> extra, bool autoDestroy)
    : ImgColorFunc(autoDestroy), mParameter(parameter)
{
    for (auto& curve : mCurves) {
        curve = std::make_unique<ImgCurve>(capacity, ImgCurve::eSpline, false);
        std::int32_t index = 1;
        for (const double point : extra)
            curve->AddPt(index++, point, point);
    }
}

ImgCurveSetFunc::~ImgCurveSetFunc() = default;

void ImgCurveSetFunc::operator()(double& v, std::uint32_t channel)
{
    if (mEnabled)
        v = (*mCurves[channel])(v);
}

void ImgCurveSetFunc::SetParameter(const ImgColor& parameter)
{
    TKCriticalSectionAutoBlock guard(mParamLock);
    mParameter = parameter;
    RebuildAll();
}

void ImgCurveSetFunc::SetParameter(double value, std::uint32_t channel)
{
    TKCriticalSectionAutoBlock guard(mParamLock);
    mParameter[int(channel)] = value;
    RebuildAll();
}

ImgColor ImgCurveSetFunc::GetParameter() const
{
    TKCriticalSectionAutoBlock guard(mParamLock);
    return mParameter;
}

void ImgCurveSetFunc::RebuildAll()
{
    for (int ch = 0; ch < 3; ++ch)
        Rebuild(*mCurves[ch], mParameter[ch]);
}

ImgBrightnessCurveFunc::ImgBrightnessCurveFunc(const ImgColor& brightness, bool autoDestroy)
    : ImgCurveSetFunc(brightness, 3, {0.5}, autoDestroy)
{
    SetDiagnosticName("ImgBrightnessCurveFunc");
    RebuildAll();
}

void ImgBrightnessCurveFunc::Rebuild(ImgCurve& curve, double p) { curve.SetPt(1, 0.5, 0.5 * p); }

ImgContrastCurveFunc::ImgContrastCurveFunc(const ImgColor& contrast, bool autoDestroy)
    : ImgCurveSetFunc(contrast, 4, {0.25, 0.75}, autoDestroy)
{
    SetDiagnosticName("ImgContrastCurveFunc");
    RebuildAll();
}

void ImgContrastCurveFunc::Rebuild(ImgCurve& curve, double p)
{
    const double a = 0.5 - 0.25 * p;
    curve.SetPt(1, 0.25, a);
    curve.SetPt(2, 0.75, 1 - a);
}

ImgContrastLinFunc::ImgContrastLinFunc(const ImgColor& contrast, bool autoDestroy)
    : ImgCurveSetFunc(contrast, 4, {}, autoDestroy)
{
    SetDiagnosticName("ImgContrastLinFunc");
    RebuildAll();
}

void ImgContrastLinFunc::Rebuild(ImgCurve& curve, double p)
{
    const double t = std::min(std::max(p, 0.0), 2.0);
    if (t < 1) {
        curve.SetPt(0, 0, 0.5 - 0.5 * t);
        curve.SetPt(1, 1, 0.5 + 0.5 * t);
    } else {
        const double u = (t - 1) / 2;
        curve.SetPt(0, u, 0);
        curve.SetPt(1, 1 - u, 1);
    }
}
