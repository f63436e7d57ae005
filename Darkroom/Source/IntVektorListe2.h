// A fixed-capacity list of ints laid over an int array that the caller owns:
// append, insert and delete at an index, search for a value, the smallest
// non-negative number not yet in the list, and an ascending sort.
//
// Invariant: 0 <= Anzahl <= Kapazitaet and Werte holds Kapazitaet ints. The
// list never allocates the array nor releases it. A full list drops appends
// and inserts silently; a negative index is reported with 1.
#pragma once

#include "DarkroomExport.h"

#include <cstdint>

class DARKROOM_EXPORT IntVektorListe
{
public:
    IntVektorListe();
    virtual ~IntVektorListe();

    // Clear, then the capacity, the count in use and the caller's array.
    // Returns 0; -1 and the list left cleared when the three do not fit
    // together (a negative or too large count, no array for a capacity).
    int Init(int capacity, int count, std::int32_t* values);
    // Counts 0, array null. Returns 0.
    int Clear();

    virtual int Append(int value) = 0;
    virtual int Insert(int index, int value) = 0;
    virtual int Delete(int index) = 0;
    virtual int FindFirstUnusedIndex(int& result) = 0;
    virtual int GetIndexFromValue(int& result, int value) = 0;
    virtual int SortAufsteigend() = 0;

    std::int32_t Kapazitaet;
    std::int32_t Anzahl;
    std::int32_t* Werte;
};

class DARKROOM_EXPORT IntVektorListe2 : public IntVektorListe
{
public:
    // Stores the value at the end unless the list is full. Returns 0.
    int Append(int value) override;
    // Moves the values from index on one place up and stores the value at
    // index (an index at or past the end appends). 1 for a negative index;
    // a full list ignores the call. Returns 0 otherwise.
    int Insert(int index, int value) override;
    // Moves the values after index one place down. 1 for a negative index;
    // an index past the end changes nothing. Returns 0 otherwise.
    int Delete(int index) override;
    // The smallest non-negative number not in use (negative values are
    // ignored). Returns 0.
    int FindFirstUnusedIndex(int& result) override;
    // The highest index holding the value, or -1. Returns 0.
    int GetIndexFromValue(int& result, int value) override;
    // Ascending order of the values in use. Returns 0.
    int SortAufsteigend() override;
};

// A new, empty list; the caller sets it up with Init and deletes it.
DARKROOM_EXPORT IntVektorListe* CreateIntVektorListe();
