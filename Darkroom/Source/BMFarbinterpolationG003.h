// G-series demosaic G003: green filtered on the green checkerboard; colour
// minus green on the red and blue sites and the deviation of filtered from
// measured green on the green sites; the red and blue differences spread
// over the whole image, the green deviations smoothed into a noise level;
// red and blue rebuilt as green plus a difference shrunk by that level.
#pragma once

#include "BMFarbinterpolationG000.h"

class DARKROOM_EXPORT BMFarbinterpolationG003 : public BMFarbinterpolationG000
{
public:
    // Planes of another size than the mosaic, shared planes, a mosaic
    // under 8 x 8, a red offset outside 0 ... 3 or a max grey outside
    // 0 ... 65535; nothing is written.
    static constexpr long kRefused = 1;
    // A work plane could not be allocated.
    static constexpr long kNoMemory = 2;

    long Interpolate(int redOffset, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) override;
    int GetMaxSendCount(CBereich_Offset* region, CI2Matrix* image) override;
    int GetMaxRand() override;
    // Red and blue become green plus their difference to max grey, pulled
    // toward 0 by the noise level but never past it, each kept in
    // 0 ... max grey; green is capped at max grey. All planes of red's size.
    virtual int RotBlauRekonstruktion(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* noise,
                                      int maxGrey);
};
