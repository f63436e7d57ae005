#include "BlemishKorrektur.h"

#include "CBlemishPixel.h"
#include "ImageChecks.h"

#include <algorithm>
#include <cstdlib>

using darkroom::TruncateToInt;

namespace {

// Records in use of a list kind: the list's count, bounded by its vector.
template <typename V>
int RecordCount(int count, const V& v)
{
    return v ? std::clamp(count, 0, v->akt_anz) : 0;
}

int Half(int a, int b)
{
    return (a + b) >> 1;  // both are pixel values, so the sum is not negative
}

} // namespace

// Values the corrections leave unset start at 0.
BlemishKorrektur000::BlemishKorrektur000() : BlemishOffsetAlgorithm({FreeInt(0, 0), FreeInt(1, 0)}, {}, false) {}

int BlemishOffsetAlgorithm::SetParameter(int* ints, double* doubles)
{
    const int result = MemberAlgorithm::SetParameter(ints, doubles);
    if (result >= 0) {
        ZeilenOffset = ints[0];
        SpaltenOffset = ints[1];
    }
    return result;
}

bool BlemishKorrektur000::Prepare(CI2Matrix* image)
{
    if (!darkroom::IsPlane(image) || image->Rows < MinRows() || image->Columns < 6)
        return false;
    Bild = image;
    Zeilen = image->Rows;
    Spalten = image->Columns;
    return true;
}

int BlemishKorrektur000::KorrekturBildInit(CI2Matrix* image)
{
    Liste = nullptr;
    return Prepare(image) ? 1 : -1;
}

int BlemishKorrektur000::Clamp(long long v) const
{
    return static_cast<int>(std::clamp<long long>(v, MinGrau, std::max(MinGrau, MaxGrau)));
}

unsigned short* BlemishKorrektur000::At(int r, int c) const
{
    return Bild->Pixels + static_cast<long long>(r) * Spalten + c;
}

int BlemishKorrektur000::Korrektur(CI2Matrix* image, CBlemishPixel* list)
{
    if (!list || !Prepare(image))
        return -1;
    Liste = list;
    const int points = RecordCount(list->Punktdefekte, list->PDV);
    const int columns = RecordCount(list->Spaltendefekte, list->SDV);
    const int rows = RecordCount(list->Zeilendefekte, list->ZDV);
    for (int i = 0; i < points; ++i)
        PunktdefektKorrektur(i);
    for (int i = 0; i < columns; ++i)
        SpaltendefektKorrektur(i);
    for (int i = 0; i < rows; ++i)
        ZeilendefektKorrektur(i);
    return 1;
}

template <typename F>
int BlemishKorrektur000::ColumnRun(int i, F&& correct)
{
    const SpaltenDefekt& d = Liste->SDV->V[static_cast<std::size_t>(i)];
    const long long column = static_cast<long long>(d.snr) - SpaltenOffset;
    const long long first = static_cast<long long>(d.znr_first) - ZeilenOffset;
    const long long last = static_cast<long long>(d.znr_last) - ZeilenOffset;
    if (column < 0 || column >= Spalten || last < 0 || first >= Zeilen)
        return 0;
    const int c = static_cast<int>(column);
    for (int r = static_cast<int>(std::max(0LL, first)); r <= std::min<long long>(Zeilen - 1, last); ++r)
        correct(At(r, c), r, c);
    return 1;
}

template <typename F>
int BlemishKorrektur000::RowRun(int i, F&& correct)
{
    const ZeilenDefekt& d = Liste->ZDV->V[static_cast<std::size_t>(i)];
    const long long row = static_cast<long long>(d.znr) - ZeilenOffset;
    const long long first = static_cast<long long>(d.snr_first) - SpaltenOffset;
    const long long last = static_cast<long long>(d.snr_last) - SpaltenOffset;
    if (row < 0 || row >= Zeilen || last < 0 || first >= Spalten)
        return 0;
    const int r = static_cast<int>(row);
    for (int c = static_cast<int>(std::max(0LL, first)); c <= std::min<long long>(Spalten - 1, last); ++c)
        correct(At(r, c), r, c);
    return 1;
}

