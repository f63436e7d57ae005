// The numbered test images of the image-algorithms interface, drawn with the
// settings of the test-image parameter block: 0 a flat grey value, 1 a
// checkerboard, 2 a Siemens star. Other numbers leave the image as it is.
#include "BildAlgorithmenInterface1.h"
#include "BildArithmetik.h"
#include "Testmuster.h"

#include <initializer_list>

int BildAlgorithmenInterface1::Testbild(int type, CI2Matrix* plane, int)
{
    if (!plane)
        return -1;
    const int* i = TestbildPrm.Ints;
    const double* d = TestbildPrm.Doubles;
    switch (type) {
    case 0:
        BildWert(i[0], plane);
        break;
    case 1:
        BildSchachbrett(i[1], i[2], i[3], i[4], plane);
        break;
    case 2:
        BildSiemenssternWueller(plane, d[0], d[1], d[2], d[3], i[5], d[4], i[6], i[7]);
        break;
    default:
        break;
    }
    return 0;
}

int BildAlgorithmenInterface1::Testbild(int type, C3I2Matrizen* planes, int option)
{
    if (!planes)
        return -1;
    for (unsigned short* pixels : {planes->Red, planes->Green, planes->Blue}) {
        CI2Matrix view; // wraps the plane; frees nothing
        view.Init(planes->Rows, planes->Columns, pixels);
        Testbild(type, &view, option);
    }
    return 0;
}
