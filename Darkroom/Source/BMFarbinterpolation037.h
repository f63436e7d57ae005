// Demosaic 2038: 036 with a green ratio estimate on samples raised by 128
// and the centre pair counted twice. Base of 040.
#pragma once

#include "BMFarbinterpolation036.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT BMFarbinterpolation037 : public BMFarbinterpolation036
{
public:
    // Clamped to the grey range.
    int KruemmungsInterpolation(unsigned short* v, int a) override;
};
