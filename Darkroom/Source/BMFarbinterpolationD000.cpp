#include "BMFarbinterpolationD000.h"

// The D series takes the nine ints and the double of the demosaic block.
BMFarbinterpolationD000::BMFarbinterpolationD000()
    : MemberAlgorithm({FreeInt(0, 0), FreeInt(1, 0), FreeInt(2, 2000), FreeInt(3, 100), FreeInt(4, 2), FreeInt(5, 1),
                       FreeInt(6, 100), FreeInt(7, 1), FreeInt(8, 0)},
                      {{0, 0.8}}, true)
{
}
