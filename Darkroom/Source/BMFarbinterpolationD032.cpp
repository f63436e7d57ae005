#include "BMFarbinterpolationD032.h"

long long BMFarbinterpolationD032::Divide(long long numerator, long long weights) const
{
    return numerator / weights;
}
