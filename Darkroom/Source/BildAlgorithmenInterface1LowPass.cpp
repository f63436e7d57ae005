// The recursive low-pass of the image-algorithms interface: a sequence
// starts with InitRekursivenTiefpassReferenz, each RekursiverTiefpassStep
// blends the next image with the kept reference (and, for the classes with
// a weight image, the kept weights), and the two copy-outs read the state.
// Before the first start there is nothing to filter or read: those calls
// return 1 and change nothing. CreateDaempfungsLut writes a damping curve.
#include "BildAlgorithmenInterface1.h"
#include "DaempfungsLut000.h"
#include "ImageChecks.h"
#include "RekursiverTiefpass.h"

#include <algorithm>

using darkroom::IsPlane;
using darkroom::TruncateToInt;

namespace {

// Runs one blend of the given class in the step's mode: 1 into the
// reference, 2 into both, every other mode into the image followed by the
// copy into the reference.
template <typename Class, typename First, typename Copy>
void Step(Class& filter, int mode, First first, CI2Matrix* reference, CI2Matrix* image, Copy copy)
{
    if (mode == 1) {
        filter.Filterung2_1(first, reference, image);
    } else if (mode == 2) {
        filter.Filterung2_2(first, reference, image);
    } else {
        filter.Filterung2(first, reference, image);
        copy();
    }
}

}  // namespace

int BildAlgorithmenInterface1::InitRekursivenTiefpassReferenz(CI2Matrix* first, int)
{
    if (!IsPlane(first))
        return -1;
    StartTiming();
    Reference.Create(first->Rows, first->Columns);
    LowPassImage.Create(first->Rows, first->Columns);
    BildCopy(first, &Reference, 0);
    if (!LowPass)
        LowPass = new RekursiverTiefpassmDW005();
    const int* p = RekursiverTiefpassPrm.Ints;
    LowPass->Init2(p[1], p[4], p[5], p[6], p[2]);
    LowPass->InitTPBild(&LowPassImage);
    LowPass->InitLutD();
    EndTiming("InitRekursivenTiefpassReferenz");
    return 0;
}

int BildAlgorithmenInterface1::GetRekursivenTiefpassReferenz(CI2Matrix* out, int)
{
    StartTiming();
    const bool copied = LowPass && BildDimensionTest(out, &Reference);
    if (copied)
        BildCopy(&Reference, out, 0);
    EndTiming("GetRekursivenTiefpassReferenz");
    return copied ? 0 : 1;
}

int BildAlgorithmenInterface1::GetRekursivenTiefpassTPBild(CI2Matrix* out, int)
{
    StartTiming();
    const bool copied = LowPass && BildDimensionTest(out, &LowPassImage);
    if (copied)
        BildCopy(&LowPassImage, out, 0);
    EndTiming("GetRekursivenTiefpassTPBild");
    return copied ? 0 : 1;
}

int BildAlgorithmenInterface1::RekursiverTiefpassStep(CI2Matrix* image, int filterClass)
{
    StartTiming();
    if (!LowPass) {
        EndTiming("RekursiverTiefpassStep");
        return 1;
    }
    const int* p = RekursiverTiefpassPrm.Ints;
    const int chosen = filterClass < 0 ? p[7] : filterClass;
    const int mode = p[0];
    const int a = p[3];
    CI2Matrix* reference = &Reference;
    const auto copy = [&] { BildCopy(image, reference, 0); };
    RekursiverTiefpassmDW005& f = *LowPass;
    switch (chosen) {
    case 0: Step<RekursiverTiefpassmDW000>(f, mode, a, reference, image, copy); break;
    case 1: Step<RekursiverTiefpassmDW001>(f, mode, a, reference, image, copy); break;
    case 2: Step<RekursiverTiefpassmDW002>(f, mode, a, reference, image, copy); break;
    case 3: Step<RekursiverTiefpassmDW003>(f, mode, a, reference, image, copy); break;
    case 4: Step<RekursiverTiefpassmDW004>(f, mode, &LowPassImage, reference, image, copy); break;
    case 5: Step<RekursiverTiefpassmDW005>(f, mode, &LowPassImage, reference, image, copy); break;
    default:
        // Any other class blends as class 0 into the image, in every mode.
        f.RekursiverTiefpassmDW000::Filterung2(a, reference, image);
        if (mode != 1 && mode != 2)
            copy();
        break;
    }
    EndTiming("RekursiverTiefpassStep");
    return 0;
}

int BildAlgorithmenInterface1::CreateDaempfungsLut(int n, double* p, unsigned short* table, int)
{
    if (n < 0 || !p || !table)
        return -1;
    // A knee fraction outside 0 ... 1 puts the knee at the table's ends.
    const int knee = std::clamp(TruncateToInt(p[0] * n), 0, n);
    const int kneeValue = TruncateToInt(static_cast<double>(static_cast<float>(p[1]) * static_cast<float>(knee)));
    darkroom::DampingCurve(n, knee, kneeValue, static_cast<float>(p[2]), static_cast<float>(p[3]),
                           static_cast<float>(p[4]), table);
    return 0;
}
