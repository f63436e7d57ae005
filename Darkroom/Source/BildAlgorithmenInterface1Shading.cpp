// Shading and histogram percentiles of the image-algorithms interface. The
// fixed-point shift and the white field's percentile come from the shading
// parameter block. The three corrections return 1 and change nothing when
// the images differ in size, else 0, and record timing; the white-shading
// image returns the status of its function; the percentiles return 0.
#include "BildAlgorithmenInterface1.h"
#include "Shading.h"

int BildAlgorithmenInterface1::BlackShading(int max, int off, CI2Matrix* img, CI2Matrix* black, int)
{
    if (!BildDimensionTest(img, black))
        return 1;
    StartTiming();
    BlackShading00(img->Columns, img->Rows, img->Pixels, black->Pixels, off, max);
    EndTiming("BlackShading");
    return 0;
}

int BildAlgorithmenInterface1::WhiteShading(int max, int off, CI2Matrix* img, CI2Matrix* white, int)
{
    if (!BildDimensionTest(img, white))
        return 1;
    StartTiming();
    WhiteShading00(img->Columns, img->Rows, img->Pixels, white->Pixels, ShadingPrm.Ints[0], off, max);
    EndTiming("WhiteShading");
    return 0;
}

int BildAlgorithmenInterface1::BlackWhiteShading(int max, int off, CI2Matrix* img, CI2Matrix* black,
                                                 CI2Matrix* white, int)
{
    if (!BildDimensionTest(img, black) || !BildDimensionTest(img, white))
        return 1;
    StartTiming();
    BlackWhiteShading00(img->Columns, img->Rows, img->Pixels, black->Pixels, white->Pixels, ShadingPrm.Ints[0], off,
                        max);
    EndTiming("BlackWhiteShading");
    return 0;
}

int BildAlgorithmenInterface1::CreateWhiteShading(int max, int black, CI2Matrix* src, CI2Matrix* dst, int)
{
    return CreateWhiteBayerShading00(src, dst, ShadingPrm.Ints[0], black, max, ShadingPrm.Doubles[0]);
}

int BildAlgorithmenInterface1::GetHistogrammProzentwert(int max, double percent, CI2Matrix* P, int& value, int)
{
    GetHistogrammProzentwert0(P, max, percent, value);
    return 0;
}

int BildAlgorithmenInterface1::GetBayerHistogrammProzentwerte(int max, double percent, CI2Matrix* P, int* values, int)
{
    GetBayerHistogrammProzentwerte0(P, max, percent, values);
    return 0;
}
