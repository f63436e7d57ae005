#include "BMBildEntwicklungC001.h"

#include "BVAlgorithmen1.h"
#include "CTimeTable.h"
#include "ImageChecks.h"
#include "SchachbrettFilter000.h"
#include "SchachbrettFilter002.h"
#include "SchachbrettFilter003.h"
#include "SchachbrettFilter004.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>

namespace {

// 1 when green sits where row + column is odd (red at 0 or 3).
int GreenParity(int phase)
{
    return phase / 2 == phase % 2 ? 1 : 0;
}

// The checkerboard parity of a position in the 2x2 cell.
int CheckerboardParity(int position)
{
    return position < 2 ? position : 3 - position;
}

}  // namespace

BMBildEntwicklungC001::BMBildEntwicklungC001()
{
    for (CI2Matrix& plane : planes_)
        plane.Init(0, 0, nullptr);
}

BMBildEntwicklungC001::~BMBildEntwicklungC001() = default;

bool BMBildEntwicklungC001::CreatePlanes(int rows, int columns)
{
    const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    try {
        for (int p = 0; p < kPlanes; ++p) {
            buffers_[p].assign(count, 0);
            planes_[p].Init(rows, columns, buffers_[p].data());
        }
    } catch (const std::bad_alloc&) {
        for (int p = 0; p < kPlanes; ++p) {
            std::vector<unsigned short>().swap(buffers_[p]);
            planes_[p].Init(0, 0, nullptr);
        }
        return false;
    }
    return true;
}

int BMBildEntwicklungC001::Develop(CI2Matrix* mosaic, C3I1Matrix* output, GreenFilter green, Averaging averaging,
                                   long long threshold)
{
    CTimeTable& table = *Zeittabelle;
    development::StartTable(table);
    if (!darkroom::IsPlane(mosaic) || !output || output->Rows != mosaic->Rows || output->Columns != mosaic->Columns ||
        (!output->Pixels && darkroom::PixelCount(mosaic) > 0) || !Lut || !development::UsableSettings(Einstellungen))
        return kRefused;
    if (!CreatePlanes(mosaic->Rows, mosaic->Columns))
        return kRefused;
    table.AddEintrag(1, "Create");
    std::copy_n(mosaic->Pixels, darkroom::PixelCount(mosaic), buffers_[kBalanced].data());
    table.AddEintrag(2, "Copy");
    const int maxGrey = Einstellungen.MaxGrey;
    const int phase = Einstellungen.RedOffset;
    const int q = GreenParity(phase);
    // A level of 0 or less leaves the copy unbalanced; the chain goes on.
    std::array<double, 3> levels = Einstellungen.Gains;
    WeissAbgleich01(&planes_[kBalanced], maxGrey, levels.data(), phase, Einstellungen.BlackLevel);
    table.AddEintrag(3, "WeissAbgleich01");

    int refused = 0;
    if (green == GreenFilter::Checkerboard) {
        refused = SchachbrettFilter00(&planes_[kBalanced], &planes_[kGreen], q);
    } else {
        SchachbrettFilter000 looped;
        SchachbrettFilter003 grouped;
        SchachbrettFilter000& filter = green == GreenFilter::Looped ? looped : grouped;
        filter.SetFilterKoeffizienten(0);
        refused = filter.Filterung(q, &planes_[kBalanced], &planes_[kGreen]);
    }
    if (refused != 0)
        return kRefused;
    table.AddEintrag(4, "Gruenfilterung");
    if (SchachbrettDifferenz00(&planes_[kBalanced], &planes_[kGreen], &planes_[kDifferences], q, maxGrey) != 0)
        return kRefused;
    table.AddEintrag(5, "BM-Gruen-Differenzen");
    if (!AverageDifferences(averaging))
        return kRefused;
    const int result = FinalStep(output, threshold);
    table.AddEintrag(averaging == Averaging::Checkerboard ? 9 : 8, "RGBEntwicklung");
    return result;
}

