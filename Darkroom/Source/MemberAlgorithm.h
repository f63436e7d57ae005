// Common ground of the algorithm objects that the interpolation interface
// holds: a max grey value the interface writes directly, an optional timing
// table, and the positions of a parameter block that the object takes.
//
// SetParameter copies the object's own positions out of a block's vectors
// (each int kept inside its limits), GetParameter writes them back. Doubles
// that an object keeps as fractions are divided by their scale when taken and
// multiplied by it when given back.
#pragma once

#include "DarkroomExport.h"

#include <initializer_list>
#include <memory>
#include <vector>

class AblaufUeberwachung;
class CTimeTable;

class DARKROOM_EXPORT MemberAlgorithm
{
public:
    // One int position with its value after construction and its limits.
    struct IntSlot
    {
        int Index;
        int Value;
        int Low;
        int High;
    };
    // One double position with its value after construction (in block units).
    struct DoubleSlot
    {
        int Index;
        double Value;
    };
    static constexpr int kNoLimit = 0x7fffffff;

    // What the object's parameter calls answer: most return 1, a few 0.
    MemberAlgorithm(std::initializer_list<IntSlot> ints, std::initializer_list<DoubleSlot> doubles,
                    bool ownsTimeTable, int parameterResult = 1, double doubleScale = 1.0);
    virtual ~MemberAlgorithm();
    MemberAlgorithm(const MemberAlgorithm&) = delete;
    MemberAlgorithm& operator=(const MemberAlgorithm&) = delete;

    // Take and give back the object's positions of a block. A null vector
    // with positions to read or write is refused with -1.
    virtual int SetParameter(int* ints, double* doubles);
    virtual int GetParameter(int* ints, double* doubles);
    // The object's timing table, or null for an object without one.
    CTimeTable* GetZeitTabelle() const { return TimeTable.get(); }
    // Attaches the progress monitor the object counts its work on. Returns 1.
    int SetAblaufUeberwachung(AblaufUeberwachung* monitor);

    int MaxGrau;
    AblaufUeberwachung* Monitor;

private:
    struct HeldDouble
    {
        int Index;
        double Value;  // as the object keeps it (block value / scale)
    };
    std::vector<IntSlot> Ints;
    std::vector<HeldDouble> Doubles;
    std::unique_ptr<CTimeTable> TimeTable;
    int ParameterResult;
    double DoubleScale;
};

// An int position without limits.
constexpr MemberAlgorithm::IntSlot FreeInt(int index, int value)
{
    return {index, value, -MemberAlgorithm::kNoLimit - 1, MemberAlgorithm::kNoLimit};
}
