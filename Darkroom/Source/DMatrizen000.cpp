#include "DMatrizen000.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

// Array new of count elements, null for a count below 1. Rows x columns is
// formed in 64 bits; a product that no allocation could hold is thrown as
// the allocation failure it would be.
template <typename T>
T* NewElements(long long count)
{
    if (count < 1)
        return nullptr;
    if (static_cast<unsigned long long>(count) > static_cast<unsigned long long>(PTRDIFF_MAX) / sizeof(T))
        throw std::bad_alloc();
    return new T[static_cast<std::size_t>(count)];
}

}  // namespace

DMatrix::DMatrix(int rows, int columns) : Rows(0), Columns(0), Elements(nullptr)
{
    Create(rows, columns);
}

DMatrix::~DMatrix()
{
    delete[] Elements;
}

int DMatrix::Create(int rows, int columns)
{
    delete[] Elements;
    Elements = nullptr;
    Rows = rows;
    Columns = columns;
    if (rows >= 1 && columns >= 1)
        Elements = NewElements<double>(static_cast<long long>(rows) * columns);
    return 1;
}

int DMatrix::Init(DMatrix* source)
{
    if (source == this)
        return 0;
    Create(source->Rows, source->Columns);
    if (Elements && source->Elements)
        std::copy_n(source->Elements, static_cast<long long>(Rows) * Columns, Elements);
    return 0;
}

DVektor::DVektor(int count) : Count(0), Elements(nullptr)
{
    Create(count);
}

DVektor::~DVektor()
{
    delete[] Elements;
}

int DVektor::Create(int count)
{
    delete[] Elements;
    Elements = nullptr;
    Count = count;
    Elements = NewElements<double>(count);
    return 1;
}

int DVektor::Create(int count, double value)
{
    Create(count);
    if (Elements)
        std::fill_n(Elements, Count, value);
    return 1;
}

IVektor::IVektor(int count) : Count(0), Elements(nullptr)
{
    Create(count);
}

IVektor::~IVektor()
{
    delete[] Elements;
}

int IVektor::Create(int count)
{
    delete[] Elements;
    Elements = nullptr;
    Count = count;
    Elements = NewElements<int>(count);
    return 1;
}

int IVektor::Create(int count, int value)
{
    Create(count);
    if (Elements)
        std::fill_n(Elements, Count, value);
    return 1;
}

int IVektor::Create(IVektor* source)
{
    if (source == this)
        return 1;
    Create(source->Count);
    if (Elements && source->Elements)
        std::copy_n(source->Elements, Count, Elements);
    return 1;
}
