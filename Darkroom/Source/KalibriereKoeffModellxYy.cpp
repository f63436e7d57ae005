#include "KalibriereKoeffModellxYy.h"

#include "CCNormierung.h"
#include "FKalibrierung000.h"
#include "FarbVektorFunktionen.h"
#include "XYZGewicht.h"


namespace {

// Appends one record per colour of rgb, made by expand into the given terms.
template <typename Expand>
int FillTerms(Sensor_RGBVektor* rgb, RGBErweiterungVektor* out, Expand expand)
{
    if (!rgb || !out)
        return -1;
    out->count = 0;
    for (int k = 0; k < rgb->Count; ++k) {
        const FarbTripel* t = rgb->GetElement(k);
        Sensor_RGB c(t->Values[0], t->Values[1], t->Values[2]);
        expand(c, out);
    }
    return 1;
}

int FillBrightness(RGBrgbErweiterung000* ext, Sensor_RGBVektor* rgb, RGBErweiterungVektor* out)
{
    return FillTerms(rgb, out, [ext](Sensor_RGB& c, RGBErweiterungVektor* o) {
        ext->InitVektor_RGB(&c);
        o->AddRGBErweiterung(ext->lengthRGB, ext->termsRGB);
    });
}

int FillChromaticity(RGBrgbErweiterung000* ext, Sensor_RGBVektor* rgb, RGBErweiterungVektor* out)
{
    return FillTerms(rgb, out, [ext](Sensor_RGB& c, RGBErweiterungVektor* o) {
        ext->InitVektor_rgb(&c);
        o->AddRGBErweiterung(ext->lengthrgb, ext->termsrgb);
    });
}

// The fit of both families. intensity: row 1 predicts X + Y + Z and the
// results are formed by ComputeXYZ1; otherwise row 1 predicts Y.
// sensitivity: the xYy model weighs the patches by their Lab sensitivity
// (the xIy model always weighs them uniformly).
int FitChromaticityModel(RGBrgbErweiterung000* ext, bool intensity, bool sensitivity, Sensor_RGBVektor* rgb,
                         CIE_XYZVektor* xyz, CIE_XYZ* white, int first, int end, DMatrix* matrix,
                         CIE_LabVektor* lab)
{
    if (!ext || !rgb || !xyz || !white || !matrix || !lab || xyz->Count < 1 || rgb->Count != xyz->Count)
        return -1;
    const int n = xyz->Count;
    CIE_XYZ reference;
    CCGetWeiss(xyz, &reference);
    // The lighting correction is applied to a copy and handed back only when
    // the whole fit succeeded.
    Sensor_RGBVektor corrected(*rgb);
    if (CC240Kalibrierung2(xyz, &corrected) != 1)
        return -1;

    RGBErweiterungVektor brightness(n);
    RGBErweiterungVektor chroma(n);
    FillBrightness(ext, &corrected, &brightness);
    FillChromaticity(ext, &corrected, &chroma);

    XYZGewichtVektor weights(n);
    CIE_xYyVektor xYy(n);
    CIE_xIyVektor xIy(n);
    FarbTripelVektor* target = &xYy;
    if (intensity) {
        ConvertCIEXYZToCIExIy(xyz, &xIy);
        target = &xIy;
    } else {
        ConvertCIEXYZToCIExYy(xyz, &xYy);
    }
    if (sensitivity && !intensity)
        CreateGewichtungsvektorLab(&xYy, &reference, &weights);
    else
        CreateGewichtungsvektor000(n, &weights);
    GewichtungsvektorAusblendung(&weights, first, end);

    DMatrix fitted(3, chroma.GetRGBLen());
    if (CCKoeffizientenMatrixMitG(target, &brightness, &chroma, &weights, &fitted) != 1)
        return -4;
    CIE_LabVektor differences(n);
    CIE_XYZ fittedWhite;
    if (intensity) {
        CCLabDifferenz(xyz, &corrected, ext, &reference, &fitted, &differences);
        CCGetWeiss1(&corrected, ext, &fitted, &fittedWhite);
    } else {
        CCLabDifferenz(xyz, &brightness, &chroma, &reference, &fitted, &differences);
        CCGetWeiss(&brightness, &chroma, &fitted, &fittedWhite);
    }

    *rgb = corrected;
    matrix->Init(&fitted);
    *lab = differences;
    *white = fittedWhite;
    return 1;
}

} // namespace