int BlemishKorrektur000::LineEstimate(const unsigned short* x, long step, int p, int last, int* activity)
{
    auto at = [&](int k) { return static_cast<int>(x[k * step]); };
    if (p < 3) {
        const int dp = at(2) - Half(at(1), at(3));
        *activity = std::abs(dp);
        return at(1) + dp;
    }
    if (last - p < 3) {
        const int dm = at(-2) - Half(at(-3), at(-1));
        *activity = std::abs(dm);
        return at(-1) + dm;
    }
    const int dm = at(-2) - Half(at(-3), at(-1));
    const int dp = at(2) - Half(at(1), at(3));
    *activity = std::abs(dm - dp);
    return Half(at(-1), at(1)) + (dm + dp) / 2;
}

int BlemishKorrektur000::WeightedLineEstimate(const unsigned short* x, long step, int p, int last)
{
    int unused = 0;
    if (p < 3 || last - p < 3)
        return LineEstimate(x, step, p, last, &unused);
    auto at = [&](int k) { return static_cast<long long>(x[k * step]); };
    const long long dm = at(-2) - Half(x[-3 * step], x[-step]);
    const long long dp = at(2) - Half(x[step], x[3 * step]);
    const long long t = std::llabs(at(-1) - at(-3));
    const long long u = std::llabs(at(1) - at(3));
    if (t + u != 0)
        return static_cast<int>((u * (at(-1) + dm) + t * (at(1) + dp)) / (t + u));
    return Half(x[-step], x[step]) + static_cast<int>((dm + dp) / 2);
}

int BlemishKorrektur000::PunktdefektKorrektur(int i)
{
    const PunktDefekt& d = Liste->PDV->V[static_cast<std::size_t>(i)];
    const long long row = static_cast<long long>(d.znr) - ZeilenOffset;
    const long long column = static_cast<long long>(d.snr) - SpaltenOffset;
    if (row < 0 || column < 0 || row >= Zeilen || column >= Spalten)
        return 0;
    const int r = static_cast<int>(row);
    const int c = static_cast<int>(column);
    unsigned short* p = At(r, c);
    int horizontalActivity = 0;
    int verticalActivity = 0;
    const int h = LineEstimate(p, 1, c, Spalten - 1, &horizontalActivity);
    const int v = LineEstimate(p, Spalten, r, Zeilen - 1, &verticalActivity);
    *p = static_cast<unsigned short>(Clamp(horizontalActivity < verticalActivity ? h : v));
    return 1;
}

int BlemishKorrektur000::SpaltendefektKorrektur(int i)
{
    return ColumnRun(i, [&](unsigned short* p, int, int c) {
        *p = static_cast<unsigned short>(Clamp(WeightedLineEstimate(p, 1, c, Spalten - 1)));
    });
}

int BlemishKorrektur000::ZeilendefektKorrektur(int i)
{
    return RowRun(i, [&](unsigned short* p, int r, int) {
        *p = static_cast<unsigned short>(Clamp(WeightedLineEstimate(p, Spalten, r, Zeilen - 1)));
    });
}

int BlemishKorrektur2::SpaltendefektKorrektur(int i)
{
    int unused = 0;
    return ColumnRun(i, [&](unsigned short* p, int, int c) {
        *p = static_cast<unsigned short>(Clamp(LineEstimate(p, 1, c, Spalten - 1, &unused)));
    });
}

int BlemishKorrektur2::ZeilendefektKorrektur(int i)
{
    int unused = 0;
    return RowRun(i, [&](unsigned short* p, int r, int) {
        *p = static_cast<unsigned short>(Clamp(LineEstimate(p, Spalten, r, Zeilen - 1, &unused)));
    });
}

