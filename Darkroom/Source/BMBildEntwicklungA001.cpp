#include "BMBildEntwicklungA001.h"

#include "BVAlgorithmen1.h"
#include "BayerMatrix.h"
#include "BildAbtastung.h"
#include "CTimeTable.h"
#include "FarbTransformationInt.h"
#include "ImageChecks.h"
#include "LookUpTabellen.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

int BMBildEntwicklungA001::SetParameter(void** pointers)
{
    if (!pointers)
        return -1;
    GruenArbeitsbild = static_cast<CI2Matrix*>(pointers[0]);
    HalbeArbeitsbilder = static_cast<C3I2Matrizen*>(pointers[1]);
    Lut = static_cast<unsigned short*>(pointers[2]);
    WeitererZeiger = pointers[3];
    return 0;
}

int BMBildEntwicklungA001::GetParameter(void** pointers)
{
    if (!pointers)
        return -1;
    pointers[0] = GruenArbeitsbild;
    pointers[1] = HalbeArbeitsbilder;
    pointers[2] = Lut;
    pointers[3] = WeitererZeiger;
    return 0;
}

const BMBildEntwicklungA001::Recipe& BMBildEntwicklungA001::Steps() const
{
    static constexpr Recipe kFirstChain = {false, true, Split::GreenGuided, ColourStep::Plain, false};
    return kFirstChain;
}

const int* BMBildEntwicklungA001::Limits() const
{
    return nullptr;
}

bool BMBildEntwicklungA001::DevelopHalf(CI2Matrix* mosaic, int outRows, int outColumns, C3I2Matrizen& half,
                                        const Recipe& recipe, const int* limits, int& step)
{
    using darkroom::IsPlane;
    using darkroom::IsPlanes;
    using darkroom::SameSize;
    if (!development::UsableSettings(Einstellungen) || !IsPlane(mosaic) || mosaic->Rows % 2 != 0 ||
        mosaic->Columns % 2 != 0 || outRows != mosaic->Rows || outColumns != mosaic->Columns)
        return false;
    const bool needsGreen = recipe.filterGreen || recipe.split != Split::Plain;
    if (needsGreen && (!IsPlane(GruenArbeitsbild) || !SameSize(GruenArbeitsbild, mosaic) ||
                       darkroom::Overlaps(GruenArbeitsbild, mosaic)))
        return false;
    // The work planes may be larger than half the mosaic: the chain uses
    // their first pixels as planes of exactly half its size.
    const int rows = mosaic->Rows / 2;
    const int columns = mosaic->Columns / 2;
    if (!IsPlanes(HalbeArbeitsbilder) || HalbeArbeitsbilder->Rows < rows || HalbeArbeitsbilder->Columns < columns)
        return false;
    half.Init(rows, columns, HalbeArbeitsbilder->Red, HalbeArbeitsbilder->Green, HalbeArbeitsbilder->Blue);

    const int maxGrey = Einstellungen.MaxGrey;
    const int redOffset = Einstellungen.RedOffset;
    const int greenPhase = redOffset / 2 == redOffset % 2 ? 1 : 0;
    std::vector<unsigned short> balancedPixels;
    CI2Matrix balanced;
    CI2Matrix* source = mosaic;
    if (recipe.balancedCopy) {
        try {
            balancedPixels.assign(mosaic->Pixels, mosaic->Pixels + darkroom::PixelCount(mosaic));
        } catch (const std::bad_alloc&) {
            return false;
        }
        balanced.Init(mosaic->Rows, mosaic->Columns, balancedPixels.data());
        source = &balanced;
        Zeittabelle->AddEintrag(step++, "BM2 Create");
        std::array<double, 3> levels = Einstellungen.Gains;
        WeissAbgleich01(source, maxGrey, levels.data(), redOffset, Einstellungen.BlackLevel);
        Zeittabelle->AddEintrag(step++, "WeissAbgleich01");
    }
    if (recipe.filterGreen) {
        SchachbrettFilter00(source, GruenArbeitsbild, greenPhase);
        Zeittabelle->AddEintrag(step++, "SchachbrettFilter00");
    }
    if (recipe.split == Split::Plain)
        ExtractRGBAusBayermatrix(redOffset, source, &half);
    else if (recipe.split == Split::GreenGuided)
        ExtractRGBAusBayermatrix(redOffset, source, GruenArbeitsbild, &half);
    else
        ExtractRGBAusBayermatrix3(redOffset, source, GruenArbeitsbild, &half);
    Zeittabelle->AddEintrag(step++, "ExtractRGBAusBayermatrix");
    if (recipe.balancedCopy) {
        std::vector<unsigned short>().swap(balancedPixels);
        Zeittabelle->AddEintrag(step++, "BM2 Clear");
    }

    std::array<double, 9> matrix = recipe.balancedCopy ? Einstellungen.Matrix : Einstellungen.Combined;
    int clip[3] = {maxGrey, maxGrey, maxGrey};
    if (limits)
        std::copy_n(limits, 3, clip);
    const bool lookUpInStep = Lut && recipe.colour != ColourStep::Plain;
    if (recipe.colour == ColourStep::ClippedLutWhenSet) {
        if (lookUpInStep)
            FarbTransformationIntLut_3x3mG(clip, matrix.data(), columns, rows, half.Red, half.Green, half.Blue, Lut);
        else
            FarbTransformationInt_3x3mG(clip, matrix.data(), columns, rows, half.Red, half.Green, half.Blue);
    } else if (lookUpInStep) {
        FarbTransformationIntLut_3x3(maxGrey, matrix.data(), columns, rows, half.Red, half.Green, half.Blue, Lut);
    } else {
        FarbTransformationInt_3x3(maxGrey, matrix.data(), columns, rows, half.Red, half.Green, half.Blue);
    }
    Zeittabelle->AddEintrag(step++, "FarbTransformationInt_3x3");
    if (Lut && recipe.colour == ColourStep::Plain) {
        LookUpTransformation(rows, columns, half.Red, half.Green, half.Blue, maxGrey, Lut);
        Zeittabelle->AddEintrag(step++, "LookUpTransformation");
    }
    return true;
}

