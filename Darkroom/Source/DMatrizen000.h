// Dense double matrix and double and int vectors. Each owns its element array
// (array new), freed by the next Create and by the destructor. The
// application core reads and writes the element arrays directly, so the
// fields stay in this order and the elements stay one row-major block.
#pragma once

#include "DarkroomExport.h"

class DARKROOM_EXPORT DMatrix
{
public:
    DMatrix(int rows, int columns);
    virtual ~DMatrix();
    DMatrix(const DMatrix&) = delete;
    DMatrix& operator=(const DMatrix&) = delete;

    // Frees the old array; stores the sizes; allocates rows x columns doubles
    // (uninitialised) when both are at least 1, else leaves a null array.
    int Create(int rows, int columns);
    // A deep copy of source.
    int Init(DMatrix* source);

    int Rows;
    int Columns;
    double* Elements;
};

class DARKROOM_EXPORT DVektor
{
public:
    explicit DVektor(int count);
    virtual ~DVektor();
    DVektor(const DVektor&) = delete;
    DVektor& operator=(const DVektor&) = delete;

    int Create(int count);
    int Create(int count, double value);

    int Count;
    double* Elements;
};

class DARKROOM_EXPORT IVektor
{
public:
    explicit IVektor(int count);
    virtual ~IVektor();
    IVektor(const IVektor&) = delete;
    IVektor& operator=(const IVektor&) = delete;

    int Create(int count);
    int Create(int count, int value);
    int Create(IVektor* source);

    int Count;
    int* Elements;
};
