#include "IccProfileChain.h"

#include "ICCProfileFarbtransformationsInterface.h"

#include <lcms2.h>

#include <utility>
#include <vector>

namespace {

// Intents pass through to lcms2 unchanged.
static_assert(icPerceptual == INTENT_PERCEPTUAL && icRelativeColorimetric == INTENT_RELATIVE_COLORIMETRIC &&
                  icSaturation == INTENT_SATURATION && icAbsoluteColorimetric == INTENT_ABSOLUTE_COLORIMETRIC,
              "rendering intents at the ICC numbers");

// Colour spaces are kept as plain numbers: a damaged profile may name any
// value, which is no value of lcms2's enumeration.
using Space = cmsUInt32Number;

constexpr Space Sig(cmsColorSpaceSignature s)
{
    return static_cast<Space>(s);
}

bool IsPcs(Space space)
{
    return space == Sig(cmsSigXYZData) || space == Sig(cmsSigLabData);
}

// The spaces a chain may pass through and their channel counts; 0 for any
// other value.
int ChannelsOf(Space space)
{
    constexpr std::pair<cmsColorSpaceSignature, int> kKnown[] = {
        {cmsSigGrayData, 1}, {cmsSigRgbData, 3},   {cmsSigCmyData, 3}, {cmsSigCmykData, 4},
        {cmsSigXYZData, 3},  {cmsSigLabData, 3},   {cmsSigYCbCrData, 3}, {cmsSigLuvData, 3},
        {cmsSigYxyData, 3},  {cmsSigHsvData, 3},   {cmsSigHlsData, 3}};
    for (const auto& [sig, channels] : kKnown)
        if (Sig(sig) == space)
            return channels;
    return 0;
}

// Factors between the interface's fractions and lcms2's floating-point
// encoding of a space: native = fraction x scale + offset.
struct Encoding
{
    float scale[3] = {1.0f, 1.0f, 1.0f};
    float offset[3] = {0.0f, 0.0f, 0.0f};
};

Encoding EncodingOf(Space space)
{
    Encoding e;
    switch (space) {
    case Sig(cmsSigLabData):
        e.scale[0] = 100.0f;
        e.scale[1] = e.scale[2] = 255.0f;
        e.offset[1] = e.offset[2] = -128.0f;
        break;
    case Sig(cmsSigXYZData):
        e.scale[0] = e.scale[1] = e.scale[2] = static_cast<float>(65535.0 / 32768.0);
        break;
    case Sig(cmsSigCmyData):
        e.scale[0] = e.scale[1] = e.scale[2] = 100.0f;
        break;
    default:
        break;
    }
    return e;
}

struct ProfileCloser
{
    void operator()(void* p) const { cmsCloseProfile(static_cast<cmsHPROFILE>(p)); }
};

struct TransformDeleter
{
    void operator()(void* t) const { cmsDeleteTransform(static_cast<cmsHTRANSFORM>(t)); }
};

}  // namespace

struct IccProfileChain::Handles
{
    std::vector<std::unique_ptr<void, ProfileCloser>> profiles;
    std::vector<cmsUInt32Number> intents;
    // The space the chain starts in and the one it has reached.
    Space first = Sig(cmsSigRgbData);
    Space reached = Sig(cmsSigRgbData);
    std::unique_ptr<void, TransformDeleter> transform;
    Encoding in;
    Encoding out;
};

IccProfileChain::IccProfileChain() : handles_(std::make_unique<Handles>()) {}

IccProfileChain::~IccProfileChain() = default;

int IccProfileChain::Append(void* opened, int intent)
{
    std::unique_ptr<void, ProfileCloser> profile(opened);
    if (!profile)
        return kIccCantOpenProfile;
    const auto h = static_cast<cmsHPROFILE>(profile.get());
    const Space space = static_cast<Space>(cmsGetColorSpace(h));
    const Space pcs = static_cast<Space>(cmsGetPCS(h));
    const auto kind = static_cast<cmsUInt32Number>(cmsGetDeviceClass(h));
    if (ChannelsOf(space) == 0 || ChannelsOf(pcs) == 0)
        return kIccCantOpenProfile;
    Handles& c = *handles_;
    // The same rule as the colour-management module: a profile meets the
    // chain with its data space unless the chain stands in a connection
    // space and the profile is not a link, where it is used as output.
    Space entry = space;
    Space exit = pcs;
    const bool asOutput = !c.profiles.empty() && IsPcs(c.reached) &&
                          kind != static_cast<cmsUInt32Number>(cmsSigLinkClass) &&
                          kind != static_cast<cmsUInt32Number>(cmsSigAbstractClass);
    if (asOutput) {
        entry = pcs;
        exit = space;
    }
    if (!c.profiles.empty() && entry != c.reached && !(IsPcs(entry) && IsPcs(c.reached)))
        return kIccBadSpaceLink;
    if (c.profiles.empty())
        c.first = space;
    c.reached = exit;
    c.profiles.push_back(std::move(profile));
    c.intents.push_back(static_cast<cmsUInt32Number>(intent));
    c.transform.reset();
    return kIccOk;
}

int IccProfileChain::Prepare()
{
    Handles& c = *handles_;
    c.transform.reset();
    if (c.profiles.empty() || ChannelsOf(c.first) != 3 || ChannelsOf(c.reached) != 3)
        return -1;
    std::vector<cmsHPROFILE> profiles;
    std::vector<cmsBool> blackPoint(c.profiles.size(), FALSE);
    std::vector<cmsFloat64Number> adaptation(c.profiles.size(), 1.0);
    for (const auto& p : c.profiles)
        profiles.push_back(static_cast<cmsHPROFILE>(p.get()));
    // Only known spaces reach here, so the cast names a value of the
    // enumeration.
    const auto format = [](Space space) {
        const auto known = static_cast<cmsColorSpaceSignature>(space);
        return FLOAT_SH(1) | COLORSPACE_SH(static_cast<cmsUInt32Number>(_cmsLCMScolorSpace(known))) |
               CHANNELS_SH(3) | BYTES_SH(4);
    };
    cmsHTRANSFORM t = cmsCreateExtendedTransform(
        nullptr, static_cast<cmsUInt32Number>(profiles.size()), profiles.data(), blackPoint.data(), c.intents.data(),
        adaptation.data(), nullptr, 0, format(c.first), format(c.reached), cmsFLAGS_NOCACHE);
    if (!t)
        return -1;
    c.transform.reset(t);
    c.in = EncodingOf(c.first);
    c.out = EncodingOf(c.reached);
    return 0;
}

bool IccProfileChain::Ready() const
{
    return handles_->transform != nullptr;
}

std::size_t IccProfileChain::ProfileCount() const
{
    return handles_->profiles.size();
}

void IccProfileChain::Apply(float* values, int count) const
{
    const Handles& c = *handles_;
    const std::size_t n = static_cast<std::size_t>(count) * 3;
    for (std::size_t i = 0; i < n; ++i)
        values[i] = values[i] * c.in.scale[i % 3] + c.in.offset[i % 3];
    cmsDoTransform(c.transform.get(), values, values, static_cast<cmsUInt32Number>(count));
    for (std::size_t i = 0; i < n; ++i)
        values[i] = (values[i] - c.out.offset[i % 3]) / c.out.scale[i % 3];
}
