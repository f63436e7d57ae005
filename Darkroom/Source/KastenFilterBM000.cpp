#include "KastenFilterBM000.h"

#include "ImageChecks.h"

#include <algorithm>
#include <climits>

using namespace darkroom;

KastenFilterBM000::KastenFilterBM000() : source_(nullptr), destination_(nullptr), radius_(0), area_(1) {}

KastenFilterBM000::~KastenFilterBM000() = default;

int KastenFilterBM000::KastenMittelung(int c, CI2Matrix* source, CI2Matrix* destination)
{
    radius_ = c;
    source_ = source;
    destination_ = destination;
    const int check = ParameterInitUndCheck();
    if (check != 1)
        return check;
    {
        ExitOnLeave<KastenFilterBM000> exit{*this};
        run_.RunOdd([this] { ZeilenFilter0(run_.NarrowSums()); }, [this] { ZeilenFilter1(run_.NarrowSums()); },
                    [this] { ZeilenFilter2(run_.NarrowSums()); }, [this] { ZeilenFilter3(run_.NarrowSums()); }, [] {});
    }
    if (source_->Rows % 2 != 0)
        CopyLetzteZeile();
    if (source_->Columns % 2 != 0)
        CopyLetzteSpalte();
    return 1;
}

int KastenFilterBM000::ParameterInitUndCheck()
{
    if (!IsPlane(source_) || !IsPlane(destination_) || !SameSize(source_, destination_))
        return -1;
    if (radius_ < 1)
        return -2;
    const long long smallest = 4LL * radius_ + 2;
    if (source_->Columns < smallest)
        return -3;
    if (source_->Rows < smallest)
        return -4;
    if (source_->Pixels != destination_->Pixels && Overlaps(source_, destination_))
        return -1;
    const long long window = 2LL * radius_ + 1;
    area_ = static_cast<int>(window * window);
    PrepareRun(run_, source_->Pixels, destination_->Pixels, source_->Rows, source_->Columns, OddWindow{radius_});
    run_.phases = 2;
    run_.usedRows = source_->Rows - source_->Rows % 2;
    run_.usedColumns = source_->Columns - source_->Columns % 2;
    run_.Start(65535LL * area_ > INT_MAX);
    return 1;
}

int KastenFilterBM000::ParameterExit()
{
    run_.Stop();
    return 1;
}

int KastenFilterBM000::ZeilenFilter0(int*)
{
    run_.SumRow(SourceTerm(run_));
    return 1;
}

int KastenFilterBM000::ZeilenFilter1(int*)
{
    run_.FirstRow(SourceTerm(run_), OutputWriter(run_, WindowMean(area_)));
    return 1;
}

int KastenFilterBM000::ZeilenFilter2(int*)
{
    run_.NextRow(SourceTerm(run_), OutputWriter(run_, WindowMean(area_)));
    return 1;
}

int KastenFilterBM000::ZeilenFilter3(int*)
{
    run_.MirroredRow(OutputWriter(run_, WindowMean(area_)));
    return 1;
}

int KastenFilterBM000::CopyLetzteZeile()
{
    const int last = source_->Rows - 1;
    std::copy_n(RowOf(source_, last), source_->Columns, RowOf(destination_, last));
    return 1;
}

int KastenFilterBM000::CopyLetzteSpalte()
{
    const int last = source_->Columns - 1;
    for (int y = 0; y < source_->Rows; ++y)
        RowOf(destination_, y)[last] = RowOf(source_, y)[last];
    return 1;
}
