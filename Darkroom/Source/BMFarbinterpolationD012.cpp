#include "BMFarbinterpolationD012.h"

#include "ImageChecks.h"
#include "InverseLut.h"
#include "PlaneSets.h"

using darkroom::Low16;

int BMFarbinterpolationD012::PassesOfCall()
{
    const int n = LimitedSmoothing();
    return 2 * (n > 0 ? n : 0) + 8;
}

int BMFarbinterpolationD012::ChangeTopologieBMtoGruen()
{
    UsePlaneAsMosaic(RotBild);
    return 1;
}

int BMFarbinterpolationD012::InitPointerBereich3()
{
    UpdateArbeitsbereich();
    SetWalkers(WorkPlaneRef[0], WorkPlaneRef[1], WorkPlaneRef[2], nullptr, RotBild, nullptr);
    return 1;
}

int BMFarbinterpolationD012::InitPointerBereich1_1()
{
    UpdateArbeitsbereich();
    SetWalkers(nullptr, nullptr, nullptr, nullptr, GruenBild, nullptr);
    return 1;
}

int BMFarbinterpolationD012::KruemmungsInterpolation1(unsigned short* v, int stride)
{
    const long long g = CurvatureFit(v, stride);
    const long long centre = v[0];
    const long long east = v[stride];
    const long long west = v[-stride];
    LastCurvatureError = static_cast<int>((centre > g ? centre - g : g - centre) +
                                          (east > west ? east - west : west - east));
    return Clamp(g);
}

int BMFarbinterpolationD012::KruemmungsInterpolation1W(unsigned short* v)
{
    return KruemmungsInterpolation1(v, 1);
}

int BMFarbinterpolationD012::KruemmungsInterpolation1S(unsigned short* v)
{
    return KruemmungsInterpolation1(v, MosaicColumns);
}

int BMFarbinterpolationD012::ErrorWeightedGreen(unsigned short* v)
{
    const int gw = KruemmungsInterpolation1W(v);
    const long long ew = LastCurvatureError;
    const int gs = KruemmungsInterpolation1S(v);
    const long long es = LastCurvatureError;
    if (ew + es > 0)
        return darkroom::TruncateToInt(static_cast<double>(
            (static_cast<float>(ew) * static_cast<float>(gs) + static_cast<float>(es) * static_cast<float>(gw)) *
            InverseOf(Reciprocal, ew + es)));
    return static_cast<int>((static_cast<long long>(gs) + gw) / 2);
}

int BMFarbinterpolationD012::GruenAufRotInterpolation1()
{
    W[kGreen][0] = Low16(ErrorWeightedGreen(M));
    return 1;
}

int BMFarbinterpolationD012::GruenAufBlauInterpolation1()
{
    W[kGreen][OutColumns + 1] = Low16(ErrorWeightedGreen(M + MosaicColumns + 1));
    return 1;
}

void BMFarbinterpolationD012::RefinedGreensOfRow(long long cells)
{
    const int s = OutColumns;
    ForEachCell(cells, [this, s] {
        W[kGreen][1] = M[1];
        W[kGreen][s] = M[MosaicColumns];
        GruenAufBlauInterpolation1();
        GruenAufRotInterpolation1();
    });
}

void BMFarbinterpolationD012::RunRefinementPass(int (BMFarbinterpolationD001::*walker)())
{
    WalkPassByRows(walker, [this](long long cells) { RefinedGreensOfRow(cells); });
    UpdateZeitTabelle("GruenAufBlauInterpolation1...");
}

void BMFarbinterpolationD012::RunGreenRefinement()
{
    ChangeTopologieBMtoGruen();
    ShiftWorkColumn();
    RunRefinementPass(
        static_cast<int (BMFarbinterpolationD001::*)()>(&BMFarbinterpolationD012::InitPointerBereich1_1));
    ChangeTopologieBMtoGruenBack();
    ShiftWorkColumn();
}

int BMFarbinterpolationD012::Interpolate(CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green,
                                         CI2Matrix* blue)
{
    return RunCall(region, raw, red, green, blue, [this] {
        RunGreenPasses("GruenAufBlauInterpolation...", "GruenWichtungAufRot...");
        RunGreenRefinement();
        RunHueAndColourPasses();
    });
}
