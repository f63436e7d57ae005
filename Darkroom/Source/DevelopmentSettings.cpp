#include "DevelopmentSettings.h"

#include "CTimeTable.h"
#include "ImageChecks.h"

#include <algorithm>

DevelopmentChain::DevelopmentChain() : Zeittabelle(std::make_unique<CTimeTable>()) {}

DevelopmentChain::~DevelopmentChain() = default;

CTimeTable* DevelopmentChain::GetZeittabelle()
{
    return Zeittabelle.get();
}

int DevelopmentSettings::Set(const int* ints, const double* doubles)
{
    if (!ints || !doubles)
        return -1;
    BlackLevel = ints[0];
    MaxGrey = ints[1];
    RedOffset = ints[2];
    std::copy_n(doubles, 3, Gains.begin());
    std::copy_n(doubles + 3, 9, Matrix.begin());
    const double largest = std::max({Gains[0], Gains[1], Gains[2]});
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const double gain = Gains[column];
            const double factor = gain > 0 ? largest / gain : 1.0;
            Combined[3 * row + column] = Matrix[3 * row + column] * factor;
        }
    return 0;
}

int DevelopmentSettings::Get(int* ints, double* doubles) const
{
    if (!ints || !doubles)
        return -1;
    ints[0] = BlackLevel;
    ints[1] = MaxGrey;
    ints[2] = RedOffset;
    std::copy(Gains.begin(), Gains.end(), doubles);
    std::copy(Matrix.begin(), Matrix.end(), doubles + 3);
    return 0;
}

double DevelopmentSettings::LargestGain() const
{
    const double largest = std::max({Gains[0], Gains[1], Gains[2]});
    return largest > 0 ? largest : 1.0;
}

std::array<int, 3> DevelopmentSettings::ClipLevels() const
{
    const double largest = LargestGain();
    std::array<int, 3> levels{};
    for (std::size_t channel = 0; channel < 3; ++channel)
        levels[channel] = darkroom::TruncateToInt(Gains[channel] * MaxGrey / largest);
    return levels;
}

namespace {

std::array<int, 9> FixedPoint(const std::array<double, 9>& matrix)
{
    std::array<int, 9> fixed{};
    for (std::size_t i = 0; i < 9; ++i)
        fixed[i] = darkroom::TruncateToInt(matrix[i] * 1024.0);
    return fixed;
}

}  // namespace

std::array<int, 9> DevelopmentSettings::FixedPointMatrix() const
{
    return FixedPoint(Combined);
}

std::array<int, 9> DevelopmentSettings::FixedPointMatrixAsSet() const
{
    return FixedPoint(Matrix);
}

int DevelopmentChain::SetParameter(int* ints, double* doubles)
{
    return Einstellungen.Set(ints, doubles);
}

int DevelopmentChain::GetParameter(int* ints, double* doubles)
{
    return Einstellungen.Get(ints, doubles);
}

int DevelopmentChain::GetParameterLen(int& ints, int& doubles)
{
    ints = DevelopmentSettings::kInts;
    doubles = DevelopmentSettings::kDoubles;
    return 0;
}

int LutDevelopmentChain::SetParameter(void** pointers)
{
    if (!pointers)
        return -1;
    Lut = static_cast<unsigned short*>(pointers[kLutPointer]);
    return 0;
}

int LutDevelopmentChain::GetParameter(void** pointers)
{
    if (!pointers)
        return -1;
    pointers[kLutPointer] = Lut;
    return 0;
}

namespace development {

int ShiftTo8Bits(int maxGrey)
{
    long long levels = static_cast<long long>(maxGrey) + 1;
    int shift = 0;
    while (levels > 256) {
        levels /= 2;
        ++shift;
    }
    return shift;
}

bool UsableSettings(const DevelopmentSettings& settings)
{
    return settings.MaxGrey >= 0 && settings.MaxGrey <= 65535 && settings.RedOffset >= 0 && settings.RedOffset <= 3;
}

void StartTable(CTimeTable& table)
{
    table.Reset();
    table.AddEintrag(0, "Start");
}

}  // namespace development
