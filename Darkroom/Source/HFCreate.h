// The highframe pixel summarisers: each turns a region of a fast-readout
// frame, whose image rows follow a fixed pattern per readout mode, into a
// compact Bayer mosaic by copying or averaging the rows (and for some modes
// the columns) that the pattern designates. Every group of source rows gives
// one target row pair, written from target row 0, column 0.
//
// The caller's region is limited to the source and the limited bounds are
// written back into it. The first pixel read has the parities of the red
// offset inside the 2 x 2 cell that holds the region's first pixel. Nothing
// is ever written outside the target: rows and columns that do not fit are
// left out. A missing or inconsistent plane is refused with -1 and nothing
// written.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

// The row-copy summariser (groups of 4 rows; rows 0 and 1 of each group) and
// the base of 003, 004, 005 and 008.
class DARKROOM_EXPORT HFCreate002
{
public:
    HFCreate002();
    virtual ~HFCreate002();
    HFCreate002(const HFCreate002&) = delete;
    HFCreate002& operator=(const HFCreate002&) = delete;

    // Returns 1 (-1 for a missing plane).
    virtual int Pixelzusammenfassung(CBereich* region, CI2Matrix* source, CI2Matrix* target, int redOffset);
    // Limits the region and prepares the counts and steps. Returns 1.
    virtual int ParameterInitUndCheck(int redOffset);
    // Cursors on the first pixel read and the target's (0, 0). Returns 1.
    virtual int InitPointerBereich();
    // On by one group of source rows and one target row pair. Returns 1.
    virtual int UpdatePointerZeilenende();

protected:
    // Limits the region to the source, writes it back and sets the first
    // row and column read and the even row and column counts.
    void PrepareRegion(int redOffset);
    // Copies count source pixels from (row, column) into target (row, 0),
    // as far as the target holds them.
    void CopyRow(long long sourceRow, long long targetRow);
    // Rows 0 and secondRow of every group of groupRows source rows into the
    // target row pairs.
    void CopyRowPairs(int secondRow, int groupRows);
    bool TargetHasRow(long long row) const { return row >= 0 && row < targetRows; }
    // Stores the arguments, checks that the planes and the region can be
    // used at all, then prepares the area and the cursors.
    bool Start(CBereich* area, CI2Matrix* in, CI2Matrix* out, int redOffset);

    CBereich* region = nullptr;
    CI2Matrix* source = nullptr;
    CI2Matrix* target = nullptr;
    int sourceRows = 0;
    int sourceColumns = 0;
    int firstRow = 0;
    int firstColumn = 0;
    int rowCount = 0;
    int columnCount = 0;
    int rowBytes = 0;
    int sourceGroupStep = 0;  // in source rows
    int targetRows = 0;
    int targetColumns = 0;
    int targetPairStep = 0;  // in target rows
    // Cursors as row indexes: the current group's first source row, the end
    // of the area read and the current target row pair.
    long long sourceCursor = 0;
    long long sourceEnd = 0;
    long long targetCursor = 0;
};

// EOTR 4s1: rows as 002, columns 0 and 1 of every 4 kept.
class DARKROOM_EXPORT HFCreate003 : public HFCreate002
{
public:
    int Pixelzusammenfassung(CBereich* region, CI2Matrix* source, CI2Matrix* target, int redOffset) override;
    // One target row from one source row (row indexes). Returns 1.
    virtual int ZeilenCopy(long long targetRow, long long sourceRow, int count);
};

// Red as the mean of two reds of row 0, blue as the mean of the blues of
// rows 1 and 3 of every group of 4 rows. Its row count is a multiple of 4 so
// that row 3 of the last group lies inside the area.
class DARKROOM_EXPORT HFCreate004 : public HFCreate002
{
public:
    int Pixelzusammenfassung(CBereich* region, CI2Matrix* source, CI2Matrix* target, int redOffset) override;
    int ParameterInitUndCheck(int redOffset) override;
    virtual int ZeilenCopy0(long long targetRow, long long sourceRow, int count);
    virtual int ZeilenCopy1(long long targetRow, long long sourceRow, int count);
};

// ICX285AQ 4s: groups of 8 rows, rows 0 and 3 copied; row count a multiple
// of 4.
class DARKROOM_EXPORT HFCreate005 : public HFCreate002
{
public:
    int Pixelzusammenfassung(CBereich* region, CI2Matrix* source, CI2Matrix* target, int redOffset) override;
    int ParameterInitUndCheck(int redOffset) override;
};

// ICX629CQZ pur: groups of 10 rows, rows 0 and 5 copied; row count a
// multiple of 10. Returns 0.
class DARKROOM_EXPORT HFCreate008 : public HFCreate002
{
public:
    int Pixelzusammenfassung(CBereich* region, CI2Matrix* source, CI2Matrix* target, int redOffset) override;
    int ParameterInitUndCheck(int redOffset) override;
};

