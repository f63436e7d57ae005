#include "KalibriereKoeffModell.h"

#include "FKalibrierung000.h"
#include "FKalibrierungKrl.h"
#include "FarbVektorFunktionen.h"
#include "XYZGewicht.h"

#include <algorithm>
#include <utility>

namespace {

// Weight of the patches that the first fit of _SGG matched worst.
constexpr double kOutlierBoost = 10.0;

bool Excluded(const KalibriereKoeffModell000::Exclusion& e)
{
    return e.mask != nullptr;
}

void ExcludeWeights(XYZGewichtVektor* g, const KalibriereKoeffModell000::Exclusion& e)
{
    if (Excluded(e))
        GewichtungsvektorAusblendung(g, e.mask);
    else
        GewichtungsvektorAusblendung(g, e.first, e.end);
}

void KeepPatches(FarbTripelVektor* in, FarbTripelVektor* out, const KalibriereKoeffModell000::Exclusion& e)
{
    if (Excluded(e))
        RGBBereichsAusblendung(in, out, e.mask);
    else
        RGBBereichsAusblendung(in, out, e.first, e.end);
}

// The results of one fit, handed to the caller only when the fit succeeded.
struct FitResult
{
    explicit FitResult(int m) : matrix(3, m), lab(0)
    {
        std::fill_n(matrix.Elements, 3 * m, 0.0);
    }

    DMatrix matrix;
    CIE_LabVektor lab;
    CIE_XYZ white;
};

// Lab differences and fitted white: range forms against the reference white,
// mask forms against the fitted white.
void Report(CIE_XYZVektor* xyz, RGBErweiterungVektor* terms, CIE_XYZ* reference, int whiteIndex, bool mask,
            FitResult& r)
{
    CCGetWeiss(whiteIndex, terms, &r.matrix, &r.white);
    r.lab.Count = 0;
    CCLabDifferenz(xyz, terms, mask ? &r.white : reference, &r.matrix, &r.lab);
}

} // namespace

KalibriereKoeffModell000::KalibriereKoeffModell000(RGBErweiterung001* ownedExtension)
    : whiteIndex(113), extension(ownedExtension)
{
}

KalibriereKoeffModell000::~KalibriereKoeffModell000()
{
    delete extension;
}

int KalibriereKoeffModell000::InitRGBErweiterungsVektor(Sensor_RGBVektor* rgb, RGBErweiterungVektor* out)
{
    if (!rgb || !out || !extension)
        return -1;
    out->count = 0;
    for (int k = 0; k < rgb->Count; ++k) {
        const FarbTripel* t = rgb->GetElement(k);
        Sensor_RGB c(t->Values[0], t->Values[1], t->Values[2]);
        extension->InitVektor(&c);
        out->AddRGBErweiterung(extension->length, extension->terms);
    }
    return 1;
}

int KalibriereKoeffModell000::Fit(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white,
                                  const Exclusion& exclusion, Method method, DMatrix* matrix, CIE_LabVektor* lab)
{
    if (!rgb || !xyz || !white || !matrix || !lab || !extension || xyz->Count < 1 || rgb->Count != xyz->Count)
        return -1;
    const int n = xyz->Count;
    const bool mask = Excluded(exclusion);
    CIE_XYZ reference;
    CCGetWeiss(whiteIndex, xyz, &reference);

    RGBErweiterungVektor all(n);
    InitRGBErweiterungsVektor(rgb, &all);
    FitResult result(all.GetRGBLen());

    if (method == Method::Coupled) {
        Sensor_RGBVektor keptRGB(n);
        CIE_XYZVektor keptXYZ(n);
        KeepPatches(rgb, &keptRGB, exclusion);
        KeepPatches(xyz, &keptXYZ, exclusion);
        RGBErweiterungVektor kept(n);
        InitRGBErweiterungsVektor(&keptRGB, &kept);
        if (keptXYZ.Count == 0 || CCKoeffizientenMatrix_Krl(&keptXYZ, &kept, &reference, &result.matrix) == -4)
            return -4;
        Report(xyz, &all, &reference, whiteIndex, mask, result);
    } else {
        XYZGewichtVektor weights(n);
        if (method == Method::Uniform)
            CreateGewichtungsvektor000(n, &weights);
        else
            CreateGewichtungsvektorLab(xyz, &reference, &weights);
        ExcludeWeights(&weights, exclusion);
        if (CCKoeffizientenMatrixMitG(xyz, &all, &weights, &result.matrix) != 1)
            return -4;
        Report(xyz, &all, &reference, whiteIndex, mask, result);
        if (method == Method::SensitivityTwice) {
            MultipliziereGewichtungsvektor003(&weights, &result.lab, kOutlierBoost);
            ExcludeWeights(&weights, exclusion);
            if (CCKoeffizientenMatrixMitG(xyz, &all, &weights, &result.matrix) != 1)
                return -4;
            Report(xyz, &all, &reference, whiteIndex, mask, result);
        }
    }

    matrix->Init(&result.matrix);
    *lab = result.lab;
    *white = result.white;
    return 1;
}

