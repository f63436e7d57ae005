#include "ColorCheckerFunktionen001.h"

#include "ImageChecks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kFull = 10000;

// Every patch's mask entry from its colour; -1 for a mask of another length.
template <typename Test>
int Mask(Sensor_RGBVektor* v, IVektor* mask, Test test)
{
    if (!v || !mask || mask->Count != v->Count)
        return -1;
    for (int i = 0; i < v->Count; ++i) {
        const double* t = v->GetElement(i)->Values;
        mask->Elements[i] = test(t[0], t[1], t[2]) ? 1 : 0;
    }
    return 0;
}

bool HasRows(CI2Matrix* m)
{
    return darkroom::IsPlane(m) && m->Rows > 0 && m->Columns > 0;
}

unsigned short* Row(CI2Matrix* m, int row)
{
    return darkroom::RowOf(m, row);
}

// Whole nanometres of column k.
int Wavelength(CI2Matrix* m, int k)
{
    return Row(m, 0)[k] / 10;
}

// A block of n >= 2 patches whose rows exist.
bool BlockFits(CI2Matrix* m, int n, int block)
{
    return HasRows(m) && n >= 2 && block >= 0 &&
           static_cast<long long>(n) * (block + 1) + 1 <= static_cast<long long>(m->Rows);
}

int FirstRow(int n, int block)
{
    return n * block + 1;
}

double Amplitude(int i, int n, double a0, double a1)
{
    return a0 + i * (a1 - a0) / (n - 1);
}

unsigned short Kept(long long v)
{
    return static_cast<unsigned short>(std::clamp<long long>(v, 0, kFull));
}

enum class Mode
{
    Write,
    Add,
    Subtract
};

void Store(unsigned short& pixel, int v, Mode mode)
{
    const long long old = pixel;
    pixel = Kept(mode == Mode::Write ? v : mode == Mode::Add ? old + v : old - v);
}

double Band(CI2Matrix* m, int k, double centre, double sigma)
{
    const double z = (Wavelength(m, k) - centre) / sigma;
    return std::exp(-0.5 * z * z);
}

int Gauss(CI2Matrix* m, int n, int block, double a0, double a1, double centre, double sigma, Mode mode)
{
    if (!BlockFits(m, n, block))
        return 1;
    for (int i = 0; i < n; ++i) {
        unsigned short* row = Row(m, FirstRow(n, block) + i);
        const double a = Amplitude(i, n, a0, a1);
        for (int k = 0; k < m->Columns; ++k)
            Store(row[k], darkroom::TruncateToInt(a * Band(m, k, centre, sigma) * kFull), mode);
    }
    return 0;
}

int GaussIntegral(CI2Matrix* m, int n, int block, double a0, double a1, double centre, double sigma, Mode mode)
{
    if (!BlockFits(m, n, block))
        return 1;
    const int columns = m->Columns;
    if (mode == Mode::Write) {
        // The band of amplitude 1 in whole ten-thousandths, then its running
        // total scaled to end at each patch's amplitude.
        std::vector<int> q(static_cast<std::size_t>(columns));
        double sum = 0.0;
        for (int k = 0; k < columns; ++k) {
            q[static_cast<std::size_t>(k)] =
                std::min(darkroom::TruncateToInt(kFull * Band(m, k, centre, sigma)), kFull);
            sum += q[static_cast<std::size_t>(k)] / static_cast<double>(kFull);
        }
        for (int i = 0; i < n; ++i) {
            unsigned short* row = Row(m, FirstRow(n, block) + i);
            const double a = Amplitude(i, n, a0, a1);
            double t = 0.0;
            for (int k = 0; k < columns; ++k) {
                t += q[static_cast<std::size_t>(k)] / static_cast<double>(kFull);
                const int v = sum > 0.0 ? std::min(darkroom::TruncateToInt(a / sum * t * kFull), kFull) : 0;
                row[k] = Kept(v);
            }
        }
        return 0;
    }
    std::vector<double> running(static_cast<std::size_t>(columns));
    double total = 0.0;
    for (int k = 0; k < columns; ++k) {
        total += Band(m, k, centre, sigma);
        running[static_cast<std::size_t>(k)] = total;
    }
    for (int i = 0; i < n; ++i) {
        unsigned short* row = Row(m, FirstRow(n, block) + i);
        const double a = Amplitude(i, n, a0, a1);
        for (int k = 0; k < columns; ++k) {
            const int v =
                total > 0.0 ? darkroom::TruncateToInt(a / total * running[static_cast<std::size_t>(k)] * kFull) : 0;
            Store(row[k], v, mode);
        }
    }
    return 0;
}

