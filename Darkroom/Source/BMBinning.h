// The binned-readout object: binning factor, reconstruction variant and max
// grey value, the last two written directly by the interpolation interface.
#pragma once

#include "DarkroomExport.h"

class DARKROOM_EXPORT BMBinning
{
public:
    BMBinning();
    virtual ~BMBinning();

    int SetFactor(int factor);
    int GetFactor() const;

    int RekonstruktionsVariante;
    int MaxGrau;

private:
    int Factor;
};
