#include "PiezoScanParameter.h"

PiezoPxlPos::PiezoPxlPos()
{
    Init(0.0, 0.0, 0.0, 0.0);
}

PiezoPxlPos::PiezoPxlPos(double piezoX, double piezoY, double posNormX, double posNormY)
{
    Init(piezoX, piezoY, posNormX, posNormY);
}

PiezoPxlPos::~PiezoPxlPos() = default;

int PiezoPxlPos::Init(double piezoX, double piezoY, double posNormX, double posNormY)
{
    PiezoX = piezoX;
    PiezoY = piezoY;
    PosNormX = posNormX;
    PosNormY = posNormY;
    return 0;
}

int PiezoPxlPos::InitDifferenz(const PiezoPxlPos* a, const PiezoPxlPos* b)
{
    if (!a || !b)
        return -1;
    return Init(a->PiezoX - b->PiezoX, a->PiezoY - b->PiezoY, a->PosNormX - b->PosNormX, a->PosNormY - b->PosNormY);
}

int PiezoPxlPos::UpdatePiezoPos(double measuredX, double measuredY)
{
    const double scaleX = PosNormX / measuredX;
    const double scaleY = PosNormY / measuredY;
    PiezoX = scaleX * PiezoX;
    PiezoY = scaleY * PiezoY;
    return 0;
}
