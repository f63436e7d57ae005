#include "AKastenFilter000.h"

#include "ImageChecks.h"
#include "Kernels/BoxKernels.h"
#include "Kernels/ExactDivision.h"
#include "SequenceFilters.h"

#include <climits>
#include <typeinfo>

using namespace darkroom;

AKastenFilter000::AKastenFilter000()
    : Ueberwachung(nullptr), source_(nullptr), destination_(nullptr), radius_(0), area_(1)
{
}

AKastenFilter000::~AKastenFilter000() = default;

int AKastenFilter000::KastenMittelung(int c, CI2Matrix* source, CI2Matrix* destination)
{
    radius_ = c;
    source_ = source;
    destination_ = destination;
    ParameterInitUndCheck();
    ExitOnLeave<AKastenFilter000> exit{*this};
    // Without a monitor and without overridden row steps, small windows run
    // as one streaming kernel with the same results.
    if (!Ueberwachung && typeid(*this) == typeid(AKastenFilter000) && area_ <= kLargestExactWindow) {
        const auto columns = static_cast<std::size_t>(source_->Columns);
        const auto ring = NewBuffer<int>((2 * static_cast<std::size_t>(radius_) + 2) * columns);
        const auto sums = NewBuffer<int>(columns);
        Box().evenBoxMean(source_->Pixels, destination_->Pixels, source_->Rows, source_->Columns, radius_, ring.get(),
                          sums.get());
        return 1;
    }
    run_.RunEven([this] { ZeilenFilter0(); }, [this] { ZeilenFilter1(); }, [this] { ZeilenFilter1_2(); },
                 [this] { ZeilenFilter2(); }, [this] { ZeilenFilter3(); },
                 [this] { ReportRow(Ueberwachung, run_.columns); });
    return 1;
}

int AKastenFilter000::ParameterInitUndCheck()
{
    if (!IsPlane(source_) || !IsPlane(destination_) || !SameSize(source_, destination_))
        throw 8;
    const long long window = 2LL * radius_;
    if (radius_ < 1 || window > source_->Columns - 2LL || window > source_->Rows - 2LL)
        throw 7;
    if (source_->Pixels != destination_->Pixels && Overlaps(source_, destination_))
        throw 8;
    const long long area = window * window;
    area_ = static_cast<int>(area);
    PrepareRun(run_, source_->Pixels, destination_->Pixels, source_->Rows, source_->Columns, EvenWindow{radius_});
    run_.Start(65535LL * area > INT_MAX);
    return 1;
}

int AKastenFilter000::ParameterExit()
{
    run_.Stop();
    return 1;
}

int AKastenFilter000::ZeilenFilter0()
{
    run_.SumRow(SourceTerm(run_));
    return 1;
}

int AKastenFilter000::ZeilenFilter1()
{
    run_.DoubleRow(SourceTerm(run_));
    return 1;
}

int AKastenFilter000::ZeilenFilter1_2()
{
    run_.AddRowAndWrite(SourceTerm(run_), OutputWriter(run_, WindowMean(area_)));
    return 1;
}

int AKastenFilter000::ZeilenFilter2()
{
    run_.NextRow(SourceTerm(run_), OutputWriter(run_, WindowMean(area_)));
    return 1;
}

int AKastenFilter000::ZeilenFilter3()
{
    run_.MirroredRow(OutputWriter(run_, WindowMean(area_)));
    return 1;
}
