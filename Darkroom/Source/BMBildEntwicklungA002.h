// Further half-resolution development chains. They differ from the first in
// the steps before the split (none, the green filter, or a white-balanced
// copy), in the split, in how the LUT is applied and, for A004 and its
// descendants, in per-channel clip levels on the matrix inputs.
//
// A002: plain split, folded matrix, LUT as a step of its own.
// A003: plain split, folded matrix with the LUT looked up in the matrix step.
// A004: plain split, clipped matrix step; its three planes doubled with the
//       diagonal in-between pixel of the second doubling.
// A005: green filter, split with the filtered green, as A002 otherwise.
// A006: green filter, split with the filtered green, clipped matrix step.
// A007: white-balanced copy of the mosaic, green filter and split on the
//       copy, the matrix as set with the LUT in the matrix step.
#pragma once

#include "BMBildEntwicklungA001.h"

#include <array>

class DARKROOM_EXPORT BMBildEntwicklungA002 : public BMBildEntwicklungA001
{
protected:
    const Recipe& Steps() const override;
};

class DARKROOM_EXPORT BMBildEntwicklungA003 : public BMBildEntwicklungA001
{
protected:
    const Recipe& Steps() const override;
};

class DARKROOM_EXPORT BMBildEntwicklungA004 : public BMBildEntwicklungA001
{
public:
    // Also sets the clip levels: level x max grey / largest level (1 when
    // no level is above 0), truncated.
    int SetParameter(int* ints, double* doubles) override;
    using BMBildEntwicklungA001::SetParameter;

    std::array<int, 3> ClipLevel{0x3fff, 0x3fff, 0x3fff};

protected:
    const Recipe& Steps() const override;
    const int* Limits() const override;
};

class DARKROOM_EXPORT BMBildEntwicklungA005 : public BMBildEntwicklungA001
{
protected:
    const Recipe& Steps() const override;
};

class DARKROOM_EXPORT BMBildEntwicklungA006 : public BMBildEntwicklungA004
{
protected:
    const Recipe& Steps() const override;
};

class DARKROOM_EXPORT BMBildEntwicklungA007 : public BMBildEntwicklungA004
{
protected:
    const Recipe& Steps() const override;
};
