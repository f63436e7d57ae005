#include "TKastenFilter000.h"

#include "ImageChecks.h"

#include <climits>
#include <limits>

using namespace darkroom;

template <typename T>
TKastenFilter000<T>::TKastenFilter000() : TKastenFilter000(true)
{
}

template <typename T>
TKastenFilter000<T>::TKastenFilter000(bool exact) : radius_(0), area_(1), exact_(exact)
{
}

template <typename T>
TKastenFilter000<T>::~TKastenFilter000() = default;

template <typename T>
int TKastenFilter000<T>::KastenMittelung(int radius, int columns, int rows, T* source, T* destination)
{
    radius_ = radius;
    run_.source = source;
    run_.destination = destination;
    run_.columns = columns;
    run_.rows = rows;
    const int check = ParameterInitUndCheck();
    if (check != 1)
        return check;
    RunOddSteps(*this, run_, nullptr);
    return 1;
}

template <typename T>
int TKastenFilter000<T>::ParameterInitUndCheck()
{
    const int columns = run_.columns;
    const int rows = run_.rows;
    if (!run_.source || !run_.destination || columns < 0 || rows < 0)
        return -1;
    if (radius_ < 1)
        return -2;
    const long long window = 2LL * radius_ + 1;
    if (window > columns)
        return -3;
    if (window > rows)
        return -4;
    const std::size_t bytes = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns) * sizeof(T);
    if (run_.source != run_.destination && Overlaps(run_.source, bytes, run_.destination, bytes))
        return -1;
    area_ = window * window;
    // The mean needs the true sums: 32 bits where every window sum fits.
    const long long largest = -static_cast<long long>(std::numeric_limits<T>::min()) > std::numeric_limits<T>::max()
                                  ? -static_cast<long long>(std::numeric_limits<T>::min())
                                  : std::numeric_limits<T>::max();
    const bool wide = exact_ && largest * area_ > INT_MAX;
    PrepareRun(run_, run_.source, run_.destination, rows, columns, OddWindow{radius_});
    run_.Start(wide);
    return 1;
}

template <typename T>
int TKastenFilter000<T>::ParameterExit()
{
    run_.Stop();
    return 1;
}

template <typename T>
int TKastenFilter000<T>::ZeilenFilter0()
{
    run_.SumRow(SourceTerm(run_));
    return 1;
}

template <typename T>
int TKastenFilter000<T>::ZeilenFilter1()
{
    run_.FirstRow(SourceTerm(run_), OutputWriter(run_, WindowMean(area_)));
    return 1;
}

template <typename T>
int TKastenFilter000<T>::ZeilenFilter2()
{
    run_.NextRow(SourceTerm(run_), OutputWriter(run_, WindowMean(area_)));
    return 1;
}

template <typename T>
int TKastenFilter000<T>::ZeilenFilter3()
{
    run_.MirroredRow(OutputWriter(run_, WindowMean(area_)));
    return 1;
}

template <typename T>
TKastenFilter001<T>::TKastenFilter001() : TKastenFilter000<T>(false)
{
}

template <typename T>
TKastenFilter001<T>::~TKastenFilter001() = default;

template <typename T>
auto TKastenFilter001<T>::Sum()
{
    return OutputWriter(this->run_, [](int, auto sum) { return SumValue(sum); });
}

template <typename T>
int TKastenFilter001<T>::ZeilenFilter0()
{
    this->run_.SumRow(SourceTerm(this->run_));
    return 1;
}

template <typename T>
int TKastenFilter001<T>::ZeilenFilter1()
{
    this->run_.FirstRow(SourceTerm(this->run_), Sum());
    return 1;
}

template <typename T>
int TKastenFilter001<T>::ZeilenFilter2()
{
    this->run_.NextRow(SourceTerm(this->run_), Sum());
    return 1;
}

template <typename T>
int TKastenFilter001<T>::ZeilenFilter3()
{
    this->run_.MirroredRow(Sum());
    return 1;
}

template class TKastenFilter000<unsigned short>;
template class TKastenFilter000<short>;
template class TKastenFilter000<int>;
template class TKastenFilter001<unsigned short>;
template class TKastenFilter001<short>;
template class TKastenFilter001<int>;
