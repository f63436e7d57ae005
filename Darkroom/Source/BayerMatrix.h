// Image containers of the processing library: pixel matrices of several
// element types, regions, points, sizes and region mappings, and the
// conversions between 8-bit and 16-bit and between interleaved and planar
// colour images.
//
// The application and hardware cores build these headers themselves and hand
// them to the library, so the field order of every class, the argument order
// of Init and the rule that a destructor frees nothing (except where a class
// carries an Owned flag) are fixed.
//
// Elements lie row after row without gaps: element (r, c) of a matrix with
// Columns columns is at index r * Columns + c.
//
// Ownership: Create allocates (and frees an earlier buffer), Clear frees, Init
// only wraps a caller's buffer. Clear and Create are never called on a view.
#pragma once

#include "DarkroomExport.h"

#include <cstdint>

// 8-bit plane.
class DARKROOM_EXPORT CI1Matrix
{
public:
    CI1Matrix();
    virtual ~CI1Matrix();

    int Create(int rows, int columns);
    int Init(int rows, int columns, unsigned char* pixels);
    int Clear();

    int Rows;
    int Columns;
    unsigned char* Pixels;
};

// 16-bit plane, the image type of nearly every operation of the library.
class DARKROOM_EXPORT CI2Matrix
{
public:
    CI2Matrix();
    virtual ~CI2Matrix();

    int Create(int rows, int columns);
    int Init(int rows, int columns, unsigned short* pixels);
    int Clear();

    int Rows;
    int Columns;
    unsigned short* Pixels;
};

// Three 8-bit planes of one size.
class DARKROOM_EXPORT C3I1Matrizen
{
public:
    C3I1Matrizen();
    virtual ~C3I1Matrizen();

    int Create(int rows, int columns);
    int Init(int rows, int columns, unsigned char* red, unsigned char* green, unsigned char* blue);
    int Clear();

    int Rows;
    int Columns;
    unsigned char* Red;
    unsigned char* Green;
    unsigned char* Blue;
};

// Three 16-bit planes of one size.
class DARKROOM_EXPORT C3I2Matrizen
{
public:
    C3I2Matrizen();
    virtual ~C3I2Matrizen();

    int Create(int rows, int columns);
    int Init(int rows, int columns, unsigned short* red, unsigned short* green, unsigned short* blue);
    int Clear();

    int Rows;
    int Columns;
    unsigned short* Red;
    unsigned short* Green;
    unsigned short* Blue;
};

// Interleaved 8-bit colour image: three bytes a pixel, red, green, blue.
class DARKROOM_EXPORT C3I1Matrix
{
public:
    C3I1Matrix();
    virtual ~C3I1Matrix();

    int Create(int rows, int columns);
    int Init(int rows, int columns, unsigned char* pixels);
    int Clear();

    int Rows;
    int Columns;
    int Layout;  // sample-order tag; 0 is the only order the library uses
    unsigned char* Pixels;
};

// Interleaved 16-bit colour image: three samples a pixel, red, green, blue.
class DARKROOM_EXPORT C3I2Matrix
{
public:
    C3I2Matrix();
    virtual ~C3I2Matrix();

    int Create(int rows, int columns);
    int Init(int rows, int columns, unsigned short* pixels);
    int Clear();

    int Rows;
    int Columns;
    int Layout;
    unsigned short* Pixels;
};

// 32-bit matrix; also a mark mask of one bit per pixel (the defect
// correction's business). Frees its words when Owned is set.
class DARKROOM_EXPORT CI4Matrix
{
public:
    CI4Matrix();
    virtual ~CI4Matrix();

    int Create(int rows, int columns);
    int Reset();

    bool Owned;
    int Rows;
    int Columns;
    std::uint32_t* Elements;
};

// Float matrix; frees its elements when Owned is set.
class DARKROOM_EXPORT CF4Matrix
{
public:
    CF4Matrix();
    virtual ~CF4Matrix();