int BlemishKorrektur2::BinningKorrektur(CI2Matrix* binned, SpaltenDefektVektor* columns, int factor)
{
    return BinningKorrektur(binned, columns, factor, factor);
}

int BlemishKorrektur2::BinningKorrektur(CI2Matrix* binned, SpaltenDefektVektor* columns, int columnFactor,
                                        int rowFactor)
{
    if (!columns || columnFactor < 1 || rowFactor < 1 || !Prepare(binned))
        return -1;
    int unused = 0;
    for (int i = 0; i < columns->akt_anz; ++i) {
        const SpaltenDefekt& d = columns->V[static_cast<std::size_t>(i)];
        const long long full = static_cast<long long>(d.snr) - SpaltenOffset;
        if (full % columnFactor != 0)
            continue;
        const long long column = full / columnFactor;
        // The run is widened by one binned row at each end.
        const long long first = (static_cast<long long>(d.znr_first) - ZeilenOffset) / rowFactor - 1;
        const long long last = (static_cast<long long>(d.znr_last) - ZeilenOffset) / rowFactor + 1;
        if (column < 0 || column >= Spalten || last < 0 || first >= Zeilen)
            continue;
        const int c = static_cast<int>(column);
        for (int r = static_cast<int>(std::max(0LL, first)); r <= std::min<long long>(Zeilen - 1, last); ++r) {
            unsigned short* p = At(r, c);
            *p = static_cast<unsigned short>(Clamp(LineEstimate(p, 1, c, Spalten - 1, &unused)));
        }
    }
    return 0;
}

int BlemishKorrektur003::RichtungsKorrektur(unsigned short* p, int step)
{
    const long long index = p - Bild->Pixels;
    const long long end = static_cast<long long>(Zeilen) * Spalten;
    auto at = [&](int k) { return static_cast<int>(p[static_cast<long long>(k) * step]); };
    int estimate = 0;
    int quality = 0;
    if (index - 3LL * step < 0) {
        const int dp = at(2) - Half(at(1), at(3));
        estimate = at(1) + dp;
        quality = std::abs(dp);
    } else if (index + 3LL * step >= end) {
        const int dm = at(-2) - Half(at(-3), at(-1));
        estimate = at(-1) + dm;
        quality = std::abs(dm);
    } else {
        const int dm = at(-2) - Half(at(-3), at(-1));
        const int dp = at(2) - Half(at(1), at(3));
        const int cl = std::abs(at(-1) - Half(at(-3), at(1)));
        const int cr = std::abs(at(1) - Half(at(-1), at(3)));
        // The products reach beyond 32 bits for 16-bit pixels.
        const long long w = cl + cr > 0 ? (static_cast<long long>(dm) * cr + static_cast<long long>(dp) * cl) / (cl + cr)
                                        : (dm + dp) / 2;
        estimate = Half(at(-1), at(1)) + static_cast<int>(w);
        quality = std::abs(estimate - at(-2)) + std::abs(estimate - at(2)) +
                  std::abs(estimate - Half(at(-2), at(2))) + std::abs(dm - dp) + std::abs(at(-1) - at(1));
    }
    LastEstimate = estimate;
    LastQuality = std::max(1.0, static_cast<double>(quality));
    return estimate;
}

int BlemishKorrektur003::CorrectPoint(unsigned short* p)
{
    const int h = RichtungsKorrektur(p, 1);
    const double qh = LastQuality;
    const int v = RichtungsKorrektur(p, Spalten);
    *p = static_cast<unsigned short>(Clamp(qh > LastQuality ? v : h));
    return 1;
}

int BlemishKorrektur003::CorrectRunPixel(unsigned short* p, int line)
{
    const double h = RichtungsKorrektur(p, line);
    const double qh = LastQuality;
    const double a = RichtungsKorrektur(p, Spalten + 1);
    const double qa = LastQuality;
    const double b = RichtungsKorrektur(p, Spalten - 1);
    const double qb = LastQuality;
    const double value = (qa * qb * h + qh * qb * a + qh * qa * b) / (qa * qb + qh * qb + qh * qa);
    *p = static_cast<unsigned short>(Clamp(TruncateToInt(value)));
    return 1;
}

