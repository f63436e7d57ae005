#include "SchachbrettFilter002.h"

#include "CheckerboardWalk.h"
#include "ImageChecks.h"

#include <algorithm>
#include <initializer_list>

using namespace darkroom;

namespace {

// A tap as row offset, column offset and coefficient, in stored order.
struct Tap
{
    int row;
    int column;
    int coefficient;
};

void Load(SchachbrettFilter002::Kernel& kernel, std::initializer_list<Tap> taps, int shift, int addend)
{
    int n = 0;
    for (const Tap& t : taps) {
        kernel.storedRowOffsets[n] = kernel.rowOffsets[n] = t.row;
        kernel.storedColumnOffsets[n] = kernel.columnOffsets[n] = t.column;
        kernel.coefficients[n] = t.coefficient;
        ++n;
    }
    kernel.taps = n;
    kernel.shift = shift;
    kernel.addend = addend;
}

}  // namespace

SchachbrettFilter002::SchachbrettFilter002()
    : rows_(0),
      columns_(0),
      firstOfFirstKind_(false),
      lastOfFirstKind_(false),
      rowZeroIsColour_(false),
      lastRowIsColour_(false),
      zentrum_{},
      zentriert_{},
      senkrecht_{},
      waagerecht_{}
{
    SetFilterKoeffizienten(0);
}

SchachbrettFilter002::~SchachbrettFilter002() = default;

int SchachbrettFilter002::SetFilterKoeffizienten(int set)
{
    if (set == 1)
        return SetFilterKoeffizienten_FarbeMittelung();
    if (set == 2)
        return SetFilterKoeffizienten_FarbeMittelung2();
    return SetFilterKoeffizienten_FarbeMinusGruen();
}

int SchachbrettFilter002::SetFilterKoeffizienten_FarbeMinusGruen()
{
    Load(zentrum_,
         {{-2, -1, 1}, {-2, 1, 1}, {-1, -2, 1}, {-1, 0, -10}, {-1, 2, 1}, {0, -1, -10}, {0, 0, 32},
          {0, 1, -10}, {1, -2, 1}, {1, 0, -10}, {1, 2, 1}, {2, -1, 1}, {2, 1, 1}},
         5, 8192);
    Load(waagerecht_,
         {{-2, -2, 1}, {-2, 0, 2},  {-2, 2, 1},  {-1, -3, 1}, {-1, -1, -9}, {-1, 1, -9}, {-1, 3, 1},
          {0, -2, -10}, {0, -1, 32}, {0, 0, -20}, {0, 1, 32},  {0, 2, -10},  {1, -3, 1},  {1, -1, -9},
          {1, 1, -9},  {1, 3, 1},   {2, -2, 1},  {2, 0, 2},   {2, 2, 1}},
         6, 8192);
    Load(senkrecht_,
         {{-3, -1, 1}, {-3, 1, 1},  {-2, -2, 1}, {-2, 0, -10}, {-2, 2, 1}, {-1, -1, -9}, {-1, 0, 32},
          {-1, 1, -9}, {0, -2, 2},  {0, 0, -20}, {0, 2, 2},    {1, -1, -9}, {1, 0, 32},  {1, 1, -9},
          {2, -2, 1},  {2, 0, -10}, {2, 2, 1},   {3, -1, 1},   {3, 1, 1}},
         6, 8192);
    Load(zentriert_,
         {{-3, -2, 1},  {-3, 0, 2},   {-3, 2, 1},   {-2, -3, 1},  {-2, -1, -9}, {-2, 1, -9}, {-2, 3, 1},
          {-1, -2, -9}, {-1, -1, 32}, {-1, 0, -18}, {-1, 1, 32},  {-1, 2, -9},  {0, -3, 2},  {0, -1, -18},
          {0, 1, -18},  {0, 3, 2},    {1, -2, -9},  {1, -1, 32},  {1, 0, -18},  {1, 1, 32},  {1, 2, -9},
          {2, -3, 1},   {2, -1, -9},  {2, 1, -9},   {2, 3, 1},    {3, -2, 1},   {3, 0, 2},   {3, 2, 1}},
         7, 8192);
    return 0;
}

