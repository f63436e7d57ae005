// Curvature smoothing, colour differences and quotients, gradients, green
// gradients and gamma corrections of the image-algorithms interface. Each
// passes its arguments to one function or filter of the library and returns
// 0 whatever that reports; the variant selects the function only where
// stated.
#include "BayermatrixGruengradient.h"
#include "BildAlgorithmenInterface1.h"
#include "CKrmGltFilter000.h"
#include "FarbDifferenzen.h"
#include "FarbVektorFunktionen.h"
#include "Gradienten.h"
#include "LookUpTabellen.h"

int BildAlgorithmenInterface1::KruemmungsGlaettung1dAchsparallel(CI2Matrix* source, CI2Matrix* target, int)
{
    CKrmGltFilter000().Glaettung(source, target);
    return 0;
}

int BildAlgorithmenInterface1::KruemmungsGlaettung1dDiagonal(CI2Matrix* source, CI2Matrix* target, int)
{
    CKrmGltFilter001().Glaettung(source, target);
    return 0;
}

int BildAlgorithmenInterface1::KruemmungsGlaettung2dRtgMittelung(CI2Matrix* source, CI2Matrix* target, int variant)
{
    switch (variant) {
    case 1:
        CKrmGltFilter003().Glaettung(source, target);
        break;
    case 2:
        CKrmGltFilter004().Glaettung(source, target);
        break;
    case 3:
        CKrmGltFilter005().Glaettung(source, target);
        break;
    case 4:
        CKrmGltFilter007().Glaettung(source, target);
        break;
    default:
        CKrmGltFilter002().Glaettung(source, target);
        break;
    }
    return 0;
}

int BildAlgorithmenInterface1::KruemmungsGlaettung2dRtgMittelung(int k, CI2Matrix* source, CI2Matrix* target,
                                                                 int variant)
{
    if (variant == 1)
        CKrmGltFilter008(k).Glaettung(source, target);
    else
        CKrmGltFilter006(k).Glaettung(source, target);
    return 0;
}

int BildAlgorithmenInterface1::FarbDifferenzen_RG_G_BG(CBereich* area, CI2Matrix* red, CI2Matrix* green,
                                                       CI2Matrix* blue, int maxGrey, int)
{
    FarbDifferenzen(area, red, green, blue, maxGrey);
    return 0;
}

int BildAlgorithmenInterface1::FarbDifferenzen_RG_G_BG_INVERS(CBereich* area, CI2Matrix* red, CI2Matrix* green,
                                                              CI2Matrix* blue, int maxGrey, int)
{
    FarbSummenMitGrenze(area, red, green, blue, maxGrey);
    return 0;
}

int BildAlgorithmenInterface1::FarbDifferenzen_RG_RB_BG(CBereich* area, CI2Matrix* red, CI2Matrix* green,
                                                        CI2Matrix* blue, int maxGrey, int)
{
    FarbDifferenzen3(area, red, green, blue, maxGrey);
    return 0;
}

int BildAlgorithmenInterface1::FarbDifferenzen_RW_GW_BW(CBereich* area, CI2Matrix* red, CI2Matrix* green,
                                                        CI2Matrix* blue, int maxGrey, int)
{
    FarbDifferenzen4(area, red, green, blue, maxGrey);
    return 0;
}

int BildAlgorithmenInterface1::FarbDifferenzen_RW_GW_BW_abs(CBereich* area, CI2Matrix* red, CI2Matrix* green,
                                                            CI2Matrix* blue, int maxGrey, int)
{
    FarbDifferenzen4abs(area, red, green, blue, maxGrey);
    return 0;
}

int BildAlgorithmenInterface1::FarbQuotienten_r_G_b(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int scale,
                                                    int)
{
    Farb_Ton1(red, green, blue, scale);
    return 0;
}

int BildAlgorithmenInterface1::FarbQuotienten_r_G_b_INVERS(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                                           int scale, int)
{
    Farb_Ton1Invers(red, green, blue, scale);
    return 0;
}

