// Spectra of the colour-management interface (observer, sensor, light,
// filter, chart reflectances), their products on the light's samples, the
// normalisations to the max grey, and the colour-temperature operations.
#include "FarbmanagementHelpers.h"
#include "HalmoFarbmanagementInterface1.h"
#include "PlanckFunktionen000.h"
#include "PlanckFunktionen001.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

using Range = HalmoFarbmanagementInterface1::Range;

// Where a wavelength falls among n samples: between sample i and i + 1 at
// f / step of the way. Before the first wavelength the first sample, from the
// last wavelength on (or past the samples held) the last one.
struct Position
{
    int i;
    int f;
    int step;
};

Position Locate(const Range& r, int n, int lambda)
{
    if (lambda < r.first || r.step <= 0)
        return {0, 0, 1};
    if (lambda >= r.last)
        return {n - 1, 0, 1};
    const long long offset = static_cast<long long>(lambda) - r.first;
    const long long i = offset / r.step;
    if (i >= n - 1)
        return {n - 1, 0, 1};
    return {static_cast<int>(i), static_cast<int>(offset - i * r.step), r.step};
}

double Between(double a, double b, const Position& p)
{
    return p.f == 0 ? a : a + p.f * (b - a) / p.step;
}

double ValueOf(DVektor& v, const Range& r, int lambda)
{
    if (v.Count < 1 || !v.Elements)
        return 0.0;
    const Position p = Locate(r, v.Count, lambda);
    return Between(v.Elements[p.i], v.Elements[std::min(p.i + 1, v.Count - 1)], p);
}

void ValueOf(FarbTripelVektor& v, const Range& r, int lambda, double out[3])
{
    out[0] = out[1] = out[2] = 0.0;
    if (v.Count < 1)
        return;
    const Position p = Locate(r, v.Count, lambda);
    const FarbTripel* a = v.GetElement(p.i);
    const FarbTripel* b = v.GetElement(std::min(p.i + 1, v.Count - 1));
    for (int k = 0; k < 3; ++k)
        out[k] = Between(a->Values[k], b->Values[k], p);
}

void CopySamples(DVektor* source, DVektor& target)
{
    target.Create(source->Count);
    if (source->Count > 0 && source->Elements)
        std::copy_n(source->Elements, source->Count, target.Elements);
}

void CopySamples(FarbTripelVektor* source, FarbTripelVektor& target)
{
    darkroom::CopyVector(source, &target);
}

// A spectrum and its range in and out, copied; false for a missing vector.
template <typename V, typename T>
bool Put(V* samples, T& spectrum, Range& range, const Range& given)
{
    if (!samples)
        return false;
    CopySamples(samples, spectrum);
    range = given;
    return true;
}

template <typename V, typename T>
bool Take(T& spectrum, const Range& range, V* samples, int& first, int& last, int& step)
{
    if (!samples)
        return false;
    CopySamples(&spectrum, *samples);
    first = range.first;
    last = range.last;
    step = range.step;
    return true;
}

// Per-channel sums and maxima (maxima start at 0).
struct ChannelStatistics
{
    double sum[3] = {0, 0, 0};
    double max[3] = {0, 0, 0};
};

ChannelStatistics StatisticsOf(FarbTripelVektor& v)
{
    ChannelStatistics s;
    for (int i = 0; i < v.Count; ++i)
        for (int k = 0; k < 3; ++k) {
            const double value = v.GetElement(i)->Values[k];
            s.sum[k] += value;
            s.max[k] = std::max(s.max[k], value);
        }
    return s;
}

void Scale(FarbTripelVektor& v, const double f[3])
{
    for (int i = 0; i < v.Count; ++i)
        for (int k = 0; k < 3; ++k)
            v.GetElement(i)->Values[k] *= f[k];
}

CIE_XYZ WhiteOfSums(const double sum[3])
{
    if (sum[1] > 0.0)
        return CIE_XYZ(sum[0] / sum[1], 1.0, sum[2] / sum[1]);
    return CIE_XYZ(1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0);
}

double NonZero(double v)
{
    return v == 0.0 ? 1.0 : v;
}

}  // namespace