int Line(CI2Matrix* m, int n, int block, double a0, double a1, double rise, Mode mode)
{
    if (!BlockFits(m, n, block))
        return 1;
    const unsigned short* wavelengths = Row(m, 0);
    const int span = (wavelengths[m->Columns - 1] - wavelengths[0]) / 10;
    const double slope = span != 0 ? rise / span : 0.0;
    for (int i = 0; i < n; ++i) {
        unsigned short* row = Row(m, FirstRow(n, block) + i);
        const double a = Amplitude(i, n, a0, a1);
        const double offset = rise > 0.0 ? a - rise : a;
        for (int k = 0; k < m->Columns; ++k) {
            const int distance = (wavelengths[k] - wavelengths[0]) / 10;
            Store(row[k], darkroom::TruncateToInt(kFull * (distance * slope + offset)), mode);
        }
    }
    return 0;
}

// (channel - min) / max of the chosen channel, 0 when max <= 0.
template <int Channel>
bool Leads(double r, double g, double b, double limit)
{
    const double most = std::max({r, g, b});
    const double least = std::min({r, g, b});
    const double c = Channel == 0 ? r : Channel == 1 ? g : b;
    const double d = most > 0.0 ? (c - least) / most : 0.0;
    return !(d >= limit);
}

}  // namespace

ColorCheckerFunktionen001::ColorCheckerFunktionen001() = default;
ColorCheckerFunktionen001::~ColorCheckerFunktionen001() = default;

int ColorCheckerFunktionen001::InitSpektrum(CI2Matrix* src, CI2Matrix* dst)
{
    if (!HasRows(src) || !HasRows(dst) || dst->Rows < src->Rows || dst->Columns != src->Columns)
        return 1;
    const std::size_t bytes = static_cast<std::size_t>(src->Columns) * sizeof(unsigned short);
    for (int r = 0; r < dst->Rows; ++r)
        std::memmove(Row(dst, r), Row(src, std::min(r, src->Rows - 1)), bytes);
    return 0;
}

int ColorCheckerFunktionen001::CopySpektrum(CI2Matrix* m, int from, int to)
{
    if (!HasRows(m) || from < 0 || to < 0 || from >= m->Rows || to >= m->Rows)
        return 1;
    std::memmove(Row(m, to), Row(m, from), static_cast<std::size_t>(m->Columns) * sizeof(unsigned short));
    return 0;
}

int ColorCheckerFunktionen001::InitSpektrumFrequenzen(CI2Matrix* src, CI2Matrix* dst)
{
    if (!HasRows(src) || !HasRows(dst) || dst->Columns != src->Columns)
        return 1;
    std::memmove(Row(dst, 0), Row(src, 0), static_cast<std::size_t>(src->Columns) * sizeof(unsigned short));
    return 0;
}

int ColorCheckerFunktionen001::InsertGaussSpalte(CI2Matrix* m, int n, int block, double a0, double a1, double centre,
                                                 double sigma)
{
    return Gauss(m, n, block, a0, a1, centre, sigma, Mode::Write);
}

int ColorCheckerFunktionen001::InsertGaussSpaltePlus(CI2Matrix* m, int n, int block, double a0, double a1,
                                                     double centre, double sigma)
{
    return Gauss(m, n, block, a0, a1, centre, sigma, Mode::Add);
}

int ColorCheckerFunktionen001::InsertGaussSpalteMinus(CI2Matrix* m, int n, int block, double a0, double a1,
                                                      double centre, double sigma)
{
    return Gauss(m, n, block, a0, a1, centre, sigma, Mode::Subtract);
}

int ColorCheckerFunktionen001::InsertGaussIntegralSpalte(CI2Matrix* m, int n, int block, double a0, double a1,
                                                         double centre, double sigma)
{
    return GaussIntegral(m, n, block, a0, a1, centre, sigma, Mode::Write);
}

int ColorCheckerFunktionen001::InsertGaussIntegralSpaltePlus(CI2Matrix* m, int n, int block, double a0, double a1,
                                                             double centre, double sigma)
{
    return GaussIntegral(m, n, block, a0, a1, centre, sigma, Mode::Add);
}

int ColorCheckerFunktionen001::InsertGaussIntegralSpalteMinus(CI2Matrix* m, int n, int block, double a0, double a1,
                                                              double centre, double sigma)
{
    return GaussIntegral(m, n, block, a0, a1, centre, sigma, Mode::Subtract);
}

int ColorCheckerFunktionen001::InsertGeradeSpalte(CI2Matrix* m, int n, int block, double a0, double a1, double rise)
{
    return Line(m, n, block, a0, a1, rise, Mode::Write);
}

