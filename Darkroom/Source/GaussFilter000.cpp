#include "GaussFilter000.h"

#include "BinomialCascade.h"
#include "GaussPasses.h"
#include "ImageChecks.h"
#include "Kernels/CascadeKernels.h"

#include <algorithm>
#include <new>

using namespace darkroom;

GaussFilter000::GaussFilter000() : source_(nullptr), destination_(nullptr), rows_(0), columns_(0), radius_(0) {}

GaussFilter000::~GaussFilter000() = default;

int GaussFilter000::GaussMittelung(int radius, CI2Matrix* source, CI2Matrix* destination)
{
    radius_ = radius;
    source_ = source;
    destination_ = destination;
    const int check = ParameterInitUndCheck();
    if (check != 1)
        return check;
    Filter();
    ParameterExit();
    return 1;
}

int GaussFilter000::ParameterInitUndCheck()
{
    if (!IsPlane(source_) || !IsPlane(destination_) || !SameSize(source_, destination_))
        return -1;
    if (radius_ < 1)
        return -2;
    if (radius_ > source_->Columns - 2)
        return -3;
    // The column pass needs r + 1 rows, and reads source rows after earlier
    // destination rows were written.
    if (source_->Rows < radius_ + 1)
        return -4;
    if (Overlaps(source_, destination_))
        return -1;
    rows_ = source_->Rows;
    columns_ = source_->Columns;
    rowCascade_.reset(new (std::nothrow) LineCascade(radius_, columns_, BinomialCascade::FirstOutput::LevelOneBefore));
    if (!rowCascade_) {
        ParameterExit();
        throw 2;
    }
    columnCascade_ = BinomialCascade::Make(radius_, columns_, BinomialCascade::FirstOutput::Mirrored);
    return 1;
}

int GaussFilter000::ParameterExit()
{
    rowCascade_.reset();
    columnCascade_.reset();
    return 1;
}

// Each row is smoothed and handed, in order, to the column pass; after the
// last row the column pass takes rows H - 2 ... H - 1 - r again (the image
// mirrored about its last row).
void GaussFilter000::Filter()
{
    const int columns = columns_;
    int outputRow = 0;
    const auto smoothRow = [&](int y) {
        // The row after this one is fetched towards the cache meanwhile (a
        // large image streams from memory).
        if (y + 1 < rows_) {
            const unsigned short* next = RowOf(source_, y + 1);
            for (int c = 0; c < columns; c += 32)
                __builtin_prefetch(next + c, 0, 2);
        }
        // The smoothed row is the column cascade's next sample.
        rowCascade_->Smooth(RowOf(source_, y), columns, columnCascade_->Input());
        const int* out = columnCascade_->FeedInput(columns);
        if (!out)
            return;
        Cascade().narrow(out, RowOf(destination_, outputRow++), columns);
    };
    columnCascade_->Restart();
    for (int y = 0; y < rows_; ++y)
        smoothRow(y);
    for (int y = rows_ - 2; y >= rows_ - 1 - radius_; --y)
        smoothRow(y);
}
