// Development chains of the C family: a Bayer mosaic developed at full
// resolution into interleaved 8-bit RGB of its size by colour differences,
// in whole-image steps over six 16-bit work planes of the mosaic's size:
// white balance of a copy, green filtered to full resolution, differences of
// the mosaic to that green (M + colour - green at red and blue sites,
// |sample - green| at green sites), the red and blue differences
// interpolated to every pixel, the green residual averaged into a local
// noise level, and a final step that shrinks the colour differences toward
// zero by that level, adds green back and applies the matrix as set (x1024),
// the LUT and the shift to 8 bits.
//
// The members differ in their filters:
// C001: 13-tap green, colour averaging for red, blue and the residual.
// C002: 13-tap green, colour averaging for red and blue.
// C003: 13-tap green in fixed form, colour averaging for red and blue.
// C004: 13-tap green and colour averaging, both in fixed form.
// C005: 13-tap green in fixed form, red and blue by checkerboard smoothing.
// C006: checkerboard green, red and blue by checkerboard smoothing.
// C007: as C006, shrinking only where the residual exceeds M >> shift.
// C002 to C007 average the residual by checkerboard smoothing.
#pragma once

#include "DarkroomExport.h"
#include "DevelopmentSettings.h"

#include "BayerMatrix.h"

#include <vector>

class DARKROOM_EXPORT BMBildEntwicklungC000 : public LutDevelopmentChain
{
public:
    virtual int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output) = 0;
};

class DARKROOM_EXPORT BMBildEntwicklungC001 : public BMBildEntwicklungC000
{
public:
    // A missing LUT, an output of another size than the mosaic, settings out
    // of range or a mosaic too small for the member's filters; nothing is
    // written to the output.
    static constexpr int kRefused = 1;

    BMBildEntwicklungC001();
    ~BMBildEntwicklungC001() override;

    // Develops the mosaic into the output. 0 or kRefused.
    int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output) override;
    // The final step over the work planes of the last Entwicklung, shrinking
    // every colour difference or (RGBEntwicklung2) only where the residual is
    // above threshold. 0, or kRefused when the output does not match the
    // planes or no LUT is set.
    virtual int RGBEntwicklung(C3I1Matrix* output);
    virtual int RGBEntwicklung2(C3I1Matrix* output, int threshold);

protected:
    enum class GreenFilter { Looped, Grouped, Checkerboard };
    enum class Averaging { Looped, LoopedWithResidual, Grouped, Checkerboard };
    // The steps of a member; false when a filter refused.
    int Develop(CI2Matrix* mosaic, C3I1Matrix* output, GreenFilter green, Averaging averaging,
                long long threshold = -1);
    // The step of one threshold (-1: shrink always).
    int FinalStep(C3I1Matrix* output, long long threshold);

    // The work planes: balanced mosaic (reused for the blue differences),
    // green, differences, red differences, green residual, blue differences.
    enum WorkPlane { kBalanced, kGreen, kDifferences, kRed, kResidual, kBlue, kPlanes };
    std::vector<unsigned short> buffers_[kPlanes];
    CI2Matrix planes_[kPlanes];

private:
    bool CreatePlanes(int rows, int columns);
    bool AverageDifferences(Averaging averaging);
};

class DARKROOM_EXPORT BMBildEntwicklungC002 : public BMBildEntwicklungC001
{
public:
    int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output) override;
};

class DARKROOM_EXPORT BMBildEntwicklungC003 : public BMBildEntwicklungC001
{
public:
    int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output) override;
};

class DARKROOM_EXPORT BMBildEntwicklungC004 : public BMBildEntwicklungC001
{
public:
    int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output) override;
};

class DARKROOM_EXPORT BMBildEntwicklungC005 : public BMBildEntwicklungC001
{
public:
    int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output) override;
};

class DARKROOM_EXPORT BMBildEntwicklungC006 : public BMBildEntwicklungC001
{
public:
    int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output) override;
};

class DARKROOM_EXPORT BMBildEntwicklungC007 : public BMBildEntwicklungC001
{
public:
    // Develops with RGBEntwicklung2 at threshold M >> SchwellenShift; a
    // shift outside 0 ... 31 is refused.
    int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output) override;

    // Nothing else sets it; 0 makes the threshold M.
    int SchwellenShift = 0;
};
