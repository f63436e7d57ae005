// Companding, checkerboard, sharpening and white-balance operations of the
// image-algorithms interface; all return 0 whatever the called function
// reports.
#include "BVAlgorithmen0.h"
#include "BVAlgorithmen1.h"
#include "BildAlgorithmenInterface1.h"
#include "SchachbrettFilter000.h"
#include "SchachbrettFilter001.h"
#include "SchachbrettFilter002.h"

int BildAlgorithmenInterface1::Wurzelung(int maxGrey, int bits, CI2Matrix* image, int)
{
    Wurzelung00(image, maxGrey, bits);
    return 0;
}

int BildAlgorithmenInterface1::EntWurzelung(int maxGrey, int bits, CI2Matrix* image, int)
{
    EntWurzelung00(image, maxGrey, bits);
    return 0;
}

int BildAlgorithmenInterface1::WurzelReduktion(int maxGrey, int bits, CI2Matrix* image, int)
{
    WurzelReduktion00(image, maxGrey, bits);
    return 0;
}

int BildAlgorithmenInterface1::SchachbrettFilter(int phase, CI2Matrix* source, CI2Matrix* destination, int number)
{
    StartTiming();
    // The number is compared as an unsigned value: negative numbers take the
    // default filter.
    const unsigned filter = static_cast<unsigned>(number);
    if (filter >= 1 && filter <= 3) {
        SchachbrettFilter000 checkerboard;
        checkerboard.SetFilterKoeffizienten(static_cast<int>(filter) - 1);
        checkerboard.Filterung(phase, source, destination);
    } else if (filter == 4) {
        SchachbrettFilter001 checkerboard;
        checkerboard.SetFilterKoeffizienten(0);
        checkerboard.Filterung(phase, source, destination);
    } else if (filter >= 5 && filter <= 7) {
        SchachbrettFilter002 checkerboard;
        checkerboard.SetFilterKoeffizienten(static_cast<int>(filter) - 5);
        checkerboard.Filterung((phase + 1) % 2, source, destination);
    } else if (filter == 8) {
        SchnelleBildCopy(source, destination);
        SchachbrettFilter02(destination, phase);
    } else {
        SchachbrettFilter00(source, destination, phase);
    }
    EndTiming("SchachbrettFilter");
    return 0;
}

int BildAlgorithmenInterface1::GaussSchaerfungsFilter(int maxGrey, CI2Matrix* source, CI2Matrix* destination, int)
{
    StartTiming();
    GaussSchaerfung00(source, destination, maxGrey);
    EndTiming("GaussSchaerfungsFilter");
    return 0;
}

int BildAlgorithmenInterface1::WeissAbgleich(int maxGrey, double* colours, int redOffset, int black,
                                             CI2Matrix* mosaic, int mode)
{
    StartTiming();
    if (mode == 1)
        WeissAbgleich00(mosaic, maxGrey, colours, redOffset, black);
    else
        WeissAbgleich01(mosaic, maxGrey, colours, redOffset, black);
    EndTiming("WeissAbgleich");
    return 0;
}

int BildAlgorithmenInterface1::WeissAbgleich(int maxGrey, double* colours, int black, CI2Matrix* red,
                                             CI2Matrix* green, CI2Matrix* blue, int)
{
    WeissAbgleich00(red, green, blue, maxGrey, colours, black);
    return 0;
}