// result := the triple spectrum times the light (and the filter when given)
// at every light sample. The number of light samples.
int HalmoFarbmanagementInterface1::OnLightSamples(FarbTripelVektor* result, FarbTripelVektor& spectrum,
                                                  const Range& range, DVektor* filter)
{
    if (!result)
        return -1;
    const int n = std::max(lightSpectrum.Count, 0);
    result->Create(n);
    result->Count = 0;
    for (int i = 0; i < n; ++i) {
        const int lambda = static_cast<int>(std::clamp<long long>(
            lightRange.first + static_cast<long long>(i) * lightRange.step, INT_MIN, INT_MAX));
        double v[3];
        ValueOf(spectrum, range, lambda, v);
        double l = lightSpectrum.Elements[i];
        if (filter)
            l *= ValueOf(*filter, filterRange, lambda);
        result->AddFarbTripel(l * v[0], l * v[1], l * v[2]);
    }
    return n;
}

int HalmoFarbmanagementInterface1::SetFarbtafelSpektrum(CI2Matrix* spectra, int n)
{
    return SetFarbtafelSpektrum(spectra, n, n);
}

int HalmoFarbmanagementInterface1::GetFarbtafelSpektrum(CI2Matrix* spectra, int& type)
{
    int white = 0;
    return GetFarbtafelSpektrum(spectra, type, white);
}

int HalmoFarbmanagementInterface1::SetFarbtafelSpektrum(CI2Matrix* spectra, int type, int white)
{
    if (!spectra || spectra->Rows < 0 || spectra->Columns < 0 ||
        (!spectra->Pixels && static_cast<long long>(spectra->Rows) * spectra->Columns > 0))
        return -1;
    chartSpectra.Clear();
    chartSpectra.Create(spectra->Rows, spectra->Columns);
    if (chartSpectra.Pixels)
        std::memcpy(chartSpectra.Pixels, spectra->Pixels,
                    static_cast<std::size_t>(spectra->Rows) * spectra->Columns * sizeof(unsigned short));
    chartSpectraType = type;
    chartSpectraWhite = white;
    return 0;
}

int HalmoFarbmanagementInterface1::GetFarbtafelSpektrum(CI2Matrix* spectra, int& type, int& white)
{
    if (!spectra)
        return -1;
    spectra->Clear();
    spectra->Create(chartSpectra.Rows, chartSpectra.Columns);
    if (spectra->Pixels && chartSpectra.Pixels)
        std::memcpy(spectra->Pixels, chartSpectra.Pixels,
                    static_cast<std::size_t>(chartSpectra.Rows) * chartSpectra.Columns * sizeof(unsigned short));
    type = chartSpectraType;
    white = chartSpectraWhite;
    return 0;
}

int HalmoFarbmanagementInterface1::SetLichtSpektrum(DVektor* samples, int first, int last, int step)
{
    return Put(samples, lightSpectrum, lightRange, {first, last, step}) ? 0 : -1;
}

int HalmoFarbmanagementInterface1::GetLichtSpektrum(DVektor* samples, int& first, int& last, int& step)
{
    return Take(lightSpectrum, lightRange, samples, first, last, step) ? 0 : -1;
}

int HalmoFarbmanagementInterface1::SetFilterSpektrum(DVektor* samples, int first, int last, int step)
{
    return Put(samples, filterSpectrum, filterRange, {first, last, step}) ? 0 : -1;
}

int HalmoFarbmanagementInterface1::GetFilterSpektrum(DVektor* samples, int& first, int& last, int& step)
{
    return Take(filterSpectrum, filterRange, samples, first, last, step) ? 0 : -1;
}

int HalmoFarbmanagementInterface1::SetXYZSpektrum(CIE_XYZVektor* samples, int first, int last, int step)
{
    return Put(samples, xyzSpectrum, xyzRange, {first, last, step}) ? samples->Count : -1;
}

int HalmoFarbmanagementInterface1::GetXYZSpektrum(CIE_XYZVektor* samples, int& first, int& last, int& step)
{
    return Take(xyzSpectrum, xyzRange, samples, first, last, step) ? xyzSpectrum.Count : -1;
}

int HalmoFarbmanagementInterface1::SetRGBSpektrum(Sensor_RGBVektor* samples, int first, int last, int step)
{
    return Put(samples, rgbSpectrum, rgbRange, {first, last, step}) ? samples->Count : -1;
}

int HalmoFarbmanagementInterface1::GetRGBSpektrum(Sensor_RGBVektor* samples, int& first, int& last, int& step)
{
    return Take(rgbSpectrum, rgbRange, samples, first, last, step) ? rgbSpectrum.Count : -1;
}

int HalmoFarbmanagementInterface1::GetXYZSpektrumWert(int wavelength, double& x, double& y, double& z)
{
    double v[3];
    ValueOf(xyzSpectrum, xyzRange, wavelength, v);
    x = v[0];
    y = v[1];
    z = v[2];
    return 0;
}

