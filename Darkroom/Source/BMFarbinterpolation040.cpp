#include "BMFarbinterpolation040.h"

void BMFarbinterpolation040::GruenAufBlauInterpolation()
{
    BMFarbinterpolation014::GruenAufBlauInterpolation();
}

void BMFarbinterpolation040::GruenAufRotInterpolation()
{
    BMFarbinterpolation014::GruenAufRotInterpolation();
}
