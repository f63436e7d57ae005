#include "GaussZeilenFilter000.h"

#include "BinomialCascade.h"
#include "GaussPasses.h"
#include "ImageChecks.h"

#include <algorithm>
#include <new>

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
    if (columnRun_) {
        columnCascade_ = BinomialCascade::Make(radius_, std::min(kColumnStrip, columns_),
                                               BinomialCascade::FirstOutput::Mirrored);
    } else {
        rowCascade_.reset(new (std::nothrow) LineCascade(radius_, columns_, BinomialCascade::FirstOutput::Mirrored));
        line_.reset(new (std::nothrow) int[static_cast<std::size_t>(columns_)]);
        if (!rowCascade_ || !line_) {
            ParameterExit();
            throw 2;
        }
    }
    return 0;
}

int GaussZeilenFilter000::ParameterExit()
{
    columnCascade_.reset();
    rowCascade_.reset();
    line_.reset();
    return 1;
}

int GaussZeilenFilter000::ZeilenFilter()
{
    rowCascade_->Smooth(RowOf(input_, rowCursor_), columns_, line_.get());
    unsigned short* target = RowOf(output_, rowCursor_);
    for (int x = 0; x < columns_; ++x)
        target[x] = static_cast<unsigned short>(line_[x]);
    ++rowCursor_;
    return 1;
}

int GaussZeilenFilter000::SpaltenFilter()
{
    const int count = std::min(columnCascade_->Width(), columns_ - columnCursor_);
    SmoothColumnStrip(*columnCascade_, input_, columnCursor_, count, output_);
    columnCursor_ += count;
    return 1;
}
