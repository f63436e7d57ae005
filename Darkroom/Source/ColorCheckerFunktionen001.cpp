#include "ColorCheckerFunktionen001.h"

namespace {

template <typename Test>
int Mask(Sensor_RGBVektor* v, IVektor* mask, Sensor_RGB* normal, Test test)
{
    if (!v || !mask || !normal || mask->Count != v->Count)
        return -1;
    for (int i = 0; i < v->Count; ++i) {
        const FarbTripel* t = v->GetElement(i);
        const double d = t->Values[0] * normal->R + t->Values[1] * normal->G + t->Values[2] * normal->B;
        mask->Elements[i] = test(d) ? 1 : 0;
    }
    return 0;
}

}  // namespace

ColorCheckerFunktionen001::ColorCheckerFunktionen001() = default;
ColorCheckerFunktionen001::~ColorCheckerFunktionen001() = default;

int ColorCheckerFunktionen001::AVVektorEbenePlus(Sensor_RGBVektor* v, IVektor* mask, Sensor_RGB* normal, double limit)
{
    return Mask(v, mask, normal, [limit](double d) { return d > limit; });
}

int ColorCheckerFunktionen001::AVVektorEbeneMinus(Sensor_RGBVektor* v, IVektor* mask, Sensor_RGB* normal,
                                                  double limit)
{
    return Mask(v, mask, normal, [limit](double d) { return d < -limit; });
}
