// A strength table: for each ISO value of a camera (rows, ascending) and each
// strength level (columns) the number of the parameter set a pipeline
// function runs with. The table is itself a parameter block (ints only):
// ISO count a, level count b, the a ISO values, then the a x b numbers row
// by row; it is filed in process-parameter lists under (tag, block id, set).
#pragma once

#include "DarkroomExport.h"
#include "ProzessPrmListe.h"

#include <string>
#include <vector>

class DARKROOM_EXPORT ISOundEntwStaerkeToFktPrm
{
public:
    // A camera offers a few dozen ISO settings and a client a handful of
    // strength levels; larger tables come only from damaged records.
    static constexpr int kMaxIsoCount = 64;
    static constexpr int kMaxLevelCount = 64;

    explicit ISOundEntwStaerkeToFktPrm(int tag);
    virtual ~ISOundEntwStaerkeToFktPrm();

    // The table as a record of list under (tag, block id, set): written over
    // any earlier record of the key, read (a record that does not hold a
    // whole table with at least one ISO value is refused with -1 and the
    // table stays), deleted, and the set numbers stored, in list order, at
    // most max. Without a list -1.
    virtual int WriteParameterToProzessPrm(ProzessPrmListe* list, int set);
    virtual int ReadParameterFromProzessPrm(ProzessPrmListe* list, int set);
    virtual int DeleteParameterFromProzessPrm(ProzessPrmListe* list, int set);
    virtual int GetParameterNummernFromProzessPrm(int max, int& count, int* numbers, ProzessPrmListe* list);
    // The block form. SetParameter refuses (-1, table unchanged) an ISO count
    // outside 1 ... kMaxIsoCount or a level count outside 0 ... kMaxLevelCount;
    // the caller's ints hold a + a b + 2 values. Doubles are not used.
    virtual int SetParameter(int* ints, double* doubles);
    virtual int GetParameter(int* ints, double* doubles);
    virtual int GetParameterLen(int& ints, int& doubles);

    int Clear();
    // A table of a ISO values and b levels, every number = fill; the counts
    // are refused as by SetParameter.
    int Init(int blockId, const char* name, int a, const int* isoValues, int b, int fill);
    // -1 and nothing changes for a row or level outside the table.
    int SetPrmNr(int row, int level, int value);
    int GetPrmNr(int row, int level, int& number);
    // The number of the current level in the row of iso; with skip set the
    // number is left alone. 0.
    int GetPrmNrMitSkip(int iso, int& number);
    // row = the first row whose ISO value is not below iso, else the last
    // row. Answers -1 as callers have always ignored the result.
    int GetISOInd(int iso, int& row);
    // The current level changes only to a level of the table; skip always.
    int SetStaerkeAktundSkip(int level, int skip);

    std::string Name;
    int BlockId;
    int IsoCount;
    int LevelCount;
    std::vector<int> IsoValues;
    std::vector<int> Numbers;  // row x LevelCount + level
    int CurrentLevel;
    int Skip;
    int Tag;

private:
    // Replaces the table by a ISO values and a x b numbers from values.
    int Assign(int a, int b, const int* isoValues, const int* numbers, int fill);
};