int HalmoFarbmanagementInterface1::GetRGBSpektrumWert(int wavelength, double& r, double& g, double& b)
{
    double v[3];
    ValueOf(rgbSpectrum, rgbRange, wavelength, v);
    r = v[0];
    g = v[1];
    b = v[2];
    return 0;
}

int HalmoFarbmanagementInterface1::GetLichtSpektrumWert(int wavelength, double& value)
{
    value = ValueOf(lightSpectrum, lightRange, wavelength);
    return 0;
}

int HalmoFarbmanagementInterface1::GetFilterSpektrumWert(int wavelength, double& value)
{
    value = ValueOf(filterSpectrum, filterRange, wavelength);
    return 0;
}

int HalmoFarbmanagementInterface1::XYZSpektrumMalLichtSpektrum(CIE_XYZVektor* result)
{
    return OnLightSamples(result, xyzSpectrum, xyzRange, nullptr);
}

int HalmoFarbmanagementInterface1::RGBSpektrumMalLichtSpektrum(Sensor_RGBVektor* result)
{
    return OnLightSamples(result, rgbSpectrum, rgbRange, nullptr);
}

int HalmoFarbmanagementInterface1::RGBSpektrumMalFilterSpektrumMalLichtSpektrum(Sensor_RGBVektor* result)
{
    return OnLightSamples(result, rgbSpectrum, rgbRange, &filterSpectrum);
}

int HalmoFarbmanagementInterface1::GetXYZLichtSpektrum(CIE_XYZVektor* result)
{
    return XYZSpektrumMalLichtSpektrum(result);
}

int HalmoFarbmanagementInterface1::GetRGBLichtSpektrum(Sensor_RGBVektor* result, int normalisation)
{
    return Normalised(result, RGBSpektrumMalLichtSpektrum(result), normalisation);
}

int HalmoFarbmanagementInterface1::GetRGBFilterLichtSpektrum(Sensor_RGBVektor* result, int normalisation)
{
    return Normalised(result, RGBSpektrumMalFilterSpektrumMalLichtSpektrum(result), normalisation);
}

// Normalisation 1 scales all channels alike, every other one to equal areas.
int HalmoFarbmanagementInterface1::Normalised(Sensor_RGBVektor* result, int n, int normalisation)
{
    if (n >= 0) {
        if (normalisation == 1)
            RGBVektorNormierung1(result);
        else
            RGBVektorNormierung2(result);
    }
    return n;
}

// Statistics entries follow their patch channel by the square root of its
// factor.
int HalmoFarbmanagementInterface1::RGBVektorNormierung0()
{
    const ChannelStatistics s = StatisticsOf(patches);
    if (!(std::max({s.max[0], s.max[1], s.max[2]}) > 0.0))
        return -1;
    double f[3], root[3];
    for (int k = 0; k < 3; ++k) {
        // A channel that is nowhere positive keeps its values.
        f[k] = s.max[k] > 0.0 ? maxGrey / s.max[k] : 1.0;
        root[k] = std::sqrt(f[k]);
    }
    Scale(patches, f);
    Scale(patchStatistics, root);
    return 0;
}

int HalmoFarbmanagementInterface1::RGBVektorNormierung1()
{
    const ChannelStatistics s = StatisticsOf(patches);
    const double m = std::max({s.max[0], s.max[1], s.max[2]});
    if (!(m > 0.0))
        return -1;
    const double d = maxGrey / m;
    const double f[3] = {d, d, d};
    const double r = std::sqrt(d);
    const double root[3] = {r, r, r};
    Scale(patches, f);
    Scale(patchStatistics, root);
    return 0;
}

int HalmoFarbmanagementInterface1::RGBVektorNormierung1(Sensor_RGBVektor* v)
{
    if (!v)
        return -1;
    const ChannelStatistics s = StatisticsOf(*v);
    const double m = std::max({s.max[0], s.max[1], s.max[2]});
    if (!(m > 0.0))
        return -1;
    const double d = maxGrey / m;
    const double f[3] = {d, d, d};
    Scale(*v, f);
    return 0;
}

