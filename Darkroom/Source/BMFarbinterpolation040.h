// Demosaic 2041: 037 with the plain directional green estimates of 014 (no
// flat-area shortcut), keeping 037's ratio estimate.
#pragma once

#include "BMFarbinterpolation037.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT BMFarbinterpolation040 : public BMFarbinterpolation037
{
public:
    void GruenAufBlauInterpolation() override;
    void GruenAufRotInterpolation() override;
};