    int Create(int rows, int columns);
    int Reset();

    bool Owned;
    int Rows;
    int Columns;
    float* Elements;
};

// Double matrix; frees its elements when Owned is set.
class DARKROOM_EXPORT CD4Matrix
{
public:
    CD4Matrix();
    virtual ~CD4Matrix();

    int Create(int rows, int columns);
    int Reset();

    bool Owned;
    int Rows;
    int Columns;
    double* Elements;
};

// Exported header records that no operation reads or writes.
class DARKROOM_EXPORT CBayerMatrix
{
public:
    CBayerMatrix();
    virtual ~CBayerMatrix();

    int Rows;
    int Columns;
    void* Pixels;
};

class DARKROOM_EXPORT CI6Matrix
{
public:
    CI6Matrix();
    virtual ~CI6Matrix();

    int Rows;
    int Columns;
    void* Elements;
};

// The region classes are polymorphic through Init alone and have no virtual
// destructor: they are held by value or by a pointer to their own class.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// Inclusive rectangle. Stored row first, but Init takes the column first.
class DARKROOM_EXPORT CBereich
{
public:
    CBereich();

    // (first column, first row, last column, last row)
    virtual int Init(int firstColumn, int firstRow, int lastColumn, int lastRow);
    int Set(CBereich* other);

    int FirstRow;
    int FirstColumn;
    int LastRow;
    int LastColumn;
};

// A region of a Bayer mosaic: RotOffset is 2 * row parity + column parity of
// the red pixels (0: R G / G B, 1: G R / B G, 2: G B / R G, 3: B G / G R).
class DARKROOM_EXPORT CBereich_Offset : public CBereich
{
public:
    CBereich_Offset();

    // (first column, first row, last column, last row, red offset)
    virtual int Init2(int firstColumn, int firstRow, int lastColumn, int lastRow, int rotOffset);

    bool KeepPosition;
    int RotOffset;
};

class DARKROOM_EXPORT CBereich1 : public CBereich
{
public:
    CBereich1();

    bool Flag;
};

#pragma GCC diagnostic pop

// Region as origin and size.
class DARKROOM_EXPORT CGBereich
{
public:
    CGBereich();
    int Set(CGBereich* other);

    int FirstRow;
    int FirstColumn;
    int RowCount;
    int ColumnCount;
};

class DARKROOM_EXPORT CPunkt
{
public:
    CPunkt();
    int Set(CPunkt* other);

    int Row;
    int Column;
};

class DARKROOM_EXPORT CBildDimension
{
public:
    CBildDimension();
    int Set(CBildDimension* other);
    int Init(CI2Matrix* image);
    int Init(C3I2Matrizen* image);

    int Rows;
    int Columns;
};

class DARKROOM_EXPORT CBildGeometrie
{
public:
    CBildGeometrie();

    int ImageRows;
    int ImageColumns;
    int FirstRow;
    int FirstColumn;
    int RowCount;
    int ColumnCount;
    int Reserved;
};

// Which region of an input produced which region of an output.
class DARKROOM_EXPORT CBereichsAbbildung
{
public:
    CBildGeometrie Source;
    CBildGeometrie Target;
};

// The four conversions; each returns 0, or 1 without writing on a refusal.
class DARKROOM_EXPORT CBildmatrixConvertierung
{
public:
    // Three 8-bit planes to three 16-bit planes, each sample shifted left by
    // shift mod 32 and kept to 16 bits.
    int Convert(C3I1Matrizen* source, C3I2Matrizen* target, int shift);
    // Interleaved 8-bit to interleaved 16-bit, the same per sample.
    int Convert(C3I1Matrix* source, C3I2Matrix* target, int shift);
    // Interleaved to planar.
    int Convert(C3I1Matrix* source, C3I1Matrizen* target);
    int Convert(C3I2Matrix* source, C3I2Matrizen* target);
};
