// Development adapter: develops one raw Bayer image held in the caller's
// 16-bit buffers into three colour planes in a few calls (demosaic with
// preset demosaic and moire settings, defect search and correction,
// progress), on an interpolation interface it owns.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

#include <memory>

class CBlemishPixel2;
class HalmoInterpolationsInterface;

// Progress callback that never stops a run: 0.
DARKROOM_EXPORT int ProgressBarCallBack(int done, int total);

class DARKROOM_EXPORT MacAnpassung
{
public:
    // raw: width x height pixels; red, green, blue: the region's size each.
    // The buffers stay the caller's and must outlive the adapter's use. A
    // missing region is taken as an empty one, which the demosaic refuses.
    MacAnpassung(unsigned short* raw, unsigned short* red, unsigned short* green, unsigned short* blue,
                 CBereich_Offset* region, int width, int height);
    virtual ~MacAnpassung();
    MacAnpassung(const MacAnpassung&) = delete;
    MacAnpassung& operator=(const MacAnpassung&) = delete;

    // Demosaics the region into the planes; the interface's result.
    int Interpolate();
    // Searches and corrects defective pixels of the raw image in place; 0.
    int RemoveBadPixels();
    int RemoveBadPixelsNew();
    // Corrects the listed defects; the interface's result.
    int RemoveBlemishes(CBlemishPixel2* list);
    // callback: int (*)(int done, int total), offered every progress unit;
    // a non-zero return stops the running operation. The result of setting
    // the interval.
    int SetProgressFunction(void* callback);

    CI2Matrix rawImage;
    CI2Matrix redPlane;
    CI2Matrix greenPlane;
    CI2Matrix bluePlane;
    int demosaicFlag1 = 1;
    int demosaicFlag2 = 1;
    // (centre, width) of the four sieve-moire ranges.
    int moireRanges[4][2] = {{10, 20}, {4500, 1000}, {10, 20}, {4500, 1000}};
    CBereich_Offset region;
    std::unique_ptr<HalmoInterpolationsInterface> interpolation;
};
