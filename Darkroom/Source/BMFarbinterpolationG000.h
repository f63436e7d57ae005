// Base of the G-series demosaic variants. They work on whole mosaics: red
// offset, mosaic and three planes of the mosaic's size, built from
// checkerboard filters and colour-difference planes. The interface holds one
// variant of the series: it attaches its progress monitor, writes the max
// grey value, hands over the demosaic block, and asks the variant for its
// border width, its progress units and its timing table.
#pragma once

#include "MemberAlgorithm.h"

class CBereich_Offset;
class CI2Matrix;

class DARKROOM_EXPORT BMFarbinterpolationG000 : public MemberAlgorithm
{
public:
    BMFarbinterpolationG000();

    // Demosaics the mosaic into the three planes; 0 or an error code.
    virtual long Interpolate(int redOffset, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) = 0;
    // Appends "label : rows columns 0 0 " under the next step number.
    // Returns 1.
    virtual int UpdateZeitTabelle(const char* label);
    // Border width the variant needs around a region.
    virtual int GetMaxRand();
    // Progress units of a run over the region of the image.
    virtual int GetMaxSendCount(CBereich_Offset* region, CI2Matrix* image);

    int Zeilen = 0;
    int Spalten = 0;
    int MinGrau = 1;
    // Numbers the timing entries across runs.
    int NaechsterSchritt = 0;
};
