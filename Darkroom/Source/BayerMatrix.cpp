#include "BayerMatrix.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

namespace {

// Element count of a rows x columns x channels buffer, or -1 when the sizes
// are negative or the byte count would not fit a size_t.
long long ElementCount(int rows, int columns, int channels, std::size_t elementSize)
{
    if (rows < 0 || columns < 0)
        return -1;
    const unsigned long long count =
        static_cast<unsigned long long>(rows) * static_cast<unsigned long long>(columns) *
        static_cast<unsigned long long>(channels);
    if (count > std::numeric_limits<std::size_t>::max() / elementSize)
        return -1;
    return static_cast<long long>(count);
}

// malloc of rows x columns x channels elements; null on failure.
template <typename T>
T* AllocateElements(int rows, int columns, int channels = 1)
{
    const long long count = ElementCount(rows, columns, channels, sizeof(T));
    if (count < 0)
        return nullptr;
    return static_cast<T*>(std::malloc(static_cast<std::size_t>(count) * sizeof(T)));
}

template <typename T>
void FreeElements(T*& pointer)
{
    std::free(pointer);
    pointer = nullptr;
}

// Create of a single-buffer matrix: frees the old buffer, stores the size,
// allocates; 0 on success, 1 when the allocation failed.
template <typename M, typename T>
int CreateSingle(M& matrix, T*& buffer, int rows, int columns, int channels)
{
    FreeElements(buffer);
    matrix.Rows = rows;
    matrix.Columns = columns;
    buffer = AllocateElements<T>(rows, columns, channels);
    return buffer ? 0 : 1;
}

template <typename M>
int CreatePlanes(M& matrix, int rows, int columns)
{
    FreeElements(matrix.Red);
    FreeElements(matrix.Green);
    FreeElements(matrix.Blue);
    matrix.Rows = rows;
    matrix.Columns = columns;
    using T = std::remove_pointer_t<decltype(matrix.Red)>;
    matrix.Red = AllocateElements<T>(rows, columns);
    matrix.Green = AllocateElements<T>(rows, columns);
    matrix.Blue = AllocateElements<T>(rows, columns);
    return (matrix.Red && matrix.Green && matrix.Blue) ? 0 : 1;
}

template <typename M>
int ClearPlanes(M& matrix)
{
    FreeElements(matrix.Red);
    FreeElements(matrix.Green);
    FreeElements(matrix.Blue);
    matrix.Rows = 0;
    matrix.Columns = 0;
    return 1;
}

// Create of the array-new classes: the old buffer goes (when owned), the size
// is stored, the new array comes from array new, whose failure is thrown.
template <typename M, typename T>
int CreateOwnedArray(M& matrix, T*& elements, int rows, int columns)
{
    if (matrix.Owned)
        delete[] elements;
    elements = nullptr;
    matrix.Owned = false;
    matrix.Rows = rows;
    matrix.Columns = columns;
    const long long count = ElementCount(rows, columns, 1, sizeof(T));
    if (count < 0)
        throw std::bad_alloc();
    elements = new T[static_cast<std::size_t>(count)];
    matrix.Owned = true;
    return 1;
}

template <typename M>
int ResetElements(M& matrix)
{
    const long long count = ElementCount(matrix.Rows, matrix.Columns, 1, sizeof(*matrix.Elements));
    if (matrix.Elements && count > 0)
        std::memset(matrix.Elements, 0, static_cast<std::size_t>(count) * sizeof(*matrix.Elements));
    return 1;
}

}  // namespace

// ---- CI1Matrix ----

CI1Matrix::CI1Matrix() : Rows(0), Columns(0), Pixels(nullptr) {}
CI1Matrix::~CI1Matrix() = default;

int CI1Matrix::Create(int rows, int columns)
{
    return CreateSingle(*this, Pixels, rows, columns, 1);
}

int CI1Matrix::Init(int rows, int columns, unsigned char* pixels)
{
    Rows = rows;
    Columns = columns;
    Pixels = pixels;
    return 0;
}

int CI1Matrix::Clear()
{
    FreeElements(Pixels);
    Rows = 0;
    Columns = 0;
    return 1;
}

// ---- CI2Matrix ----

CI2Matrix::CI2Matrix() : Rows(0), Columns(0), Pixels(nullptr) {}
CI2Matrix::~CI2Matrix() = default;

int CI2Matrix::Create(int rows, int columns)
{
    return CreateSingle(*this, Pixels, rows, columns, 1);
}

int CI2Matrix::Init(int rows, int columns, unsigned short* pixels)
{
    Rows = rows;
    Columns = columns;
    Pixels = pixels;
    return 0;
}

int CI2Matrix::Clear()
{
    FreeElements(Pixels);
    Rows = 0;
    Columns = 0;
    return 1;
}

