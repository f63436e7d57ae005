#include "MedianFilter000.h"

#include "ImageChecks.h"
#include "Kernels/MedianKernels.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

using namespace darkroom;

MedianFilter000::MedianFilter000()
    : source_(nullptr),
      destination_(nullptr),
      rows_(0),
      columns_(0),
      currentRow_(0),
      writePosition_(0),
      radius_(0),
      side_(0),
      count_(0),
      medianRank_(0)
{
}

MedianFilter000::~MedianFilter000() = default;

int MedianFilter000::MedianBerechnung(int radius, CI2Matrix* source, CI2Matrix* destination)
{
    radius_ = radius;
    source_ = source;
    destination_ = destination;
    ParameterInitUndCheck();
    const int r = radius_;
    const std::size_t rowBytes = static_cast<std::size_t>(columns_) * sizeof(unsigned short);
    for (int y = 0; y < r; ++y)
        std::memcpy(RowOf(destination_, y), RowOf(source_, y), rowBytes);
    if (r <= 2) {
        FilterRowsWithNetworks();
    } else {
        for (int y = r; y < rows_ - r; ++y)
            FilterRow(y);
    }
    for (int y = rows_ - r; y < rows_; ++y)
        std::memcpy(RowOf(destination_, y), RowOf(source_, y), rowBytes);
    ParameterExit();
    return 1;
}

void MedianFilter000::FilterRow(int y)
{
    const int r = radius_;
    const unsigned short* s = RowOf(source_, y);
    unsigned short* d = RowOf(destination_, y);
    std::copy_n(s, r, d);
    currentRow_ = y;
    InitWerteFiFo();
    InitRWVektor();
    InitWRVektor();
    const int lastX = columns_ - r - 1;
    for (int x = r; x <= lastX; ++x) {
        d[x] = window_[rankList_[medianRank_]];
        if (x + 1 <= lastX) {
            const int column = x + 1 + r;
            for (int k = 0; k < side_; ++k) {
                ReplaceWertinFiFo(writePosition_, RowOf(source_, y - r + k)[column]);
                if (++writePosition_ == count_)
                    writePosition_ = 0;
            }
        }
    }
    std::copy(s + columns_ - r, s + columns_, d + columns_ - r);
}

// Radius 1 and 2: the sorting-network row kernel of the processor's
// instruction set.
void MedianFilter000::FilterRowsWithNetworks()
{
    const int r = radius_;
    const unsigned short* rows[5];
    const auto kernel = MedianKernelsForCpu().medianRow;
    for (int y = r; y < rows_ - r; ++y) {
        for (int k = 0; k < side_; ++k)
            rows[k] = RowOf(source_, y - r + k);
        const unsigned short* s = rows[r];
        unsigned short* d = RowOf(destination_, y);
        std::copy_n(s, r, d);
        std::copy(s + columns_ - r, s + columns_, d + columns_ - r);
        kernel(r, rows, d, columns_);
    }
}

int MedianFilter000::ParameterInitUndCheck()
{
    if (!IsPlane(source_) || !IsPlane(destination_) || !SameSize(source_, destination_))
        throw 8;
    const long long side = 2LL * radius_ + 1;
    if (radius_ < 1 || side > source_->Columns - 2 || side > source_->Rows - 2)
        throw 7;
    // The window reads source rows below destination rows already written.
    if (Overlaps(source_, destination_))
        throw 8;
    rows_ = source_->Rows;
    columns_ = source_->Columns;
    side_ = static_cast<int>(side);
    count_ = side_ * side_;
    medianRank_ = radius_ * side_ + radius_;
    const std::size_t n = static_cast<std::size_t>(count_);
    window_.reset(new (std::nothrow) unsigned short[n]());
    rankList_.reset(new (std::nothrow) int[n]());
    rankOf_.reset(new (std::nothrow) int[n]());
    if (!window_ || !rankList_ || !rankOf_) {
        ParameterExit();
        throw 2;
    }
    return 1;
}

int MedianFilter000::ParameterExit()
{
    window_.reset();
    rankList_.reset();
    rankOf_.reset();
    return 1;
}

int MedianFilter000::InitWerteFiFo()
{
    const int top = currentRow_ - radius_;
    for (int j = 0; j < side_; ++j)
        for (int k = 0; k < side_; ++k)
            window_[j * side_ + k] = RowOf(source_, top + k)[j];
    writePosition_ = 0;
    return 1;
}

int MedianFilter000::InitRWVektor()
{
    for (int i = 0; i < count_; ++i)
        rankList_[i] = i;
    // Bubble passes until nothing moves: equal values keep their order.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 1; i < count_; ++i) {
            if (window_[rankList_[i]] < window_[rankList_[i - 1]]) {
                std::swap(rankList_[i], rankList_[i - 1]);
                swapped = true;
            }
        }
    }
    return 1;
}

int MedianFilter000::InitWRVektor()
{
    for (int i = 0; i < count_; ++i)
        rankOf_[rankList_[i]] = i;
    return 1;
}

int MedianFilter000::ReplaceWertinFiFo(int position, int value)
{
    if (position < 0 || position >= count_)
        return -1;
    const int old = window_[position];
    int k = rankOf_[position];
    if (old < value) {
        while (k < count_ - 1 && window_[rankList_[k + 1]] < value) {
            const int other = rankList_[k + 1];
            rankList_[k] = other;
            rankOf_[other] = k;
            rankList_[k + 1] = position;
            rankOf_[position] = k + 1;
            ++k;
        }
    } else if (old > value) {
        while (k > 0 && window_[rankList_[k - 1]] > value) {
            const int other = rankList_[k - 1];
            rankList_[k] = other;
            rankOf_[other] = k;
            rankList_[k - 1] = position;
            rankOf_[position] = k - 1;
            --k;
        }
    }
    window_[position] = static_cast<unsigned short>(value);
    return 1;
}