int ColorCheckerFunktionen001::InsertGeradeSpaltePlus(CI2Matrix* m, int n, int block, double a0, double a1,
                                                      double rise)
{
    return Line(m, n, block, a0, a1, rise, Mode::Add);
}

int ColorCheckerFunktionen001::InsertGeradeSpalteMinus(CI2Matrix* m, int n, int block, double a0, double a1,
                                                       double rise)
{
    return Line(m, n, block, a0, a1, rise, Mode::Subtract);
}

int ColorCheckerFunktionen001::RGBVektorIRKorrektur(Sensor_RGBVektor* v, int n, int block, double factor)
{
    if (!v)
        return -1;
    const long long first = static_cast<long long>(n) * block;
    for (long long i = std::max(first, 0LL); i < std::min(first + n, static_cast<long long>(v->Count)); ++i)
        v->GetElement(static_cast<int>(i))->Values[0] *= factor;
    return 0;
}

int ColorCheckerFunktionen001::RGBVektorIRKorrektur(Sensor_RGBVektor* v, DVektor* factors)
{
    if (!v || !factors || factors->Count != v->Count)
        return -1;
    for (int i = 0; i < v->Count; ++i)
        if (factors->Elements[i] > 0.0)
            v->GetElement(i)->Values[0] *= factors->Elements[i];
    return 0;
}

int ColorCheckerFunktionen001::XYZRGBVektorIRKorrektur(CIE_XYZVektor* xyz, Sensor_RGBVektor* rgb, int from, int to,
                                                       double factor)
{
    if (!xyz || !rgb)
        return -1;
    // Only the patches held before the call are duplicated; copies are taken
    // before appending, which may move the storage.
    const int end = std::min({to, xyz->Count, rgb->Count});
    for (int i = std::max(from, 0); i < end; ++i) {
        const FarbTripel x = *xyz->GetElement(i);
        const FarbTripel c = *rgb->GetElement(i);
        xyz->AddFarbTripel(x.Values[0], x.Values[1], x.Values[2]);
        rgb->AddFarbTripel(factor * c.Values[0], c.Values[1], c.Values[2]);
    }
    return 0;
}

int ColorCheckerFunktionen001::AVVektorRot(Sensor_RGBVektor* v, IVektor* mask, double limit)
{
    return Mask(v, mask, [limit](double r, double g, double b) { return Leads<0>(r, g, b, limit); });
}

int ColorCheckerFunktionen001::AVVektorGruen(Sensor_RGBVektor* v, IVektor* mask, double limit)
{
    return Mask(v, mask, [limit](double r, double g, double b) { return Leads<1>(r, g, b, limit); });
}

int ColorCheckerFunktionen001::AVVektorBlau(Sensor_RGBVektor* v, IVektor* mask, double limit)
{
    return Mask(v, mask, [limit](double r, double g, double b) { return Leads<2>(r, g, b, limit); });
}

int ColorCheckerFunktionen001::AVVektorBlauGEGruen(Sensor_RGBVektor* v, IVektor* mask)
{
    return Mask(v, mask, [](double, double g, double b) { return g > b; });
}

int ColorCheckerFunktionen001::AVVektorGruenGEBlau(Sensor_RGBVektor* v, IVektor* mask)
{
    return Mask(v, mask, [](double, double g, double b) { return g < b; });
}

int ColorCheckerFunktionen001::AVVektorSaettigung(Sensor_RGBVektor* v, IVektor* mask, double lo, double hi)
{
    return Mask(v, mask, [lo, hi](double r, double g, double b) {
        const double most = std::max({r, g, b});
        const double least = std::min({r, g, b});
        const double s = most != least ? (most - least) / most : 0.0;
        return !(lo <= s && s <= hi);
    });
}

int ColorCheckerFunktionen001::AVVektorEbenePlus(Sensor_RGBVektor* v, IVektor* mask, Sensor_RGB* normal, double limit)
{
    if (!normal)
        return -1;
    const Sensor_RGB n = *normal;
    return Mask(v, mask, [n, limit](double r, double g, double b) { return r * n.R + g * n.G + b * n.B > limit; });
}

int ColorCheckerFunktionen001::AVVektorEbeneMinus(Sensor_RGBVektor* v, IVektor* mask, Sensor_RGB* normal,
                                                  double limit)
{
    if (!normal)
        return -1;
    const Sensor_RGB n = *normal;
    return Mask(v, mask, [n, limit](double r, double g, double b) { return r * n.R + g * n.G + b * n.B < -limit; });
}
