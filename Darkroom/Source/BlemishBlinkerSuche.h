// The searches for flickering pixels that the interpolation interface holds,
// each built with a max grey value and owning a timing table, with the
// positions of the blinker block each takes; and the blinker pixel filter.
#pragma once

#include "MemberAlgorithm.h"

class CBereich;
class CBlemishPixel2;
class CI2Matrix;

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

// The blinker search of every capture: pixels that differ strongly, and in
// one direction, from their eight same-colour neighbours, minus marks in
// dense areas (structure) and marks with marked neighbours. Ints 9 to 14:
// contrast offset, contrast threshold (1/1024), neighbour limit of the
// extraction, failing-neighbour limit of the contrast filter, most marks a
// box may hold, half the box edge.
class DARKROOM_EXPORT BlemishBlinkerSucheB001 : public MemberAlgorithm
{
public:
    explicit BlemishBlinkerSucheB001(int maxGrey);

    // Replaces the list's point defects by the blinkers of the region, at
    // sensor coordinates; the list's sensor size becomes the region's.
    // Returns 0; -1 for a missing list or image or a region outside the
    // image. Throws 7 when the box does not fit the region.
    virtual int Suchen(CBereich* region, CI2Matrix* image, CBlemishPixel2* list);
    // The same, adding 1 to the hit image (region-sized, else throws 8) at
    // each blinker's position in the region.
    virtual int Suchen(CBereich* region, CI2Matrix* image, CI2Matrix* hits);
    int SetParameter(int* ints, double* doubles) override;

    int Offset = 100;
    int Swl = 500;
    int NachbarGrenze = 1;
    int NachbarR2 = 1;
    int Area = 5;
    int AreaKante2 = 5;

private:
    // The isolated marks of the region as (row, column) in the region.
    template <typename F>
    int Search(CBereich* region, CI2Matrix* image, CI2Matrix* hits, CBlemishPixel2* list, F&& found);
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
