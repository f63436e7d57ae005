// The settings a development chain takes from its parameter block: black
// level, max grey, red offset, three white-balance gains and a 3x3 colour
// matrix (row 0 gives red). The gains fold into the matrix: column j is
// scaled by (largest gain) / gain j, so the channel with the largest gain
// keeps factor 1 and a gain of 0 or less leaves its column unscaled.
#pragma once

#include "DarkroomExport.h"

#include <array>
#include <memory>

class CTimeTable;

struct DevelopmentSettings
{
    static constexpr int kInts = 3;
    static constexpr int kDoubles = 12;

    // Takes ints 0 to 2 and doubles 0 to 11 and folds the matrix; -1 and
    // nothing taken for a null vector.
    int Set(const int* ints, const double* doubles);
    // Gives back what Set took (the matrix as set, not the folded one).
    int Get(int* ints, double* doubles) const;
    // The largest gain, 1 when it is not above 0.
    double LargestGain() const;
    // Per-channel clip levels: gain x max grey / largest gain, truncated.
    std::array<int, 3> ClipLevels() const;
    // The folded matrix times 1024, truncated toward zero.
    std::array<int, 9> FixedPointMatrix() const;
    // The matrix as set times 1024, truncated toward zero.
    std::array<int, 9> FixedPointMatrixAsSet() const;

    int BlackLevel = 0;
    int MaxGrey = 0x3fff;
    int RedOffset = 0;
    std::array<double, 3> Gains{1.0, 1.0, 1.0};
    std::array<double, 9> Matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::array<double, 9> Combined{1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// What every development chain offers besides its Entwicklung: its settings
// as 3 ints and 12 doubles, its buffers as a list of four pointers, and the
// timing table of its last run, which it owns.
class DARKROOM_EXPORT DevelopmentChain
{
public:
    DevelopmentChain();
    virtual ~DevelopmentChain();
    DevelopmentChain(const DevelopmentChain&) = delete;
    DevelopmentChain& operator=(const DevelopmentChain&) = delete;

    // The settings: taken as they are (Set), given back as set (Get), 3
    // ints and 12 doubles long.
    virtual int SetParameter(int* ints, double* doubles);
    virtual int GetParameter(int* ints, double* doubles);
    virtual int GetParameterLen(int& ints, int& doubles);
    virtual int SetParameter(void** pointers) = 0;
    virtual int GetParameter(void** pointers) = 0;
    virtual CTimeTable* GetZeittabelle();

    DevelopmentSettings Einstellungen;

protected:
    std::unique_ptr<CTimeTable> Zeittabelle;
};

// A chain that takes, of the four pointers, only the LUT (entry 2, max
// grey + 1 entries), which it does not own.
class DARKROOM_EXPORT LutDevelopmentChain : public DevelopmentChain
{
public:
    static constexpr int kLutPointer = 2;

    using DevelopmentChain::GetParameter;
    using DevelopmentChain::SetParameter;
    // Keeps entry 2, the LUT; gives it back in entry 2.
    int SetParameter(void** pointers) override;
    int GetParameter(void** pointers) override;

    unsigned short* Lut = nullptr;
};

namespace development {

// How often maxGrey + 1 must be halved to reach 256 or less.
int ShiftTo8Bits(int maxGrey);
// The max grey lies in 0 ... 65535 and the red offset in 0 ... 3.
bool UsableSettings(const DevelopmentSettings& settings);
// Empties the table and enters step 0 "Start".
void StartTable(CTimeTable& table);

}  // namespace development
