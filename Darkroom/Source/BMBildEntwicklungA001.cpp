#include "BMBildEntwicklungA001.h"

#include "BVAlgorithmen1.h"
#include "BayerMatrix.h"
#include "BildAbtastung.h"
#include "CTimeTable.h"
#include "FarbTransformationInt.h"
#include "ImageChecks.h"
#include "LookUpTabellen.h"

int BMBildEntwicklungA001::SetParameter(int* ints, double* doubles)
{
    return Einstellungen.Set(ints, doubles);
}

int BMBildEntwicklungA001::GetParameter(int* ints, double* doubles)
{
    return Einstellungen.Get(ints, doubles);
}

int BMBildEntwicklungA001::GetParameterLen(int& ints, int& doubles)
{
    ints = DevelopmentSettings::kInts;
    doubles = DevelopmentSettings::kDoubles;
    return 0;
}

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

bool BMBildEntwicklungA001::DevelopHalf(CI2Matrix* mosaic, int outRows, int outColumns, C3I2Matrizen& half)
{
    using darkroom::IsPlane;
    using darkroom::IsPlanes;
    using darkroom::SameSize;
    if (!development::UsableSettings(Einstellungen) || !IsPlane(mosaic) || mosaic->Rows % 2 != 0 ||
        mosaic->Columns % 2 != 0 || outRows != mosaic->Rows || outColumns != mosaic->Columns)
        return false;
    if (!IsPlane(GruenArbeitsbild) || !SameSize(GruenArbeitsbild, mosaic) ||
        darkroom::Overlaps(GruenArbeitsbild, mosaic))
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
    SchachbrettFilter00(mosaic, GruenArbeitsbild, greenPhase);
    Zeittabelle->AddEintrag(1, "SchachbrettFilter00");
    ExtractRGBAusBayermatrix(redOffset, mosaic, GruenArbeitsbild, &half);
    Zeittabelle->AddEintrag(2, "ExtractRGBAusBayermatrix");
    FarbTransformationInt_3x3(maxGrey, Einstellungen.Combined.data(), columns, rows, half.Red, half.Green, half.Blue);
    Zeittabelle->AddEintrag(3, "FarbTransformationInt_3x3");
    if (Lut) {
        LookUpTransformation(rows, columns, half.Red, half.Green, half.Blue, maxGrey, Lut);
        Zeittabelle->AddEintrag(4, "LookUpTransformation");
    }
    return true;
}

int BMBildEntwicklungA001::Entwicklung(CI2Matrix* mosaic, C3I2Matrizen* output)
{
    development::StartTable(*Zeittabelle);
    C3I2Matrizen half;
    if (!darkroom::IsPlanes(output) || !DevelopHalf(mosaic, output->Rows, output->Columns, half))
        return kRefused;
    unsigned short* from[3] = {half.Red, half.Green, half.Blue};
    unsigned short* to[3] = {output->Red, output->Green, output->Blue};
    int refused = 0;
    for (int channel = 0; channel < 3; ++channel) {
        CI2Matrix in;
        CI2Matrix out;
        in.Init(half.Rows, half.Columns, from[channel]);
        out.Init(output->Rows, output->Columns, to[channel]);
        refused |= BildVerdopplung(&in, &out);
    }
    Zeittabelle->AddEintrag(Lut ? 5 : 4, "BildVerdopplung");
    // The doubling refuses outputs that share pixels with the work planes.
    return refused == 0 ? 0 : kRefused;
}

int BMBildEntwicklungA001::Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output)
{
    development::StartTable(*Zeittabelle);
    C3I2Matrizen half;
    if (!output || (!output->Pixels && output->Rows > 0 && output->Columns > 0) ||
        !DevelopHalf(mosaic, output->Rows, output->Columns, half))
        return kRefused;
    const int refused = BildVerdopplung(&half, output, development::ShiftTo8Bits(Einstellungen.MaxGrey));
    Zeittabelle->AddEintrag(Lut ? 5 : 4, "BildVerdopplung");
    return refused == 0 ? 0 : kRefused;
}
