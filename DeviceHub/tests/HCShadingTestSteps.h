// Progress steps for the shading loops that ask to stop at a given step.
#pragma once

#include "HCShadingKernels.h"

class StopAtStep : public HCShadingSteps {
public:
    explicit StopAtStep(unsigned int step) : mStep(step) {}
    virtual ~StopAtStep() = default;
    bool Step() override { return ++mTaken >= mStep; }
    unsigned int Taken() const { return mTaken; }

private:
    const unsigned int mStep;
    unsigned int mTaken = 0;
};
