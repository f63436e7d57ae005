// Grey-value and image arithmetic of the image-algorithms interface. Every
// operation returns 0 whatever the called function reports; only the colour
// addition and the row rotation record timing.
#include "BVAlgorithmen1.h"
#include "BildAlgorithmenInterface1.h"
#include "BildArithmetik.h"

int BildAlgorithmenInterface1::GrauwertShiftLinks(int n, CI2Matrix* P, int)
{
    GrauwertShiftPlus(n, P);
    return 0;
}

int BildAlgorithmenInterface1::GrauwertShiftLinks(int n, int max, CI2Matrix* P, int)
{
    GrauwertShiftPlus(n, max, P);
    return 0;
}

int BildAlgorithmenInterface1::GrauwertShiftRechts(int n, CI2Matrix* P, int)
{
    GrauwertShiftMinus(n, P);
    return 0;
}

int BildAlgorithmenInterface1::GrauwertAddition(int a, CI2Matrix* P, int)
{
    GrauwertPlus(a, P);
    return 0;
}

int BildAlgorithmenInterface1::GrauwertAddition(int a, int max, CI2Matrix* P, int)
{
    GrauwertPlus(a, max, P);
    return 0;
}

int BildAlgorithmenInterface1::GrauwertMultiplikation(float f, CI2Matrix* P, int)
{
    GrauwertMal(f, P);
    return 0;
}

int BildAlgorithmenInterface1::MaxGrauwertKomplement(int max, CI2Matrix* P, int)
{
    GrauwertKomplement(max, P);
    return 0;
}

int BildAlgorithmenInterface1::GrauwertSet(int v, CI2Matrix* P, int)
{
    BildWert(v, P);
    return 0;
}

int BildAlgorithmenInterface1::GrauwertAddition(int a, C3I2Matrizen* T, int mode)
{
    StartTiming();
    if (mode == 1)
        GrauwertPlus2(a, T);
    else
        GrauwertPlus(a, T);
    EndTiming("GrauwertAddition");
    return 0;
}

int BildAlgorithmenInterface1::GrauwertAddition(int a, int max, C3I2Matrizen* T, int)
{
    GrauwertPlus(a, max, T);
    return 0;
}

int BildAlgorithmenInterface1::ZeilenRotation(int k, CI2Matrix* P, int)
{
    StartTiming();
    ZeilenRotation0(k, P);
    EndTiming("ZeilenRotation");
    return 0;
}

int BildAlgorithmenInterface1::BayerGrauwertInversion(int* c, int s, CI2Matrix* P, int)
{
    BayerInversion(P, c, s);
    return 0;
}

int BildAlgorithmenInterface1::GrauwertInversion(int a, int s, CI2Matrix* P, int)
{
    BildInversion(P, a, s);
    return 0;
}

int BildAlgorithmenInterface1::BildSummeMitGewichten(int a, int b, CI2Matrix* A, CI2Matrix* B, int)
{
    BildSummeGewichtetPur(a, b, A, B);
    return 0;
}

int BildAlgorithmenInterface1::BildSummeMitGewichten(int W, CI2Matrix* A, CI2Matrix* B, CI2Matrix* G, int)
{
    BildSummeGewichtet(W, A, B, G);
    return 0;
}

int BildAlgorithmenInterface1::BildSummeMitGewichten(int W, CI2Matrix* A, CI2Matrix* B, int)
{
    BildSummeGewichtet(W, A, B);
    return 0;
}

int BildAlgorithmenInterface1::BildSummeMitOffset(int off, CI2Matrix* A, CI2Matrix* B, int)
{
    BildSummeVerschoben(off, A, B);
    return 0;
}

int BildAlgorithmenInterface1::BildDifferenzMitOffset(int off, CI2Matrix* A, CI2Matrix* B, int)
{
    BildDifferenzVerschoben(off, A, B);
    return 0;
}

int BildAlgorithmenInterface1::BildDifferenzGroesserNull(CI2Matrix* A, CI2Matrix* B, int)
{
    BildDifferenzPlus(A, B);
    return 0;
}

int BildAlgorithmenInterface1::BildDifferenzGroesserNull2(int max, CI2Matrix* A, CI2Matrix* B, int)
{
    BildDifferenzPlus2(A, B, max);
    return 0;
}

int BildAlgorithmenInterface1::BildSchachbrettDifferenz(int phase, int off, CI2Matrix* A, CI2Matrix* B,
                                                        CI2Matrix* O, int)
{
    SchachbrettDifferenz00(A, B, O, phase, off);
    return 0;
}

int BildAlgorithmenInterface1::BildUnsharpMaskDifferenz(int max, int q, int noise, int limit, int shift, int gain,
                                                        CI2Matrix* A, CI2Matrix* B, int)
{
    BildUnsharpMask3(A, B, max, q, noise, limit, shift, gain);
    return 0;
}

int BildAlgorithmenInterface1::BildQuotientMitOffset(int k, int off, CI2Matrix* A, CI2Matrix* B, int)
{
    BildQuotient(k, off, A, B);
    return 0;
}

int BildAlgorithmenInterface1::BildProduktMitNormierung(int n, CI2Matrix* A, CI2Matrix* B, int)
{
    BildProduktNormierung(n, A, B);
    return 0;
}

int BildAlgorithmenInterface1::BildProduktMitShift(int s, CI2Matrix* A, CI2Matrix* B, int)
{
    BildProduktShift(s, A, B);
    return 0;
}

int BildAlgorithmenInterface1::BildDifferenzInternWaagerechtT(int off, int k, CI2Matrix* A, CI2Matrix* B, int)
{
    BildDifferenzInternWaagerecht(off, k, A, B);
    return 0;
}

int BildAlgorithmenInterface1::BildDifferenzInternSenkrechtT(int off, int k, CI2Matrix* A, CI2Matrix* B, int)
{
    BildDifferenzInternSenkrecht(off, k, A, B);
    return 0;
}

int BildAlgorithmenInterface1::BildKruemmungInternWaagerechtT(int off, int k, CI2Matrix* A, CI2Matrix* B, int)
{
    BildKruemmungInternWaagerecht(off, k, A, B);
    return 0;
}

int BildAlgorithmenInterface1::BildKruemmungInternSenkrechtT(int off, int k, CI2Matrix* A, CI2Matrix* B, int)
{
    BildKruemmungInternSenkrecht(off, k, A, B);
    return 0;
}