KalibriereKoeffModellxYy000::KalibriereKoeffModellxYy000(RGBrgbErweiterung000* ownedExtension)
    : extension(ownedExtension)
{
}

KalibriereKoeffModellxYy000::~KalibriereKoeffModellxYy000()
{
    delete extension;
}

int KalibriereKoeffModellxYy000::InitErweiterungsVektor_RGB(Sensor_RGBVektor* rgb, RGBErweiterungVektor* out)
{
    return FillBrightness(extension, rgb, out);
}

int KalibriereKoeffModellxYy000::InitErweiterungsVektor_rgb(Sensor_RGBVektor* rgb, RGBErweiterungVektor* out)
{
    return FillChromaticity(extension, rgb, out);
}

int KalibriereKoeffModellxYy000::KalibriereKoeffModell_SU(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz,
                                                          CIE_XYZ* white, int first, int end, DMatrix* matrix,
                                                          CIE_LabVektor* lab)
{
    return FitChromaticityModel(extension, false, false, rgb, xyz, white, first, end, matrix, lab);
}

int KalibriereKoeffModellxYy000::KalibriereKoeffModell_SG(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz,
                                                          CIE_XYZ* white, int first, int end, DMatrix* matrix,
                                                          CIE_LabVektor* lab)
{
    return FitChromaticityModel(extension, false, true, rgb, xyz, white, first, end, matrix, lab);
}

KalibriereKoeffModellxIy000::KalibriereKoeffModellxIy000(RGBrgbErweiterung000* ownedExtension)
    : extension(ownedExtension)
{
}

KalibriereKoeffModellxIy000::~KalibriereKoeffModellxIy000()
{
    delete extension;
}

int KalibriereKoeffModellxIy000::InitErweiterungsVektor_RGB(Sensor_RGBVektor* rgb, RGBErweiterungVektor* out)
{
    return FillBrightness(extension, rgb, out);
}

int KalibriereKoeffModellxIy000::InitErweiterungsVektor_rgb(Sensor_RGBVektor* rgb, RGBErweiterungVektor* out)
{
    return FillChromaticity(extension, rgb, out);
}

int KalibriereKoeffModellxIy000::KalibriereKoeffModell_SU(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz,
                                                          CIE_XYZ* white, int first, int end, DMatrix* matrix,
                                                          CIE_LabVektor* lab)
{
    return FitChromaticityModel(extension, true, false, rgb, xyz, white, first, end, matrix, lab);
}

int KalibriereKoeffModellxIy000::KalibriereKoeffModell_SG(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz,
                                                          CIE_XYZ* white, int first, int end, DMatrix* matrix,
                                                          CIE_LabVektor* lab)
{
    return FitChromaticityModel(extension, true, true, rgb, xyz, white, first, end, matrix, lab);
}

KalibriereKoeffModellxYy001::KalibriereKoeffModellxYy001()
    : KalibriereKoeffModellxYy000(new RGBrgbErweiterung001())
{
}

KalibriereKoeffModellxYy002::KalibriereKoeffModellxYy002()
    : KalibriereKoeffModellxYy000(new RGBrgbErweiterung002())
{
}

KalibriereKoeffModellxYy003::KalibriereKoeffModellxYy003()
    : KalibriereKoeffModellxYy000(new RGBrgbErweiterung003())
{
}

KalibriereKoeffModellxIy001::KalibriereKoeffModellxIy001()
    : KalibriereKoeffModellxIy000(new RGBrgbErweiterung001())
{
}

KalibriereKoeffModellxIy002::KalibriereKoeffModellxIy002()
    : KalibriereKoeffModellxIy000(new RGBrgbErweiterung002())
{
}

KalibriereKoeffModellxIy003::KalibriereKoeffModellxIy003()
    : KalibriereKoeffModellxIy000(new RGBrgbErweiterung003())
{
}
