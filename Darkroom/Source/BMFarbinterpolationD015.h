// D-series variants of the side branch: D015 is variant 13, D017 variant 16,
// each with its hues at the green sites interpolated in integers while the
// max grey is at most 16383 and in single precision above. D019 is D017
// without hue smoothing: it interpolates the hues in two stages (the green
// sites, then the red and blue sites) and, with a positive smoothing count,
// a third stage at the green sites again.
//
// The curvature fits of variant 1, which these variants use for their
// green estimates, already give the single-precision results their
// estimates call for on 16-bit samples.
#pragma once

#include "BMFarbinterpolationD013.h"
#include "BMFarbinterpolationD016.h"

// The hue interpolation pass switched by the max grey, over any variant
// with both hue interpolations.
template <typename Base>
class GreySwitchedHues : public Base
{
public:
    // The largest max grey the integer hue interpolation is used for.
    static constexpr int kLargestIntegerGrey = 16383;

protected:
    // One hue interpolation pass with the cell's red, blue and green walkers
    // at the two offsets from its red site.
    void RunHueInterpolationStage(int first, int second)
    {
        const bool inFloat = this->MaxGrau > kLargestIntegerGrey;
        this->RunPass(&BMFarbinterpolationD001::InitPointerBereich7,
                      inFloat ? "FarbtonInterpolationFloat..." : "FarbtonInterpolationInt...", [this, first, second, inFloat] {
                          for (const int k : {first, second}) {
                              unsigned short* const red = this->W[Base::kRed] + k;
                              unsigned short* const blue = this->W[Base::kBlue] + k;
                              unsigned short* const green = this->W[Base::kGreen] + k;
                              if (inFloat)
                                  this->FarbtonInterpolationFloat(red, blue, green);
                              else
                                  this->FarbtonInterpolationInt(red, blue, green);
                          }
                      });
    }
    // Smoothing, then the hues at the cell's two green sites.
    void RunHuePasses() override
    {
        this->RunHueSmoothing();
        RunHueInterpolationStage(1, this->OutColumns);
    }
};

class DARKROOM_EXPORT BMFarbinterpolationD015 : public GreySwitchedHues<BMFarbinterpolationD013>
{
};

class DARKROOM_EXPORT BMFarbinterpolationD017 : public GreySwitchedHues<BMFarbinterpolationD016>
{
};

class DARKROOM_EXPORT BMFarbinterpolationD019 : public BMFarbinterpolationD017
{
protected:
    // M + 9 passes, one more with a positive smoothing count.
    int PassesOfCall() override;
    void RunHuePasses() override;
};
