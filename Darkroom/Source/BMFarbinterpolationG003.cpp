#include "BMFarbinterpolationG003.h"

#include "AblaufUeberwachung.h"
#include "BVAlgorithmen1.h"
#include "BayerMatrix.h"
#include "CTimeTable.h"
#include "ImageChecks.h"
#include "PlaneSets.h"
#include "SchachbrettFilter000.h"
#include "SchachbrettFilter002.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

constexpr int kSendCount = 5;
constexpr int kBorder = 6;
// The checkerboard filters need at least this many rows and columns.
constexpr int kSmallestSide = 8;
// Coefficient set of the green filter and of the colour averaging.
constexpr int kGreenSet = 0;
constexpr int kAveragingSet = 1;

// A plane of the mosaic's size that frees its pixels on every way out.
struct WorkPlane
{
    bool Allocate(int rows, int columns)
    {
        pixels.reset(new (std::nothrow) unsigned short[static_cast<std::size_t>(rows) * columns]);
        view.Init(rows, columns, pixels.get());
        return pixels != nullptr;
    }
    std::unique_ptr<unsigned short[]> pixels;
    CI2Matrix view;
};

bool PlanesFit(CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    return darkroom::SeparatePlanesOfMosaicSize(raw, red, green, blue) && raw->Rows >= kSmallestSide &&
           raw->Columns >= kSmallestSide;
}

// A colour value offset by max grey, moved toward max grey by n but not
// past it.
inline int Shrunk(int v, int n, int maxGrey)
{
    return v > maxGrey ? std::max(v - n, maxGrey) : std::min(v + n, maxGrey);
}

}  // namespace

long BMFarbinterpolationG003::Interpolate(int redOffset, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green,
                                          CI2Matrix* blue)
{
    const int maxGrey = MaxGrau;
    if (redOffset < 0 || redOffset > 3 || maxGrey < 0 || maxGrey > 65535 || !PlanesFit(raw, red, green, blue))
        return kRefused;
    Zeilen = raw->Rows;
    Spalten = raw->Columns;
    GetZeitTabelle()->Reset();
    UpdateZeitTabelle("Start");

    WorkPlane differences;
    WorkPlane noise;
    if (!differences.Allocate(Zeilen, Spalten) || !noise.Allocate(Zeilen, Spalten))
        return kNoMemory;
    UpdateZeitTabelle("Create");
    if (Monitor)
        Monitor->SetSendCountIntervall(1);

    // Greens lie on (even, odd) and (odd, even) for red offsets 0 and 3.
    const int greenPhase = redOffset / 2 == redOffset % 2 ? 1 : 0;
    SchachbrettFilter000 greenFilter;
    greenFilter.SetFilterKoeffizienten(kGreenSet);
    greenFilter.Filterung(greenPhase, raw, green);
    if (Monitor)
        Monitor->UpdatePixelCounter(1);
    UpdateZeitTabelle("SchachbrettFilter003...");

    SchachbrettDifferenz00(raw, green, &differences.view, greenPhase, maxGrey);
    UpdateZeitTabelle("BM-Gruen-Differenzen");

    SchachbrettFilter002 averaging;
    averaging.SetFilterKoeffizienten(kAveragingSet);
    averaging.Filterung(redOffset, &differences.view, red);
    averaging.Filterung(3 - redOffset, &differences.view, blue);
    UpdateZeitTabelle("RB-Gruen-Mittelungen");

    SchachbrettFilter00(&differences.view, &noise.view, greenPhase);
    UpdateZeitTabelle("G-Gruen-Mittelungen");

    RotBlauRekonstruktion(red, green, blue, &noise.view, maxGrey);
    UpdateZeitTabelle("RotBlauRekonstruktion");
    return 0;
}

int BMFarbinterpolationG003::RotBlauRekonstruktion(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                                   CI2Matrix* noise, int maxGrey)
{
    if (!darkroom::IsPlane(red) || !darkroom::IsPlane(green) || !darkroom::IsPlane(blue) ||
        !darkroom::IsPlane(noise) || !darkroom::SameSize(green, red) || !darkroom::SameSize(blue, red) ||
        !darkroom::SameSize(noise, red) || maxGrey < 0 || maxGrey > 65535)
        return -1;
    const long long count = darkroom::PixelCount(red);
    unsigned short* r = red->Pixels;
    unsigned short* g = green->Pixels;
    unsigned short* b = blue->Pixels;
    const unsigned short* n = noise->Pixels;
    for (long long k = 0; k < count; ++k) {
        const int gv = g[k];
        const int rv = Shrunk(r[k], n[k], maxGrey);
        const int bv = Shrunk(b[k], n[k], maxGrey);
        r[k] = static_cast<unsigned short>(std::clamp(rv + gv - maxGrey, 0, maxGrey));
        b[k] = static_cast<unsigned short>(std::clamp(bv + gv - maxGrey, 0, maxGrey));
        if (gv > maxGrey)
            g[k] = static_cast<unsigned short>(maxGrey);
    }
    return 0;
}

int BMFarbinterpolationG003::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    return kSendCount;
}

int BMFarbinterpolationG003::GetMaxRand()
{
    return kBorder;
}
