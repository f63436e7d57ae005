#include "GaussZeilenFilter000.h"

#include "BinomialCascade.h"
#include "GaussPasses.h"
#include "ImageChecks.h"

#include <algorithm>

using namespace darkroom;

GaussZeilenFilter000::GaussZeilenFilter000()
    : input_(nullptr),
      output_(nullptr),
      rows_(0),
      columns_(0),
      rowCursor_(0),
      columnCursor_(0),
      radius_(0),
      columnRun_(false)
{
}

GaussZeilenFilter000::~GaussZeilenFilter000() = default;

int GaussZeilenFilter000::ZeilenMittelung(int r, CI2Matrix* in, CI2Matrix* out)
{
    return Run(r, in, out, false);
}

int GaussZeilenFilter000::SpaltenMittelung(int r, CI2Matrix* in, CI2Matrix* out)
{
    return Run(r, in, out, true);
}

int GaussZeilenFilter000::Run(int r, CI2Matrix* in, CI2Matrix* out, bool columnRun)
{
    radius_ = r;
    input_ = in;
    output_ = out;
    columnRun_ = columnRun;
    const int check = ParameterInitUndCheck();
    if (check != 0)
        return check;
    if (columnRun)
        while (columnCursor_ < columns_)
            SpaltenFilter();
    else
        while (rowCursor_ < rows_)
            ZeilenFilter();
    ParameterExit();
    return 1;
}

int GaussZeilenFilter000::ParameterInitUndCheck()
{
    if (!IsPlane(input_) || !IsPlane(output_) || !SameSize(input_, output_))
        return -1;
    if (radius_ < 1)
        return -2;
    if (radius_ > input_->Columns - 2 || (columnRun_ && radius_ > input_->Rows - 2))
        return -3;
    // The mirrored line ends are read after the outputs before them were
    // written.
    if (Overlaps(input_, output_))
        return -1;
    rows_ = input_->Rows;
    columns_ = input_->Columns;
    rowCursor_ = 0;
    columnCursor_ = 0;
    const int lanes = columnRun_ ? std::min(kColumnStrip, columns_) : std::min(kRowBlock, rows_);
    cascade_ = BinomialCascade::Make(radius_, lanes, BinomialCascade::FirstOutput::Mirrored);
    return 0;
}

int GaussZeilenFilter000::ParameterExit()
{
    cascade_.reset();
    return 1;
}

int GaussZeilenFilter000::ZeilenFilter()
{
    const int count = std::min(cascade_->Width(), rows_ - rowCursor_);
    const int first = rowCursor_;
    SmoothRowBlock(*cascade_, input_, first, count, [&](int i, int column, int value) {
        RowOf(output_, first + i)[column] = static_cast<unsigned short>(value);
    });
    rowCursor_ += count;
    return 1;
}

int GaussZeilenFilter000::SpaltenFilter()
{
    const int count = std::min(cascade_->Width(), columns_ - columnCursor_);
    SmoothColumnStrip(*cascade_, input_, columnCursor_, count, output_);
    columnCursor_ += count;
    return 1;
}