int BlemishKorrektur003::PunktdefektKorrektur(int i)
{
    const PunktDefekt& d = Liste->PDV->V[static_cast<std::size_t>(i)];
    const long long row = static_cast<long long>(d.znr) - ZeilenOffset;
    const long long column = static_cast<long long>(d.snr) - SpaltenOffset;
    if (row < 0 || column < 0 || row >= Zeilen || column >= Spalten)
        return 0;
    return PunktdefektKorrektur(static_cast<int>(row), static_cast<int>(column));
}

int BlemishKorrektur003::PunktdefektKorrektur(int r, int c)
{
    if (!Bild || r < 0 || c < 0 || r >= Zeilen || c >= Spalten)
        return 0;
    return CorrectPoint(At(r, c));
}

int BlemishKorrektur003::SpaltendefektKorrektur(int i)
{
    return ColumnRun(i, [&](unsigned short* p, int, int) { CorrectRunPixel(p, 1); });
}

int BlemishKorrektur003::ZeilendefektKorrektur(int i)
{
    return RowRun(i, [&](unsigned short* p, int, int) { CorrectRunPixel(p, Spalten); });
}

int BlemishKorrektur007::RichtungsKorrektur(unsigned short* p, int step)
{
    const long long index = p - Bild->Pixels;
    const long long end = static_cast<long long>(Zeilen) * Spalten;
    if (index - 4LL * step < 0 || index + 4LL * step >= end)
        return BlemishKorrektur003::RichtungsKorrektur(p, step);
    auto at = [&](int k) { return static_cast<long long>(p[static_cast<long long>(k) * step]); };
    const long long a1 = at(-1), a2 = at(-2), a3 = at(-3), a4 = at(-4);
    const long long b1 = at(1), b2 = at(2), b3 = at(3), b4 = at(4);
    const double q = static_cast<double>(2 * a1 * a1) + static_cast<double>(2 * b1 * b1) +
                     static_cast<double>((a1 + b1) * (a1 + b1) / 2) + static_cast<double>((a1 + a3) * (a1 + a3) / 2) +
                     static_cast<double>((b1 + b3) * (b1 + b3) / 2) + static_cast<double>(2 * a3 * a3) +
                     static_cast<double>(2 * b3 * b3);
    const double s = static_cast<double>(2 * (a1 + b1));
    const double r1 = static_cast<double>(a1 * a2) + static_cast<double>(b1 * b2) +
                      static_cast<double>(a2 * (a3 + a1)) + static_cast<double>(b2 * (b1 + b3)) +
                      static_cast<double>(a3 * (a4 + a2)) + static_cast<double>(b3 * (b4 + b2));
    const double r0 = static_cast<double>(3 * (a2 + b2)) / 2.0;
    const double determinant = 7.0 * q - s * s;
    if (determinant == 0.0)
        return BlemishKorrektur003::RichtungsKorrektur(p, step);
    const double g = (7.0 * r1 + s * r0) / determinant;
    const double v = (s * r1 + q * r0) / determinant;
    const double e[9] = {g * a3 - static_cast<double>((a4 + a2) / 2),
                         a2 - g * (a3 + a1) / 2.0,
                         g * a1 - (a2 + v) / 2.0,
                         v - g * (a1 + b1) / 2.0,
                         g * b1 - (v + b2) / 2.0,
                         b2 - g * (b1 + b3) / 2.0,
                         g * b3 - static_cast<double>((b2 + b4) / 2),
                         v - a2,
                         v - b2};
    double quality = 0.0;
    for (double x : e)
        quality += x * x;
    LastEstimate = TruncateToInt(v);
    LastQuality = quality < 1.0 || !(quality == quality) ? 1.0 : quality;
    return LastEstimate;
}