// ---- C3I1Matrizen ----

C3I1Matrizen::C3I1Matrizen() : Rows(0), Columns(0), Red(nullptr), Green(nullptr), Blue(nullptr) {}
C3I1Matrizen::~C3I1Matrizen() = default;

int C3I1Matrizen::Create(int rows, int columns)
{
    return CreatePlanes(*this, rows, columns);
}

int C3I1Matrizen::Init(int rows, int columns, unsigned char* red, unsigned char* green, unsigned char* blue)
{
    Rows = rows;
    Columns = columns;
    Red = red;
    Green = green;
    Blue = blue;
    return 0;
}

int C3I1Matrizen::Clear()
{
    return ClearPlanes(*this);
}

// ---- C3I2Matrizen ----

C3I2Matrizen::C3I2Matrizen() : Rows(0), Columns(0), Red(nullptr), Green(nullptr), Blue(nullptr) {}
C3I2Matrizen::~C3I2Matrizen() = default;

int C3I2Matrizen::Create(int rows, int columns)
{
    return CreatePlanes(*this, rows, columns);
}

int C3I2Matrizen::Init(int rows, int columns, unsigned short* red, unsigned short* green, unsigned short* blue)
{
    Rows = rows;
    Columns = columns;
    Red = red;
    Green = green;
    Blue = blue;
    return 0;
}

int C3I2Matrizen::Clear()
{
    return ClearPlanes(*this);
}

// ---- C3I1Matrix ----

C3I1Matrix::C3I1Matrix() : Rows(0), Columns(0), Layout(0), Pixels(nullptr) {}
C3I1Matrix::~C3I1Matrix() = default;

int C3I1Matrix::Create(int rows, int columns)
{
    return CreateSingle(*this, Pixels, rows, columns, 3);
}

int C3I1Matrix::Init(int rows, int columns, unsigned char* pixels)
{
    Rows = rows;
    Columns = columns;
    Pixels = pixels;
    return 0;
}

int C3I1Matrix::Clear()
{
    FreeElements(Pixels);
    Rows = 0;
    Columns = 0;
    return 1;
}

// ---- C3I2Matrix ----

C3I2Matrix::C3I2Matrix() : Rows(0), Columns(0), Layout(0), Pixels(nullptr) {}
C3I2Matrix::~C3I2Matrix() = default;

int C3I2Matrix::Create(int rows, int columns)
{
    return CreateSingle(*this, Pixels, rows, columns, 3);
}

int C3I2Matrix::Init(int rows, int columns, unsigned short* pixels)
{
    Rows = rows;
    Columns = columns;
    Pixels = pixels;
    return 0;
}

int C3I2Matrix::Clear()
{
    FreeElements(Pixels);
    Rows = 0;
    Columns = 0;
    return 1;
}

// ---- CI4Matrix ----

CI4Matrix::CI4Matrix() : Owned(false), Rows(0), Columns(0), Elements(nullptr) {}

CI4Matrix::~CI4Matrix()
{
    if (Owned)
        std::free(Elements);
}

int CI4Matrix::Create(int rows, int columns)
{
    // A buffer this object does not own belongs to its caller and stays.
    if (!Owned)
        Elements = nullptr;
    const int result = CreateSingle(*this, Elements, rows, columns, 1);
    Owned = (result == 0);
    return result;
}

int CI4Matrix::Reset()
{
    return ResetElements(*this);
}

// ---- CF4Matrix, CD4Matrix ----

CF4Matrix::CF4Matrix() : Owned(false), Rows(0), Columns(0), Elements(nullptr) {}

CF4Matrix::~CF4Matrix()
{
    if (Owned)
        delete[] Elements;
}

int CF4Matrix::Create(int rows, int columns)
{
    return CreateOwnedArray(*this, Elements, rows, columns);
}

int CF4Matrix::Reset()
{
    return ResetElements(*this);
}

CD4Matrix::CD4Matrix() : Owned(false), Rows(0), Columns(0), Elements(nullptr) {}

CD4Matrix::~CD4Matrix()
{
    if (Owned)
        delete[] Elements;
}

int CD4Matrix::Create(int rows, int columns)
{
    return CreateOwnedArray(*this, Elements, rows, columns);
}

int CD4Matrix::Reset()
{
    return ResetElements(*this);
}

// ---- header records ----

CBayerMatrix::CBayerMatrix() : Rows(0), Columns(0), Pixels(nullptr) {}
CBayerMatrix::~CBayerMatrix() = default;

CI6Matrix::CI6Matrix() : Rows(0), Columns(0), Elements(nullptr) {}
CI6Matrix::~CI6Matrix() = default;

// ---- regions and points ----

CBereich::CBereich() : FirstRow(0), FirstColumn(0), LastRow(0), LastColumn(0) {}

