// Look-up-table operations of the image-algorithms interface: application of
// a table and of its inverse, the table builders, and the curve that the
// look-up-table block selects. All return 0; the temporary tables are array
// allocations whose failure (also for a maximum below -1) passes to the
// client as the standard allocation exception.
#include "BildAlgorithmenInterface1.h"
#include "CTimeTable.h"
#include "ImageChecks.h"
#include "LookUpTabellen.h"

#include <algorithm>
#include <memory>

namespace {

// A temporary table of maximum + 1 entries.
std::unique_ptr<unsigned short[]> TemporaryTable(int maxGrey)
{
    return std::unique_ptr<unsigned short[]>(new unsigned short[static_cast<long long>(maxGrey) + 1]());
}

// The inverse of table, built in a temporary table, applied to the image.
template <typename Image>
void ApplyInverse(BildAlgorithmenInterface1& algorithms, int maxGrey, unsigned short* table, Image* image,
                  int variant)
{
    const auto inverse = TemporaryTable(maxGrey);
    algorithms.CreateInverseLut2(maxGrey, table, inverse.get(), 0);
    algorithms.LookUpTransformation2(maxGrey, inverse.get(), image, variant);
}

}  // namespace

int BildAlgorithmenInterface1::LookUpTransformation2(int maxGrey, unsigned short* table, CI2Matrix* image, int)
{
    StartTiming();
    if (image)
        LookUpTransformation(image->Rows, image->Columns, image->Pixels, maxGrey, table);
    EndTiming("LookUpTransformation2");
    return 0;
}

int BildAlgorithmenInterface1::LookUpTransformation2(int maxGrey, unsigned short* table, C3I2Matrizen* image, int)
{
    StartTiming();
    if (image)
        LookUpTransformation(image->Rows, image->Columns, image->Red, image->Green, image->Blue, maxGrey, table);
    EndTiming("LookUpTransformation2");
    return 0;
}

int BildAlgorithmenInterface1::LookUpTransformationInvers2(int maxGrey, unsigned short* table, CI2Matrix* image,
                                                           int variant)
{
    ApplyInverse(*this, maxGrey, table, image, variant);
    return 0;
}

int BildAlgorithmenInterface1::LookUpTransformationInvers2(int maxGrey, unsigned short* table, C3I2Matrizen* image,
                                                           int variant)
{
    ApplyInverse(*this, maxGrey, table, image, variant);
    return 0;
}

int BildAlgorithmenInterface1::CalculateLut(int maxGrey, unsigned short* table)
{
    const double* d = LutPrm.Doubles;
    double curve[5];
    std::copy_n(d + 3, 5, curve);
    switch (LutPrm.Ints[0]) {
    case 0:
        CreateLineareLut2(maxGrey, table, 0);
        break;
    case 1:
        CreateGaussLut2(maxGrey, table, d[0], d[1], 0);
        break;
    case 2:
        CreatePowLut2(maxGrey, d[2], table, 0);
        break;
    case 3:
        CreateExpLut2(maxGrey, table, 0);
        break;
    case 4:
        CreateLnLut2(maxGrey, table, 0);
        break;
    case 5:
        CreateVozodMLut(maxGrey, curve, table, 0);
        break;
    case 6:
        CreateDaempfungsLut(maxGrey, curve, table, 0);
        break;
    case 7:
        Create_sRGBLut(maxGrey, table, 0);
        break;
    default:
        break;
    }
    return 0;
}

int BildAlgorithmenInterface1::CreateLineareLut2(int maxGrey, unsigned short* table, int)
{
    CreateLineareLut(maxGrey, table);
    return 0;
}

int BildAlgorithmenInterface1::CreateGaussLut2(int maxGrey, unsigned short* table, double amplitude, double width,
                                               int)
{
    CreateGaussLut(maxGrey, table, amplitude, width);
    return 0;
}

int BildAlgorithmenInterface1::CreatePowLut2(int maxGrey, double exponent, unsigned short* table, int)
{
    CreatePowLut(maxGrey, table, exponent);
    return 0;
}

int BildAlgorithmenInterface1::CreateExpLut2(int maxGrey, unsigned short* table, int)
{
    CreateExpLut(maxGrey, table);
    return 0;
}

int BildAlgorithmenInterface1::CreateLnLut2(int maxGrey, unsigned short* table, int)
{
    CreateLnLut(maxGrey, table);
    return 0;
}

int BildAlgorithmenInterface1::CreateInverseLut2(int maxGrey, unsigned short* table, unsigned short* result, int)
{
    const auto identity = TemporaryTable(maxGrey);
    CreateLineareLut2(maxGrey, identity.get(), 0);
    CreateInverseLutMitReferenz(maxGrey, table, identity.get(), result);
    return 0;
}

int BildAlgorithmenInterface1::Create_sRGBLut(int maxGrey, unsigned short* table, int)
{
    _CreateLut_sRGB(maxGrey, table);
    return 0;
}

// A tone curve of two Bezier segments that meet at the knee K = p0 M, moved
// by p1 from the smooth curve toward its tangent polygon and bounded by the
// polygon on the far side of the diagonal; p2, p3 and p4 are the slopes at
// the start, the knee and the end. The polygon is built in a table of 65536
// entries, so M may not exceed 65535.
int BildAlgorithmenInterface1::CreateVozodMLut(int maxGrey, double* p, unsigned short* table, int)
{
    if (!p || !table || maxGrey < 0 || maxGrey > 65535)
        return -1;
    const int knee = darkroom::TruncateToInt(p[0] * maxGrey);
    if (knee < 0 || knee > maxGrey)
        return -1;
    const auto s0 = static_cast<float>(p[2]);
    const auto s1 = static_cast<float>(p[3]);
    const auto s2 = static_cast<float>(p[4]);
    std::unique_ptr<unsigned short[]> polygon(new unsigned short[65536]);
    CreateBezierPolygonLut(maxGrey, knee, s0, s1, s2, polygon.get());
    CreateBezierLut2(maxGrey, knee, s0, s1, s2, table);
    CombineTwoLutsMitGrenzen(maxGrey, table, polygon.get(), static_cast<float>(p[1]));
    return 0;
}
