#include "DMatrizen001.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Elements held: rows x columns when both are at least 1, else none (the
// array is null then).
long long Count(const DMatrix* m)
{
    return (m->Rows >= 1 && m->Columns >= 1) ? static_cast<long long>(m->Rows) * m->Columns : 0;
}

long long Count(const DVektor* v)
{
    return v->Count >= 1 ? v->Count : 0;
}

double& At(DMatrix* m, long long row, long long column)
{
    return m->Elements[row * m->Columns + column];
}

// The part fits at (firstRow, firstColumn) inside the whole matrix.
bool PartFits(const DMatrix* whole, const DMatrix* part, int firstRow, int firstColumn)
{
    return firstRow >= 0 && firstColumn >= 0 &&
           static_cast<long long>(firstRow) + std::max(part->Rows, 0) <= whole->Rows &&
           static_cast<long long>(firstColumn) + std::max(part->Columns, 0) <= whole->Columns;
}

// Rows of the part copied out of (toPart) or into the whole matrix.
void CopyPart(DMatrix* whole, DMatrix* part, int firstRow, int firstColumn, bool toPart)
{
    if (Count(part) == 0)
        return;
    for (int i = 0; i < part->Rows; ++i) {
        double* w = &At(whole, firstRow + i, firstColumn);
        double* p = &At(part, i, 0);
        if (toPart)
            std::copy_n(w, part->Columns, p);
        else
            std::copy_n(p, part->Columns, w);
    }
}

// One line of the matrix (a row piece or a column piece) against a vector.
// A row runs along columns with step 1, a column along rows with step Columns.
bool LineFits(const DMatrix* m, const DVektor* v, int fixed, int first, bool isRow)
{
    const int fixedLimit = isRow ? m->Rows : m->Columns;
    const int runLimit = isRow ? m->Columns : m->Rows;
    return fixed >= 0 && first >= 0 && static_cast<long long>(first) + Count(v) <= runLimit && fixed < fixedLimit;
}

void CopyLine(DMatrix* m, DVektor* v, int fixed, int first, bool isRow, bool toVector)
{
    const long long n = Count(v);
    for (long long k = 0; k < n; ++k) {
        double& element = isRow ? At(m, fixed, first + k) : At(m, first + k, fixed);
        if (toVector)
            v->Elements[k] = element;
        else
            element = v->Elements[k];
    }
}

template <typename Op>
int ElementWise(DMatrix* a, DMatrix* b, DMatrix* result, Op op)
{
    if (!a || !b || !result)
        return -1;
    const long long n = Count(a);
    if (Count(b) != n || Count(result) != n)
        return -1;
    for (long long k = 0; k < n; ++k)
        result->Elements[k] = op(a->Elements[k], b->Elements[k]);
    return 1;
}

// Product without size tests, into a matrix other than a and b.
void Multiply(const DMatrix* a, const DMatrix* b, DMatrix* result)
{
    for (int i = 0; i < a->Rows; ++i) {
        for (int j = 0; j < b->Columns; ++j) {
            double sum = 0.0;
            for (int k = 0; k < a->Columns; ++k)
                sum += a->Elements[static_cast<long long>(i) * a->Columns + k] *
                       b->Elements[static_cast<long long>(k) * b->Columns + j];
            result->Elements[static_cast<long long>(i) * result->Columns + j] = sum;
        }
    }
}

bool AllFinite(const DMatrix* m)
{
    const long long n = Count(m);
    for (long long k = 0; k < n; ++k)
        if (!std::isfinite(m->Elements[k]))
            return false;
    return true;
}

template <std::size_t N>
void ReverseBytes(void* value)
{
    unsigned char* bytes = static_cast<unsigned char*>(value);
    std::reverse(bytes, bytes + N);
}

}  // namespace

int MatrixAusschnitt(DMatrix* source, DMatrix* part, int firstRow, int firstColumn)
{
    if (!source || !part || !PartFits(source, part, firstRow, firstColumn))
        return -1;
    CopyPart(source, part, firstRow, firstColumn, true);
    return 1;
}

int MatrixEinbau(DMatrix* target, DMatrix* part, int firstRow, int firstColumn)
{
    if (!target || !part || !PartFits(target, part, firstRow, firstColumn))
        return -1;
    CopyPart(target, part, firstRow, firstColumn, false);
    return 1;
}

int ZeilenAusschnitt(DMatrix* matrix, DVektor* vector, int row, int firstColumn)
{
    if (!matrix || !vector || !LineFits(matrix, vector, row, firstColumn, true))
        return -1;
    CopyLine(matrix, vector, row, firstColumn, true, true);
    return 1;
}

int ZeilenEinbau(DMatrix* matrix, DVektor* vector, int row, int firstColumn)
{
    if (!matrix || !vector || !LineFits(matrix, vector, row, firstColumn, true))
        return -1;
    CopyLine(matrix, vector, row, firstColumn, true, false);
    return 1;
}

int SpaltenAusschnitt(DMatrix* matrix, DVektor* vector, int firstRow, int column)
{
    if (!matrix || !vector || !LineFits(matrix, vector, column, firstRow, false))
        return -1;
    CopyLine(matrix, vector, column, firstRow, false, true);
    return 1;
}

int SpaltenEinbau(DMatrix* matrix, DVektor* vector, int firstRow, int column)
{
    if (!matrix || !vector || !LineFits(matrix, vector, column, firstRow, false))
        return -1;
    CopyLine(matrix, vector, column, firstRow, false, false);
    return 1;
}

