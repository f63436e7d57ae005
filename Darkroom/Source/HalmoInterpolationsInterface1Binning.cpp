// The binning operations of the interpolation interface on its BMBinning
// object. The interpolations may first smooth the binned image into the
// interface's working image (a Bayer box mean blended with the input) and
// hand the planes to the reconstructions in the order blue, green, red.
// Each returns 0, or the refusal of the object (nothing written) or 2 when
// the working image cannot be had.
#include "BVAlgorithmen0.h"
#include "BinnedColumnOffset.h"
#include "BlemishFunktionen3.h"
#include "HalmoInterpolationsInterface1.h"
#include "KastenFilterBM000.h"
#include "SchnelleMittelung.h"

namespace {

constexpr int kFirstVariantId = 5003;

int Refusal(int code)
{
    return code < 0 ? code : 0;
}

}  // namespace

int HalmoInterpolationsInterface1::BinningCreate(int, CI2Matrix* full, CI2Matrix* binned)
{
    return Refusal(Binning.CreateBinning(full, binned, Binning.GetFactor()));
}

int HalmoInterpolationsInterface1::BinningSubsampling(int, CI2Matrix* image, CI2Matrix* thinned)
{
    return Refusal(Binning.Thinning(image, thinned, Binning.GetFactor(), 1));
}

int HalmoInterpolationsInterface1::BinningReconstruction(int, int phase, CI2Matrix* binned, CI2Matrix* full)
{
    return Refusal(BinningKorrekturAktiv ? Binning.ReconstructionCI6(binned, full, phase)
                                         : Binning.ReconstructionCI5(binned, full, phase));
}

// The image the reconstruction reads: the binned image itself, or with the
// smoothing on its smoothed copy in the working image, which keeps its
// buffer for the next call of that size.
template <typename Reconstruct>
int HalmoInterpolationsInterface1::WithBinningImage(CI2Matrix* binned, Reconstruct&& reconstruct)
{
    if (!binned || !binned->Pixels)
        return -1;
    return RunGuarded(OperationLaeuft, [&] {
        if (!BinningGlaettungAn) {
            BinningBild.Clear();
            BinningBild.Rows = 0;
            BinningBild.Columns = 0;
            CI2Matrix view;
            view.Init(binned->Rows, binned->Columns, binned->Pixels);
            return Refusal(reconstruct(&view));
        }
        if (CreateHilfsbild(BinningBild, binned->Columns, binned->Rows) != 0)
            return 2;
        KastenFilterBM000 box;
        if (box.KastenMittelung(BinningBoxRadius, binned, &BinningBild) != 1)
            SchnelleBildCopy(binned, &BinningBild);
        if (BinningGewichtEingang > 0)
            BildTiefpass(BinningGewichtEingang, BinningGewichtGeglaettet, binned, &BinningBild);
        return Refusal(reconstruct(&BinningBild));
    });
}

int HalmoInterpolationsInterface1::BinningInterpolation(int id, int phase, CI2Matrix* binned, CI2Matrix* p1,
                                                        CI2Matrix* p2, CI2Matrix* p3)
{
    return WithBinningImage(binned, [&](CI2Matrix* image) {
        if (id == kFirstVariantId)
            return BinningKorrekturAktiv ? Binning.ReconstructionCI3(image, p3, p2, p1, phase)
                                         : Binning.ReconstructionCI1(image, p3, p2, p1, phase);
        return BinningKorrekturAktiv ? Binning.ReconstructionCI4(image, p3, p2, p1, phase)
                                     : Binning.ReconstructionCI2(image, p3, p2, p1, phase);
    });
}

int HalmoInterpolationsInterface1::BinningInterpolationOhneSubsampling(int, int phase, CI2Matrix* binned,
                                                                       CI2Matrix* p1, CI2Matrix* p2, CI2Matrix* p3)
{
    // The live view corrects the defect columns in the binned frame first,
    // in place, with block 5001's binning factor.
    if (BinningKorrekturAktiv) {
        const int factor = Blocks[kBinning].Ints[0];
        const int corrected = darkroom::WithBinnedColumnOffset(Korrektur2, BinningDefektModus, factor, [&] {
            return Korrektur2.BinningKorrektur(binned, BinningDefekte.SDV.get(), factor);
        });
        if (corrected != 0)
            return -1;
    }
    return WithBinningImage(
        binned, [&](CI2Matrix* image) { return Binning.ReconstructionCI7(image, p3, p2, p1, phase); });
}

// With a list: its column defects, each double column as its two columns,
// become the interface's binning defects and the windows' columns to avoid.
// Without one the correction stops; the stored columns stay.
int HalmoInterpolationsInterface1::BinningActivateBlemishKorrektur(CBlemishPixel2* list)
{
    if (!list) {
        BinningKorrekturAktiv = false;
        return 0;
    }
    SetSpaBlemish2(list, &BinningDefekte);
    if (Binning.SetRowDefect(BinningDefekte.SDV.get()) != 0)
        return -1;
    BinningKorrekturAktiv = true;
    return 0;
}