int CBereich::Init(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    FirstRow = firstRow;
    FirstColumn = firstColumn;
    LastRow = lastRow;
    LastColumn = lastColumn;
    return 1;
}

int CBereich::Set(CBereich* other)
{
    FirstRow = other->FirstRow;
    FirstColumn = other->FirstColumn;
    LastRow = other->LastRow;
    LastColumn = other->LastColumn;
    return 1;
}

CBereich_Offset::CBereich_Offset() : KeepPosition(false), RotOffset(0) {}

int CBereich_Offset::Init2(int firstColumn, int firstRow, int lastColumn, int lastRow, int rotOffset)
{
    Init(firstColumn, firstRow, lastColumn, lastRow);
    RotOffset = rotOffset;
    return 1;
}

CBereich1::CBereich1() : Flag(false) {}

CGBereich::CGBereich() : FirstRow(0), FirstColumn(0), RowCount(0), ColumnCount(0) {}

int CGBereich::Set(CGBereich* other)
{
    *this = *other;
    return 1;
}

CPunkt::CPunkt() : Row(0), Column(0) {}

int CPunkt::Set(CPunkt* other)
{
    *this = *other;
    return 1;
}

CBildDimension::CBildDimension() : Rows(0), Columns(0) {}

int CBildDimension::Set(CBildDimension* other)
{
    *this = *other;
    return 1;
}

int CBildDimension::Init(CI2Matrix* image)
{
    Rows = image->Rows;
    Columns = image->Columns;
    return 1;
}

int CBildDimension::Init(C3I2Matrizen* image)
{
    Rows = image->Rows;
    Columns = image->Columns;
    return 1;
}

CBildGeometrie::CBildGeometrie()
    : ImageRows(0), ImageColumns(0), FirstRow(0), FirstColumn(0), RowCount(0), ColumnCount(0), Reserved(0)
{
}

// ---- conversions ----

namespace {

// Sizes equal and not empty, and both buffers present.
template <typename S, typename T>
bool SameNonEmptySize(const S* source, const T* target)
{
    return source->Columns == target->Columns && source->Rows == target->Rows && source->Columns >= 1 &&
           source->Rows >= 1;
}

template <typename S, typename T>
void WidenSamples(const S* source, T* target, long long count, int shift)
{
    const unsigned s = static_cast<unsigned>(shift) & 31u;
    for (long long i = 0; i < count; ++i)
        target[i] = static_cast<T>(static_cast<std::uint32_t>(source[i]) << s);
}

template <typename S, typename T>
void SplitInterleaved(const S* source, T* red, T* green, T* blue, long long count)
{
    for (long long i = 0; i < count; ++i) {
        red[i] = source[3 * i];
        green[i] = source[3 * i + 1];
        blue[i] = source[3 * i + 2];
    }
}

}  // namespace

int CBildmatrixConvertierung::Convert(C3I1Matrizen* source, C3I2Matrizen* target, int shift)
{
    if (!source || !target || !SameNonEmptySize(source, target))
        return 1;
    if (!source->Red || !source->Green || !source->Blue || !target->Red || !target->Green || !target->Blue)
        return 1;
    const long long n = static_cast<long long>(source->Rows) * source->Columns;
    WidenSamples(source->Red, target->Red, n, shift);
    WidenSamples(source->Green, target->Green, n, shift);
    WidenSamples(source->Blue, target->Blue, n, shift);
    return 0;
}

int CBildmatrixConvertierung::Convert(C3I1Matrix* source, C3I2Matrix* target, int shift)
{
    if (!source || !target || source->Layout != target->Layout || !SameNonEmptySize(source, target))
        return 1;
    if (!source->Pixels || !target->Pixels)
        return 1;
    WidenSamples(source->Pixels, target->Pixels, 3LL * source->Rows * source->Columns, shift);
    return 0;
}

int CBildmatrixConvertierung::Convert(C3I1Matrix* source, C3I1Matrizen* target)
{
    if (!source || !target || source->Layout != 0 || !SameNonEmptySize(source, target))
        return 1;
    if (!source->Pixels || !target->Red || !target->Green || !target->Blue)
        return 1;
    SplitInterleaved(source->Pixels, target->Red, target->Green, target->Blue,
                     static_cast<long long>(source->Rows) * source->Columns);
    return 0;
}

int CBildmatrixConvertierung::Convert(C3I2Matrix* source, C3I2Matrizen* target)
{
    if (!source || !target || source->Layout != 0 || !SameNonEmptySize(source, target))
        return 1;
    if (!source->Pixels || !target->Red || !target->Green || !target->Blue)
        return 1;
    SplitInterleaved(source->Pixels, target->Red, target->Green, target->Blue,
                     static_cast<long long>(source->Rows) * source->Columns);
    return 0;
}
