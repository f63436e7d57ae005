// The searches for flickering pixels that the interpolation interface holds,
// each built with a max grey value and owning a timing table, with the
// positions of the blinker block each takes; and the blinker pixel filter.
#pragma once

#include "MemberAlgorithm.h"

class DARKROOM_EXPORT BlemishBlinkerSuche001 : public MemberAlgorithm
{
public:
    explicit BlemishBlinkerSuche001(int maxGrey);

protected:
    BlemishBlinkerSuche001(int maxGrey, std::initializer_list<IntSlot> ints);
};

class DARKROOM_EXPORT BlemishBlinkerSuche002 : public BlemishBlinkerSuche001
{
public:
    explicit BlemishBlinkerSuche002(int maxGrey);

protected:
    using BlemishBlinkerSuche001::BlemishBlinkerSuche001;
};

class DARKROOM_EXPORT BlemishBlinkerSuche003 : public BlemishBlinkerSuche002
{
public:
    explicit BlemishBlinkerSuche003(int maxGrey);

protected:
    using BlemishBlinkerSuche002::BlemishBlinkerSuche002;
};

class DARKROOM_EXPORT BlemishBlinkerSuche005 : public BlemishBlinkerSuche003
{
public:
    explicit BlemishBlinkerSuche005(int maxGrey);
};

class DARKROOM_EXPORT BlemishBlinkerSucheA001 : public MemberAlgorithm
{
public:
    explicit BlemishBlinkerSucheA001(int maxGrey);

protected:
    BlemishBlinkerSucheA001(int maxGrey, std::initializer_list<IntSlot> ints);
};

class DARKROOM_EXPORT BlemishBlinkerSucheA002 : public BlemishBlinkerSucheA001
{
public:
    explicit BlemishBlinkerSucheA002(int maxGrey);
};

class DARKROOM_EXPORT BlemishBlinkerSucheB001 : public MemberAlgorithm
{
public:
    explicit BlemishBlinkerSucheB001(int maxGrey);
};

// Blinker pixel filter over pixels of type T; built with the size of its
// neighbourhood.
template <typename T>
class CVelBlinkerPixel
{
public:
    explicit CVelBlinkerPixel(int neighbourhood) : Neighbourhood(neighbourhood) {}
    virtual ~CVelBlinkerPixel() = default;

    int Neighbourhood;
};
