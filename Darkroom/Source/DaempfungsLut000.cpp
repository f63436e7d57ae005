#include "DaempfungsLut000.h"

#include "BezierKurven.h"

#include <algorithm>
#include <memory>
#include <new>

namespace darkroom {

void DampingCurve(int n, int knee, int kneeValue, float s0, float s1, float s2, unsigned short* table)
{
    if (n <= 16) {
        for (int i = 0; i <= n; ++i)
            table[i] = static_cast<unsigned short>(i);
        return;
    }
    const int k = std::clamp(knee, 0, n);
    CreateKubischeBezierKurve001(0, kneeValue, s0, s1, k + 1, table);
    CreateKubischeBezierKurve001(kneeValue, n, s1, s2, n - k + 1, table + k);
    for (int i = 0; i <= n; ++i)
        table[i] = static_cast<unsigned short>(std::min<int>(table[i], i));
}

}  // namespace darkroom

DaempfungsLut000::DaempfungsLut000() : Size(0), Lut(nullptr) {}

DaempfungsLut000::~DaempfungsLut000()
{
    delete[] Lut;
}

int DaempfungsLut000::UpdateLutDaempfung(int n)
{
    if (n != Size || !Lut)
        return CreateLutDaempfung(n);
    return 0;
}

int DaempfungsLut000::CreateLutDaempfung(int n)
{
    if (n < 0)
        return -1;
    std::unique_ptr<unsigned short[]> table(new (std::nothrow) unsigned short[static_cast<std::size_t>(n) + 1]());
    if (!table)
        throw 2;
    const int knee = n / 8;
    darkroom::DampingCurve(n, knee, knee / 4, 0.0f, 0.5f, 1.0f, table.get());
    delete[] Lut;
    Lut = table.release();
    Size = n;
    return 0;
}
