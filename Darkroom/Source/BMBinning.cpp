#include "BMBinning.h"

BMBinning::BMBinning() : RekonstruktionsVariante(3), MaxGrau(16383), Factor(5) {}

BMBinning::~BMBinning() = default;

int BMBinning::SetFactor(int factor)
{
    Factor = factor;
    return 0;
}

int BMBinning::GetFactor() const
{
    return Factor;
}