int BildAlgorithmenInterface1::Gradient(CI2Matrix* source, CI2Matrix* target, int)
{
    SchnellerGradient(source, target);
    return 0;
}

int BildAlgorithmenInterface1::Gradient2(CI2Matrix* source, CI2Matrix* target, int)
{
    SchnellerGradient2(source, target);
    return 0;
}

int BildAlgorithmenInterface1::DiagonalerGradient(CI2Matrix* source, CI2Matrix* target, int)
{
    SchnellerDiagonalerGradient(source, target);
    return 0;
}

int BildAlgorithmenInterface1::AbleitungWaagerecht(CI2Matrix* source, CI2Matrix* target, int)
{
    AbsDifferenzWaagerecht(source, target);
    return 0;
}

int BildAlgorithmenInterface1::AbleitungWaagerecht2(CI2Matrix* source, CI2Matrix* target, int)
{
    AbsDifferenzWaagerecht2(source, target);
    return 0;
}

int BildAlgorithmenInterface1::AbleitungSenkrecht(CI2Matrix* source, CI2Matrix* target, int)
{
    AbsDifferenzSenkrecht(source, target);
    return 0;
}

int BildAlgorithmenInterface1::AbleitungSenkrecht2(CI2Matrix* source, CI2Matrix* target, int)
{
    AbsDifferenzSenkrecht2(source, target);
    return 0;
}

int BildAlgorithmenInterface1::BayerGradient(int redOffset, CI2Matrix* mosaic, CI2Matrix* target, int variant)
{
    switch (variant) {
    case 1:
        BayermatrixGruengradient_01(redOffset, mosaic, target);
        break;
    case 2:
        BayermatrixGruengradient_02(redOffset, mosaic, target);
        break;
    case 3:
        BayermatrixGruengradient_03(redOffset, mosaic, target);
        break;
    default:
        BayermatrixGruengradient_00(redOffset, mosaic, target);
        break;
    }
    return 0;
}

int BildAlgorithmenInterface1::BayerGradient(int redOffset, CI2Matrix* mosaic, C3I2Matrizen* target, int)
{
    BayermatrixGruengradient_03(redOffset, mosaic, target);
    return 0;
}

int BildAlgorithmenInterface1::BayerGradientZuGruen(int redOffset, CI2Matrix* mosaic, CI2Matrix* gradient,
                                                    CI2Matrix* target, int)
{
    BayermatrixGrueninterpolation_01(redOffset, mosaic, gradient, target);
    return 0;
}

int BildAlgorithmenInterface1::GammaKorrektur_sRGB(int maxGrey, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                                   int variant)
{
    if (variant == 1)
        _GammaKorrektur_sRGB(maxGrey, red, green, blue);
    else
        _GammaKorrektur_sRGB2(maxGrey, red, green, blue);
    return 0;
}

int BildAlgorithmenInterface1::GammaKorrekturInvers_sRGB(int maxGrey, CI2Matrix* red, CI2Matrix* green,
                                                         CI2Matrix* blue, int variant)
{
    if (variant == 1)
        _GammaKorrekturInvers_sRGB(maxGrey, red, green, blue);
    else
        _GammaKorrekturInvers_sRGB2(maxGrey, red, green, blue);
    return 0;
}

int BildAlgorithmenInterface1::GammaKorrektur(double gamma, int maxGrey, CI2Matrix* red, CI2Matrix* green,
                                              CI2Matrix* blue, int)
{
    _GammaKorrektur(gamma, maxGrey, red, green, blue);
    return 0;
}

int BildAlgorithmenInterface1::GammaKorrekturInvers(double gamma, int maxGrey, CI2Matrix* red, CI2Matrix* green,
                                                    CI2Matrix* blue, int)
{
    _GammaKorrekturInvers(gamma, maxGrey, red, green, blue);
    return 0;
}
