#include "BlemishSuche.h"

BlemishSuche1::BlemishSuche1(int limit) : BlemishSuche1(limit, {FreeInt(0, limit)}, {}) {}

BlemishSuche1::BlemishSuche1(int limit, std::initializer_list<IntSlot> ints, std::initializer_list<DoubleSlot> doubles)
    : MemberAlgorithm(ints, doubles, false, 0), maxBufferWords(limit)
{
}

int BlemishSuche1::SetParameter(int* ints, double* doubles)
{
    const int result = MemberAlgorithm::SetParameter(ints, doubles);
    if (result >= 0 && ints)
        maxBufferWords = ints[0];
    return result;
}

BlemishSuche2::BlemishSuche2(int limit) : BlemishSuche1(limit) {}

BlemishSuche4::BlemishSuche4(int limit) : BlemishSuche1(limit, {FreeInt(0, limit)}, {{0, 20.0}, {1, 20.0}}) {}

int BlemishSuche4::SetParameter(int* ints, double* doubles)
{
    const int result = BlemishSuche1::SetParameter(ints, doubles);
    if (result >= 0 && doubles)
    {
        activityFactor = doubles[0];
        deviationFactor = doubles[1];
    }
    return result;
}

