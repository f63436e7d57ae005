// Timing table of a processing object: up to 2000 entries of (step number,
// wall-clock time in milliseconds, label of at most 79 characters).
#pragma once

#include "DarkroomExport.h"

class DARKROOM_EXPORT CTimeTable
{
public:
    static constexpr int kCapacity = 2000;
    static constexpr int kLabelSize = 80;  // label characters and the terminator

    CTimeTable();
    virtual ~CTimeTable();

    // Count to 0. Returns 0.
    int Reset();
    // Appends (step, now, label); a longer label is cut to 79 characters.
    // Once the table is full every new entry overwrites the last one, which
    // lies outside the count. Returns 0.
    int AddEintrag(int step, const char* label);
    // Appends as many of other's entries as fit. Returns 0.
    int AddTimeTable(CTimeTable* other);
    // Time between the first and the last entry; 0 with fewer than 2.
    int GetAktDifTime(double& ms);
    // Time of the last entry; 0 when empty.
    int GetAktTime(double& ms);
    // Time of entry index; 0 outside 0 ... count - 1.
    int GetTime(int index, double& ms);

    int Capacity;
    int Count;
    int Steps[kCapacity];
    double Times[kCapacity];
    char Labels[kCapacity][kLabelSize];

private:
    int UsableCapacity() const;
    int UsedCount() const;
};
