// The searches for flickering pixels that the interpolation interface holds,
// each built with a max grey value and owning a timing table, with the
// positions of the blinker block each takes; and the blinker pixel filter.
#pragma once

#include "MemberAlgorithm.h"

#include <memory>

class CBereich;
class CBlemishPixel2;
class CI2Matrix;
class CTimeTable;

namespace darkroom_blinker {
struct Rules;
}

// Searches for pixels that deviate from a same-colour low-pass of the region
// while their eight same-colour neighbours do not: 001 measures the
// deviation in grey values around half the max grey, 002 in per mille of
// the low-pass, 003 with an offset added to the low-pass, and 005 grades
// each mark by how many same-colour neighbours deviate too. Int 0 of the
// blinker block is the low-pass radius; 001 takes its upper and lower
// thresholds from ints 1 and 2, the others from ints 3 and 4, 003 its offset
// from int 5, 005 its sum, direct-neighbour and ring limits from ints 6 to 8.
class DARKROOM_EXPORT BlemishBlinkerSuche001 : public MemberAlgorithm
{
public:
    explicit BlemishBlinkerSuche001(int maxGrey);
    ~BlemishBlinkerSuche001() override;

    // Searches the region in horizontal strips of about 262144 pixels whose
    // hand-on ranges tile it exactly, appending the blinkers found (sensor
    // coordinates) to the list's points; a region lower than one strip is
    // searched in one pass that replaces the list's points. Returns 0; -1
    // for a missing list or image or a region outside the image.
    virtual int Suchen(CBereich* region, CI2Matrix* image, CBlemishPixel2* list);
    // One pass over the region; the list's points are replaced.
    virtual int Suchen1(CBereich* region, CI2Matrix* image, CBlemishPixel2* list);
    // 1000 x mark into the region-sized output for the region's pixels two
    // or more from its edges. 0; -1 for an output of another size.
    virtual int Markieren(CBereich* region, CI2Matrix* image, CI2Matrix* out);
    // Appends the source's points of rows first .. last to the target.
    virtual int AddBlinkerPixel(int first, int last, CBlemishPixel2* source, CBlemishPixel2* target);
    int SetParameter(int* ints, double* doubles) override;

    int GaussRadius = 1;
    int Upper = 300;
    int Lower = -300;
    // Pixels a strip holds at most (fixed for the searches the library runs).
    int StripPixels = 262144;

protected:
    BlemishBlinkerSuche001(int maxGrey, std::initializer_list<IntSlot> ints);
    virtual void TakeParameters(const int* ints);
    virtual void FillRules(darkroom_blinker::Rules& rules) const;

private:
    int heldRows_ = 0;
    int heldColumns_ = 0;
};

class DARKROOM_EXPORT BlemishBlinkerSuche002 : public BlemishBlinkerSuche001
{
public:
    explicit BlemishBlinkerSuche002(int maxGrey);

protected:
    BlemishBlinkerSuche002(int maxGrey, std::initializer_list<IntSlot> ints);
    void TakeParameters(const int* ints) override;
    void FillRules(darkroom_blinker::Rules& rules) const override;
};

class DARKROOM_EXPORT BlemishBlinkerSuche003 : public BlemishBlinkerSuche002
{
public:
    explicit BlemishBlinkerSuche003(int maxGrey);

    int Offset = 250;

protected:
    BlemishBlinkerSuche003(int maxGrey, std::initializer_list<IntSlot> ints);
    void TakeParameters(const int* ints) override;
    void FillRules(darkroom_blinker::Rules& rules) const override;
};

class DARKROOM_EXPORT BlemishBlinkerSuche005 : public BlemishBlinkerSuche003
{
public:
    explicit BlemishBlinkerSuche005(int maxGrey);

    int SumLimit = 0;
    int DirectLimit = 0;
    int RingLimit = 0;

protected:
    void TakeParameters(const int* ints) override;
    void FillRules(darkroom_blinker::Rules& rules) const override;
};

// The whole-image forms of 001, 002 and 003 with their fixed parameters:
// the same steps on the whole image, listing image coordinates.
class DARKROOM_EXPORT BlemishBlinkerSuche1
{
public:
    explicit BlemishBlinkerSuche1(int maxGrey);
    virtual ~BlemishBlinkerSuche1();
    BlemishBlinkerSuche1(const BlemishBlinkerSuche1&) = delete;
    BlemishBlinkerSuche1& operator=(const BlemishBlinkerSuche1&) = delete;

    // Replaces the list's points by the blinkers of the image. 0; -1 for a
    // missing image or list.
    virtual int Suchen(CI2Matrix* image, CBlemishPixel2* list);
    // 1000 x mark into the image-sized output, two or more from the edges.
    virtual int Markieren(CI2Matrix* image, CI2Matrix* out);

    int MaxGrau;
    int GaussRadius = 1;
    int Upper = 300;
    int Lower = -300;

protected:
    virtual void FillRules(darkroom_blinker::Rules& rules) const;

private:
    std::unique_ptr<CTimeTable> TimeTable;
};

class DARKROOM_EXPORT BlemishBlinkerSuche2 : public BlemishBlinkerSuche1
{
public:
    explicit BlemishBlinkerSuche2(int maxGrey);

protected:
    void FillRules(darkroom_blinker::Rules& rules) const override;
};

class DARKROOM_EXPORT BlemishBlinkerSuche3 : public BlemishBlinkerSuche2
{
public:
    explicit BlemishBlinkerSuche3(int maxGrey);

    int Offset = 250;

protected:
    void FillRules(darkroom_blinker::Rules& rules) const override;
};

// Searches on the raw values of the region: a pixel that differs by more
// than Swl/1024 relative to (Offset + the smaller value) from all eight
// same-colour neighbours, on one side of them, is marked; isolated marks
// become point defects. A001: ints 9 (Offset) and 10 (Swl), strict filter,
// no marked direct neighbour. A002 adds int 11, the neighbour limit of the
// extraction, and int 12, the similar neighbours at which the filter
// rejects a pixel.
class DARKROOM_EXPORT BlemishBlinkerSucheA001 : public MemberAlgorithm
{
public:
    explicit BlemishBlinkerSucheA001(int maxGrey);

    // Replaces the list's points by the blinkers of the region (sensor
    // coordinates). 0; -1 for a missing list or image or a region outside
    // the image.
    virtual int Suchen(CBereich* region, CI2Matrix* image, CBlemishPixel2* list);
    int SetParameter(int* ints, double* doubles) override;

    int Offset = 100;
    int Swl = 500;

protected:
    BlemishBlinkerSucheA001(int maxGrey, std::initializer_list<IntSlot> ints);
    // The contrast filter from source into contrast, and the neighbour limit
    // of the extraction.
    virtual void Contrast(CI2Matrix* source, CI2Matrix* contrast);
    virtual int NeighbourLimit() const { return 1; }
};

class DARKROOM_EXPORT BlemishBlinkerSucheA002 : public BlemishBlinkerSucheA001
{
public:
    explicit BlemishBlinkerSucheA002(int maxGrey);

    int SetParameter(int* ints, double* doubles) override;

    int NachbarGrenze = 1;
    int NachbarR2 = 1;

protected:
    void Contrast(CI2Matrix* source, CI2Matrix* contrast) override;
    int NeighbourLimit() const override { return NachbarGrenze; }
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
