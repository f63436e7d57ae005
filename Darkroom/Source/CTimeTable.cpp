#include "CTimeTable.h"

#include <algorithm>
#include <cstring>
#include <sys/time.h>

namespace {

double NowMilliseconds()
{
    timeval tv{};
    if (gettimeofday(&tv, nullptr) != 0)
        return 0.0;
    return static_cast<double>(static_cast<long long>(tv.tv_sec) * 1000 + tv.tv_usec / 1000);
}

void CopyLabel(char (&target)[CTimeTable::kLabelSize], const char* label)
{
    std::size_t n = 0;
    if (label)
        while (n < CTimeTable::kLabelSize - 1 && label[n] != '\0')
            ++n;
    if (n > 0)
        std::memcpy(target, label, n);
    target[n] = '\0';
}

}  // namespace

CTimeTable::CTimeTable() : Capacity(kCapacity), Count(0), Steps{}, Times{}, Labels{} {}

CTimeTable::~CTimeTable() = default;

// Capacity and Count are public; the arrays bound what is ever touched.
int CTimeTable::UsableCapacity() const
{
    return std::clamp(Capacity, 1, kCapacity);
}

int CTimeTable::UsedCount() const
{
    return std::clamp(Count, 0, UsableCapacity());
}

int CTimeTable::Reset()
{
    Count = 0;
    return 0;
}

int CTimeTable::AddEintrag(int step, const char* label)
{
    const int capacity = UsableCapacity();
    const int index = std::min(UsedCount(), capacity - 1);
    Steps[index] = step;
    Times[index] = NowMilliseconds();
    CopyLabel(Labels[index], label);
    Count = index + 1;
    if (Count == capacity)
        Count = capacity - 1;
    return 0;
}

int CTimeTable::AddTimeTable(CTimeTable* other)
{
    if (!other || other == this)
        return 0;
    const int start = UsedCount();
    const int n = std::min(other->UsedCount(), UsableCapacity() - start);
    for (int i = 0; i < n; ++i) {
        Steps[start + i] = other->Steps[i];
        Times[start + i] = other->Times[i];
        std::memcpy(Labels[start + i], other->Labels[i], kLabelSize);
        Labels[start + i][kLabelSize - 1] = '\0';
    }
    Count = start + std::max(n, 0);
    return 0;
}

int CTimeTable::GetAktDifTime(double& ms)
{
    const int n = UsedCount();
    ms = n < 2 ? 0.0 : Times[n - 1] - Times[0];
    return 0;
}

int CTimeTable::GetAktTime(double& ms)
{
    const int n = UsedCount();
    ms = n < 1 ? 0.0 : Times[n - 1];
    return 0;
}

int CTimeTable::GetTime(int index, double& ms)
{
    ms = (index < 0 || index >= UsedCount()) ? 0.0 : Times[index];
    return 0;
}
