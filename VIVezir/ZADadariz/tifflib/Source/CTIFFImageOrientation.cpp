// Rotation arithmetic on TIFF orientation codes and the subfile kinds the
// plug-ins name. Pure functions: no file, no lock, no state.
#include "CTIFFImageExpansion.h"

namespace {

// The quarter turns of the four rotation codes; -1 for a mirrored code or a
// value outside 1 to 8.
int QuarterTurns(unsigned int code)
{
    switch (code) {
    case OrientationTopLeft:
        return 0;
    case OrientationRightTop:
        return 1;
    case OrientationBottomRight:
        return 2;
    case OrientationLeftBottom:
        return 3;
    default:
        return -1;
    }
}

EOrientation FromQuarterTurns(int turns)
{
    static const EOrientation codes[] = {OrientationTopLeft, OrientationRightTop, OrientationBottomRight,
                                         OrientationLeftBottom};
    return codes[((turns % 4) + 4) % 4];
}

} // namespace

EOrientation CTIFFImageExpansion::GetAbsoluteDNGOrientation(int angle)
{
    if (angle > 360 || angle < -360)
        angle %= 360;
    if (angle < 0)
        angle += 360;
    if (angle < 45 || angle >= 315)
        return OrientationTopLeft;
    if (angle < 135)
        return OrientationRightTop;
    if (angle < 225)
        return OrientationBottomRight;
    return OrientationLeftBottom;
}

// Mirrored codes take no part: any operand that is not a rotation gives 1.
EOrientation CTIFFImageExpansion::AddOrientations(EOrientation first, EOrientation second)
{
    const int a = QuarterTurns(first);
    const int b = QuarterTurns(second);
    return a < 0 || b < 0 ? OrientationTopLeft : FromQuarterTurns(a + b);
}

EOrientation CTIFFImageExpansion::SubOrientations(EOrientation first, EOrientation second)
{
    const int a = QuarterTurns(first);
    const int b = QuarterTurns(second);
    return a < 0 || b < 0 ? OrientationTopLeft : FromQuarterTurns(a - b);
}

SSubfileType CTIFFImageExpansion::GetTypeMultiPageImage()
{
    SSubfileType kind;
    kind.bPage = true;
    return kind;
}

SSubfileType CTIFFImageExpansion::GetTypeTransparencyMaskImage()
{
    SSubfileType kind;
    kind.bTransparencyMask = true;
    return kind;
}