int HalmoFarbmanagementInterface1::RGBVektorNormierung2(Sensor_RGBVektor* v)
{
    if (!v)
        return -1;
    const ChannelStatistics s = StatisticsOf(*v);
    double c = 0.0;
    for (int k = 0; k < 3; ++k)
        if (s.sum[k] != 0.0)
            c = std::max(c, s.max[k] / s.sum[k]);
    if (!(c > 0.0))
        return 0;
    // A channel whose sum is 0 keeps its values.
    double f[3];
    for (int k = 0; k < 3; ++k)
        f[k] = s.sum[k] != 0.0 ? maxGrey / (c * s.sum[k]) : 1.0;
    Scale(*v, f);
    return 0;
}

int HalmoFarbmanagementInterface1::BerechneRGBWeissAusSpektren(Sensor_RGB* white)
{
    if (!white)
        return -1;
    Sensor_RGBVektor v(0);
    RGBSpektrumMalFilterSpektrumMalLichtSpektrum(&v);
    const CIE_XYZ w = WhiteOfSums(StatisticsOf(v).sum);
    *white = Sensor_RGB(w.X, w.Y, w.Z);
    return 0;
}

int HalmoFarbmanagementInterface1::BerechneXYZWeissAusSpektren(CIE_XYZ* white)
{
    if (!white)
        return -1;
    CIE_XYZVektor v(0);
    XYZSpektrumMalLichtSpektrum(&v);
    *white = WhiteOfSums(StatisticsOf(v).sum);
    return 0;
}

// Colour temperature. The locus triples are taken over the interface's XYZ
// spectrum and its range.

int HalmoFarbmanagementInterface1::CreateTageslichtSpektrum(double T, int first, int last, int step)
{
    // A refused temperature or range leaves the light spectrum and its range.
    DVektor fresh(1);
    if (const int code = TageslichtStrahlungsSpektrum(T, first, last, step, &fresh))
        return code;
    CopySamples(&fresh, lightSpectrum);
    lightRange = {first, last, step};
    return 0;
}

int HalmoFarbmanagementInterface1::CreatePlanckSpektrum(double T, int first, int last, int step)
{
    DVektor fresh(1);
    if (const int code = PlanckStrahlungsSpektrum(T, first, last, step, &fresh))
        return code;
    CopySamples(&fresh, lightSpectrum);
    lightRange = {first, last, step};
    return 0;
}

namespace {

enum class Locus
{
    Planck,
    Daylight
};

// The locus triple at T; (0, 0, 0) where the locus has none.
FarbTripel LocusTriple(Locus locus, double T, const Range& r, FarbTripelVektor* cmf)
{
    FarbTripel p(0.0, 0.0, 0.0);
    if (locus == Locus::Planck)
        PlanckStrahlungsTripel(T, r.first, r.last, r.step, cmf, &p);
    else
        TageslichtStrahlungsTripel(T, r.first, r.last, r.step, cmf, &p);
    return p;
}

// a* and b* of the white against the locus white at the temperature the
// direction search finds.
int LabOffsets(Locus locus, CIE_XYZ* white, double& T, double& a, double& b, const Range& r, FarbTripelVektor* cmf)
{
    if (!white)
        return -1;
    FarbTripel w = darkroom::AsTriple(*white);
    if (locus == Locus::Planck)
        PlanckStrahlungsTemperatur(T, r.first, r.last, r.step, cmf, &w);
    else
        TageslichtStrahlungsTemperatur(T, r.first, r.last, r.step, cmf, &w);
    const FarbTripel p = LocusTriple(locus, T, r, cmf);
    const double yw = NonZero(white->Y);
    const double yp = NonZero(p.Values[1]);
    CIE_XYZ reference(p.Values[0] / yp, p.Values[1] / yp, p.Values[2] / yp);
    CIE_Lab lab(0.0, 0.0, 0.0);
    lab.XYZInit(white->X / yw, white->Y / yw, white->Z / yw, &reference);
    a = lab.a;
    b = lab.b;
    return 0;
}

// The chromaticity with L* = 100 and the given a*, b* against the locus white.
int WhiteOfLabOffsets(Locus locus, CIE_XYZ* out, double T, double a, double b, const Range& r,
                      FarbTripelVektor* cmf)
{
    if (!out)
        return -1;
    const FarbTripel p = LocusTriple(locus, T, r, cmf);
    const double s = NonZero(p.Values[0] + p.Values[1] + p.Values[2]);
    CIE_XYZ reference(p.Values[0] / s, p.Values[1] / s, p.Values[2] / s);
    CIE_Lab lab(0.0, 0.0, 0.0);
    if (lab.XYZInit(reference.X, reference.Y, reference.Z, &reference) != 1)
        return -1;
    lab.a = a;
    lab.b = b;
    double x = 0.0, y = 0.0, z = 0.0;
    lab.ConvertToXYZ(x, y, z, &reference);
    const double sum = NonZero(x + y + z);
    *out = CIE_XYZ(x / sum, y / sum, z / sum);
    return 0;
}

// y of the white minus y of the locus at the temperature whose x matches.
int YOffset(Locus locus, CIE_XYZ* white, double& T, double& dy, const Range& r, FarbTripelVektor* cmf)
{
    if (!white)
        return -1;
    FarbTripel w = darkroom::AsTriple(*white);
    if (locus == Locus::Planck)
        PlanckStrahlungsTemperatur2(T, r.first, r.last, r.step, cmf, &w);
    else
        TageslichtStrahlungsTemperatur2(T, r.first, r.last, r.step, cmf, &w);
    FarbTripel p = LocusTriple(locus, T, r, cmf);
    dy = NormiertesXYZ_y(&w) - NormiertesXYZ_y(&p);
    return 0;
}

// The locus chromaticity at T with y moved by dy, kept inside the triangle.
int WhiteOfYOffset(Locus locus, CIE_XYZ* out, double T, double dy, const Range& r, FarbTripelVektor* cmf)
{
    if (!out)
        return -1;
    FarbTripel p = LocusTriple(locus, T, r, cmf);
    NormierungXYZ_xyz(&p);
    const double x = NormiertesXYZ_x(&p);
    double y = NormiertesXYZ_y(&p) + dy;
    if (y > 1.0 - x)
        y = 1.0 - x;
    else if (y < 0.0)
        y = 0.0;
    *out = CIE_XYZ(x, y, 1.0 - x - y);
    return 0;
}

}  // namespace

