#include "BlemishSuche.h"

#include "ImageChecks.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kPercent = 100.0;
constexpr int kLimitDouble = 6;

} // namespace

BlemishNLPSuche1::BlemishNLPSuche1() : MemberAlgorithm({}, {{kLimitDouble, 20.0}}, false, 1, kPercent) {}

int BlemishNLPSuche1::SetParameter(int* ints, double* doubles)
{
    const int result = MemberAlgorithm::SetParameter(ints, doubles);
    if (result >= 0 && doubles)
        errorLimit = doubles[kLimitDouble] / kPercent;
    return result;
}

int BlemishNLPSuche1::GetParameter(int* ints, double* doubles)
{
    const int result = MemberAlgorithm::GetParameter(ints, doubles);
    if (result >= 0 && doubles)
        doubles[kLimitDouble] = errorLimit * kPercent;
    return result;
}

bool BlemishNLPSuche1::Prepare(int n, CI2Matrix** images, int* values)
{
    if (n < 1 || n > kMostImages || !images || !values)
        return false;
    for (int i = 0; i < n; ++i)
        if (!darkroom::IsPlane(images[i]) || !darkroom::SameSize(images[i], images[0]))
            return false;
    count = n;
    series = images;
    abscissas = values;
    // The sums in 64 bits, so that no abscissa can overflow them.
    std::int64_t sx = 0;
    std::int64_t sxx = 0;
    for (int i = 0; i < n; ++i) {
        sx += values[i];
        sxx += static_cast<std::int64_t>(values[i]) * values[i];
    }
    const double e = static_cast<double>(n * sxx - sx * sx);
    hasLine = e != 0.0;
    if (hasLine) {
        inverseNormal[0] = n / e;
        inverseNormal[1] = -static_cast<double>(sx) / e;
        inverseNormal[2] = inverseNormal[1];
        inverseNormal[3] = static_cast<double>(sxx) / e;
    }
    return true;
}

double BlemishNLPSuche1::Deviation(long long i) const
{
    double sy = 0.0;
    double sxy = 0.0;
    for (int k = 0; k < count; ++k) {
        const double y = series[k]->Pixels[i];
        sy += y;
        sxy += y * abscissas[k];
    }
    const double slope = inverseNormal[0] * sxy + inverseNormal[1] * sy;
    const double intercept = inverseNormal[2] * sxy + inverseNormal[3] * sy;
    double largest = 0.0;
    for (int k = 0; k < count; ++k) {
        const unsigned short value = series[k]->Pixels[i];
        const double y = value == 0 ? 1.0 : value;
        const double error = std::fabs(y - slope * abscissas[k] - intercept) / y;
        if (error > largest)
            largest = error;
    }
    return largest;
}

int BlemishNLPSuche1::Suchen(int n, CI2Matrix** images, int* values, CBlemishPixel2* list)
{
    if (!list || !Prepare(n, images, values))
        return -1;
    const int columns = images[0]->Columns;
    list->Zeilenanzahl = images[0]->Rows;
    list->Spaltenanzahl = columns;
    list->PDV->akt_anz = 0;
    if (hasLine) {
        const long long pixels = darkroom::PixelCount(images[0]);
        for (long long i = 0; i < pixels; ++i)
            if (Deviation(i) > errorLimit)
                list->PDV->AddPunktDefekt(static_cast<int>(i / columns), static_cast<int>(i % columns));
    }
    list->Punktdefekte = list->PDV->akt_anz;
    return 1;
}

int BlemishNLPSuche1::Klassifizieren(int n, CI2Matrix** images, int* values, CI2Matrix* output)
{
    if (!darkroom::IsPlane(output) || !Prepare(n, images, values) || output->Rows < images[0]->Rows ||
        output->Columns < images[0]->Columns)
        return -1;
    for (int i = 0; i < n; ++i)
        if (darkroom::Overlaps(images[i], output))
            return -1;
    const long long pixels = darkroom::PixelCount(images[0]);
    for (long long i = 0; i < pixels; ++i) {
        const int percent = hasLine ? darkroom::TruncateToInt(Deviation(i) * kPercent) : 0;
        output->Pixels[i] = static_cast<unsigned short>(static_cast<unsigned>(percent) & 0xFFFFu);
    }
    return 1;
}