int BMBildEntwicklungA001::Entwicklung(CI2Matrix* mosaic, C3I2Matrizen* output)
{
    const Recipe& recipe = Steps();
    const int* limits = Limits();
    development::StartTable(*Zeittabelle);
    C3I2Matrizen half;
    int step = 1;
    if (!darkroom::IsPlanes(output) || !DevelopHalf(mosaic, output->Rows, output->Columns, half, recipe, limits, step))
        return kRefused;
    unsigned short* from[3] = {half.Red, half.Green, half.Blue};
    unsigned short* to[3] = {output->Red, output->Green, output->Blue};
    int refused = 0;
    for (int channel = 0; channel < 3; ++channel) {
        CI2Matrix in;
        CI2Matrix out;
        in.Init(half.Rows, half.Columns, from[channel]);
        out.Init(output->Rows, output->Columns, to[channel]);
        refused |= recipe.secondDoubling ? BildVerdopplung2(&in, &out) : BildVerdopplung(&in, &out);
    }
    Zeittabelle->AddEintrag(step, "BildVerdopplung");
    // The doubling refuses outputs that share pixels with the work planes.
    return refused == 0 ? 0 : kRefused;
}

int BMBildEntwicklungA001::Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output)
{
    const Recipe& recipe = Steps();
    const int* limits = Limits();
    development::StartTable(*Zeittabelle);
    C3I2Matrizen half;
    int step = 1;
    if (!output || (!output->Pixels && output->Rows > 0 && output->Columns > 0) ||
        !DevelopHalf(mosaic, output->Rows, output->Columns, half, recipe, limits, step))
        return kRefused;
    const int refused = BildVerdopplung(&half, output, development::ShiftTo8Bits(Einstellungen.MaxGrey));
    Zeittabelle->AddEintrag(step, "BildVerdopplung");
    return refused == 0 ? 0 : kRefused;
}