int HalmoFarbmanagementInterface1::GetPlanckTemperatur(CIE_XYZ* white, double& T, double& a, double& b)
{
    return LabOffsets(Locus::Planck, white, T, a, b, xyzRange, &xyzSpectrum);
}

int HalmoFarbmanagementInterface1::GetTageslichtTemperatur(CIE_XYZ* white, double& T, double& a, double& b)
{
    return LabOffsets(Locus::Daylight, white, T, a, b, xyzRange, &xyzSpectrum);
}

int HalmoFarbmanagementInterface1::SetPlanckTemperatur(CIE_XYZ* out, double T, double a, double b)
{
    return WhiteOfLabOffsets(Locus::Planck, out, T, a, b, xyzRange, &xyzSpectrum);
}

int HalmoFarbmanagementInterface1::SetTageslichtTemperatur(CIE_XYZ* out, double T, double a, double b)
{
    // Outside the daylight locus there is no reference white to offset from.
    FarbTripel probe(0.0, 0.0, 0.0);
    if (const int code = TageslichtStrahlungsTripel(T, xyzRange.first, xyzRange.last, xyzRange.step, &xyzSpectrum,
                                                    &probe))
        return code;
    return WhiteOfLabOffsets(Locus::Daylight, out, T, a, b, xyzRange, &xyzSpectrum);
}

int HalmoFarbmanagementInterface1::GetPlanckTemperatur(CIE_XYZ* white, double& T, double& tint)
{
    return PlanckStrahlungsTemperaturRobertson(T, tint, white);
}

int HalmoFarbmanagementInterface1::GetTageslichtTemperatur(CIE_XYZ* white, double& T, double& dy)
{
    return YOffset(Locus::Daylight, white, T, dy, xyzRange, &xyzSpectrum);
}

int HalmoFarbmanagementInterface1::SetPlanckTemperatur(CIE_XYZ* out, double T, double tint)
{
    return PlanckStrahlungsXYZTripelRobertson(T, tint, out);
}

int HalmoFarbmanagementInterface1::SetTageslichtTemperatur(CIE_XYZ* out, double T, double dy)
{
    return WhiteOfYOffset(Locus::Daylight, out, T, dy, xyzRange, &xyzSpectrum);
}

int HalmoFarbmanagementInterface1::GetPlanckTemperatur2(CIE_XYZ* white, double& T, double& dy)
{
    return YOffset(Locus::Planck, white, T, dy, xyzRange, &xyzSpectrum);
}

int HalmoFarbmanagementInterface1::SetPlanckTemperatur2(CIE_XYZ* out, double T, double dy)
{
    return WhiteOfYOffset(Locus::Planck, out, T, dy, xyzRange, &xyzSpectrum);
}
