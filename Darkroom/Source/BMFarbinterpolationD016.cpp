#include "BMFarbinterpolationD016.h"

int BMFarbinterpolationD016::LimitedRefinement()
{
    // A count of 0 or less would leave the green plane unwritten before the
    // hue passes read it: it counts as one pass.
    if (GreenRefinement > kMaxRefinement)
        GreenRefinement = kMaxRefinement;
    if (GreenRefinement < 1)
        GreenRefinement = 1;
    return GreenRefinement;
}

int BMFarbinterpolationD016::SetParameter(int* ints, double* doubles)
{
    if (!ints)
        return -1;
    GreenRefinement = ints[7];
    LimitedRefinement();
    return BMFarbinterpolationD013::SetParameter(ints, doubles);
}

int BMFarbinterpolationD016::GetParameter(int* ints, double* doubles)
{
    if (!ints)
        return -1;
    BMFarbinterpolationD013::GetParameter(ints, doubles);
    ints[7] = GreenRefinement;
    return 1;
}

int BMFarbinterpolationD016::PassesOfCall()
{
    const int n = LimitedSmoothing();
    return 2 * (n > 0 ? n : 0) + LimitedRefinement() + 8;
}

int BMFarbinterpolationD016::InitPointerBereich1_1(CI2Matrix* source, CI2Matrix* destination)
{
    UpdateArbeitsbereich();
    Mosaic = source;
    SetWalkers(nullptr, nullptr, nullptr, nullptr, destination, nullptr);
    return 1;
}

int BMFarbinterpolationD016::StartRefinementPass()
{
    return InitPointerBereich1_1(RefinementSource, RefinementDestination);
}

void BMFarbinterpolationD016::RunGreenRefinement()
{
    const int passes = LimitedRefinement();
    ChangeTopologieBMtoGruen();
    RefinementSource = Mosaic;
    RefinementDestination = passes % 2 == 0 ? BlauBild : GruenBild;
    for (int k = 0; k < passes; ++k) {
        ShiftWorkColumn();
        RunRefinementPass(
            static_cast<int (BMFarbinterpolationD001::*)()>(&BMFarbinterpolationD016::StartRefinementPass));
        const bool wroteGreen = RefinementDestination == GruenBild;
        RefinementSource = RefinementDestination;
        RefinementDestination = wroteGreen ? BlauBild : GruenBild;
    }
    if (passes % 2 != 0)
        ShiftWorkColumn();
    ChangeTopologieBMtoGruenBack();
}