int KalibriereKoeffModell000::KalibriereKoeffModell_SU(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white,
                                                       int first, int end, DMatrix* matrix, CIE_LabVektor* lab)
{
    return Fit(rgb, xyz, white, {nullptr, first, end}, Method::Uniform, matrix, lab);
}

int KalibriereKoeffModell000::KalibriereKoeffModell_SG(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white,
                                                       int first, int end, DMatrix* matrix, CIE_LabVektor* lab)
{
    return Fit(rgb, xyz, white, {nullptr, first, end}, Method::Sensitivity, matrix, lab);
}

int KalibriereKoeffModell000::KalibriereKoeffModell_SGG(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white,
                                                        int first, int end, DMatrix* matrix, CIE_LabVektor* lab)
{
    return Fit(rgb, xyz, white, {nullptr, first, end}, Method::SensitivityTwice, matrix, lab);
}

int KalibriereKoeffModell000::KalibriereKoeffModell_K(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white,
                                                      int first, int end, DMatrix* matrix, CIE_LabVektor* lab)
{
    return Fit(rgb, xyz, white, {nullptr, first, end}, Method::Coupled, matrix, lab);
}

int KalibriereKoeffModell000::KalibriereKoeffModell_SU(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white,
                                                       IVektor* mask, DMatrix* matrix, CIE_LabVektor* lab)
{
    if (!mask)
        return -1;
    return Fit(rgb, xyz, white, {mask, 0, 0}, Method::Uniform, matrix, lab);
}

int KalibriereKoeffModell000::KalibriereKoeffModell_SG(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white,
                                                       IVektor* mask, DMatrix* matrix, CIE_LabVektor* lab)
{
    if (!mask)
        return -1;
    return Fit(rgb, xyz, white, {mask, 0, 0}, Method::Sensitivity, matrix, lab);
}

int KalibriereKoeffModell000::KalibriereKoeffModell_SGG(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white,
                                                        IVektor* mask, DMatrix* matrix, CIE_LabVektor* lab)
{
    if (!mask)
        return -1;
    return Fit(rgb, xyz, white, {mask, 0, 0}, Method::SensitivityTwice, matrix, lab);
}

int KalibriereKoeffModell000::KalibriereKoeffModell_K(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white,
                                                      IVektor* mask, DMatrix* matrix, CIE_LabVektor* lab)
{
    if (!mask)
        return -1;
    return Fit(rgb, xyz, white, {mask, 0, 0}, Method::Coupled, matrix, lab);
}

KalibriereKoeffModell002::KalibriereKoeffModell002() : KalibriereKoeffModell000(new RGBErweiterung002())
{
}

KalibriereKoeffModell003::KalibriereKoeffModell003() : KalibriereKoeffModell000(new RGBErweiterung003())
{
}

KalibriereKoeffModell004::KalibriereKoeffModell004() : KalibriereKoeffModell000(new RGBErweiterung004())
{
}

KalibriereKoeffModell005::KalibriereKoeffModell005() : KalibriereKoeffModell000(new RGBErweiterung005())
{
}

KalibriereKoeffModell006::KalibriereKoeffModell006() : KalibriereKoeffModell000(new RGBErweiterung006())
{
}

