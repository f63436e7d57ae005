// Resampling operations of the image-algorithms interface; all return 0
// whatever the called function reports.
#include "BildAbtastung.h"
#include "BildAlgorithmenInterface1.h"
#include "BildVerdopplung000.h"
#include "BildVerdopplung001.h"

int BildAlgorithmenInterface1::UnterAbtastung(int step, int rowOffset, int columnOffset, CI2Matrix* in,
                                              CI2Matrix* out, int)
{
    BildUnterAbtastung(step, rowOffset, columnOffset, in, out);
    return 0;
}

int BildAlgorithmenInterface1::UnterAbtastung_2_3(int rowOffset, int columnOffset, CI2Matrix* in, CI2Matrix* out,
                                                  int)
{
    BildUnterAbtastung_2_3(rowOffset, columnOffset, in, out);
    return 0;
}

int BildAlgorithmenInterface1::UnterAbtastung_BM_RGB(int step, int phase, CI2Matrix* in, CI2Matrix* out1,
                                                     CI2Matrix* out2, CI2Matrix* out3, int)
{
    // Bayer cells must stay whole: the step is made even.
    step -= step % 2;
    if (step < 2)
        return 0;
    const int column = phase & 1;
    const int row = (phase >> 1) & 1;
    BildUnterAbtastung(step, row, column, in, out1);
    BildUnterAbtastung(step, row, 1 - column, in, out2);
    BildUnterAbtastung(step, 1 - row, 1 - column, in, out3);
    return 0;
}

int BildAlgorithmenInterface1::PixelVervielfaeltigung(int factor, CI2Matrix* in, CI2Matrix* out, int)
{
    BildVergroesserung(factor, in, out);
    return 0;
}

int BildAlgorithmenInterface1::PixelVerdopplung(int maxGrey, CI2Matrix* in, CI2Matrix* out, int mode)
{
    StartTiming();
    if (mode == 0) {
        BildVerdopplung(in, out);
    } else if (mode == 1) {
        BildVerdopplung000 doubling;
        doubling.SetParameter(VerdopplungPrm.Ints, VerdopplungPrm.Doubles);
        doubling.Verdopplung(maxGrey, in, out);
    } else {
        BildVerdopplung001 doubling;
        BildVerdopplung000& sharpened = doubling;
        sharpened.SetParameter(VerdopplungPrm.Ints, VerdopplungPrm.Doubles);
        sharpened.Verdopplung(maxGrey, in, out);
    }
    EndTiming("PixelVerdopplung");
    return 0;
}
