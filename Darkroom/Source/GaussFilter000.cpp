#include "GaussFilter000.h"

#include "BinomialCascade.h"
#include "GaussPasses.h"
#include "ImageChecks.h"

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
    rowCascade_ = BinomialCascade::Make(radius_, std::min(kRowBlock, rows_),
                                        BinomialCascade::FirstOutput::LevelOneBefore);
    columnCascade_ = BinomialCascade::Make(radius_, columns_, BinomialCascade::FirstOutput::Mirrored);
    strip_.reset(new (std::nothrow) int[static_cast<std::size_t>(rowCascade_->Width()) *
                                        static_cast<std::size_t>(columns_)]);
    if (!strip_) {
        ParameterExit();
        throw 2;
    }
    return 1;
}

int GaussFilter000::ParameterExit()
{
    rowCascade_.reset();
    columnCascade_.reset();
    strip_.reset();
    return 1;
}

// Rows are smoothed a block at a time and handed, in order, to the column
// pass; after the last row the column pass takes rows H - 2 ... H - 1 - r
// again (the image mirrored about its last row).
void GaussFilter000::Filter()
{
    const int columns = columns_;
    int* strip = strip_.get();
    int outputRow = 0;
    const auto toColumnPass = [&](const int* rowValues) {
        const int* out = columnCascade_->Feed(rowValues, columns);
        if (!out)
            return;
        unsigned short* target = RowOf(destination_, outputRow++);
        for (int c = 0; c < columns; ++c)
            target[c] = static_cast<unsigned short>(out[c]);
    };
    const auto smoothRows = [&](int first, int count) {
        SmoothRowBlock(*rowCascade_, source_, first, count, [&](int i, int column, int value) {
            strip[static_cast<long long>(i) * columns + column] = value;
        });
    };

    columnCascade_->Restart();
    const int block = rowCascade_->Width();
    for (int first = 0; first < rows_; first += block) {
        const int count = std::min(block, rows_ - first);
        smoothRows(first, count);
        for (int i = 0; i < count; ++i)
            toColumnPass(strip + static_cast<long long>(i) * columns);
    }
    const int lowest = rows_ - 1 - radius_;
    for (int last = rows_ - 2; last >= lowest;) {
        const int first = std::max(lowest, last - block + 1);
        const int count = last - first + 1;
        smoothRows(first, count);
        for (int i = count - 1; i >= 0; --i)
            toColumnPass(strip + static_cast<long long>(i) * columns);
        last = first - 1;
    }
}