// ICX629CQZ 4/10: target row r is the 2 x 2 same-colour mean of source rows
// 5r and 5r + 2; the counts are limited to the target. Returns 0.
class DARKROOM_EXPORT HFCreate006
{
public:
    HFCreate006();
    virtual ~HFCreate006();
    HFCreate006(const HFCreate006&) = delete;
    HFCreate006& operator=(const HFCreate006&) = delete;

    virtual int Pixelzusammenfassung(CBereich* region, CI2Matrix* source, CI2Matrix* target, int redOffset);
    virtual int ParameterInitUndCheck(int redOffset);
    virtual int InitPointerBereich();
    // One target row. Returns 1.
    virtual int Pixelzusammenfassung0();

protected:
    CBereich* region = nullptr;
    CI2Matrix* source = nullptr;
    CI2Matrix* target = nullptr;
    int sourceRows = 0;
    int sourceColumns = 0;
    int firstRow = 0;
    int firstColumn = 0;
    int rowCount = 0;
    int columnCount = 0;
    int sourceRowPairStep = 0;
    int targetRows = 0;
    int targetColumns = 0;
    long long sourceCursor = 0;
    long long sourceEnd = 0;
    long long targetCursor = 0;
};

// The averaging summarisers: 000 groups of 12 rows (means of rows 0, 2 and
// of rows 7, 9); 001 groups of 16 rows (rows 0, 4 and 9, 13). Columns are
// kept. ParameterInitUndCheck answers a check code: bit 0 when the target has
// fewer columns than the source, bit 1 when it has fewer rows than the source
// rows / 6 (001: / 8).
class DARKROOM_EXPORT HFCreate000
{
public:
    HFCreate000();
    virtual ~HFCreate000();
    HFCreate000(const HFCreate000&) = delete;
    HFCreate000& operator=(const HFCreate000&) = delete;

    virtual int Pixelzusammenfassung(CBereich* region, CI2Matrix* source, CI2Matrix* target, int redOffset);
    virtual int ParameterInitUndCheck(int redOffset);
    virtual int InitPointerBereich();
    virtual int UpdatePointerUndWerteZeilenanfang();
    virtual int UpdatePointerBayerzelle();
    virtual int UpdatePointerZeilenende();
    // One 2 x 2 target cell. Returns 1.
    virtual int NeueBayerzelle();

protected:
    // Group geometry of the class: rows per group, the rows averaged into
    // the two target rows, the divisor of the row check.
    HFCreate000(int groupRows, int row1, int row2, int row3, int rowDivisor);

    CBereich* region = nullptr;
    CI2Matrix* source = nullptr;
    CI2Matrix* target = nullptr;
    int sourceRows = 0;
    int sourceColumns = 0;
    int offset1 = 0;  // rows below the group's first row that are read
    int offset2 = 0;
    int offset3 = 0;
    int groupStep = 0;  // rows
    int rowDivisor = 0;
    int firstRow = 0;
    int firstColumn = 0;
    int loopHeight = 0;
    int columnCount = 0;
    int targetColumns = 0;
    int targetRows = 0;
    long long sourceCursor = 0;  // row index of the current group
    long long sourceEnd = 0;
    int cellColumn = 0;  // column of the current cell, relative to firstColumn
    int rowEnd = 0;      // columns of the current row that are written
    long long targetCursor = 0;  // target row of the current pair
};

class DARKROOM_EXPORT HFCreate001 : public HFCreate000
{
public:
    HFCreate001();
    int ParameterInitUndCheck(int redOffset) override;
};

// ICX629CQZ 2/10, 4/20 and EOTR 4s: groups of 20 rows from 2 rows below the
// first row read; target row 2g is the 2 x 2 same-colour mean of rows 0 and
// 6, row 2g + 1 of rows 11 and 15; the counts are limited to the target.
// Returns 0.
class DARKROOM_EXPORT HFCreate007
{
public:
    HFCreate007();
    virtual ~HFCreate007();
    HFCreate007(const HFCreate007&) = delete;
    HFCreate007& operator=(const HFCreate007&) = delete;

    virtual int Pixelzusammenfassung(CBereich* region, CI2Matrix* source, CI2Matrix* target, int redOffset);
    virtual int ParameterInitUndCheck(int redOffset);
    virtual int InitPointerBereich();
    virtual int Pixelzusammenfassung0();
    virtual int Pixelzusammenfassung1();

protected:
    CBereich* region = nullptr;
    CI2Matrix* source = nullptr;
    CI2Matrix* target = nullptr;
    int sourceRows = 0;
    int sourceColumns = 0;
    int offset4 = 4;
    int offset6 = 6;
    int firstRow = 0;
    int firstColumn = 0;
    int rowCount = 0;
    int columnCount = 0;
    int targetRows = 0;
    int targetColumns = 0;
    long long sourceCursor = 0;
    long long sourceEnd = 0;
    long long targetCursor = 0;
};
