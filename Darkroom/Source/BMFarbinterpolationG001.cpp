#include "BMFarbinterpolationG001.h"

#include "AblaufUeberwachung.h"
#include "BVAlgorithmen1.h"
#include "BayerMatrix.h"
#include "CTimeTable.h"
#include "ImageChecks.h"
#include "PlaneSets.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using darkroom::IsPlane;
using darkroom::RowOf;
using darkroom::SameSize;

constexpr int kStagesG001 = 4;
constexpr int kBorderG001 = 4;

// The differences are kept as signed 16-bit values in the planes.
inline int Signed(unsigned short v)
{
    return static_cast<std::int16_t>(v);
}

inline unsigned short Stored(int v)
{
    return static_cast<unsigned short>(v);
}

bool PhaseOk(int phase)
{
    return phase >= 0 && phase <= 3;
}

// Green parity: 1 when red or blue lies at the top left.
int GreenParity(int redOffset)
{
    return redOffset == 0 || redOffset == 3 ? 1 : 0;
}

}  // namespace

bool BMFarbinterpolationG001::Begin(int redOffset, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green,
                                    CI2Matrix* blue)
{
    if (!darkroom::SeparatePlanesOfMosaicSize(raw, red, green, blue) || !PhaseOk(redOffset) || raw->Rows < 2 || raw->Columns < 2 || MaxGrau < MinGrau || MaxGrau > 65535)
        return false;
    Zeilen = raw->Rows;
    Spalten = raw->Columns;
    GetZeitTabelle()->Reset();
    UpdateZeitTabelle("Start");
    if (Monitor)
        Monitor->SetSendCountIntervall(1);
    return true;
}

void BMFarbinterpolationG001::EndStage(const char* label)
{
    if (Monitor)
        Monitor->UpdatePixelCounter(1);
    UpdateZeitTabelle(label);
}

void BMFarbinterpolationG001::DifferencesAndReconstruction(int redOffset, CI2Matrix* raw, CI2Matrix* red,
                                                           CI2Matrix* green, CI2Matrix* blue)
{
    FarbdifferenzInFarbzeile(redOffset, raw, green, red);
    FarbdifferenzInFarbzeile(3 - redOffset, raw, green, blue);
    EndStage("FarbdifferenzInFarbzeile...");
    FarbdifferenzInGruenzeile(redOffset, red);
    FarbdifferenzInGruenzeile(3 - redOffset, blue);
    EndStage("FarbdifferenzInGruenzeile...");
    FarbRekonstruktion(green, red);
    FarbRekonstruktion(green, blue);
    EndStage("FarbRekonstruktion...");
}

long BMFarbinterpolationG001::Interpolate(int redOffset, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green,
                                          CI2Matrix* blue)
{
    if (!Begin(redOffset, raw, red, green, blue))
        return kRefused;
    InterpolateGruen(GreenParity(redOffset), raw, green);
    EndStage("InterpolateGruen...");
    DifferencesAndReconstruction(redOffset, raw, red, green, blue);
    return 0;
}

int BMFarbinterpolationG001::InterpolateGruen(int parity, CI2Matrix* raw, CI2Matrix* green)
{
    return SchachbrettFilter00(raw, green, parity);
}

int BMFarbinterpolationG001::FarbdifferenzInFarbzeile(int phase, CI2Matrix* raw, CI2Matrix* green,
                                                      CI2Matrix* differences)
{
    if (!PhaseOk(phase) || !IsPlane(raw) || !IsPlane(green) || !IsPlane(differences) || !SameSize(green, raw) ||
        !SameSize(differences, raw) || raw->Columns < 2)
        return -1;
    const int columns = raw->Columns;
    const int sampleParity = phase % 2;
    for (int r = phase / 2; r < raw->Rows; r += 2) {
        const unsigned short* in = RowOf(raw, r);
        const unsigned short* g = RowOf(green, r);
        unsigned short* d = RowOf(differences, r);
        for (int x = sampleParity; x < columns; x += 2)
            d[x] = Stored(in[x] - g[x]);
        for (int x = sampleParity + 1; x + 1 < columns; x += 2)
            d[x] = Stored((Signed(d[x - 1]) + Signed(d[x + 1])) >> 1);
        if (sampleParity == 1)
            d[0] = d[1];
        if ((columns - 1) % 2 != sampleParity)
            d[columns - 1] = d[columns - 2];
    }
    return 0;
}

int BMFarbinterpolationG001::FarbdifferenzInGruenzeile(int phase, CI2Matrix* differences)
{
    if (!PhaseOk(phase) || !IsPlane(differences) || differences->Rows < 2)
        return -1;
    const int rows = differences->Rows;
    const int columns = differences->Columns;
    const std::size_t rowBytes = static_cast<std::size_t>(columns) * sizeof(unsigned short);
    const int colourRow = phase / 2;
    for (int r = colourRow + 1; r + 1 < rows; r += 2) {
        const unsigned short* above = RowOf(differences, r - 1);
        const unsigned short* below = RowOf(differences, r + 1);
        unsigned short* d = RowOf(differences, r);
        for (int x = 0; x < columns; ++x)
            d[x] = Stored((Signed(above[x]) + Signed(below[x])) >> 1);
    }
    if (colourRow == 1)
        std::memcpy(RowOf(differences, 0), RowOf(differences, 1), rowBytes);
    if ((rows - 1) % 2 != colourRow)
        std::memcpy(RowOf(differences, rows - 1), RowOf(differences, rows - 2), rowBytes);
    return 0;
}

int BMFarbinterpolationG001::FarbRekonstruktion(CI2Matrix* green, CI2Matrix* differences)
{
    if (!IsPlane(green) || !IsPlane(differences) || !SameSize(differences, green) || MaxGrau < MinGrau)
        return -1;
    const long long count = darkroom::PixelCount(green);
    const unsigned short* g = green->Pixels;
    unsigned short* d = differences->Pixels;
    for (long long k = 0; k < count; ++k)
        d[k] = static_cast<unsigned short>(std::clamp(g[k] + Signed(d[k]), MinGrau, MaxGrau));
    return 0;
}

int BMFarbinterpolationG001::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    return kStagesG001;
}

int BMFarbinterpolationG001::GetMaxRand()
{
    return kBorderG001;
}

long BMFarbinterpolationG002::Interpolate(int redOffset, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green,
                                          CI2Matrix* blue)
{
    if (!Begin(redOffset, raw, red, green, blue))
        return kRefused;
    // The red plane holds the interpolated green until its differences come.
    InterpolateGruen(GreenParity(redOffset), raw, red);
    EndStage("InterpolateGruen...");
    SchaerfungGruen(red, green);
    EndStage("SchaerfungGruen...");
    DifferencesAndReconstruction(redOffset, raw, red, green, blue);
    return 0;
}

int BMFarbinterpolationG002::SchaerfungGruen(CI2Matrix* interpolated, CI2Matrix* green)
{
    return GaussSchaerfung00(interpolated, green, MaxGrau);
}

int BMFarbinterpolationG002::GetMaxSendCount(CBereich_Offset* region, CI2Matrix* image)
{
    return BMFarbinterpolationG001::GetMaxSendCount(region, image) + 1;
}

int BMFarbinterpolationG002::GetMaxRand()
{
    return BMFarbinterpolationG001::GetMaxRand() + 2;
}
