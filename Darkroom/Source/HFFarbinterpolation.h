// The highframe demosaic objects for binned fast readouts: each keeps the
// pattern period of its readout in readout columns and reports the border
// width it needs around a region.
#pragma once

#include "MemberAlgorithm.h"

class DARKROOM_EXPORT HFFarbinterpolationA000 : public MemberAlgorithm
{
public:
    explicit HFFarbinterpolationA000(int period);

    virtual int GetMaxRand();

    int Periode;

protected:
    HFFarbinterpolationA000(int period, int border);

private:
    int Rand;
};

class DARKROOM_EXPORT HFFarbinterpolation001 : public HFFarbinterpolationA000
{
public:
    HFFarbinterpolation001();
};

class DARKROOM_EXPORT HFFarbinterpolation007 : public HFFarbinterpolationA000
{
public:
    HFFarbinterpolation007();
};

class DARKROOM_EXPORT HFFarbinterpolationA001 : public HFFarbinterpolationA000
{
public:
    using HFFarbinterpolationA000::HFFarbinterpolationA000;
};

class DARKROOM_EXPORT HFFarbinterpolationA002 : public HFFarbinterpolationA000
{
public:
    using HFFarbinterpolationA000::HFFarbinterpolationA000;
};

class DARKROOM_EXPORT HFFarbinterpolationA003 : public HFFarbinterpolationA000
{
public:
    using HFFarbinterpolationA000::HFFarbinterpolationA000;
};

// The B and D series need a narrower border.
class DARKROOM_EXPORT HFFarbinterpolationB000 : public HFFarbinterpolationA000
{
public:
    explicit HFFarbinterpolationB000(int period);
};

class DARKROOM_EXPORT HFFarbinterpolationB001 : public HFFarbinterpolationB000
{
public:
    using HFFarbinterpolationB000::HFFarbinterpolationB000;
};

class DARKROOM_EXPORT HFFarbinterpolationB002 : public HFFarbinterpolationB000
{
public:
    using HFFarbinterpolationB000::HFFarbinterpolationB000;
};

class DARKROOM_EXPORT HFFarbinterpolationB004 : public HFFarbinterpolationB000
{
public:
    using HFFarbinterpolationB000::HFFarbinterpolationB000;
};

class DARKROOM_EXPORT HFFarbinterpolationB006 : public HFFarbinterpolationB000
{
public:
    using HFFarbinterpolationB000::HFFarbinterpolationB000;
};

class DARKROOM_EXPORT HFFarbinterpolationB007 : public HFFarbinterpolationB000
{
public:
    using HFFarbinterpolationB000::HFFarbinterpolationB000;
};

class DARKROOM_EXPORT HFFarbinterpolationB008 : public HFFarbinterpolationB000
{
public:
    using HFFarbinterpolationB000::HFFarbinterpolationB000;
};

class DARKROOM_EXPORT HFFarbinterpolationD002 : public HFFarbinterpolationB000
{
public:
    using HFFarbinterpolationB000::HFFarbinterpolationB000;
};