KalibriereKoeffModell007::KalibriereKoeffModell007() : KalibriereKoeffModell000(new RGBErweiterung007())
{
}

KalibriereKoeffModell008::KalibriereKoeffModell008() : KalibriereKoeffModell000(new RGBErweiterung008())
{
}

KalibriereKoeffModell009::KalibriereKoeffModell009() : KalibriereKoeffModell000(new RGBErweiterung009())
{
}

KalibriereKoeffModell010::KalibriereKoeffModell010() : KalibriereKoeffModell000(new RGBErweiterung010())
{
}

KalibriereKoeffModell011::KalibriereKoeffModell011() : KalibriereKoeffModell000(new RGBErweiterung011())
{
}

KalibriereKoeffModell012::KalibriereKoeffModell012() : KalibriereKoeffModell000(new RGBErweiterung012())
{
}

KalibriereKoeffModell013::KalibriereKoeffModell013() : KalibriereKoeffModell000(new RGBErweiterung013())
{
}

KalibriereKoeffModell014::KalibriereKoeffModell014() : KalibriereKoeffModell000(new RGBErweiterung014())
{
}

KalibriereKoeffModell015::KalibriereKoeffModell015() : KalibriereKoeffModell000(new RGBErweiterung015())
{
}

CalibrationModelChoice CalibrationModelFor(int modelNumber)
{
    using Method = KalibriereKoeffModell000::Method;
    const Method byRemainder[3] = {Method::Uniform, Method::Sensitivity, Method::Coupled};
    if (modelNumber >= 0 && modelNumber <= 35)
        return {2 + modelNumber / 3, byRemainder[modelNumber % 3]};
    if (modelNumber >= 54 && modelNumber <= 59)
        return {14 + (modelNumber - 54) / 3, byRemainder[(modelNumber - 54) % 3]};
    if (modelNumber >= 60 && modelNumber <= 71)
        return {2 + modelNumber - 60, Method::SensitivityTwice};
    if (modelNumber == 77 || modelNumber == 78)
        return {14 + modelNumber - 77, Method::SensitivityTwice};
    return {2, Method::Uniform};
}

std::unique_ptr<RGBErweiterung001> CreateTermSet(int termSet)
{
    switch (termSet) {
    case 3: return std::make_unique<RGBErweiterung003>();
    case 4: return std::make_unique<RGBErweiterung004>();
    case 5: return std::make_unique<RGBErweiterung005>();
    case 6: return std::make_unique<RGBErweiterung006>();
    case 7: return std::make_unique<RGBErweiterung007>();
    case 8: return std::make_unique<RGBErweiterung008>();
    case 9: return std::make_unique<RGBErweiterung009>();
    case 10: return std::make_unique<RGBErweiterung010>();
    case 11: return std::make_unique<RGBErweiterung011>();
    case 12: return std::make_unique<RGBErweiterung012>();
    case 13: return std::make_unique<RGBErweiterung013>();
    case 14: return std::make_unique<RGBErweiterung014>();
    case 15: return std::make_unique<RGBErweiterung015>();
    default: return std::make_unique<RGBErweiterung002>();
    }
}

std::unique_ptr<KalibriereKoeffModell000> CreateCoefficientModel(int termSet)
{
    switch (termSet) {
    case 3: return std::make_unique<KalibriereKoeffModell003>();
    case 4: return std::make_unique<KalibriereKoeffModell004>();
    case 5: return std::make_unique<KalibriereKoeffModell005>();
    case 6: return std::make_unique<KalibriereKoeffModell006>();
    case 7: return std::make_unique<KalibriereKoeffModell007>();
    case 8: return std::make_unique<KalibriereKoeffModell008>();
    case 9: return std::make_unique<KalibriereKoeffModell009>();
    case 10: return std::make_unique<KalibriereKoeffModell010>();
    case 11: return std::make_unique<KalibriereKoeffModell011>();
    case 12: return std::make_unique<KalibriereKoeffModell012>();
    case 13: return std::make_unique<KalibriereKoeffModell013>();
    case 14: return std::make_unique<KalibriereKoeffModell014>();
    case 15: return std::make_unique<KalibriereKoeffModell015>();
    default: return std::make_unique<KalibriereKoeffModell002>();
    }
}
