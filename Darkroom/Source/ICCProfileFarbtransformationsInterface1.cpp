#include "ICCProfileFarbtransformationsInterface1.h"

#include "IccProfileChain.h"
#include "ImageChecks.h"

#include <lcms2.h>

#include <cmath>
#include <new>
#include <vector>

using darkroom::IsPlane;
using darkroom::RowOf;
using darkroom::SameSize;

namespace {

bool ChoicesKnown(icRenderingIntent intent, icXformInterp interpolation, icXformLutType lutType)
{
    return intent >= icPerceptual && intent <= icAbsoluteColorimetric &&
           (interpolation == icInterpLinear || interpolation == icInterpTetrahedral) && lutType == icXformLutColor;
}

}  // namespace

ICCProfileFarbtransformationsInterface::~ICCProfileFarbtransformationsInterface() = default;

ICCProfileFarbtransformationsInterface* CreateICCProfileFarbtransformationsInterface(int)
{
    return new (std::nothrow) ICCProfileFarbtransformationsInterface1();
}

ICCProfileFarbtransformationsInterface1::ICCProfileFarbtransformationsInterface1() = default;

ICCProfileFarbtransformationsInterface1::~ICCProfileFarbtransformationsInterface1()
{
    ResetProfile();
}

int ICCProfileFarbtransformationsInterface1::GetVersion(int& major, int& minor, int& revision)
{
    major = 1;
    minor = 0;
    revision = 2;
    return 0;
}

int ICCProfileFarbtransformationsInterface1::GetLastError()
{
    return 0;
}

int ICCProfileFarbtransformationsInterface1::ResetProfile()
{
    cmm.reset();
    return 0;
}

int ICCProfileFarbtransformationsInterface1::AddProfile(const char* path, icRenderingIntent intent,
                                                        icXformInterp interpolation, icXformLutType lutType, bool)
{
    if (!cmm)
        cmm = std::make_unique<IccProfileChain>();
    if (!ChoicesKnown(intent, interpolation, lutType))
        return kIccBadArgument;
    if (!path)
        return kIccCantOpenProfile;
    return cmm->Append(cmsOpenProfileFromFile(path, "r"), intent);
}

int ICCProfileFarbtransformationsInterface1::AddProfile(unsigned char* data, unsigned int size,
                                                        icRenderingIntent intent, icXformInterp interpolation,
                                                        icXformLutType lutType, bool)
{
    if (!cmm)
        cmm = std::make_unique<IccProfileChain>();
    if (!ChoicesKnown(intent, interpolation, lutType))
        return kIccBadArgument;
    if (!data || size == 0)
        return kIccCantOpenProfile;
    return cmm->Append(cmsOpenProfileFromMem(data, size), intent);
}

int ICCProfileFarbtransformationsInterface1::InitTransformation()
{
    return cmm ? cmm->Prepare() : -1;
}

int ICCProfileFarbtransformationsInterface1::Transformation(double c1, double c2, double c3, double& o1, double& o2,
                                                            double& o3)
{
    if (!cmm || !cmm->Ready())
        return -1;
    float v[3] = {static_cast<float>(c1), static_cast<float>(c2), static_cast<float>(c3)};
    cmm->Apply(v, 1);
    o1 = v[0];
    o2 = v[1];
    o3 = v[2];
    return 0;
}

int ICCProfileFarbtransformationsInterface1::Transformation(CI2Matrix* p1, CI2Matrix* p2, CI2Matrix* p3, int maxValue)
{
    if (!cmm || !cmm->Ready() || maxValue < 1 || !IsPlane(p1) || !IsPlane(p2) || !IsPlane(p3) || !SameSize(p1, p2) ||
        !SameSize(p1, p3))
        return -1;
    CI2Matrix* planes[3] = {p1, p2, p3};
    const float top = static_cast<float>(maxValue);
    std::vector<float> row;
    try {
        row.resize(static_cast<std::size_t>(p1->Columns) * 3);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    for (long long r = 0; r < p1->Rows; ++r) {
        for (int k = 0; k < 3; ++k) {
            const unsigned short* in = RowOf(planes[k], r);
            for (int c = 0; c < p1->Columns; ++c)
                row[static_cast<std::size_t>(c) * 3 + k] = static_cast<float>(in[c] / static_cast<double>(maxValue));
        }
        cmm->Apply(row.data(), p1->Columns);
        for (int k = 0; k < 3; ++k) {
            unsigned short* out = RowOf(planes[k], r);
            for (int c = 0; c < p1->Columns; ++c) {
                const float v = row[static_cast<std::size_t>(c) * 3 + k] * top;
                // NaN and values below 0 give 0.
                out[c] = darkroom::ClampToGrey(v > 0.0f ? static_cast<long long>(std::fmin(v, top)) : 0, maxValue);
            }
        }
    }
    return 0;
}