bool BMBildEntwicklungC001::AverageDifferences(Averaging averaging)
{
    CTimeTable& table = *Zeittabelle;
    const int phase = Einstellungen.RedOffset;
    const int q = GreenParity(phase);
    CI2Matrix* differences = &planes_[kDifferences];
    if (averaging != Averaging::Checkerboard) {
        SchachbrettFilter002 looped;
        SchachbrettFilter004 grouped;  // selects the colour averaging itself
        looped.SetFilterKoeffizienten(1);
        SchachbrettFilter002& filter = averaging == Averaging::Grouped ? grouped : looped;
        if (filter.Filterung(phase, differences, &planes_[kRed]) != 0 ||
            filter.Filterung(3 - phase, differences, &planes_[kBlue]) != 0)
            return false;
        table.AddEintrag(6, "RB-Gruen-Mittelungen");
        const int residual = averaging == Averaging::LoopedWithResidual
                                 ? filter.Filterung(q, differences, &planes_[kResidual])
                                 : SchachbrettFilter00(differences, &planes_[kResidual], q);
        if (residual != 0)
            return false;
        table.AddEintrag(7, "G-Gruen-Mittelungen");
        return true;
    }
    if (SchachbrettFilter00(differences, &planes_[kResidual], q) != 0)
        return false;
    table.AddEintrag(6, "G-Gruen-Mittelungen");
    // The balanced copy is no longer needed: it takes the differences with
    // the red sites filled from the blue ones.
    std::copy(buffers_[kDifferences].begin(), buffers_[kDifferences].end(), buffers_[kBalanced].begin());
    if (SchachbrettFilter02(&planes_[kBalanced], 3 - phase) != 0 ||
        SchachbrettFilter00(&planes_[kBalanced], &planes_[kBlue], CheckerboardParity(3 - phase)) != 0)
        return false;
    table.AddEintrag(7, "B-Gruen-Mittelungen");
    if (SchachbrettFilter02(differences, phase) != 0 ||
        SchachbrettFilter00(differences, &planes_[kRed], CheckerboardParity(phase)) != 0)
        return false;
    table.AddEintrag(8, "R-Gruen-Mittelungen");
    return true;
}

int BMBildEntwicklungC001::RGBEntwicklung(C3I1Matrix* output)
{
    return FinalStep(output, -1);
}

int BMBildEntwicklungC001::RGBEntwicklung2(C3I1Matrix* output, int threshold)
{
    return FinalStep(output, threshold);
}

int BMBildEntwicklungC001::FinalStep(C3I1Matrix* output, long long threshold)
{
    const CI2Matrix& green = planes_[kGreen];
    if (!output || output->Rows != green.Rows || output->Columns != green.Columns ||
        (!output->Pixels && darkroom::PixelCount(&green) > 0) || !Lut || !development::UsableSettings(Einstellungen))
        return kRefused;
    const std::array<int, 9> fixed = Einstellungen.FixedPointMatrixAsSet();
    const std::int64_t k[9] = {fixed[0], fixed[1], fixed[2], fixed[3], fixed[4], fixed[5], fixed[6], fixed[7], fixed[8]};
    const std::int64_t maxGrey = Einstellungen.MaxGrey;
    const int shift = development::ShiftTo8Bits(Einstellungen.MaxGrey);
    const unsigned short* lut = Lut;
    const unsigned short* g = buffers_[kGreen].data();
    const unsigned short* red = buffers_[kRed].data();
    const unsigned short* blue = buffers_[kBlue].data();
    const unsigned short* residual = buffers_[kResidual].data();
    // Pulls a difference (offset by M) toward M by the residual, never past it.
    const auto shrink = [maxGrey](std::int64_t d, std::int64_t n) {
        return d > maxGrey ? std::max(d - n, maxGrey) : std::min(d + n, maxGrey);
    };
    unsigned char* out = output->Pixels;
    const long long count = darkroom::PixelCount(&green);
    for (long long i = 0; i < count; ++i) {
        std::int64_t r = red[i];
        std::int64_t b = blue[i];
        const std::int64_t n = residual[i];
        if (threshold < 0 || n > threshold) {
            r = shrink(r, n);
            b = shrink(b, n);
        }
        const std::int64_t G = g[i];
        const std::int64_t R = r + G - maxGrey;
        const std::int64_t B = b + G - maxGrey;
        for (int c = 0; c < 3; ++c) {
            const std::int64_t o = std::clamp<std::int64_t>((k[3 * c] * R + k[3 * c + 1] * G + k[3 * c + 2] * B) >> 10, 0, maxGrey);
            out[3 * i + c] = static_cast<unsigned char>(lut[o] >> shift);
        }
    }
    return 0;
}

int BMBildEntwicklungC001::Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output)
{
    return Develop(mosaic, output, GreenFilter::Looped, Averaging::LoopedWithResidual);
}

int BMBildEntwicklungC002::Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output)
{
    return Develop(mosaic, output, GreenFilter::Looped, Averaging::Looped);
}

int BMBildEntwicklungC003::Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output)
{
    return Develop(mosaic, output, GreenFilter::Grouped, Averaging::Looped);
}

int BMBildEntwicklungC004::Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output)
{
    return Develop(mosaic, output, GreenFilter::Grouped, Averaging::Grouped);
}

int BMBildEntwicklungC005::Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output)
{
    return Develop(mosaic, output, GreenFilter::Grouped, Averaging::Checkerboard);
}

int BMBildEntwicklungC006::Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output)
{
    return Develop(mosaic, output, GreenFilter::Checkerboard, Averaging::Checkerboard);
}

int BMBildEntwicklungC007::Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output)
{
    if (SchwellenShift < 0 || SchwellenShift > 31) {
        development::StartTable(*Zeittabelle);
        return kRefused;
    }
    return Develop(mosaic, output, GreenFilter::Checkerboard, Averaging::Checkerboard,
                   static_cast<long long>(Einstellungen.MaxGrey) >> SchwellenShift);
}
