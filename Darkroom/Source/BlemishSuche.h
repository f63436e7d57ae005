// The point, series and column defect searches that the interpolation
// interface holds (the cluster searches have a header of their own), with
// the positions of the defect-search block each of them takes. Percent
// values are kept as fractions.
#pragma once

#include "BlemishClusterSuche.h"
#include "MemberAlgorithm.h"

// Point searches: int 0 is the size limit of the found-defect buffer.
class DARKROOM_EXPORT BlemishSuche1 : public MemberAlgorithm
{
public:
    explicit BlemishSuche1(int limit);

protected:
    BlemishSuche1(std::initializer_list<IntSlot> ints, std::initializer_list<DoubleSlot> doubles);
};

class DARKROOM_EXPORT BlemishSuche2 : public BlemishSuche1
{
public:
    explicit BlemishSuche2(int limit);
};

class DARKROOM_EXPORT BlemishSuche4 : public BlemishSuche1
{
public:
    explicit BlemishSuche4(int limit);
};

// Search over a series of images: double 6 in percent.
class DARKROOM_EXPORT BlemishNLPSuche1 : public MemberAlgorithm
{
public:
    BlemishNLPSuche1();
};

// Column searches: ints 1 and 4, doubles 7 to 10 in percent.
class DARKROOM_EXPORT BlemishSpaltenSuche1 : public MemberAlgorithm
{
public:
    explicit BlemishSpaltenSuche1(AblaufUeberwachung* monitor);
};

class DARKROOM_EXPORT BlemishSpaltenSuche2 : public BlemishSpaltenSuche1
{
public:
    explicit BlemishSpaltenSuche2(AblaufUeberwachung* monitor);
};
