#include "MemberAlgorithm.h"

#include "CTimeTable.h"

#include <algorithm>

MemberAlgorithm::MemberAlgorithm(std::initializer_list<IntSlot> ints, std::initializer_list<DoubleSlot> doubles,
                                 bool ownsTimeTable, int parameterResult, double doubleScale)
    : MaxGrau(16383),
      Monitor(nullptr),
      Ints(ints),
      TimeTable(ownsTimeTable ? std::make_unique<CTimeTable>() : nullptr),
      ParameterResult(parameterResult),
      DoubleScale(doubleScale)
{
    for (const DoubleSlot& slot : doubles)
        Doubles.push_back({slot.Index, slot.Value / DoubleScale});
}

MemberAlgorithm::~MemberAlgorithm() = default;

int MemberAlgorithm::SetAblaufUeberwachung(AblaufUeberwachung* monitor)
{
    Monitor = monitor;
    return 1;
}

int MemberAlgorithm::SetParameter(int* ints, double* doubles)
{
    if ((!Ints.empty() && !ints) || (!Doubles.empty() && !doubles))
        return -1;
    for (IntSlot& slot : Ints)
        slot.Value = std::clamp(ints[slot.Index], slot.Low, slot.High);
    for (HeldDouble& slot : Doubles)
        slot.Value = doubles[slot.Index] / DoubleScale;
    return ParameterResult;
}

int MemberAlgorithm::GetParameter(int* ints, double* doubles)
{
    if ((!Ints.empty() && !ints) || (!Doubles.empty() && !doubles))
        return -1;
    for (const IntSlot& slot : Ints)
        ints[slot.Index] = slot.Value;
    for (const HeldDouble& slot : Doubles)
        doubles[slot.Index] = slot.Value * DoubleScale;
    return ParameterResult;
}
