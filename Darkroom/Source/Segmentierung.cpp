#include "Segmentierung.h"

#include "ImageChecks.h"

#include <algorithm>

using namespace darkroom;

namespace {

// The pixel's replacement: a negative value keeps it.
unsigned short Replaced(unsigned short pixel, int value)
{
    return value < 0 ? pixel : static_cast<unsigned short>(std::min(value, 65535));
}

template <typename Classify>
int Classified(CI2Matrix* P, Classify classify)
{
    if (!IsPlane(P))
        return -1;
    const long long n = PixelCount(P);
    for (long long i = 0; i < n; ++i)
        P->Pixels[i] = classify(P->Pixels[i]);
    return 0;
}

template <typename Source, typename Target, typename Value>
int Converted(Source* source, Target* target, Value value)
{
    if (!IsPlane(source) || !IsPlane(target) || !SameSize(source, target))
        return -1;
    const long long n = PixelCount(source);
    for (long long i = 0; i < n; ++i)
        target->Pixels[i] = value(source->Pixels[i]);
    return 0;
}

}  // namespace

int Digitalisierung(int threshold, int low, int high, CI2Matrix* P)
{
    return Classified(P, [=](unsigned short p) { return Replaced(p, p < threshold ? low : high); });
}

int Segmentierung0(int t1, int t2, int low, int middle, int high, CI2Matrix* P)
{
    return Classified(P, [=](unsigned short p) {
        const int v = p;
        return Replaced(p, v < t1 ? low : (v <= t2 ? middle : high));
    });
}

int Convert(CI1Matrix* source, CI2Matrix* target)
{
    return Converted(source, target, [](unsigned char v) { return static_cast<unsigned short>(v); });
}

int Convert(CI2Matrix* source, CI1Matrix* target)
{
    return Converted(source, target,
                     [](unsigned short v) { return static_cast<unsigned char>(v < 256 ? v : 255); });
}

int BildMittelwert(CI2Matrix* P, double& mean)
{
    mean = -1;
    if (!IsPlane(P) || PixelCount(P) < 1)
        return -1;
    const long long n = PixelCount(P);
    double sum = 0;
    for (long long i = 0; i < n; ++i)
        sum += P->Pixels[i];
    mean = sum / static_cast<double>(n);
    return 0;
}