double MNorm(DMatrix* a)
{
    double sum = 0.0;
    if (!a)
        return sum;
    const long long n = Count(a);
    for (long long k = 0; k < n; ++k)
        sum += a->Elements[k] * a->Elements[k];
    return sum;
}

double MNorm1(DMatrix* a)
{
    double largest = 0.0;
    if (!a)
        return largest;
    const long long n = Count(a);
    for (long long k = 0; k < n; ++k) {
        const double v = std::fabs(a->Elements[k]);
        if (v > largest)
            largest = v;
    }
    return largest;
}

int MatrixMultiplikation(DMatrix* a, double factor, DMatrix* result)
{
    if (!a || !result)
        return -1;
    const long long n = Count(a);
    if (Count(result) != n)
        return -1;
    for (long long k = 0; k < n; ++k)
        result->Elements[k] = a->Elements[k] * factor;
    return 1;
}

int MatrixMultiplikation(DMatrix* a, DMatrix* b, DMatrix* result)
{
    if (!a || !b || !result || a->Columns != b->Rows)
        return -1;
    if (a->Rows != result->Rows)
        return -2;
    if (b->Columns != result->Columns)
        return -3;
    if (result == a || result == b)
        return -1;
    if (a->Rows < 1 || b->Columns < 1)
        return 1;
    Multiply(a, b, result);
    return 1;
}

int MatrixVektorMultiplikation(DMatrix* a, DVektor* x, DVektor* y)
{
    if (!a || !x || !y || a->Columns != x->Count || x == y)
        return -1;
    if (a->Rows != y->Count)
        return -2;
    for (int i = 0; i < a->Rows; ++i) {
        double sum = 0.0;
        for (int k = 0; k < a->Columns; ++k)
            sum += a->Elements[static_cast<long long>(i) * a->Columns + k] * x->Elements[k];
        y->Elements[i] = sum;
    }
    return 1;
}

int MatrixAddition(DMatrix* a, DMatrix* b, DMatrix* result)
{
    return ElementWise(a, b, result, [](double p, double q) { return p + q; });
}

int MatrixSubtraktion(DMatrix* a, DMatrix* b, DMatrix* result)
{
    return ElementWise(a, b, result, [](double p, double q) { return p - q; });
}

int VektorAddition(DVektor* a, DVektor* b, DVektor* result)
{
    if (!a || !b || !result || a->Count != b->Count || a->Count != result->Count)
        return -1;
    const long long n = Count(a);
    for (long long k = 0; k < n; ++k)
        result->Elements[k] = a->Elements[k] + b->Elements[k];
    return 1;
}

int MatrixTransponierung(DMatrix* a, DMatrix* result)
{
    if (!a || !result || a->Columns != result->Rows || result == a)
        return -1;
    if (a->Rows != result->Columns)
        return -2;
    if (Count(a) == 0)
        return 1;
    for (int i = 0; i < a->Rows; ++i)
        for (int j = 0; j < a->Columns; ++j)
            At(result, j, i) = At(a, i, j);
    return 1;
}

int EinheitsMatrix(DMatrix* matrix, int n)
{
    if (!matrix)
        return -1;
    matrix->Create(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            At(matrix, i, j) = (i == j) ? 1.0 : 0.0;
    return 1;
}

int MInvers(DMatrix* a, DMatrix* inverse, double eps, int iterationLimit)
{
    if (!a || !inverse || a->Rows != a->Columns)
        return -1;
    const int n = a->Rows;
    if (inverse->Columns != n)
        return -2;
    if (inverse->Rows != n)
        return -3;

    const auto refuse = [&]() {
        const long long count = Count(inverse);
        if (count > 0)
            std::fill_n(inverse->Elements, count, 0.0);
        return -4;
    };
    const double s = std::sqrt(MNorm(a)) * 1.1;
    if (s == 0.0 || !std::isfinite(s))
        return refuse();

    DMatrix an(n, n);
    MatrixMultiplikation(a, 1.0 / s, &an);
    DMatrix x(n, n);
    MatrixTransponierung(&an, &x);
    DMatrix identity(n, n);
    EinheitsMatrix(&identity, n);

    DMatrix v(n, n);
    DMatrix w(n, n);
    DMatrix t(n, n);
    double err = 1.0 + eps;
    for (int i = 0; err > eps && i < iterationLimit; ++i) {
        MatrixMultiplikation(&x, &an, &v);
        MatrixMultiplikation(&v, &x, &w);
        MatrixMultiplikation(&x, 2.0, &v);
        MatrixSubtraktion(&v, &w, &t);
        MatrixMultiplikation(&t, &an, &v);
        MatrixSubtraktion(&v, &identity, &w);
        err = MNorm1(&w);
        MatrixMultiplikation(&t, 1.0, &x);
    }
    MatrixMultiplikation(&x, 1.0 / s, inverse);
    if (!AllFinite(inverse))
        return refuse();
    return 1;
}

int EndianConvertierungShort(unsigned short* value)
{
    if (!value)
        return -1;
    ReverseBytes<2>(value);
    return 0;
}

int EndianConvertierungShortVektor(int count, unsigned short* values)
{
    if (!values && count > 0)
        return -1;
    for (int i = 0; i < count; ++i)
        ReverseBytes<2>(values + i);
    return 1;
}

int EndianConvertierungLong(long* value)
{
    if (!value)
        return -1;
    ReverseBytes<4>(value);
    return 0;
}

int EndianConvertierungFloat(float* value)
{
    if (!value)
        return -1;
    ReverseBytes<4>(value);
    return 0;
}

int EndianConvertierungDouble(double* value)
{
    if (!value)
        return -1;
    ReverseBytes<8>(value);
    return 0;
}