int SchachbrettFilter002::SetFilterKoeffizienten_FarbeMittelung()
{
    Load(zentrum_,
         {{-2, -2, 1}, {-2, 0, 2}, {-2, 2, 1}, {0, -2, 2}, {0, 0, 4}, {0, 2, 2}, {2, -2, 1}, {2, 0, 2}, {2, 2, 1}},
         4, 0);
    Load(waagerecht_, {{-2, -1, 1}, {-2, 1, 1}, {0, -1, 2}, {0, 1, 2}, {2, -1, 1}, {2, 1, 1}}, 3, 0);
    Load(senkrecht_, {{-1, -2, 1}, {-1, 0, 2}, {-1, 2, 1}, {1, -2, 1}, {1, 0, 2}, {1, 2, 1}}, 3, 0);
    Load(zentriert_, {{-1, -1, 1}, {-1, 1, 1}, {1, -1, 1}, {1, 1, 1}}, 2, 0);
    return 0;
}

int SchachbrettFilter002::SetFilterKoeffizienten_FarbeMittelung2()
{
    Load(zentrum_,
         {{-2, -2, 1}, {-2, 0, 2}, {-2, 2, 1}, {0, -2, 2}, {0, 0, 4}, {0, 2, 2}, {2, -2, 1}, {2, 0, 2}, {2, 2, 1}},
         4, 0);
    Load(waagerecht_, {{-2, -1, 2}, {-2, 1, 2}, {0, -3, 1}, {0, -1, 3}, {0, 1, 3}, {0, 3, 1}, {2, -1, 2}, {2, 1, 2}},
         4, 0);
    Load(senkrecht_, {{-3, 0, 1}, {-1, -2, 2}, {-1, 0, 3}, {-1, 2, 2}, {1, -2, 2}, {1, 0, 3}, {1, 2, 2}, {3, 0, 1}},
         4, 0);
    Load(zentriert_,
         {{-3, -1, 1}, {-3, 1, 1}, {-1, -3, 1}, {-1, -1, 2}, {-1, 1, 2}, {-1, 3, 1},
          {1, -3, 1},  {1, -1, 2}, {1, 1, 2},   {1, 3, 1},   {3, -1, 1}, {3, 1, 1}},
         4, 0);
    return 0;
}

int SchachbrettFilter002::Filterung(int phase, CI2Matrix* input, CI2Matrix* output)
{
    if (ParameterInitUndCheck(phase, input, output) != 0)
        return 1;
    const int colourRowParity = phase / 2;
    for (int y = 0; y < rows_; ++y) {
        unsigned short* source = RowOf(input, y);
        unsigned short* target = RowOf(output, y);
        if (y % 2 == colourRowParity) {
            SetRowOffsets(zentrum_, y);
            SetRowOffsets(waagerecht_, y);
            ZeilenFilterungZentrum(source, target);
        } else {
            SetRowOffsets(zentriert_, y);
            SetRowOffsets(senkrecht_, y);
            ZeilenFilterungZentriert(source, target);
        }
    }
    ParameterExit();
    return 0;
}

int SchachbrettFilter002::ParameterInitUndCheck(int phase, CI2Matrix* input, CI2Matrix* output)
{
    // Taps reach three pixels; with fewer than 8 rows or columns the border
    // sections of the walk would overlap and mirrored taps leave the image.
    const int check = CheckCheckerboardPlanes(input, output, 8, 8);
    if (check != 0)
        return check;
    if (phase < 0 || phase > 3)
        return 1;
    rows_ = input->Rows;
    columns_ = input->Columns;
    const int rowBit = phase / 2;
    const int columnBit = phase % 2;
    rowZeroIsColour_ = rowBit == 0;
    lastRowIsColour_ = rows_ % 2 != rowBit;
    firstOfFirstKind_ = columnBit == rowBit;
    lastOfFirstKind_ = rowZeroIsColour_ ? columns_ % 2 != columnBit : columns_ % 2 == columnBit;
    return 0;
}

int SchachbrettFilter002::ParameterExit()
{
    return 0;
}

int SchachbrettFilter002::UpdateOffset(int index, int count, int* stored, int* current)
{
    MirrorNear(index, count, stored, current);
    return 0;
}

int SchachbrettFilter002::UpdateOffset(int index, int limit, int count, int* stored, int* current)
{
    MirrorFar(index, limit, count, stored, current);
    return 0;
}

int SchachbrettFilter002::UpdateOffsetP(int count, int* columnOffsets, int* rowOffsets, int* combined)
{
    LinearOffsets(count, columnOffsets, rowOffsets, columns_, combined);
    return 0;
}

void SchachbrettFilter002::SetRowOffsets(Kernel& kernel, int y)
{
    const int nearRows = rowZeroIsColour_ ? 4 : 3;
    const int farRows = lastRowIsColour_ ? 3 : 4;
    if (y < nearRows)
        UpdateOffset(y, kernel.taps, kernel.storedRowOffsets, kernel.rowOffsets);
    else if (y >= rows_ - farRows)
        UpdateOffset(y, rows_, kernel.taps, kernel.storedRowOffsets, kernel.rowOffsets);
    else
        std::copy_n(kernel.storedRowOffsets, kernel.taps, kernel.rowOffsets);
    UpdateOffsetP(kernel.taps, kernel.columnOffsets, kernel.rowOffsets, kernel.combinedOffsets);
}

unsigned short SchachbrettFilter002::Apply(const Kernel& kernel, const unsigned short* p) const
{
    int sum = 0;
    for (int k = 0; k < kernel.taps; ++k)
        sum += kernel.coefficients[k] * p[kernel.combinedOffsets[k]];
    return static_cast<unsigned short>((sum >> kernel.shift) + kernel.addend);
}

unsigned short SchachbrettFilter002::FilterZentrum(unsigned short* p)
{
    return Apply(zentrum_, p);
}

unsigned short SchachbrettFilter002::FilterZentriert(unsigned short* p)
{
    return Apply(zentriert_, p);
}

unsigned short SchachbrettFilter002::FilterWaagerecht(unsigned short* p)
{
    return Apply(waagerecht_, p);
}

unsigned short SchachbrettFilter002::FilterSenkrecht(unsigned short* p)
{
    return Apply(senkrecht_, p);
}

int SchachbrettFilter002::ZeilenFilterungZentrum(unsigned short* source, unsigned short* target)
{
    return FilterRow(source, target, zentrum_, waagerecht_, &SchachbrettFilter002::FilterZentrum,
                     &SchachbrettFilter002::FilterWaagerecht);
}

int SchachbrettFilter002::ZeilenFilterungZentriert(unsigned short* source, unsigned short* target)
{
    return FilterRow(source, target, zentriert_, senkrecht_, &SchachbrettFilter002::FilterZentriert,
                     &SchachbrettFilter002::FilterSenkrecht);
}

int SchachbrettFilter002::FilterRow(unsigned short* source, unsigned short* target, Kernel& first, Kernel& other,
                                    unsigned short (SchachbrettFilter002::*firstFilter)(unsigned short*),
                                    unsigned short (SchachbrettFilter002::*otherFilter)(unsigned short*))
{
    const int columns = columns_;
    const int nearColumns = firstOfFirstKind_ ? 4 : 3;
    const int farColumns = lastOfFirstKind_ ? 3 : 4;
    for (int x = 0; x < columns; ++x) {
        const bool firstKind = (x % 2 == 0) == firstOfFirstKind_;
        Kernel& kernel = firstKind ? first : other;
        // Column offsets change only near the borders; the first two middle
        // pixels (one per kernel) go back to the stored offsets.
        if (x < nearColumns + 2 && x < columns - farColumns) {
            UpdateOffset(x, kernel.taps, kernel.storedColumnOffsets, kernel.columnOffsets);
            UpdateOffsetP(kernel.taps, kernel.columnOffsets, kernel.rowOffsets, kernel.combinedOffsets);
        } else if (x >= columns - farColumns) {
            UpdateOffset(x, columns, kernel.taps, kernel.storedColumnOffsets, kernel.columnOffsets);
            UpdateOffsetP(kernel.taps, kernel.columnOffsets, kernel.rowOffsets, kernel.combinedOffsets);
        }
        target[x] = (this->*(firstKind ? firstFilter : otherFilter))(source + x);
    }
    firstOfFirstKind_ = !firstOfFirstKind_;
    lastOfFirstKind_ = !lastOfFirstKind_;
    return 0;
}
